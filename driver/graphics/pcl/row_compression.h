#pragma once
// PCL raster rows: trimming, the three row methods the printer takes (0 unencoded, 2 PackBits,
// 3 delta row) and the adaptive choice between them, with the per-page state they keep.
// A row is one bit per dot, most significant bit leftmost, 1 = ink; rows are at most 65536 bytes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace pcl {

inline constexpr std::size_t kMaxRowBytes = 65536;

using ByteSink = std::function<void(std::span<const std::uint8_t>)>;

// The row length without its trailing zero bytes.
std::size_t TrimRow(std::span<const std::uint8_t> row);

// Sends a row's bytes, already in the method in force, after the row command that gives their
// count; returns the count.
std::size_t SendBytes(const ByteSink& sink, std::span<const std::uint8_t> bytes);

// PackBits (PCL method 2) of a row, appended to `out`.
void PackBitsEncode(std::span<const std::uint8_t> row, std::vector<std::uint8_t>& out);
// Delta row (PCL method 3) of `row` against `seed`, both of the same length, appended to `out`.
void DeltaRowEncode(std::span<const std::uint8_t> row, std::span<const std::uint8_t> seed,
                    std::vector<std::uint8_t>& out);

enum class RowMethod { Unencoded = 0, PackBits = 2, DeltaRow = 3, Adaptive = 4 };

// The row method of the compression setting (0 none, 1 PackBits, 2 delta row, 3 adaptive).
RowMethod RowMethodFor(int compressionSetting, bool seedPresent);

// What the printer holds of the page so far: the seed row for delta rows and which method was
// announced. Reset at every page start.
class RowCompressionState {
 public:
  // The seed and delta buffers are taken here; when they cannot be (or `withSeed` is false) the
  // state still sends rows, every one in PackBits.
  explicit RowCompressionState(bool withSeed = true);
  void Reset();

  // False when the seed buffer is missing: delta and adaptive rows then go out as PackBits.
  bool hasSeed() const { return !seed_.empty(); }

  // Sends one trimmed row (its length is its byte count) with its raster row command; returns
  // the number of data bytes sent after the command.
  std::size_t SendRasterRow(std::span<const std::uint8_t> row, RowMethod method, const ByteSink& sink);

  // 0: no row sent in this page; 1: a row went out in another method, method 3 not announced;
  // 2: method 3 announced.
  int deltaState() const { return deltaState_; }
  // Adaptive rows only: -1 before the first announcement of the page, else 0, 2 or 3.
  int currentMethod() const { return currentMethod_; }

 private:
  std::size_t SendDeltaRow(std::span<const std::uint8_t> row, const ByteSink& sink);
  std::size_t SendAdaptiveRow(std::span<const std::uint8_t> row, const ByteSink& sink);
  // True when row and seed hold the same bytes over the longer of the two (the shorter as zeros).
  bool EqualsSeed(std::span<const std::uint8_t> row) const;
  // Zero-fills row to m bytes in `widened` and returns m = max(row, seed).
  std::span<const std::uint8_t> Widen(std::span<const std::uint8_t> row);
  void StoreSeed(std::span<const std::uint8_t> row);

  std::vector<std::uint8_t> seed_;  // kMaxRowBytes, zero past seedLength_; empty when missing
  std::size_t seedLength_ = 0;
  int deltaState_ = 0;
  int currentMethod_ = -1;
  std::vector<std::uint8_t> widened_;
  std::vector<std::uint8_t> encoded_;
  std::vector<std::uint8_t> packed_;
};

}  // namespace pcl
