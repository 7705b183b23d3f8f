#include "driver/graphics/pcl/row_compression.h"

#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "driver/graphics/pcl/tests/pcl_raster_reader.h"

namespace pcl {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Pack(const Bytes& row) {
  Bytes out;
  PackBitsEncode(row, out);
  return out;
}

Bytes Delta(const Bytes& row, const Bytes& seed) {
  Bytes out;
  DeltaRowEncode(row, seed, out);
  return out;
}

// Rows that stress the encoders: runs at the 128 limit, alternating bytes, sparse changes.
std::vector<Bytes> SampleRows(std::mt19937& rng) {
  std::vector<Bytes> rows;
  std::uniform_int_distribution<int> byte(0, 255), small(0, 3);
  for (std::size_t size : {1u, 2u, 3u, 127u, 128u, 129u, 130u, 257u, 1000u, 65536u}) {
    Bytes random(size), runs(size), alternating(size), sparse(size, 0);
    for (auto& b : random) b = std::uint8_t(byte(rng));
    for (std::size_t i = 0; i < size; ++i) runs[i] = std::uint8_t(small(rng) == 0 ? byte(rng) : (i / 50) & 1 ? 0xFF : 0);
    for (std::size_t i = 0; i < size; ++i) alternating[i] = std::uint8_t(i & 1 ? 0xAA : 0x55);
    for (std::size_t i = 0; i < size; i += 37) sparse[i] = std::uint8_t(byte(rng));
    rows.insert(rows.end(), {random, runs, alternating, sparse, Bytes(size, 0xFF)});
  }
  return rows;
}

TEST(TrimRowTest, KeepsTheRowUpToItsLastInkedByte) {
  // Every length up to three words, the last inked byte at every place (with ink before it or
  // not), and blank rows; the row lies off a word boundary in its buffer.
  for (std::size_t size = 0; size <= 24; ++size) {
    for (std::size_t last = 0; last <= size; ++last) {  // `last` bytes kept; 0: a blank row
      for (const bool inkBefore : {false, true}) {
        Bytes buffer(size + 1, 0);
        const std::span<std::uint8_t> row(buffer.data() + 1, size);
        if (last > 0) row[last - 1] = 0x80;
        if (inkBefore && last > 1) row[0] = 1;
        EXPECT_EQ(TrimRow(row), last) << "size " << size << " kept " << last;
      }
    }
  }
}

TEST(PackBitsTest, KnownVectors) {
  EXPECT_EQ(Pack(Bytes(130, 7)), (Bytes{0x81, 7, 0xFF, 7}));
  EXPECT_EQ(Pack(Bytes{1, 2, 3, 3, 3}), (Bytes{2, 1, 2, 3, 0xFF, 3}));
  EXPECT_EQ(Pack(Bytes{9}), (Bytes{0, 9}));
  EXPECT_EQ(Pack(Bytes{1, 2}), (Bytes{1, 1, 2}));
  Bytes literal(200);
  for (std::size_t i = 0; i < literal.size(); ++i) literal[i] = std::uint8_t(i);
  const Bytes packed = Pack(literal);
  EXPECT_EQ(packed[0], 127);  // literal runs stop at 128 bytes
  EXPECT_EQ(packed[129], 71);
}

TEST(PackBitsTest, RoundTripsThroughTwoIndependentDecoders) {
  std::mt19937 rng(7);
  const auto rows = SampleRows(rng);
  // The test's own decoder.
  for (const Bytes& row : rows) {
    const Bytes packed = Pack(row);
    EXPECT_EQ(pcltest::UnpackBits(packed.data(), packed.size()), row);
    // A byte equal to its predecessor always ends a literal run, so a single byte between two
    // pairs costs two: at worst four bytes for every three.
    EXPECT_LE(packed.size(), (row.size() * 4 + 2) / 3 + 2);
  }
  // libtiff's PackBits decoder: each row is one strip of a one-row image.
  const std::string file = testing::TempDir() + "/packbits_" + std::to_string(::getpid()) + ".tif";
  struct Removed {
    const std::string& path;
    ~Removed() { std::remove(path.c_str()); }
  } removed{file};  // however the test ends
  for (const Bytes& row : rows) {
    TIFF* out = TIFFOpen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, std::uint32_t(row.size()));
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, 1u);
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, 1u);
    TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    Bytes packed = Pack(row);
    ASSERT_GE(TIFFWriteRawStrip(out, 0, packed.data(), tmsize_t(packed.size())), 0);
    TIFFClose(out);
    TIFF* in = TIFFOpen(file.c_str(), "r");
    ASSERT_NE(in, nullptr);
    Bytes decoded(row.size());
    EXPECT_EQ(TIFFReadEncodedStrip(in, 0, decoded.data(), tmsize_t(decoded.size())), tmsize_t(row.size()));
    TIFFClose(in);
    EXPECT_EQ(decoded, row);
  }
}

