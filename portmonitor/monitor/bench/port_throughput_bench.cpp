// Throughput of a 100 MB job through the monitor library to a loopback printer stand-in,
// against a plain socket copy to the same stand-in.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include <benchmark/benchmark.h>

#include "platform/spool/monitor_interface.h"
#include "portmonitor/monitor/tests/memory_registry.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

using namespace std::chrono_literals;
using qlport::testing::PrinterStandIn;

constexpr std::size_t kJobBytes = 100u << 20;
constexpr std::size_t kChunk = 1u << 20;

const std::vector<std::uint8_t>& Job() {
  static const std::vector<std::uint8_t> job = qlport::testing::JobBytes(kJobBytes);
  return job;
}

void BM_PlainLoopbackCopy(benchmark::State& state) {
  PrinterStandIn sink(PrinterStandIn::Mode::kDiscard);
  const auto& job = Job();
  std::size_t jobs = 0;
  for (auto _ : state) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sin.sin_port = htons(sink.port());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0) {
      state.SkipWithError("connect");
      break;
    }
    for (std::size_t done = 0; done < job.size();) {
      const ssize_t n = ::send(fd, job.data() + done, std::min(kChunk, job.size() - done), MSG_NOSIGNAL);
      if (n <= 0) break;
      done += std::size_t(n);
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
    if (!sink.WaitForEnded(++jobs, 60s)) state.SkipWithError("sink did not finish");
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * kJobBytes));
}
BENCHMARK(BM_PlainLoopbackCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_MonitorRawJob(benchmark::State& state) {
  PrinterStandIn sink(PrinterStandIn::Mode::kDiscard);
  qlport::testing::MemoryRegistry registry;
  qlport::testing::FakeSpooler spooler;
  registry.SetValue(u"Ports\\KELTCP", u"Property", plat::monitor_reg::kTypeBinary,
                    qlport::testing::TcpPortPropertyBytes(sink.port()));
  auto init = registry.Init(spooler.services());
  void* library = dlopen(QLW4PORT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  auto entry = library ? reinterpret_cast<plat::InitializePrintMonitor2Fn>(dlsym(library, plat::kInitializePrintMonitor2))
                       : nullptr;
  plat::MonitorHandle monitor = nullptr;
  plat::MonitorFunctions* t = entry ? entry(&init, &monitor) : nullptr;
  plat::PortHandle port = nullptr;
  if (!t || !t->OpenPort(monitor, u"KELTCP", &port)) {
    state.SkipWithError("monitor did not load");
    return;
  }
  const auto& job = Job();
  std::size_t jobs = 0;
  for (auto _ : state) {
    if (!t->StartDocPort(port, u"QLP-W4", 0, 1, nullptr)) {
      state.SkipWithError("StartDocPort");
      break;
    }
    for (std::size_t done = 0; done < job.size();) {
      std::uint32_t written = 0;
      if (!t->WritePort(port, job.data() + done, std::uint32_t(std::min(kChunk, job.size() - done)), &written)) break;
      done += written;
    }
    t->EndDocPort(port);
    if (!sink.WaitForEnded(++jobs, 60s)) state.SkipWithError("sink did not finish");
  }
  t->ClosePort(port);
  state.SetBytesProcessed(std::int64_t(state.iterations() * kJobBytes));
}
BENCHMARK(BM_MonitorRawJob)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
