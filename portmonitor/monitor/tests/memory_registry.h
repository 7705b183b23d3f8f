#pragma once
// Test stand-ins for the spooler side of the monitor interface: an in-memory registry behind the
// registry callbacks and a spooler that keeps jobs and the thread's last error.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/spool/monitor_interface.h"

namespace qlport::testing {

struct NoCaseLess {
  bool operator()(const std::u16string& a, const std::u16string& b) const;
};

class MemoryRegistry {
 public:
  struct Value {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
  };

  MemoryRegistry();
  ~MemoryRegistry();

  // The block a spooler hands to the monitor, with this registry's root.
  plat::MonitorInit Init(const plat::SpoolerServices* services = nullptr);

  void SetValue(const std::u16string& keyPath, const std::u16string& name, std::uint32_t type,
                std::vector<std::uint8_t> data);
  void SetDword(const std::u16string& keyPath, const std::u16string& name, std::uint32_t value);
  std::optional<Value> GetValue(const std::u16string& keyPath, const std::u16string& name) const;
  bool HasKey(const std::u16string& keyPath) const;
  void CreateKey(const std::u16string& keyPath);

  // Handles opened and not yet closed (the root excluded).
  std::size_t openHandles() const;
  // Makes queries of this value name fail with `code` (0 turns it off).
  void FailQueries(const std::u16string& valueName, std::int32_t code);
  // Makes every value write fail with `code` (0 turns it off).
  void FailWrites(std::int32_t code);

  static const plat::MonitorRegistry kCallbacks;

  struct Node {
    std::map<std::u16string, std::unique_ptr<Node>, NoCaseLess> keys;
    std::map<std::u16string, Value, NoCaseLess> values;
  };
  struct Handle {
    MemoryRegistry* registry;
    Node* node;
  };

 private:
  friend struct Callbacks;
  Node* Find(const std::u16string& path, bool create);
  const Node* Find(const std::u16string& path) const;

  mutable std::mutex mutex_;
  Node root_;
  Handle rootHandle_{this, &root_};
  std::set<Handle*> handles_;
  std::u16string failValue_;
  std::int32_t failCode_ = 0;
  std::int32_t failWriteCode_ = 0;
};

// A spooler's services: jobs by id, a last error per thread, the printers it has open.
class FakeSpooler {
 public:
  struct Job {
    std::u16string document;
    std::uint32_t status = 0;
    int sentToPrinter = 0;
  };

  FakeSpooler();
  ~FakeSpooler();

  const plat::SpoolerServices* services() const { return &services_; }
  void AddJob(std::uint32_t id, std::u16string document, std::uint32_t status = 0);
  void SetJobStatus(std::uint32_t id, std::uint32_t status);
  Job job(std::uint32_t id) const;
  int openPrinters() const;
  std::vector<std::u16string> messages() const;

  static std::uint32_t LastError();
  static void ClearLastError();

 private:
  static FakeSpooler* current_;
  plat::SpoolerServices services_{};
  mutable std::mutex mutex_;
  std::map<std::uint32_t, Job> jobs_;
  int openPrinters_ = 0;
  std::vector<std::u16string> messages_;
  friend struct SpoolerCallbacks;
};

// PortProperty bytes with the user interface's defaults for a raw TCP port to 127.0.0.1.
std::vector<std::uint8_t> TcpPortPropertyBytes(std::uint16_t rawPort, std::uint16_t statusPort = 0,
                                               std::uint32_t timeoutMs = 10000);

}  // namespace qlport::testing
