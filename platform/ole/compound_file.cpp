// The compound file's layout: a 512-byte header, sectors of 512 or 4096 bytes numbered from the
// one after the header, chains of sectors through the allocation table, 128-byte directory
// entries, and streams under the cut-off size kept in 64-byte sectors of the root's mini stream.
// Every chain is followed at most as many steps as the file has sectors, so damaged tables end.
#include "platform/ole/compound_file.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace plat {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kLastRegularSector = 0xFFFFFFFA;

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }

class CompoundFile {
 public:
  explicit CompoundFile(std::span<const std::uint8_t> file) : file_(file) {}

  bool Open() {
    if (file_.size() < 512 || !std::equal(kSignature.begin(), kSignature.end(), file_.begin())) return false;
    const std::uint16_t shift = U16(file_, 30), miniShift = U16(file_, 32);
    if ((shift != 9 && shift != 12) || miniShift != 6) return false;
    sectorSize_ = std::size_t(1) << shift;
    sectorCount_ = (file_.size() - std::min(file_.size(), sectorSize_)) / sectorSize_;
    miniCutoff_ = U32(file_, 56);
    // The allocation table's sectors: 109 listed in the header, the rest in a chain of list
    // sectors whose last entry names the next.
    std::vector<std::uint32_t> fatSectors;
    for (std::size_t i = 0; i < 109; ++i) {
      const std::uint32_t s = U32(file_, 76 + 4 * i);
      if (s <= kLastRegularSector) fatSectors.push_back(s);
    }
    std::uint32_t difat = U32(file_, 68);
    for (std::size_t steps = 0; difat <= kLastRegularSector; ++steps) {
      const auto sector = Sector(difat);
      if (!sector || steps > sectorCount_) return false;
      const std::size_t perSector = sectorSize_ / 4 - 1;
      for (std::size_t i = 0; i < perSector; ++i) {
        const std::uint32_t s = U32(*sector, 4 * i);
        if (s <= kLastRegularSector) fatSectors.push_back(s);
      }
      difat = U32(*sector, 4 * perSector);
    }
    if (fatSectors.size() > sectorCount_) return false;
    for (std::uint32_t s : fatSectors) {
      const auto sector = Sector(s);
      if (!sector) return false;
      for (std::size_t i = 0; i < sectorSize_ / 4; ++i) fat_.push_back(U32(*sector, 4 * i));
    }
    directory_ = Chain(fat_, U32(file_, 48), std::nullopt);
    if (!directory_ || directory_->size() < 128) return false;
    miniFat_.clear();
    if (auto miniFatBytes = Chain(fat_, U32(file_, 60), std::nullopt)) {
      for (std::size_t i = 0; i + 4 <= miniFatBytes->size(); i += 4) miniFat_.push_back(U32(*miniFatBytes, i));
    }
    // The root entry (the first) holds the mini stream.
    miniStream_ = Chain(fat_, U32(*directory_, 116), EntrySize(0));
    return true;
  }

  std::optional<std::vector<std::uint8_t>> Find(std::u16string_view name) const {
    for (std::size_t e = 0; (e + 1) * 128 <= directory_->size(); ++e) {
      const std::size_t at = e * 128;
      if ((*directory_)[at + 66] != 2) continue;  // streams only
      const std::uint16_t nameBytes = U16(*directory_, at + 64);
      if (nameBytes < 2 || nameBytes > 64 || std::size_t(nameBytes - 2) / 2 != name.size()) continue;
      bool same = true;
      for (std::size_t i = 0; i < name.size() && same; ++i) same = U16(*directory_, at + 2 * i) == name[i];
      if (!same) continue;
      const std::uint64_t size = EntrySize(e);
      const std::uint32_t start = U32(*directory_, at + 116);
      if (size < miniCutoff_) {
        if (!miniStream_) return std::nullopt;
        std::vector<std::uint8_t> out;
        std::uint32_t s = start;
        for (std::size_t steps = 0; out.size() < size; ++steps) {
          if (s >= miniFat_.size() || steps > miniFat_.size() || (std::size_t(s) + 1) * 64 > miniStream_->size()) {
            return std::nullopt;
          }
          out.insert(out.end(), miniStream_->begin() + std::ptrdiff_t(s) * 64,
                     miniStream_->begin() + std::ptrdiff_t(s + 1) * 64);
          s = miniFat_[s];
        }
        out.resize(std::size_t(size));
        return out;
      }
      return Chain(fat_, start, size);
    }
    return std::nullopt;
  }

 private:
  std::optional<std::span<const std::uint8_t>> Sector(std::uint32_t index) const {
    if (index >= sectorCount_) return std::nullopt;
    return file_.subspan((std::size_t(index) + 1) * sectorSize_, sectorSize_);
  }

  // The entry's size; version 3 files keep only the low 32 bits meaningful.
  std::uint64_t EntrySize(std::size_t entry) const {
    const std::size_t at = entry * 128 + 120;
    const std::uint64_t low = U32(*directory_, at);
    return sectorSize_ == 512 ? low : low | std::uint64_t(U32(*directory_, at + 4)) << 32;
  }

  // The bytes of a sector chain, cut to `size` when given; none when the chain is damaged or
  // shorter than the size.
  std::optional<std::vector<std::uint8_t>> Chain(const std::vector<std::uint32_t>& table, std::uint32_t start,
                                                 std::optional<std::uint64_t> size) const {
    if (size && *size > file_.size()) return std::nullopt;
    std::vector<std::uint8_t> out;
    std::uint32_t s = start;
    for (std::size_t steps = 0; s != kEndOfChain && (!size || out.size() < *size); ++steps) {
      const auto sector = Sector(s);
      if (!sector || s >= table.size() || steps > sectorCount_) return std::nullopt;
      out.insert(out.end(), sector->begin(), sector->end());
      s = table[s];
    }
    if (size) {
      if (out.size() < *size) return std::nullopt;
      out.resize(std::size_t(*size));
    }
    return out;
  }

  std::span<const std::uint8_t> file_;
  std::size_t sectorSize_ = 512;
  std::size_t sectorCount_ = 0;
  std::uint32_t miniCutoff_ = 4096;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> miniFat_;
  std::optional<std::vector<std::uint8_t>> directory_;
  std::optional<std::vector<std::uint8_t>> miniStream_;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadCompoundStream(std::span<const std::uint8_t> file,
                                                            std::u16string_view name) {
  CompoundFile cf(file);
  if (!cf.Open()) return std::nullopt;
  return cf.Find(name);
}

}  // namespace plat
