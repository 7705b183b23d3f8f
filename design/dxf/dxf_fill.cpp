// Filling a record from the group table when it ends, header variables included, and the links
// (current block, polyline, insert) that later records attach to.

#include "design/dxf/dxf_reader.h"

namespace {

// Reads fields from the group table: a field gets the value of its group and the group's
// presence; an absent group leaves the field's default.
class Fields {
 public:
  // Keeps only a reference to the reader, so the values come from whatever the group table holds
  // at the moment of each call. The Finish functions therefore build one for the record just
  // ended.
  explicit Fields(const CDxfReader& reader) : r_(reader) {}

  // Value and presence are both overwritten. When the group is absent the field takes the argument
  // `absent`, not the initializer in its struct, so a default that appears in both places has to
  // be changed in both.
  void Text(CSet_CString& f, int code, std::u16string_view absent = {}) const {
    f.m_bSet = r_.Present(code);
    f.value = f.m_bSet ? r_.Decode(r_.Raw(code)) : std::u16string(absent);
  }
  void Real(CSet_double& f, int code, double absent = 0.0) const {
    f.m_bSet = r_.Present(code);
    f.value = r_.Real(r_.Raw(code), absent);
  }
  // The low 16 bits of the value.
  void Short(CSet_short& f, int code, int absent = 0) const {
    // The cast keeps the low half of a wider number: 65535 becomes -1 and 70000 becomes 4464.
    f.m_bSet = r_.Present(code);
    f.value = std::int16_t(r_.SignedInt(r_.Raw(code), absent));
  }
  // The y and z groups lie 10 and 20 above the x group, so code 11 reads 11, 21 and 31. Each
  // coordinate keeps a presence flag of its own, which lets a point be partly set.
  void Point(CDxfPoint& p, int code, double x = 0.0, double y = 0.0, double z = 0.0) const {
    Real(p.x, code, x);
    Real(p.y, code + 10, y);
    Real(p.z, code + 20, z);
  }

