#pragma once
// A PCL raster reader written for the tests, independent of the encoders: it follows the row
// commands of a stream and rebuilds the rows the printer would hold.

#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace pcltest {

inline std::vector<std::uint8_t> UnpackBits(const std::uint8_t* p, std::size_t n) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (i < n) {
    const int header = static_cast<std::int8_t>(p[i++]);
    if (header >= 0) {
      if (i + header + 1 > n) throw std::runtime_error("literal run past the data");
      out.insert(out.end(), p + i, p + i + header + 1);
      i += header + 1;
    } else if (header != -128) {
      if (i >= n) throw std::runtime_error("repeat run without its byte");
      out.insert(out.end(), std::size_t(1 - header), p[i++]);
    }
  }
  return out;
}

// Applies delta-row data to the seed row.
inline std::vector<std::uint8_t> ApplyDelta(std::vector<std::uint8_t> seed, const std::uint8_t* p, std::size_t n) {
  std::size_t i = 0, position = 0;
  while (i < n) {
    const std::uint8_t command = p[i++];
    const std::size_t count = (command >> 5) + 1;
    std::size_t offset = command & 0x1F;
    if (offset == 31) {
      std::uint8_t more;
      do {
        if (i >= n) throw std::runtime_error("offset past the data");
        more = p[i++];
        offset += more;
      } while (more == 255);
    }
    position += offset;
    if (i + count > n) throw std::runtime_error("replacement past the data");
    if (seed.size() < position + count) seed.resize(position + count, 0);
    for (std::size_t k = 0; k < count; ++k) seed[position + k] = p[i + k];
    i += count;
    position += count;
  }
  return seed;
}

struct RasterPage {
  std::vector<std::vector<std::uint8_t>> rows;  // each without trailing zero bytes
};

// Reads "\33*b#M" (method), "\33*b#W" (row data) and "\33*b#Y" (blank rows) and ignores every
// other escape sequence; a form feed outside row data ends a page. Stops at the end of the data.
inline std::vector<RasterPage> ReadRasterPages(const std::string& stream) {
  std::vector<RasterPage> pages(1);
  int method = 0;
  std::vector<std::uint8_t> seed;
  auto trimmed = [](std::vector<std::uint8_t> row) {
    while (!row.empty() && row.back() == 0) row.pop_back();
    return row;
  };
  std::size_t i = 0;
  while (i < stream.size()) {
    RasterPage& page = pages.back();
    if (stream[i] == '\f') {
      pages.emplace_back();
      ++i;
      continue;
    }
    if (stream.compare(i, 3, "\33*b") != 0) {
      ++i;
      continue;
    }
    i += 3;
    std::size_t value = 0;
    while (i < stream.size() && std::isdigit(static_cast<unsigned char>(stream[i]))) value = value * 10 + (stream[i++] - '0');
    const char command = stream.at(i++);
    if (command == 'M') {
      method = int(value);  // the seed row outlives a change of method
    } else if (command == 'Y') {
      for (std::size_t k = 0; k < value; ++k) page.rows.emplace_back();
      seed.clear();
    } else if (command == 'W') {
      const auto* data = reinterpret_cast<const std::uint8_t*>(stream.data() + i);
      if (i + value > stream.size()) throw std::runtime_error("row data past the stream");
      std::vector<std::uint8_t> row;
      if (method == 0) row.assign(data, data + value);
      else if (method == 2) row = UnpackBits(data, value);
      else if (method == 3) row = ApplyDelta(seed, data, value);
      else throw std::runtime_error("unknown method");
      seed = row;
      page.rows.push_back(trimmed(row));
      i += value;
    }
  }
  if (pages.size() > 1 && pages.back().rows.empty()) pages.pop_back();
  return pages;
}

inline RasterPage ReadRasterRows(const std::string& stream) { return ReadRasterPages(stream).front(); }

}  // namespace pcltest
