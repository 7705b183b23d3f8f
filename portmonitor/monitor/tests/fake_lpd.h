#pragma once
// A scripted line printer daemon on 127.0.0.1 for the LPR tests: it takes receive-job
// submissions one connection at a time, answers each step with the byte its script gives and
// records every byte it was sent and the sender's local port.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace qlport::testing {

class FakeLpd {
 public:
  // Steps answered: receive job, receive control file, control file, receive data file, data
  // file with its closing zero byte (known size only).
  static constexpr std::size_t kSteps = 5;

  struct Submission {
    std::uint16_t peerPort = 0;
    std::vector<std::string> steps;  // the bytes of each step received, in order
    std::string data;                // the data file
    bool closingZero = false;        // a zero byte followed a data file of announced size
    bool ended = false;
  };

  // What the daemon does after answering the data-file header.
  enum class Fault {
    kNone,
    kStall,         // neither reads nor answers any more, holding the connection open
    kCloseMidData,  // reads half the announced data, then closes
  };

  // `answers[i]` answers step i; a non-zero answer ends the submission there. `port` 0 takes a
  // free one.
  explicit FakeLpd(std::vector<std::uint8_t> answers = std::vector<std::uint8_t>(kSteps, 0), std::uint16_t port = 0,
                   Fault fault = Fault::kNone);
  FakeLpd(const FakeLpd&) = delete;
  FakeLpd& operator=(const FakeLpd&) = delete;

  std::uint16_t port() const { return server_.port(); }
  bool WaitForEnded(std::size_t count, std::chrono::milliseconds timeout) const;
  std::vector<Submission> submissions() const;
  // Connections taken so far, the one being served included.
  std::size_t accepted() const { return accepted_; }
  // True once a stalling daemon has stopped answering.
  bool stalled() const { return stalled_; }

 private:
  void Run();
  void Serve(int fd, std::uint16_t peerPort);

  std::vector<std::uint8_t> answers_;
  Fault fault_;
  std::atomic<std::size_t> accepted_{0};
  std::atomic<bool> stalled_{false};
  mutable std::mutex mutex_;
  std::vector<Submission> submissions_;
  LoopbackServer server_;
};

}  // namespace qlport::testing