 private:
  const CDxfReader& r_;
};

// The entity overloads below call this one first through a cast to the base class. The cast is
// what selects it: without it the call would pick the derived overload again and never end.
void Fill(const Fields& f, CDxfEntity& e) {
  f.Text(e.m_handle, 5);
  f.Text(e.m_layer, 8, u"0");
  f.Text(e.m_lineType, 6, u"BYLAYER");
  f.Short(e.m_space, 67);
  f.Short(e.m_color, 62, 256);
  f.Short(e.m_lineWeight, 370, -3);
  f.Real(e.m_lineTypeScale, 48, 1.0);
  f.Short(e.m_visibility, 60);
  // The default direction is +z. The geometry code treats a negative z as a mirrored entity, so a
  // record without group 210 is drawn unmirrored.
  f.Point(e.m_extrusion, 210, 0.0, 0.0, 1.0);
}

void Fill(const Fields& f, CLine& e) { Fill(f, static_cast<CDxfEntity&>(e)); f.Point(e.m_start, 10); f.Point(e.m_end, 11); }
void Fill(const Fields& f, CRay& e) { Fill(f, static_cast<CDxfEntity&>(e)); f.Point(e.m_base, 10); f.Point(e.m_direction, 11); }
void Fill(const Fields& f, CTen& e) { Fill(f, static_cast<CDxfEntity&>(e)); f.Point(e.m_position, 10); }
void Fill(const Fields& f, CCircle& e) { Fill(f, static_cast<CDxfEntity&>(e)); f.Point(e.m_center, 10); f.Real(e.m_radius, 40); }
void Fill(const Fields& f, CArc& e) {
  // Goes through the circle overload, which in turn fills the common entity fields, so the centre
  // and radius are read once.
  Fill(f, static_cast<CCircle&>(e));
  f.Real(e.m_startAngle, 50);
  f.Real(e.m_endAngle, 51);
}
void Fill(const Fields& f, CSolid& e) {
  Fill(f, static_cast<CDxfEntity&>(e));
  // Corner i sits at groups 10 + i, 20 + i and 30 + i; the third corner, i = 2, is 12, 22, 32.
  for (int i = 0; i < 4; ++i) f.Point(e.m_corner[i], 10 + i);
}
void Fill(const Fields& f, CEllipse& e) {
  Fill(f, static_cast<CDxfEntity&>(e));
  f.Point(e.m_center, 10);
  f.Point(e.m_majorAxis, 11);
  f.Real(e.m_ratio, 40, 1.0);
  f.Real(e.m_startParam, 41);
  // Parameters are in radians, unlike the degrees of an arc. With both groups absent they run from
  // 0 to two pi, which the path code recognizes as a full ellipse.
  f.Real(e.m_endParam, 42, kDxfTwoPi);
}
void Fill(const Fields& f, CText& e) {
  Fill(f, static_cast<CDxfEntity&>(e));
  f.Point(e.m_align1, 10);
  f.Real(e.m_height, 40);
  f.Text(e.m_text, 1);
  f.Real(e.m_xScale, 41, 1.0);
  f.Real(e.m_rotation, 50);
  f.Text(e.m_style, 7, u"STANDARD");
  f.Short(e.m_generation, 71);
  f.Short(e.m_hJustify, 72);
  f.Short(e.m_vJustify, 73);
  f.Point(e.m_align2, 11);
}
void Fill(const Fields& f, CMText& e) {
  Fill(f, static_cast<CDxfEntity&>(e));
  f.Point(e.m_insert, 10);
  f.Real(e.m_height, 40);
  f.Real(e.m_width, 41);
  f.Short(e.m_attachment, 71, 1);
  f.Short(e.m_direction, 72, 1);
  f.Text(e.m_style, 7, u"STANDARD");
  f.Point(e.m_xAxis, 11, 1.0);
  // Group 1 follows the group-3 chunks stored while the record was read.
  f.Text(e.m_chunks.emplace_back(), 1);
  // CMText::FullText stops at this count, so it is taken after the last chunk is added. Two stored
  // group-3 chunks and group 1 give 3; an absent group 1 still adds an empty chunk, which leaves
  // the joined text unchanged.
  e.m_chunkCount = std::int32_t(e.m_chunks.size());
}
// Shared by attribute definitions and attributes. Only definitions pass `prompt` as true; for an
// attribute, group 3 is not read and m_prompt keeps what it had.
void Fill(const Fields& f, CAttribBase& e, bool prompt) {
  Fill(f, static_cast<CDxfEntity&>(e));
  f.Point(e.m_align1, 10);
  f.Point(e.m_align2, 11);
  f.Real(e.m_height, 40);
  f.Real(e.m_xScale, 41, 1.0);
  f.Short(e.m_flags, 70);
  f.Short(e.m_generation, 71);
  f.Short(e.m_hJustify, 72);
  // Vertical justification is group 74 here, while a plain text entity keeps it in group 73.
  f.Short(e.m_vJustify, 74);
  f.Text(e.m_value, 1);
  if (prompt) f.Text(e.m_prompt, 3);
  f.Text(e.m_tag, 2);
  f.Text(e.m_style, 7);
  f.Real(e.m_rotation, 50);
  f.Real(e.m_oblique, 51);
}
void Fill(const Fields& f, CInsert& e) {
  Fill(f, static_cast<CDxfEntity&>(e));
  f.Text(e.m_blockName, 2);
  f.Point(e.m_insert, 10);
  f.Real(e.m_scaleX, 41, 1.0);
  f.Real(e.m_scaleY, 42, 1.0);
  f.Real(e.m_scaleZ, 43, 1.0);
  f.Real(e.m_rotation, 50);
  f.Short(e.m_columns, 70, 1);
  f.Short(e.m_rows, 71, 1);
  f.Real(e.m_columnSpacing, 44);
  f.Real(e.m_rowSpacing, 45);
  f.Short(e.m_attribsFollow, 66, 0);
}
void Fill(const Fields& f, CPolyLine& e) {
  Fill(f, static_cast<CDxfEntity&>(e));
  f.Short(e.m_flags, 70);
  f.Real(e.m_startWidth, 40);
  f.Real(e.m_endWidth, 41);
  f.Short(e.m_meshM, 71);
  f.Short(e.m_meshN, 72);
  f.Short(e.m_smoothM, 73);
  f.Short(e.m_smoothN, 74);
  f.Short(e.m_curveType, 75);
  // Absent means 1 here but 0 for the similar flag of an insert: a polyline without group 66 still
  // collects its vertices, whereas an insert without it takes no attributes. FinishEntity acts on
  // both flags.
  f.Short(e.m_verticesFollow, 66, 1);
}
void Fill(const Fields& f, CVertex& e) {
  Fill(f, static_cast<CDxfEntity&>(e));
  f.Point(e.m_location, 10);
  f.Real(e.m_startWidth, 40);
  f.Real(e.m_endWidth, 41);
  f.Real(e.m_bulge, 42);
  f.Short(e.m_flags, 70);
}
// Reads single-valued groups only. The point and knot lists and their counts are not touched, so
// whatever the record already holds of them stays.
void Fill(const Fields& f, CSpline& e) {
  Fill(f, static_cast<CDxfEntity&>(e));
  f.Short(e.m_flags, 70);
  f.Short(e.m_degree, 71);
  f.Point(e.m_startTangent, 12);
  f.Point(e.m_endTangent, 13);
  f.Real(e.m_knotTolerance, 42, 1e-7);
  f.Real(e.m_controlTolerance, 43, 1e-7);
  f.Real(e.m_fitTolerance, 44, 1e-7);
}
void Fill(const Fields& f, CLeader& e) {
  Fill(f, static_cast<CDxfEntity&>(e));
  f.Text(e.m_style, 3);
  f.Short(e.m_arrowhead, 71);
  f.Short(e.m_pathType, 72);
  f.Short(e.m_creation, 73);
  f.Short(e.m_hookDirection, 74);
  f.Short(e.m_hookLine, 75);
  f.Real(e.m_textHeight, 40);
  f.Real(e.m_textWidth, 41);
  f.Text(e.m_annotation, 340);
  f.Point(e.m_normal, 210);
  f.Point(e.m_horizontal, 211);
  f.Point(e.m_offset, 212);
}
void Fill(const Fields& f, CMLine& e) {
  Fill(f, static_cast<CDxfEntity&>(e));
  f.Text(e.m_style, 2);
  f.Text(e.m_styleHandle, 340);
  f.Real(e.m_scale, 40, 1.0);
  f.Short(e.m_justification, 70);
  f.Short(e.m_flags, 71);
  f.Point(e.m_start, 10);
}
void Fill(const Fields& f, CDimension& e) {
  Fill(f, static_cast<CDxfEntity&>(e));
  f.Text(e.m_blockName, 2);
  f.Point(e.m_definition, 10);
  f.Point(e.m_textMiddle, 11);
  f.Point(e.m_cloneInsert, 12);
  // The whole number is stored, with its higher bits; FinishEntity masks the same group to its low
  // three bits to choose the dimension class.
  f.Short(e.m_type, 70);
  f.Text(e.m_text, 1);
  f.Real(e.m_textRotation, 53);
  f.Text(e.m_style, 3);
}
void Fill(const Fields& f, CDimLinear& e) {
  Fill(f, static_cast<CDimension&>(e));
  f.Point(e.m_ext1, 13);
  f.Point(e.m_ext2, 14);
  f.Real(e.m_rotation, 50);
  f.Real(e.m_oblique, 52, e.m_rotation.value + kDxfHalfPi);
}
void Fill(const Fields& f, CDimAligned& e) { Fill(f, static_cast<CDimension&>(e)); f.Point(e.m_ext1, 13); f.Point(e.m_ext2, 14); }
void Fill(const Fields& f, CDimAngular& e) {
  Fill(f, static_cast<CDimension&>(e));
  f.Point(e.m_p13, 13);
  f.Point(e.m_p14, 14);
  f.Point(e.m_p15, 15);
  f.Point(e.m_p16, 16);
}
void Fill(const Fields& f, CDimDiametric& e) { Fill(f, static_cast<CDimension&>(e)); f.Point(e.m_curve, 15); f.Real(e.m_leaderLength, 40); }
void Fill(const Fields& f, CDimAngular3P& e) {
  Fill(f, static_cast<CDimension&>(e));
  f.Point(e.m_p13, 13);
  f.Point(e.m_p14, 14);
  f.Point(e.m_p15, 15);
}
void Fill(const Fields& f, CDimOrdinate& e) { Fill(f, static_cast<CDimension&>(e)); f.Point(e.m_feature, 13); f.Point(e.m_leaderEnd, 14); }

void Fill(const Fields& f, CMLineStyle& e) {
  f.Text(e.m_handle, 5);
  f.Text(e.m_name, 2);
  f.Short(e.m_flags, 70);
  f.Text(e.m_description, 3);
  f.Short(e.m_fillColor, 62);
  f.Real(e.m_startAngle, 51, 90.0);
  f.Real(e.m_endAngle, 52, 90.0);
}
// Fills the block's own fields only. Its entity set and attribute definitions are left alone,
// since they are filled by the records that follow while m_block points here.
void Fill(const Fields& f, CBlock& e) {
  f.Text(e.m_handle, 5);
  f.Text(e.m_layer, 8, u"0");
  f.Text(e.m_name, 2);
  f.Short(e.m_flags, 70);
  f.Text(e.m_name3, 3);
  f.Point(e.m_base, 10);
  f.Text(e.m_xrefPath, 1);
  f.Text(e.m_description, 4);
}

// The handle group is a parameter because dimension styles use 105: group 5 is one of their
// ordinary text values and lands in m_texts[2].
void FillTableRecord(const Fields& f, CDxfTableRecord& e, int handleGroup, int absentFlags) {
  f.Text(e.m_handle, handleGroup);
  f.Text(e.m_name, 2);
  f.Short(e.m_flags, 70, absentFlags);
}
void Fill(const Fields& f, CDxfTableAppID& e) { FillTableRecord(f, e, 5, 64); }
void Fill(const Fields& f, CDxfTableLayer& e) {
  FillTableRecord(f, e, 5, 64);
  f.Short(e.m_color, 62, 7);
  f.Text(e.m_lineType, 6, u"CONTINUOUS");
}
void Fill(const Fields& f, CDxfTableLtype& e) {
  FillTableRecord(f, e, 5, 0);
  f.Text(e.m_description, 3);
  f.Short(e.m_alignment, 72);
  f.Real(e.m_patternLength, 40);
}
void Fill(const Fields& f, CDxfTableStyle& e) {
  FillTableRecord(f, e, 5, 0);
  f.Real(e.m_fixedHeight, 40);
  f.Real(e.m_widthFactor, 41);
  f.Real(e.m_oblique, 50);
  f.Short(e.m_generation, 71);
  f.Real(e.m_lastHeight, 42);
  f.Text(e.m_fontFile, 3, u"txt");
  f.Text(e.m_bigFontFile, 4, u"bigfont.shx");
}
void Fill(const Fields& f, CDxfTableDimStyle& e) {
  FillTableRecord(f, e, 105, 64);
  // In each of these arrays element i holds the group that is i above the first one, so
  // m_reals140[3] is group 143. The loop limits must match the array sizes in the struct.
  for (int i = 0; i < 5; ++i) f.Text(e.m_texts[std::size_t(i)], 3 + i);
  for (int i = 0; i < 9; ++i) f.Real(e.m_reals40[std::size_t(i)], 40 + i);
  for (int i = 0; i < 8; ++i) f.Real(e.m_reals140[std::size_t(i)], 140 + i);
  for (int i = 0; i < 8; ++i) f.Short(e.m_shorts72[std::size_t(i)], 72 + i);
  for (int i = 0; i < 9; ++i) f.Short(e.m_shorts170[std::size_t(i)], 170 + i);
  for (int i = 0; i < 6; ++i) f.Short(e.m_shorts270[std::size_t(i)], 270 + i);
  for (int i = 0; i < 9; ++i) f.Short(e.m_shorts280[std::size_t(i)], 280 + i);
  f.Text(e.m_text340, 340);
}

// The next slot of a counted array, or null when the array is full.
template <class Record>
Record* NextSlot(std::vector<Record>& list, std::int32_t count, std::int32_t& fill) {
  // Both the declared count and the real size limit the slots, so a list that was never sized
  // yields null rather than a bad reference. Callers drop the record in that case. The negative
  // test comes before the cast to an unsigned size.
  if (fill < 0 || fill >= count || std::size_t(fill) >= list.size()) return nullptr;
  // The address stays valid only while the list is not resized. m_block, m_polyLine and m_insert
  // hold such addresses across records, so the lists must have their final size before filling
  // starts.
  return &list[std::size_t(fill++)];
}

template <int Kind>
auto* NextEntity(CDxfEntitySet& set) {
  return NextSlot(set.List<Kind>(), set.m_count[Kind], set.m_fill[Kind]);
}

}  // namespace

