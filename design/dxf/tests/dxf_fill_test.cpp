// Every field of every record reads its own group: a file whose groups each hold their own code
// ("t5" for the text group 5, "40" for the real group 40) must come back with each field holding
// the code of its group, in the field order of the record.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "design/dxf/dxf_reader.h"
#include "platform/base/text.h"

namespace {

// The groups whose fields are strings in the records below. Codes 105 and 340 lie outside the
// range 1 to 9 but hold handles, which are kept as text.
bool IsTextGroup(int code) { return (code >= 1 && code <= 9) || code == 105 || code == 340; }
// Each code gets a value of its own: 5 gives "t5", 40 gives "40", 105 gives "t105". A field that
// took group 41 instead of 40 would therefore come back as "41".
std::string ValueOf(int code) { return IsTextGroup(code) ? "t" + std::to_string(code) : std::to_string(code); }

std::string S(const CSet_CString& v) { return plat::ToUtf8(v.value); }
// With %g a whole number prints without a decimal part, so the real 40.0 becomes "40", the same
// text that ValueOf wrote to the file.
std::string S(const CSet_double& v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v.value);
  return buffer;
}
std::string S(const CSet_short& v) { return std::to_string(v.value); }

using Fields = std::vector<std::string>;
// Ends the recursion of the template below once no fields are left.
void Add(Fields&) {}
template <class First, class... Rest>
void Add(Fields& out, const First& first, const Rest&... rest) {
  // A point adds three strings, x, y and z, so it stands for three codes in a case, such as 10,
  // 20, 30. Other fields add one string, through the S overload for their type.
  if constexpr (std::is_same_v<First, CDxfPoint>) {
    out.insert(out.end(), {S(first.x), S(first.y), S(first.z)});
  } else {
    out.push_back(S(first));
  }
  Add(out, rest...);
}
template <class... T>
Fields F(const T&... fields) {
  Fields out;
  Add(out, fields...);
  return out;
}

// The order must follow the first eleven codes of the LINE case, 5 to 230; the extrusion at the
// end takes up the last three of them. Among the entities only LINE checks these fields, and the
// other cases list just their own groups.
Fields Common(const CDxfEntity& e) {
  return F(e.m_handle, e.m_layer, e.m_lineType, e.m_space, e.m_color, e.m_lineWeight, e.m_lineTypeScale, e.m_visibility,
           e.m_extrusion);
}
// Serves both ATTRIB and ATTDEF. The prompt goes between value and tag because the ATTDEF codes
// run 1, 3, 2 there, while ATTRIB has just 1, 2. Vertical justification comes from group 74 here,
// whereas TEXT takes it from group 73.
Fields Attrib(const CAttribBase& a, bool prompt) {
  Fields f = F(a.m_align1, a.m_align2, a.m_height, a.m_xScale, a.m_flags, a.m_generation, a.m_hJustify, a.m_vJustify,
               a.m_value);
  if (prompt) Add(f, a.m_prompt);
  Add(f, a.m_tag, a.m_style, a.m_rotation, a.m_oblique);
  return f;
}

// One record to write and the way to find it again. codes and the result of fields must agree in
// order and in length, with a point counting as three, because the test compares the two as whole
// vectors.
struct Case {
  const char* record;        // the group-0 name
  const char* section;       // where it is written
  std::vector<int> codes;    // the groups of its fields, in field order
  const char* type70;        // a group 70 written apart (dimension class), or null
  std::function<Fields(const CDxfDocument&)> fields;
};

const CDxfEntitySet& E(const CDxfDocument& d) { return d.m_entities; }

