#pragma once
// The job a printer's port is sending, kept in a block of shared memory named after the printer,
// so that the printer's status server (in the option-UI service, another process) reports it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plat {
class NamedLock;
class SharedMemory;
}  // namespace plat

namespace qlport {

struct PortJob {
  bool active = false;  // a job is being sent
  std::uint32_t jobId = 0;
  std::u16string documentName;  // of the current job, or of the last one once it ended
};

class PortJobBoard {
 public:
  // Null when the block cannot be made. The block lasts while a port or a status server holds
  // it open; a port keeps it from its first job on the printer until it closes or serves another
  // printer, so that a job costs no opening and closing of it.
  static std::unique_ptr<PortJobBoard> Open(std::u16string_view printerName);
  ~PortJobBoard();
  PortJobBoard(const PortJobBoard&) = delete;
  PortJobBoard& operator=(const PortJobBoard&) = delete;

  const std::u16string& printerName() const { return printerName_; }
  void Publish(const PortJob& job);
  PortJob Read() const;

 private:
  PortJobBoard() = default;
  std::u16string printerName_;
  std::unique_ptr<plat::SharedMemory> block_;
  std::unique_ptr<plat::NamedLock> lock_;
};

}  // namespace qlport