void CDxfReader::FinishRecord() {
  // The index moves on for every polyline, before anything can reject the record. That keeps the
  // n-th polyline paired with the n-th count even if an earlier one found no slot; past the end of
  // the counts it gets 0.
  const std::size_t vertices = m_kind == kPolyLine && m_polyLineIndex < m_polyLineVertices.size()
                                   ? std::size_t(m_polyLineVertices[m_polyLineIndex++])
                                   : 0;
  switch (m_kind) {
    case kHeaderVariable: FinishHeaderVariable(); return;
    case kBlock: FinishBlock(); return;
    case kEndBlk: m_block = nullptr; return;
    // The same record ends a run of vertices and a run of attributes, so both links are cleared.
    // Vertex and attribute records that come afterwards are ignored until a new owner is set.
    case kSeqEnd:
      m_polyLine = nullptr;
      m_insert = nullptr;
      return;
    case kAttdef: FinishAttdef(); return;
    case kAttrib: FinishAttrib(); return;
    case kVertex: FinishVertex(); return;
    case kMLineStyle: FinishMLineStyle(); return;
    case kAppId: case kDimStyle: case kLineType: case kLayer: case kTextStyle: FinishTable(m_kind); return;
    default: break;
  }
  FinishEntity(m_kind, vertices);
}