TEST(DeltaRowTest, KnownVectors) {
  Bytes seed(64, 0), row(64, 0);
  row[40] = 0x5A;
  EXPECT_EQ(Delta(row, seed), (Bytes{0x1F, 9, 0x5A}));
  row.assign(64, 0);
  for (int i = 3; i < 13; ++i) row[i] = 1;
  Bytes expected{(7 << 5) | 3};
  expected.insert(expected.end(), 8, 1);
  expected.push_back((1 << 5) | 0);
  expected.insert(expected.end(), 2, 1);
  EXPECT_EQ(Delta(row, seed), expected);
  Bytes far(600, 0), farSeed(600, 0);
  far[31 + 255 + 4] = 3;  // offset 290: 31 in the command, then 255 and 4
  EXPECT_EQ(Delta(far, farSeed), (Bytes{0x1F, 255, 4, 3}));
  EXPECT_TRUE(Delta(seed, seed).empty());

  // Offsets around each multiple of 255 past 31: a last extension byte of 255 would tell the
  // printer that more follow, so a remainder of exactly 255 ends with a 0.
  const std::pair<std::size_t, Bytes> offsets[] = {
      {30, {0x1E, 7}},           {31, {0x1F, 0, 7}},           {285, {0x1F, 254, 7}},
      {286, {0x1F, 255, 0, 7}},  {287, {0x1F, 255, 1, 7}},     {540, {0x1F, 255, 254, 7}},
      {541, {0x1F, 255, 255, 0, 7}},
  };
  for (const auto& [offset, expected] : offsets) {
    Bytes longRow(700, 0), longSeed(700, 0);
    longRow[offset] = 7;
    const Bytes delta = Delta(longRow, longSeed);
    EXPECT_EQ(delta, expected) << offset;
    Bytes applied = pcltest::ApplyDelta(longSeed, delta.data(), delta.size());
    EXPECT_EQ(applied, longRow) << offset;
  }
}

TEST(DeltaRowTest, RoundTripsAgainstRandomSeeds) {
  std::mt19937 rng(11);
  const auto rows = SampleRows(rng);
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const Bytes& row = rows[k];
    Bytes seed = rows[k - 1];
    seed.resize(row.size(), 0);
    const Bytes delta = Delta(row, seed);
    Bytes applied = pcltest::ApplyDelta(seed, delta.data(), delta.size());
    applied.resize(row.size(), 0);
    EXPECT_EQ(applied, row) << "row " << k;
  }
}

std::string Send(RowCompressionState& state, const std::vector<Bytes>& rows, RowMethod method) {
  std::string stream;
  const ByteSink sink = [&](std::span<const std::uint8_t> b) { stream.append(b.begin(), b.end()); };
  for (const Bytes& row : rows) state.SendRasterRow(std::span(row.data(), TrimRow(row)), method, sink);
  return stream;
}

TEST(RowSenderTest, MethodSequencesOfAPage) {
  RowCompressionState state;
  EXPECT_EQ(Send(state, {Bytes(8, 0), Bytes(8, 0)}, RowMethod::PackBits), "\33*b0W\33*b0W");

  state.Reset();
  const Bytes a{1, 2, 3}, b{1, 9, 3};
  const std::string delta = Send(state, {a, b, b, Bytes{}, a}, RowMethod::DeltaRow);
  EXPECT_EQ(delta, std::string("\33*b3W\1\2\3") + "\33*b3M\33*b2W" + std::string("\x01\x09", 2) + "\33*b0W" +
                       "\33*b1Y" + "\33*b4W" + std::string("\x40\1\2\3", 4));
}

TEST(RowSenderTest, EveryMethodRebuildsTheRowsInAReader) {
  std::mt19937 rng(3);
  std::vector<Bytes> rows = SampleRows(rng);
  // Pages also repeat rows and leave blank ones, as labels do.
  rows.insert(rows.begin() + 5, rows[4]);
  rows.insert(rows.begin() + 9, Bytes(300, 0));
  rows.insert(rows.begin() + 10, Bytes(300, 0));
  for (RowMethod method : {RowMethod::Unencoded, RowMethod::PackBits, RowMethod::DeltaRow, RowMethod::Adaptive}) {
    RowCompressionState state;
    std::string stream = method == RowMethod::DeltaRow ? "\33*b0M" : method == RowMethod::PackBits ? "\33*b2M" : "";
    stream += Send(state, rows, method);
    const auto page = pcltest::ReadRasterRows(stream);
    ASSERT_EQ(page.rows.size(), rows.size()) << int(method);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      Bytes expected(rows[i].begin(), rows[i].begin() + std::ptrdiff_t(TrimRow(rows[i])));
      EXPECT_EQ(page.rows[i], expected) << "method " << int(method) << " row " << i;
    }
  }
}

TEST(RowSenderTest, AdaptiveTakesTheShortestForm) {
  RowCompressionState state;
  std::string stream;
  const ByteSink sink = [&](std::span<const std::uint8_t> b) { stream.append(b.begin(), b.end()); };
  const Bytes runs(100, 0xFF);
  state.SendRasterRow(runs, RowMethod::Adaptive, sink);  // no seed yet: PackBits beats 100 bytes
  EXPECT_EQ(stream, std::string("\33*b2M\33*b2W") + std::string("\x9D\xFF", 2));
  EXPECT_EQ(state.currentMethod(), 2);
  stream.clear();
  state.SendRasterRow(runs, RowMethod::Adaptive, sink);  // same row: delta of length 0
  EXPECT_EQ(stream, "\33*b3M\33*b0W");
  stream.clear();
  // Against the long seed the short row is widened to 100 bytes, where PackBits wins again.
  const Bytes noise{0x12, 0x34, 0x56};
  state.SendRasterRow(noise, RowMethod::Adaptive, sink);
  EXPECT_EQ(stream.substr(0, 5), "\33*b2M");
  RowCompressionState fresh;
  stream.clear();
  fresh.SendRasterRow(noise, RowMethod::Adaptive, sink);  // no seed: 3 bytes as they are beat PackBits
  EXPECT_EQ(stream, "\33*b0M\33*b3W\x12\x34\x56");
  EXPECT_EQ(RowMethodFor(3, false), RowMethod::PackBits);
  EXPECT_EQ(RowMethodFor(2, true), RowMethod::DeltaRow);
  EXPECT_EQ(RowMethodFor(0, false), RowMethod::Unencoded);
  EXPECT_EQ(RowMethodFor(9, true), RowMethod::PackBits);
}

}  // namespace
}  // namespace pcl