const std::vector<Case>& Cases() {
  // The order of the cases is the order of the records in the file, and some depend on it: ATTRIB
  // has to follow INSERT, VERTEX has to follow POLYLINE, and ATTDEF has to follow BLOCK, since
  // each is looked up inside that owner. SEQEND and ENDBLK have no fields and compare as empty
  // lists.
  static const std::vector<Case> cases = {
      {"LINE", "ENTITIES", {5, 8, 6, 67, 62, 370, 48, 60, 210, 220, 230, 10, 20, 30, 11, 21, 31}, nullptr,
       [](const CDxfDocument& d) {
         // The lookups use at(0), so a record the reader did not keep throws and fails the test
         // instead of reading past the end of the list. Index 0 is right as long as a kind is
         // written once; a second case of the same kind needs its own index.
         const CLine& e = E(d).List<kDxfLine>().at(0);
         Fields f = Common(e);
         Add(f, e.m_start, e.m_end);
         return f;
       }},
      {"RAY", "ENTITIES", {10, 20, 30, 11, 21, 31}, nullptr,
       [](const CDxfDocument& d) { const CRay& e = E(d).List<kDxfRay>().at(0); return F(e.m_base, e.m_direction); }},
      {"XLINE", "ENTITIES", {10, 20, 30, 11, 21, 31}, nullptr,
       [](const CDxfDocument& d) { const CXLine& e = E(d).List<kDxfXLine>().at(0); return F(e.m_base, e.m_direction); }},
      {"POINT", "ENTITIES", {10, 20, 30}, nullptr,
       [](const CDxfDocument& d) { return F(E(d).List<kDxfPoint>().at(0).m_position); }},
      {"CIRCLE", "ENTITIES", {10, 20, 30, 40}, nullptr,
       [](const CDxfDocument& d) { const CCircle& e = E(d).List<kDxfCircle>().at(0); return F(e.m_center, e.m_radius); }},
      {"ARC", "ENTITIES", {10, 20, 30, 40, 50, 51}, nullptr,
       [](const CDxfDocument& d) {
         const CArc& e = E(d).List<kDxfArc>().at(0);
         return F(e.m_center, e.m_radius, e.m_startAngle, e.m_endAngle);
       }},
      {"SOLID", "ENTITIES", {10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33}, nullptr,
       [](const CDxfDocument& d) {
         const CSolid& e = E(d).List<kDxfSolid>().at(0);
         return F(e.m_corner[0], e.m_corner[1], e.m_corner[2], e.m_corner[3]);
       }},
      {"TRACE", "ENTITIES", {10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33}, nullptr,
       [](const CDxfDocument& d) {
         // TRACE has a list and a class of its own but the same four corners as SOLID, each corner
         // from the groups 10, 20, 30 plus its index.
         const CHLine& e = E(d).List<kDxfTrace>().at(0);
         return F(e.m_corner[0], e.m_corner[1], e.m_corner[2], e.m_corner[3]);
       }},
      {"ELLIPSE", "ENTITIES", {10, 20, 30, 11, 21, 31, 40, 41, 42}, nullptr,
       [](const CDxfDocument& d) {
         const CEllipse& e = E(d).List<kDxfEllipse>().at(0);
         return F(e.m_center, e.m_majorAxis, e.m_ratio, e.m_startParam, e.m_endParam);
       }},
      {"TEXT", "ENTITIES", {10, 20, 30, 40, 1, 41, 50, 7, 71, 72, 73, 11, 21, 31}, nullptr,
       [](const CDxfDocument& d) {
         const CText& e = E(d).List<kDxfText>().at(0);
         // The second alignment point comes last because its groups 11, 21 and 31 stand at the end
         // of the codes.
         return F(e.m_align1, e.m_height, e.m_text, e.m_xScale, e.m_rotation, e.m_style, e.m_generation, e.m_hJustify,
                  e.m_vJustify, e.m_align2);
       }},
      {"MTEXT", "ENTITIES", {10, 20, 30, 40, 41, 71, 72, 7, 11, 21, 31, 1}, nullptr,
       [](const CDxfDocument& d) {
         const CMText& e = E(d).List<kDxfMText>().at(0);
         // Group 1 is written once, so the text is the first chunk, "t1".
         return F(e.m_insert, e.m_height, e.m_width, e.m_attachment, e.m_direction, e.m_style, e.m_xAxis,
                  e.m_chunks.at(0));
       }},
      {"INSERT", "ENTITIES", {2, 10, 20, 30, 41, 42, 43, 50, 70, 71, 44, 45, 66}, nullptr,
       [](const CDxfDocument& d) {
         const CInsert& e = E(d).List<kDxfInsert>().at(0);
         return F(e.m_blockName, e.m_insert, e.m_scaleX, e.m_scaleY, e.m_scaleZ, e.m_rotation, e.m_columns, e.m_rows,
                  e.m_columnSpacing, e.m_rowSpacing, e.m_attribsFollow);
       }},
      {"ATTRIB", "ENTITIES", {10, 20, 30, 11, 21, 31, 40, 41, 70, 71, 72, 74, 1, 2, 7, 50, 51}, nullptr,
       [](const CDxfDocument& d) { return Attrib(E(d).List<kDxfInsert>().at(0).m_attribs.at(0), false); }},
      {"SEQEND", "ENTITIES", {}, nullptr, [](const CDxfDocument&) { return Fields(); }},
      {"POLYLINE", "ENTITIES", {70, 40, 41, 71, 72, 73, 74, 75, 66}, nullptr,
       [](const CDxfDocument& d) {
         const CPolyLine& e = E(d).List<kDxfPolyLine>().at(0);
         return F(e.m_flags, e.m_startWidth, e.m_endWidth, e.m_meshM, e.m_meshN, e.m_smoothM, e.m_smoothN, e.m_curveType,
                  e.m_verticesFollow);
       }},
      {"VERTEX", "ENTITIES", {10, 20, 30, 40, 41, 42, 70}, nullptr,
       [](const CDxfDocument& d) {
         // Group 70 is the vertex's own flags here; the POLYLINE before it has a group 70 too, and
         // the two must not mix.
         const CVertex& e = E(d).List<kDxfPolyLine>().at(0).m_vertices.at(0);
         return F(e.m_location, e.m_startWidth, e.m_endWidth, e.m_bulge, e.m_flags);
       }},
      {"SPLINE", "ENTITIES", {70, 71, 12, 22, 32, 13, 23, 33, 42, 43, 44}, nullptr,
       [](const CDxfDocument& d) {
         const CSpline& e = E(d).List<kDxfSpline>().at(0);
         // Only the single-valued groups are covered. Knots, weights, control points and fit
         // points are lists, which the comparison with ezdxf dumps.
         return F(e.m_flags, e.m_degree, e.m_startTangent, e.m_endTangent, e.m_knotTolerance, e.m_controlTolerance,
                  e.m_fitTolerance);
       }},
      {"LEADER", "ENTITIES", {3, 71, 72, 73, 74, 75, 40, 41, 340, 210, 220, 230, 211, 221, 231, 212, 222, 232}, nullptr,
       [](const CDxfDocument& d) {
         const CLeader& e = E(d).List<kDxfLeader>().at(0);
         // The annotation is a text field and must come back as "t340". The last nine codes form
         // three vectors, starting at 210, 211 and 212.
         return F(e.m_style, e.m_arrowhead, e.m_pathType, e.m_creation, e.m_hookDirection, e.m_hookLine, e.m_textHeight,
                  e.m_textWidth, e.m_annotation, e.m_normal, e.m_horizontal, e.m_offset);
       }},
      {"MLINE", "ENTITIES", {2, 340, 40, 70, 71, 10, 20, 30}, nullptr,
       [](const CDxfDocument& d) {
         const CMLine& e = E(d).List<kDxfMLine>().at(0);
         return F(e.m_style, e.m_styleHandle, e.m_scale, e.m_justification, e.m_flags, e.m_start);
       }},
      {"DIMENSION", "ENTITIES", {2, 10, 20, 30, 11, 21, 31, 12, 22, 32, 1, 53, 3, 13, 23, 33, 14, 24, 34, 50, 52}, "0",
       [](const CDxfDocument& d) {
         // The type is written from type70, ahead of the other groups, and decides which dimension
         // list receives the record. Group 70 is therefore not among the codes of this case.
         const CDimLinear& e = E(d).List<kDxfDimLinear>().at(0);
         return F(e.m_blockName, e.m_definition, e.m_textMiddle, e.m_cloneInsert, e.m_text, e.m_textRotation, e.m_style,
                  e.m_ext1, e.m_ext2, e.m_rotation, e.m_oblique);
       }},
      {"DIMENSION", "ENTITIES", {13, 23, 33, 14, 24, 34}, "1",
       [](const CDxfDocument& d) { const CDimAligned& e = E(d).List<kDxfDimAligned>().at(0); return F(e.m_ext1, e.m_ext2); }},
      {"DIMENSION", "ENTITIES", {13, 23, 33, 14, 24, 34, 15, 25, 35, 16, 26, 36}, "2",
       [](const CDxfDocument& d) {
         const CDimAngular& e = E(d).List<kDxfDimAngular>().at(0);
         return F(e.m_p13, e.m_p14, e.m_p15, e.m_p16);
       }},
      {"DIMENSION", "ENTITIES", {15, 25, 35, 40}, "3",
       [](const CDxfDocument& d) {
         // Diametric and radial use the same groups 15, 25, 35 and 40, so just the list tells them
         // apart: a diametric record kept as radial leaves this list empty and at(0) throws.
         const CDimDiametric& e = E(d).List<kDxfDimDiametric>().at(0);
         return F(e.m_curve, e.m_leaderLength);
       }},
      {"DIMENSION", "ENTITIES", {15, 25, 35, 40}, "4",
       [](const CDxfDocument& d) { const CDimRadial& e = E(d).List<kDxfDimRadial>().at(0); return F(e.m_curve, e.m_leaderLength); }},
      {"DIMENSION", "ENTITIES", {13, 23, 33, 14, 24, 34, 15, 25, 35}, "5",
       [](const CDxfDocument& d) {
         const CDimAngular3P& e = E(d).List<kDxfDimAngular3P>().at(0);
         return F(e.m_p13, e.m_p14, e.m_p15);
       }},
      {"DIMENSION", "ENTITIES", {13, 23, 33, 14, 24, 34, 70}, nullptr,  // 70 & 7 is 6
       [](const CDxfDocument& d) {
         // Here group 70 carries its own code as value. Its low three bits select the ordinate
         // class, yet m_type must come back as the full 70 and not as 6.
         const CDimOrdinate& e = E(d).List<kDxfDimOrdinate>().at(0);
         return F(e.m_feature, e.m_leaderEnd, e.m_type);
       }},
      {"MLINESTYLE", "OBJECTS", {5, 2, 70, 3, 62, 51, 52}, nullptr,
       [](const CDxfDocument& d) {
         // Written in the OBJECTS section but found in the same entity set as the drawing's
         // entities.
         const CMLineStyle& e = E(d).List<kDxfMLineStyle>().at(0);
         return F(e.m_handle, e.m_name, e.m_flags, e.m_description, e.m_fillColor, e.m_startAngle, e.m_endAngle);
       }},
      {"BLOCK", "BLOCKS", {5, 8, 2, 70, 3, 10, 20, 30, 1, 4}, nullptr,
       [](const CDxfDocument& d) {
         // Groups 2 and 3 hold different values, "t2" and "t3", so this also shows that the second
         // name does not overwrite the first.
         const CBlock& e = d.m_blocks.at(0);
         return F(e.m_handle, e.m_layer, e.m_name, e.m_flags, e.m_name3, e.m_base, e.m_xrefPath, e.m_description);
       }},
      {"ATTDEF", "BLOCKS", {10, 20, 30, 11, 21, 31, 40, 41, 70, 71, 72, 74, 1, 3, 2, 7, 50, 51}, nullptr,
       [](const CDxfDocument& d) { return Attrib(d.m_blocks.at(0).m_attdefs.at(0), true); }},
      {"ENDBLK", "BLOCKS", {}, nullptr, [](const CDxfDocument&) { return Fields(); }},
      {"APPID", "TABLES", {5, 2, 70}, nullptr,
       [](const CDxfDocument& d) {
         // The table cases are written directly after the section start, with no TABLE or ENDTAB
         // around them, so the reader has to know a row by its group-0 name.
         const CDxfTableAppID& e = d.m_tables.m_appIds.at(0);
         return F(e.m_handle, e.m_name, e.m_flags);
       }},
      {"LAYER", "TABLES", {5, 2, 70, 62, 6}, nullptr,
       [](const CDxfDocument& d) {
         const CDxfTableLayer& e = d.m_tables.m_layers.at(0);
         return F(e.m_handle, e.m_name, e.m_flags, e.m_color, e.m_lineType);
       }},
      {"LTYPE", "TABLES", {5, 2, 70, 3, 72, 40}, nullptr,
       [](const CDxfDocument& d) {
         // The case writes no dashes; the comparison with ezdxf covers their count and lengths.
         const CDxfTableLtype& e = d.m_tables.m_lineTypes.at(0);
         return F(e.m_handle, e.m_name, e.m_flags, e.m_description, e.m_alignment, e.m_patternLength);
       }},
      {"STYLE", "TABLES", {5, 2, 70, 40, 41, 50, 71, 42, 3, 4}, nullptr,
       [](const CDxfDocument& d) {
         const CDxfTableStyle& e = d.m_tables.m_textStyles.at(0);
         return F(e.m_handle, e.m_name, e.m_flags, e.m_fixedHeight, e.m_widthFactor, e.m_oblique, e.m_generation,
                  e.m_lastHeight, e.m_fontFile, e.m_bigFontFile);
       }},
      {"DIMSTYLE", "TABLES",
       {105, 2, 70, 3, 4, 5, 6, 7, 40, 41, 42, 43, 44, 45, 46, 47, 48, 140, 141, 142, 143, 144, 145, 146, 147,
        72, 73, 74, 75, 76, 77, 78, 79, 170, 171, 172, 173, 174, 175, 176, 177, 178, 270, 271, 272, 273, 274, 275,
        280, 281, 282, 283, 284, 285, 286, 287, 288, 340},
       nullptr,
       [](const CDxfDocument& d) {
         // The handle comes from group 105, because group 5 is one of the style's texts. The
         // arrays below follow the runs of codes in the case and must hold 5, 9, 8, 8, 9, 6 and 9
         // elements; one element more or less shifts all later values and fails the comparison.
         const CDxfTableDimStyle& e = d.m_tables.m_dimStyles.at(0);
         Fields f = F(e.m_handle, e.m_name, e.m_flags);
         for (const auto& v : e.m_texts) Add(f, v);
         for (const auto& v : e.m_reals40) Add(f, v);
         for (const auto& v : e.m_reals140) Add(f, v);
         for (const auto& v : e.m_shorts72) Add(f, v);
         for (const auto& v : e.m_shorts170) Add(f, v);
         for (const auto& v : e.m_shorts270) Add(f, v);
         for (const auto& v : e.m_shorts280) Add(f, v);
         Add(f, e.m_text340);
         return f;
       }},
  };
  return cases;
}

