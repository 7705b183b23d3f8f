// The BIFF8 records that carry numbers and their formats: the workbook globals (BOF, FORMAT,
// XF, BOUNDSHEET8, EOF) and each worksheet's NUMBER, RK, MULRK and FORMULA cells. Every length
// and offset is checked against the stream, so a damaged file ends the reading.

#include "platform/workbook/xls_formats.h"

#include <cstring>
#include <span>
#include <vector>

#include "platform/ole/compound_file.h"
#include "platform/system/atomic_file.h"
#include "platform/workbook/number_format.h"

namespace plat {

namespace {

constexpr std::uint16_t kBof = 0x0809, kEof = 0x000A, kFormat = 0x041E, kXf = 0x00E0, kBoundSheet = 0x0085,
                        kNumber = 0x0203, kRk = 0x027E, kMulRk = 0x00BD, kFormula = 0x0006;
constexpr std::uint16_t kBiff8 = 0x0600;

using Bytes = std::span<const std::uint8_t>;

std::uint16_t U16(Bytes b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }
std::uint32_t U32(Bytes b, std::size_t at) { return std::uint32_t(U16(b, at)) | std::uint32_t(U16(b, at + 2)) << 16; }
double F64(Bytes b, std::size_t at) {
  const std::uint64_t bits = std::uint64_t(U32(b, at)) | std::uint64_t(U32(b, at + 4)) << 32;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// An RK number: a 30-bit integer or the high bits of a double, either perhaps a hundredth.
double Rk(std::uint32_t rk) {
  double v;
  if (rk & 2) {
    v = double(std::int32_t(rk) >> 2);
  } else {
    const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFC) << 32;
    std::memcpy(&v, &bits, sizeof v);
  }
  return (rk & 1) ? v / 100 : v;
}

struct Record {
  std::uint16_t type;
  Bytes data;
};

// The record at `at`, or nullopt past the stream's end.
std::optional<Record> RecordAt(Bytes stream, std::size_t at) {
  if (at + 4 > stream.size()) return std::nullopt;
  const std::size_t length = U16(stream, at + 2);
  if (at + 4 + length > stream.size()) return std::nullopt;
  return Record{U16(stream, at), stream.subspan(at + 4, length)};
}

// A string of `count` characters at `at`, 8-bit or UTF-16 by `flags`; nullopt past the end.
std::optional<std::u16string> Characters(Bytes b, std::size_t at, std::size_t count, bool wide) {
  if (at + count * (wide ? 2 : 1) > b.size()) return std::nullopt;
  std::u16string out;
  for (std::size_t i = 0; i < count; ++i) out += wide ? char16_t(U16(b, at + 2 * i)) : char16_t(b[at + i]);
  return out;
}

// A FORMAT record's code: the format id, then a string with a 16-bit count.
std::optional<std::pair<std::uint16_t, std::u16string>> FormatCode(Bytes b) {
  if (b.size() < 5) return std::nullopt;
  const std::uint8_t flags = b[4];
  std::size_t at = 5;
  if (flags & 0x08) at += 2;  // rich-text runs
  if (flags & 0x04) at += 4;  // phonetic block
  auto code = Characters(b, at, U16(b, 2), flags & 1);
  if (!code) return std::nullopt;
  return std::pair{U16(b, 0), std::move(*code)};
}

}  // namespace

std::optional<std::map<std::u16string, XlsShownNumbers>> ReadXlsShownNumbers(const std::filesystem::path& path) {
  std::string file;
  if (ReadRegularFile(path, file)) return std::nullopt;
  const Bytes bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  const std::optional<std::vector<std::uint8_t>> workbook = ReadCompoundStream(bytes, u"Workbook");
  if (!workbook) return std::nullopt;
  const Bytes stream(*workbook);

  const auto bof = RecordAt(stream, 0);
  if (!bof || bof->type != kBof || bof->data.size() < 2 || U16(bof->data, 0) != kBiff8) return std::nullopt;
  std::map<std::uint16_t, std::u16string> codes;
  std::vector<std::uint16_t> xfFormats;
  std::vector<std::pair<std::u16string, std::uint32_t>> sheets;
  std::size_t at = 0;
  for (;;) {
    const auto record = RecordAt(stream, at);
    if (!record) return std::nullopt;
    at += 4 + record->data.size();
    const Bytes d = record->data;
    if (record->type == kEof) break;
    if (record->type == kFormat) {
      auto code = FormatCode(d);
      if (!code) return std::nullopt;
      codes[code->first] = std::move(code->second);
    } else if (record->type == kXf) {
      if (d.size() < 4) return std::nullopt;
      xfFormats.push_back(U16(d, 2));
    } else if (record->type == kBoundSheet) {
      if (d.size() < 8) return std::nullopt;
      auto name = Characters(d, 8, d[6], d[7] & 1);
      if (!name) return std::nullopt;
      if (d[5] == 0) sheets.emplace_back(std::move(*name), U32(d, 0));  // worksheets only
    }
  }

  std::map<std::u16string, XlsShownNumbers> shown;
  for (const auto& [name, offset] : sheets) {
    XlsShownNumbers& cells = shown[name];
    const auto put = [&](std::uint32_t row, std::uint32_t col, std::uint16_t xf, double value) {
      std::u16string_view code;
      if (xf < xfFormats.size()) {
        const auto custom = codes.find(xfFormats[xf]);
        code = custom != codes.end() ? std::u16string_view(custom->second) : BuiltInNumberFormat(xfFormats[xf]);
      }
      cells[{row, col}] = FormatCellNumber(value, code);
    };
    std::size_t pos = offset;
    for (bool first = true;; first = false) {
      const auto record = RecordAt(stream, pos);
      if (!record || (first && record->type != kBof)) return std::nullopt;
      pos += 4 + record->data.size();
      const Bytes d = record->data;
      if (record->type == kEof) break;
      if (record->type == kNumber && d.size() >= 14) {
        put(U16(d, 0), U16(d, 2), U16(d, 4), F64(d, 6));
      } else if (record->type == kRk && d.size() >= 10) {
        put(U16(d, 0), U16(d, 2), U16(d, 4), Rk(U32(d, 6)));
      } else if (record->type == kMulRk && d.size() >= 6) {
        const std::size_t count = (d.size() - 6) / 6;
        for (std::size_t i = 0; i < count; ++i) put(U16(d, 0), U16(d, 2) + std::uint32_t(i), U16(d, 4 + 6 * i), Rk(U32(d, 6 + 6 * i)));
      } else if (record->type == kFormula && d.size() >= 14 && U16(d, 12) != 0xFFFF) {
        // A number result; 0xFFFF in the top bytes marks a text, truth value or error.
        put(U16(d, 0), U16(d, 2), U16(d, 4), F64(d, 6));
      }
    }
  }
  return shown;
}

}  // namespace plat
