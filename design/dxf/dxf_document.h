#pragma once
// The containers of a parsed DXF drawing: table records, the entity set, blocks, the header
// variables and the document that ties them together, with the name look-ups of the conversion.

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "design/dxf/dxf_header.h"
#include "design/dxf/dxf_records.h"

struct CDxfTableRecord {
  CSet_CString m_handle{u"", 1};  // 5 (105 for dimension styles)
  CSet_CString m_name{u"", 1};    // 2
  CSet_short m_flags{64, 1};      // 70
};

struct CDxfTableAppID : CDxfTableRecord {};

struct CDxfTableLayer : CDxfTableRecord {
  CSet_short m_color{7};                   // 62
  CSet_CString m_lineType{u"CONTINUOUS"};  // 6
};

struct CDxfTableStyle : CDxfTableRecord {
  CSet_double m_fixedHeight;  // 40
  CSet_double m_widthFactor;  // 41
  CSet_double m_oblique;      // 50
  CSet_short m_generation;    // 71
  CSet_double m_lastHeight;   // 42
  CSet_CString m_fontFile{u"txt"};            // 3
  CSet_CString m_bigFontFile{u"bigfont.shx"};  // 4
};

struct CDxfTableDash {
  CSet_short m_complexType;  // 74
  CSet_short m_shape;        // 75
  CSet_CString m_style;      // 340
  CSet_double m_length;      // 49
  CSet_double m_scale{1.0};  // 46
  CSet_double m_rotation;    // no group fills it
  CSet_double m_xOffset;     // 44
  CSet_double m_yOffset;     // 45
  CSet_CString m_text;       // 9
};

struct CDxfTableLtype : CDxfTableRecord {
  CSet_CString m_description;  // 3
  CSet_short m_alignment;      // 72
  CSet_short m_dashCount{0, 1};  // 73
  CSet_double m_patternLength;   // 40
  std::vector<CDxfTableDash> m_dashes;
  std::int32_t m_dashIndex = 0;
};

// Groups 3 to 7, 40 to 48, 140 to 147, 72 to 79, 170 to 178, 270 to 275, 280 to 288 and 340,
// each held under its own group code.
struct CDxfTableDimStyle : CDxfTableRecord {
  std::array<CSet_CString, 5> m_texts;        // 3..7
  std::array<CSet_double, 9> m_reals40;       // 40..48
  std::array<CSet_double, 8> m_reals140;      // 140..147
  std::array<CSet_short, 8> m_shorts72;       // 72..79
  std::array<CSet_short, 9> m_shorts170;      // 170..178
  std::array<CSet_short, 6> m_shorts270;      // 270..275
  std::array<CSet_short, 9> m_shorts280;      // 280..288
  CSet_CString m_text340;                     // 340
};

enum DxfTable { kAppIdTable, kDimStyleTable, kLayerTable, kLineTypeTable, kTextStyleTable, kDxfTableCount };

// Returns the index of the first of the first `count` records whose name equals `name` exactly,
// or -1.
template <class Record>
std::int32_t FindTableRecordByName(const std::vector<Record>& records, std::int32_t count, std::u16string_view name) {
  for (std::int32_t i = 0; i < count && std::size_t(i) < records.size(); ++i)
    if (records[std::size_t(i)].m_name.value == name) return i;
  return -1;
}

struct CDxfTables {
  std::vector<CDxfTableAppID> m_appIds;
  std::vector<CDxfTableDimStyle> m_dimStyles;
  std::vector<CDxfTableLayer> m_layers;
  std::vector<CDxfTableLtype> m_lineTypes;
  std::vector<CDxfTableStyle> m_textStyles;
  std::array<std::int32_t, kDxfTableCount> m_count{};
  std::array<std::int32_t, kDxfTableCount> m_fill{};

  std::int32_t FindLayer(std::u16string_view name) const;
  std::int32_t FindLineType(std::u16string_view name) const;
  std::int32_t FindTextStyle(std::u16string_view name) const;
  std::int32_t FindDimStyle(std::u16string_view name) const;
  std::int32_t FindAppId(std::u16string_view name) const;
  // Sizes every table to its count, constructing each record with its defaults.
  void SizeToCounts();
  // The bytes of the records that SizeToCounts would add.
  std::int64_t GrowthBytes() const;
};

// The positions of the record kinds within an entity set.
enum DxfKind {
  kDxfSolid, kDxfPoint, kDxfTrace, kDxfLine, kDxfArc, kDxfCircle, kDxfPolyLine, kDxfSpline, kDxfEllipse,
  kDxfInsert, kDxfMText, kDxfText, kDxfDimAligned, kDxfDimLinear, kDxfDimRadial, kDxfDimDiametric,
  kDxfDimAngular, kDxfDimAngular3P, kDxfDimOrdinate, kDxfLeader, kDxfMLine, kDxfRay, kDxfXLine,
  kDxfMLineStyle, kDxfKindCount
};

struct CDxfEntitySet {
  using Lists = std::tuple<std::vector<CSolid>, std::vector<CTen>, std::vector<CHLine>, std::vector<CLine>,
                           std::vector<CArc>, std::vector<CCircle>, std::vector<CPolyLine>, std::vector<CSpline>,
                           std::vector<CEllipse>, std::vector<CInsert>, std::vector<CMText>, std::vector<CText>,
                           std::vector<CDimAligned>, std::vector<CDimLinear>, std::vector<CDimRadial>,
                           std::vector<CDimDiametric>, std::vector<CDimAngular>, std::vector<CDimAngular3P>,
                           std::vector<CDimOrdinate>, std::vector<CLeader>, std::vector<CMLine>,
                           std::vector<CRay>, std::vector<CXLine>, std::vector<CMLineStyle>>;
  static_assert(std::tuple_size_v<Lists> == kDxfKindCount);

  std::array<std::int32_t, kDxfKindCount> m_count{};
  std::array<std::int32_t, kDxfKindCount> m_fill{};
  Lists m_lists;

  template <int Kind>
  auto& List() { return std::get<Kind>(m_lists); }
  template <int Kind>
  const auto& List() const { return std::get<Kind>(m_lists); }
  // Sizes every list to its count, constructing each record with its defaults.
  void SizeToCounts();
  // The bytes of the records that SizeToCounts would add.
  std::int64_t GrowthBytes() const;
};

struct CBlock {
  CSet_CString m_handle;         // 5
  CSet_CString m_layer{u"0"};    // 8
  CSet_CString m_name;           // 2
  CSet_short m_flags;            // 70
  CSet_CString m_name3;          // 3
  CDxfPoint m_base;              // 10
  CSet_CString m_xrefPath;       // 1
  CSet_CString m_description;    // 4
  CDxfEntitySet m_entities;
  std::vector<CAttdef> m_attdefs;
  std::int32_t m_attdefCount = 0;
  std::int32_t m_attdefFill = 0;

  std::int32_t FindAttdef(std::u16string_view tag) const;
};

struct CDxfDocument {
  CDxfHeader m_header;
  CDxfTables m_tables;
  CDxfEntitySet m_entities;
  std::int32_t m_blockCount = 0;
  std::int32_t m_blockFill = 0;
  std::vector<CBlock> m_blocks;

  std::int32_t FindBlock(std::u16string_view name) const;
};