void CDxfReader::FinishEntity(int kind, std::size_t vertices) {
  CDxfEntitySet* set = TargetSet();
  if (!set) return;
  const Fields f(*this);
  // Hands the pointer back, null included, so the polyline and insert cases can fill a record and
  // go on with it in a single condition.
  auto fill = [&](auto* record) {
    if (record) Fill(f, *record);
    return record;
  };
  switch (kind) {
    case kSolid: fill(NextEntity<kDxfSolid>(*set)); break;
    case kPoint: fill(NextEntity<kDxfPoint>(*set)); break;
    case kTrace: fill(NextEntity<kDxfTrace>(*set)); break;
    case kLine: fill(NextEntity<kDxfLine>(*set)); break;
    case kArc: fill(NextEntity<kDxfArc>(*set)); break;
    case kCircle: fill(NextEntity<kDxfCircle>(*set)); break;
    case kSpline: fill(NextEntity<kDxfSpline>(*set)); break;
    case kEllipse: fill(NextEntity<kDxfEllipse>(*set)); break;
    case kMText: fill(NextEntity<kDxfMText>(*set)); break;
    case kText: fill(NextEntity<kDxfText>(*set)); break;
    case kLeader: fill(NextEntity<kDxfLeader>(*set)); break;
    case kMLine: fill(NextEntity<kDxfMLine>(*set)); break;
    case kRay: fill(NextEntity<kDxfRay>(*set)); break;
    case kXLine: fill(NextEntity<kDxfXLine>(*set)); break;
    case kPolyLine:
      if (CPolyLine* p = fill(NextEntity<kDxfPolyLine>(*set))) {
        p->m_vertices.clear();
        p->m_vertexCount = 0;
        p->m_vertexFill = 0;
        // The polyline becomes the owner of later vertices only if it announces them and room for
        // the expected number could be reserved. Otherwise the link is null and FinishVertex skips
        // them.
        m_polyLine = p->m_verticesFollow.value != 0 && Reserve(p->m_vertices, vertices) ? p : nullptr;
      }
      break;
    case kInsert:
      if (CInsert* p = fill(NextEntity<kDxfInsert>(*set))) {
        p->m_attribs.clear();
        p->m_attribCount = 0;
        p->m_attribFill = 0;
        m_insert = p->m_attribsFollow.value != 0 ? p : nullptr;
      }
      break;
    case kDimension:
      // Only the low three bits name the kind: 33 is 32 + 1 and goes to the aligned list, 160 is
      // 128 + 32 and goes to the linear one. An absent group counts as linear and the value 7 is
      // dropped.
      switch (Int(Raw(70), 0) & 7) {
        case 0: fill(NextEntity<kDxfDimLinear>(*set)); break;
        case 1: fill(NextEntity<kDxfDimAligned>(*set)); break;
        case 2: fill(NextEntity<kDxfDimAngular>(*set)); break;
        case 3: fill(NextEntity<kDxfDimDiametric>(*set)); break;
        case 4: fill(NextEntity<kDxfDimRadial>(*set)); break;
        case 5: fill(NextEntity<kDxfDimAngular3P>(*set)); break;
        case 6: fill(NextEntity<kDxfDimOrdinate>(*set)); break;
        default: break;
      }
      break;
    default: break;
  }
}

