#include "driver/graphics/pcl/row_compression.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace pcl {
namespace {

void Write(const ByteSink& sink, const std::string& text) {
  sink(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void WriteRowCommand(const ByteSink& sink, std::size_t length) { Write(sink, "\33*b" + std::to_string(length) + "W"); }

}  // namespace

std::size_t SendBytes(const ByteSink& sink, std::span<const std::uint8_t> bytes) {
  WriteRowCommand(sink, bytes.size());
  if (!bytes.empty()) sink(bytes);
  return bytes.size();
}

std::size_t TrimRow(std::span<const std::uint8_t> row) {
  const std::uint8_t* bytes = row.data();
  std::size_t n = row.size();
  // Label rows are mostly blank or end in a long blank stretch: eight bytes are looked at at once.
  for (std::uint64_t word; n >= 8; n -= 8) {
    std::memcpy(&word, bytes + n - 8, 8);
    if (word != 0) break;
  }
  while (n > 0 && bytes[n - 1] == 0) --n;
  return n;
}

void PackBitsEncode(std::span<const std::uint8_t> row, std::vector<std::uint8_t>& out) {
  const std::size_t n = row.size();
  // Written in place into room for the longest encoding: every literal run holds at least two
  // bytes behind its count, a repeat run two bytes for two or more, a last lone byte two.
  const std::size_t start = out.size();
  out.resize(start + n + n / 2 + 2);
  std::uint8_t* o = out.data() + start;
  const std::uint8_t* r = row.data();
  std::size_t i = 0;
  while (i + 1 < n) {
    const std::uint8_t c = r[i];
    if (r[i + 1] == c) {
      std::size_t count = 2;
      while (count < 128 && i + count < n && r[i + count] == c) ++count;
      *o++ = static_cast<std::uint8_t>(1 - int(count));
      *o++ = c;
      i += count;
    } else {
      std::size_t count = 1;
      while (count < 128 && i + count < n && r[i + count] != r[i + count - 1]) ++count;
      *o++ = static_cast<std::uint8_t>(count - 1);
      std::memcpy(o, r + i, count);
      o += count;
      i += count;
    }
  }
  if (i < n) {
    *o++ = 0;
    *o++ = r[i];
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
}

void DeltaRowEncode(std::span<const std::uint8_t> row, std::span<const std::uint8_t> seed,
                    std::vector<std::uint8_t>& out) {
  const std::size_t m = row.size();
  std::size_t runEnd = 0;  // end of the previous run (or the row start)
  std::size_t i = 0;
  while (i < m) {
    if (row[i] == seed[i]) {
      ++i;
      continue;
    }
    std::size_t length = 1;
    while (length < 8 && i + length < m && row[i + length] != seed[i + length]) ++length;
    const std::size_t offset = i - runEnd;
    out.push_back(static_cast<std::uint8_t>(((length - 1) << 5) | std::min<std::size_t>(offset, 31)));
    if (offset >= 31) {
      std::size_t rest = offset - 31;
      for (; rest >= 255; rest -= 255) out.push_back(255);
      out.push_back(static_cast<std::uint8_t>(rest));
    }
    out.insert(out.end(), row.begin() + std::ptrdiff_t(i), row.begin() + std::ptrdiff_t(i + length));
    i += length;
    runEnd = i;
  }
}

RowMethod RowMethodFor(int compressionSetting, bool seedPresent) {
  if (compressionSetting == 0) return RowMethod::Unencoded;
  if (compressionSetting == 2 && seedPresent) return RowMethod::DeltaRow;
  if (compressionSetting == 3 && seedPresent) return RowMethod::Adaptive;
  return RowMethod::PackBits;
}

RowCompressionState::RowCompressionState(bool withSeed) {
  if (withSeed) {
    try {
      seed_.assign(kMaxRowBytes, 0);
      widened_.assign(kMaxRowBytes, 0);
      encoded_.reserve(kMaxRowBytes + kMaxRowBytes / 8);
    } catch (const std::bad_alloc&) {
      seed_ = {};
      widened_ = {};
    }
  }
  packed_.reserve(kMaxRowBytes + kMaxRowBytes / 128 + 2);
}

void RowCompressionState::Reset() {
  std::fill(seed_.begin(), seed_.begin() + std::ptrdiff_t(seedLength_), 0);
  seedLength_ = 0;
  deltaState_ = 0;
  currentMethod_ = -1;
}

bool RowCompressionState::EqualsSeed(std::span<const std::uint8_t> row) const {
  // The seed is zero past its length, so comparing over the longer length is comparing the
  // row with the seed prefix and the seed's tail with zeros.
  const std::size_t m = std::max(row.size(), seedLength_);
  for (std::size_t i = 0; i < m; ++i) {
    const std::uint8_t r = i < row.size() ? row[i] : 0;
    if (r != seed_[i]) return false;
  }
  return true;
}

std::span<const std::uint8_t> RowCompressionState::Widen(std::span<const std::uint8_t> row) {
  const std::size_t m = std::max(row.size(), seedLength_);
  std::copy(row.begin(), row.end(), widened_.begin());
  std::fill(widened_.begin() + std::ptrdiff_t(row.size()), widened_.begin() + std::ptrdiff_t(m), 0);
  return std::span<const std::uint8_t>(widened_.data(), m);
}

void RowCompressionState::StoreSeed(std::span<const std::uint8_t> row) {
  if (row.data() != seed_.data()) std::copy(row.begin(), row.end(), seed_.begin());
  if (row.size() < seedLength_)
    std::fill(seed_.begin() + std::ptrdiff_t(row.size()), seed_.begin() + std::ptrdiff_t(seedLength_), 0);
  seedLength_ = row.size();
}

std::size_t RowCompressionState::SendRasterRow(std::span<const std::uint8_t> row, RowMethod method,
                                                const ByteSink& sink) {
  if (row.size() > kMaxRowBytes) row = row.first(kMaxRowBytes);
  if (!hasSeed() && (method == RowMethod::DeltaRow || method == RowMethod::Adaptive)) method = RowMethod::PackBits;
  switch (method) {
    case RowMethod::Unencoded:
      return SendBytes(sink, row);
    case RowMethod::PackBits: {
      if (row.empty()) return SendBytes(sink, row);
      packed_.clear();
      PackBitsEncode(row, packed_);
      return SendBytes(sink, packed_);
    }
    case RowMethod::DeltaRow:
      return SendDeltaRow(row, sink);
    case RowMethod::Adaptive:
      return SendAdaptiveRow(row, sink);
  }
  return 0;
}

std::size_t RowCompressionState::SendDeltaRow(std::span<const std::uint8_t> row, const ByteSink& sink) {
  if (row.empty()) {
    StoreSeed(row);
    if (deltaState_ == 2) {
      Write(sink, "\33*b1Y");  // the printer's seed row becomes zero as it moves down
    } else {
      Write(sink, "\33*b0W");
      deltaState_ = 1;
    }
    return 0;
  }
  if (deltaState_ == 0) {
    // Method 0 is in force from the page start: the first row goes out as it is.
    StoreSeed(row);
    deltaState_ = 1;
    return SendBytes(sink, row);
  }
  if (deltaState_ == 1) {
    Write(sink, "\33*b3M");
    deltaState_ = 2;
  }
  encoded_.clear();
  if (!EqualsSeed(row)) {
    const auto wide = Widen(row);
    DeltaRowEncode(wide, std::span<const std::uint8_t>(seed_.data(), wide.size()), encoded_);
    StoreSeed(wide);
  }
  return SendBytes(sink, encoded_);
}

std::size_t RowCompressionState::SendAdaptiveRow(std::span<const std::uint8_t> row, const ByteSink& sink) {
  if (row.empty()) {
    StoreSeed(row);
    if (currentMethod_ == 3 && deltaState_ == 2) {
      Write(sink, "\33*b1Y");
      return 0;
    }
    if (currentMethod_ == -1) {
      Write(sink, "\33*b0M");
      currentMethod_ = 0;
    }
    Write(sink, "\33*b0W");
    deltaState_ = 1;
    return 0;
  }

  // Candidates: delta against the seed, PackBits and the row as it is.
  std::size_t deltaLength = 65535;
  encoded_.clear();
  if (deltaState_ != 0) {
    if (EqualsSeed(row)) {
      deltaLength = 0;
    } else {
      row = Widen(row);
      DeltaRowEncode(row, std::span<const std::uint8_t>(seed_.data(), row.size()), encoded_);
      deltaLength = encoded_.size();
    }
  }
  packed_.clear();
  PackBitsEncode(row, packed_);

  if (row.size() < deltaLength && row.size() < packed_.size()) {
    if (currentMethod_ != 0) Write(sink, "\33*b0M");
    currentMethod_ = 0;
    deltaState_ = 1;
    const std::size_t sent = SendBytes(sink, row);
    StoreSeed(row);
    return sent;
  }
  if (deltaLength <= packed_.size()) {
    if (currentMethod_ != 3 || deltaState_ == 1) {
      Write(sink, "\33*b3M");
      deltaState_ = 2;
    }
    currentMethod_ = 3;
    const std::size_t sent = SendBytes(sink, encoded_);
    StoreSeed(row);
    return sent;
  }
  if (currentMethod_ != 2) Write(sink, "\33*b2M");
  currentMethod_ = 2;
  deltaState_ = 1;
  const std::size_t sent = SendBytes(sink, packed_);
  StoreSeed(row);
  return sent;
}

}  // namespace pcl
