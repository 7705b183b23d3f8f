#pragma once
// The embedded item of an OLE object. No program on this system can run or edit embedded
// objects, so the item keeps the bytes the label file holds for it exactly as they were read
// and writes them back unchanged. What it can show is read out of those bytes: the picture the
// item left for showing it (when that is a bitmap), its draw aspect and extent, and the name of
// its type.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/object.h"
#include "platform/base/geometry.h"

class CDrawOleObj;

class CTavikCntrItem : public plat::Object {
  PLAT_SERIAL(CTavikCntrItem, plat::Object, 0)

 public:
  // The draw aspects an item can show itself with.
  static constexpr std::uint32_t DVASPECT_CONTENT = 1, DVASPECT_ICON = 4;

  CTavikCntrItem() = default;
  // An item holding `bytes`, shown by `obj`.
  CTavikCntrItem(std::vector<std::uint8_t> bytes, CDrawOleObj* obj);

  // The item's record: a 32-bit byte count and the item's bytes. A count beyond the archive's
  // end is a damaged record.
  void Serialize(plat::Archive& ar) override;

  // A new item with the same bytes (the clone of an embedded item), shown by `obj`.
  std::unique_ptr<CTavikCntrItem> CloneFor(CDrawOleObj* obj) const;

  // The extent the item reports (HIMETRIC, 0.01 mm), from its picture; false without one.
  bool GetExtent(plat::Size* extent) const;
  // Takes the item's extent into the object: scales a placed object, sizes a new one.
  bool UpdateExtent();

  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
  // The packed bitmap the item shows itself with; empty when its picture is not a bitmap.
  const std::vector<std::uint8_t>& PresentationDib() const { return m_dib; }
  // The type's name ("Bitmap Image", "Worksheet"...); empty when the bytes do not say.
  const std::u16string& TypeName() const { return m_typeName; }

  std::uint32_t m_nDrawAspect = DVASPECT_CONTENT;
  // The object showing the item, which owns it; null for an item no object shows.
  CDrawOleObj* m_pDrawObj = nullptr;

 private:
  // Reads the picture, aspect, extent and type name out of the bytes.
  void Inspect();

  std::vector<std::uint8_t> m_bytes;
  std::vector<std::uint8_t> m_dib;
  std::u16string m_typeName;
  plat::Size m_presentationExtent{0, 0};
  bool m_hasExtent = false;
};