void CDxfReader::FinishBlock() {
  CDxfDocument& doc = *m_document;
  if (CBlock* block = NextSlot(doc.m_blocks, doc.m_blockCount, doc.m_blockFill)) {
    m_block = block;
    Fill(Fields(*this), *block);
  }
}

void CDxfReader::FinishAttdef() {
  // Definitions count only inside an open block of the blocks section. Their array has its size
  // beforehand, so surplus ones are dropped, unlike attributes, whose list grows as they arrive.
  if (m_state != kStateBlocks || !m_block) return;
  if (CAttdef* a = NextSlot(m_block->m_attdefs, m_block->m_attdefCount, m_block->m_attdefFill))
    Fill(Fields(*this), *a, true);
}

void CDxfReader::FinishAttrib() {
  // The new element is the last one, and the fill index points at it because FinishEntity reset
  // list, count and fill together. Count and fill must go on rising in step, or the values would
  // land in an earlier attribute.
  if (!m_insert || !Append(m_insert->m_attribs)) return;
  ++m_insert->m_attribCount;
  Fill(Fields(*this), m_insert->m_attribs[std::size_t(m_insert->m_attribFill++)], false);
}

void CDxfReader::FinishVertex() {
  if (!m_polyLine || !Append(m_polyLine->m_vertices)) return;
  ++m_polyLine->m_vertexCount;
  Fill(Fields(*this), m_polyLine->m_vertices[std::size_t(m_polyLine->m_vertexFill++)]);
}

