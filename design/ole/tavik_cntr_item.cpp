// The embedded item: its record, its copy, and what its bytes say about showing it. The bytes
// hold a compound file (after whatever header the writing program put before it); its
// presentation stream holds the picture the item last showed itself with (format, aspect,
// extent, data) and its class stream the name of the item's type.
#include "design/ole/tavik_cntr_item.h"

#include <algorithm>
#include <array>

#include "design/document/packed_dib.h"
#include "platform/ole/compound_file.h"
#include "design/ole/draw_ole_obj.h"
#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"

namespace {

constexpr std::array<std::uint8_t, 8> kCompoundSignature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::uint32_t CF_DIB = 8;

// A little-endian reader over a stream that turns every read past the end into a failure.
struct Reader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  bool ok = true;
  std::uint32_t U32() {
    if (!ok || bytes.size() - at < 4) {
      ok = false;
      return 0;
    }
    const std::uint32_t v = std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
                            std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
    at += 4;
    return v;
  }
  void Skip(std::uint64_t n) {
    if (!ok || bytes.size() - at < n) ok = false;
    else at += std::size_t(n);
  }
};

// A packed bitmap whose header, colour table and rows all lie within its bytes.
bool IsWholeDib(std::span<const std::uint8_t> dib) {
  if (dib.size() < 40) return false;
  const std::uint32_t headerSize = std::uint32_t(dib[0] | dib[1] << 8 | dib[2] << 16 | std::uint32_t(dib[3]) << 24);
  if (headerSize < 40 || headerSize > dib.size()) return false;
  const std::int64_t w = DIBWidth(dib), h = DIBHeight(dib);
  const int bits = dib[14] | dib[15] << 8;
  const std::uint32_t compression = std::uint32_t(dib[16] | dib[17] << 8 | dib[18] << 16 | std::uint32_t(dib[19]) << 24);
  if (w <= 0 || h == 0 || w > 30000 || h > 30000 || h < -30000 || compression != 0) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  // A colour table of more than 256 entries is no bitmap a program writes.
  const std::uint32_t colors = std::uint32_t(dib[32] | dib[33] << 8 | dib[34] << 16 | std::uint32_t(dib[35]) << 24);
  if (colors > 256) return false;
  const std::uint64_t rowBytes = (std::uint64_t(w) * std::uint64_t(bits) + 31) / 32 * 4;
  return DibBitsOffset(dib) + rowBytes * std::uint64_t(h < 0 ? -h : h) <= dib.size();
}

}  // namespace

CTavikCntrItem::CTavikCntrItem(std::vector<std::uint8_t> bytes, CDrawOleObj* obj)
    : m_pDrawObj(obj), m_bytes(std::move(bytes)) {
  Inspect();
}

void CTavikCntrItem::Serialize(plat::Archive& ar) {
  if (ar.IsStoring()) {
    ar << std::uint32_t(m_bytes.size());
    if (!m_bytes.empty()) ar.Write(m_bytes.data(), m_bytes.size());
    return;
  }
  std::uint32_t count = 0;
  ar >> count;
  if (count > ar.BytesLeft()) throw plat::ArchiveException(plat::ArchiveCause::endOfFile);
  m_bytes.assign(count, 0);
  if (count != 0 && ar.Read(m_bytes.data(), count) != count) throw plat::ArchiveException(plat::ArchiveCause::endOfFile);
  Inspect();
}

std::unique_ptr<CTavikCntrItem> CTavikCntrItem::CloneFor(CDrawOleObj* obj) const {
  auto copy = std::make_unique<CTavikCntrItem>(m_bytes, obj);
  copy->m_nDrawAspect = m_nDrawAspect;
  return copy;
}

void CTavikCntrItem::Inspect() {
  m_dib.clear();
  m_typeName.clear();
  m_hasExtent = false;
  const auto start = std::search(m_bytes.begin(), m_bytes.end(), kCompoundSignature.begin(), kCompoundSignature.end());
  if (start == m_bytes.end()) return;
  const std::span<const std::uint8_t> file(&*start, std::size_t(m_bytes.end() - start));

  if (auto compObj = plat::ReadCompoundStream(file, u"\x01" u"CompObj")) {
    // A 28-byte header, then the type's name as a counted, zero-ended 8-bit string.
    Reader r{*compObj};
    r.Skip(28);
    const std::uint32_t length = r.U32();
    if (r.ok && length > 0 && length <= 256 && compObj->size() - r.at >= length) {
      for (std::size_t i = 0; i + 1 < length && (*compObj)[r.at + i] != 0; ++i) m_typeName += char16_t((*compObj)[r.at + i]);
    }
  }

  auto pres = plat::ReadCompoundStream(file, u"\x02" u"OlePres000");
  if (!pres) return;
  Reader r{*pres};
  // The clipboard format: none, a standard format number, or a registered format's name.
  std::uint32_t format = 0;
  const std::uint32_t marker = r.U32();
  if (marker == 0xFFFFFFFF || marker == 0xFFFFFFFE) format = r.U32();
  else r.Skip(marker);
  const std::uint32_t targetDeviceSize = r.U32();
  if (targetDeviceSize >= 4) r.Skip(targetDeviceSize - 4);
  const std::uint32_t aspect = r.U32();
  r.Skip(12);  // index, advise flags, reserved
  const std::uint32_t width = r.U32(), height = r.U32(), size = r.U32();
  if (!r.ok) return;
  if (aspect == DVASPECT_CONTENT || aspect == DVASPECT_ICON) m_nDrawAspect = aspect;
  if (width > 0 && height > 0 && width <= 0x7FFFFFFF && height <= 0x7FFFFFFF) {
    m_presentationExtent = {std::int32_t(width), std::int32_t(height)};
    m_hasExtent = true;
  }
  if (format == CF_DIB && size <= pres->size() - r.at) {
    const std::span<const std::uint8_t> dib(pres->data() + r.at, size);
    if (IsWholeDib(dib)) m_dib.assign(dib.begin(), dib.end());
  }
}

bool CTavikCntrItem::GetExtent(plat::Size* extent) const {
  if (!m_hasExtent) return false;
  *extent = m_presentationExtent;
  return true;
}

bool CTavikCntrItem::UpdateExtent() {
  plat::Size extent;
  if (m_pDrawObj == nullptr || !GetExtent(&extent)) return false;
  return m_pDrawObj->TakeExtent(extent);
}