// A DXF group takes two lines, the code and then its value: Pair(0, "EOF") gives "0\nEOF\n".
std::string Pair(int code, const std::string& value) { return std::to_string(code) + "\n" + value + "\n"; }

TEST(DxfFill, EveryFieldReadsItsOwnGroup) {
  // One file holds every case; the section of each case is opened in turn.
  std::string file;
  const char* open = nullptr;
  for (const Case& c : Cases()) {
    // Compared as strings, since equal literals need not share one address. Neighbouring cases of
    // one section share it, and a change of section closes the old one first.
    if (!open || std::string(open) != c.section) {
      if (open) file += Pair(0, "ENDSEC");
      file += Pair(0, "SECTION") + Pair(2, c.section);
      open = c.section;
    }
    file += Pair(0, c.record);
    if (c.type70) file += Pair(70, c.type70);
    for (const int code : c.codes) file += Pair(code, ValueOf(code));
  }
  file += Pair(0, "ENDSEC") + Pair(0, "EOF");
  CDxfReader reader;
  // Nothing below makes sense without a document, so a failed read ends the test here.
  ASSERT_TRUE(reader.ReadBytes(file));
  for (const Case& c : Cases()) {
    SCOPED_TRACE(std::string(c.record) + (c.type70 ? std::string(" type ") + c.type70 : ""));
    Fields expected;
    // The expected values are rebuilt from the same codes that were written. A type70 value is not
    // among them, because it only selects the dimension class.
    for (const int code : c.codes) expected.push_back(ValueOf(code));
    EXPECT_EQ(c.fields(reader.Document()), expected);
  }
}

}  // namespace
