// The block: u32 job flag, u32 job id, u16 name length, then the name's UTF-16 units.
#include "portmonitor/monitor/port_job.h"

#include <algorithm>
#include <mutex>
#include <span>

#include "platform/base/le_bytes.h"
#include "platform/system/shared_memory.h"

namespace qlport {

namespace {

constexpr std::size_t kNameChars = 255;
// Flag, id and length take 4 + 4 + 2 bytes, so the block is 10 + 2 * 255 = 520 bytes long.
constexpr std::size_t kNameOffset = 10;
constexpr std::size_t kBlockSize = kNameOffset + 2 * kNameChars;

std::u16string BlockName(std::u16string_view printerName) { return u"Global\\" + std::u16string(printerName) + u"PortJob"; }

}  // namespace

std::unique_ptr<PortJobBoard> PortJobBoard::Open(std::u16string_view printerName) {
  std::unique_ptr<PortJobBoard> board(new PortJobBoard);
  board->printerName_ = printerName;
  // Lock and memory names derive from the printer's name alone, so a port and a status server in
  // different processes meet at the same block.
  board->lock_ = std::make_unique<plat::NamedLock>(BlockName(printerName));
  board->block_ = plat::SharedMemory::Open(BlockName(printerName), kBlockSize);
  if (!board->block_ || !board->lock_->valid()) return nullptr;
  return board;
}

PortJobBoard::~PortJobBoard() = default;

void PortJobBoard::Publish(const PortJob& job) {
  std::lock_guard guard(*lock_);
  const std::span<std::uint8_t> b(block_->data(), kBlockSize);
  // A name of 300 units is cut: 255 is stored as its length and the first 255 units follow. Older
  // text past a shorter name stays in the block, but Read stops at the length.
  const std::size_t chars = std::min(job.documentName.size(), kNameChars);
  plat::PutU32(b, 0, job.active ? 1 : 0);
  plat::PutU32(b, 4, job.jobId);
  plat::PutU16(b, 8, std::uint16_t(chars));
  for (std::size_t i = 0; i < chars; ++i) plat::PutU16(b, kNameOffset + 2 * i, job.documentName[i]);
}

PortJob PortJobBoard::Read() const {
  std::lock_guard guard(*lock_);
  const std::span<const std::uint8_t> b(block_->data(), kBlockSize);
  PortJob job;
  job.active = plat::GetU32(b, 0) == 1;
  job.jobId = plat::GetU32(b, 4);
  // The length comes from memory that other processes write, so it is capped again before it
  // bounds the loop.
  const std::size_t chars = std::min<std::size_t>(plat::GetU16(b, 8), kNameChars);
  for (std::size_t i = 0; i < chars; ++i) job.documentName.push_back(char16_t(plat::GetU16(b, kNameOffset + 2 * i)));
  return job;
}

}  // namespace qlport