void CDxfReader::FinishMLineStyle() {
  if (m_state != kStateObjects) return;
  // Goes straight to the document's own set instead of asking TargetSet, because multiline styles
  // are records of the objects section.
  if (CMLineStyle* s = NextEntity<kDxfMLineStyle>(m_document->m_entities)) Fill(Fields(*this), *s);
}

void CDxfReader::FinishTable(int kind) {
  CDxfTables& t = m_document->m_tables;
  const Fields f(*this);
  auto fill = [&](auto& list, int table) {
    // The table number selects both the count and the fill position, so it has to belong to the
    // list passed beside it.
    if (auto* record = NextSlot(list, t.m_count[std::size_t(table)], t.m_fill[std::size_t(table)])) Fill(f, *record);
  };
  switch (kind) {
    case kAppId: fill(t.m_appIds, kAppIdTable); break;
    case kDimStyle: fill(t.m_dimStyles, kDimStyleTable); break;
    case kLineType: fill(t.m_lineTypes, kLineTypeTable); break;
    case kLayer: fill(t.m_layers, kLayerTable); break;
    case kTextStyle: fill(t.m_textStyles, kTextStyleTable); break;
    default: break;
  }
}

void CDxfReader::FinishHeaderVariable() {
  int code = -1;
  // The variable's leading group is the smallest non-empty one touched below 380; the minimum is
  // searched for because the loop relies on no order. For a point with groups 10, 20 and 30 that
  // is 10.
  for (const std::int16_t n : m_touched)
    if (n < 380 && !m_groups[std::size_t(n)].raw.empty() && (code < 0 || n < code)) code = n;
  if (code < 0) return;
  const int index = CDxfHeader::Find(Decode(m_headerName));
  // A name the header table doesn't list is ignored, and the document keeps its values.
  if (index < 0) return;
  const DxfHeaderKind kind = DxfHeaderVariables()[std::size_t(index)].kind;
  CDxfHeader::Value& value = m_document->m_header.Get(index);
  // The leading group's range has to agree with the variable's kind; on a mismatch nothing is
  // stored. Groups up to 9 carry text, 10 to 39 points, 40 to 59 reals and 60 to 99 integers.
  if (code <= 9) {
    if (kind == DxfHeaderKind::kText) value.text = Decode(Raw(code));
  } else if (code <= 39) {
    if (code == 10 && (kind == DxfHeaderKind::kPoint2 || kind == DxfHeaderKind::kPoint3)) {
      value.real[0] = Real(Raw(10), 0.0);
      value.real[1] = Real(Raw(20), 0.0);
      if (kind == DxfHeaderKind::kPoint3) value.real[2] = Real(Raw(30), 0.0);
    }
  } else if (code <= 59) {
    if (kind == DxfHeaderKind::kReal) value.real[0] = Real(Raw(code), 0.0);
  } else if (code <= 99) {
    const auto number = std::int16_t(SignedInt(Raw(code), 0));
    if (kind == DxfHeaderKind::kShort) value.number = number;
    else if (kind == DxfHeaderKind::kUserReal) value.real[0] = number;
  }
}
