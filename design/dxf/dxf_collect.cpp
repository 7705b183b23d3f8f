// Repeated groups collected while their record is read: leader vertices, multiline vertices and
// element parameters, multiline-style elements, spline knots, points and weights, line-type
// dashes, and the text chunks of MTEXT.

#include "design/dxf/dxf_reader.h"

namespace {

// The element a starter group moves to: the next one while the announced count allows.
template <class List, class Index>
auto* Start(List& list, std::int64_t count, Index& index) {
  // The sum is made in 64 bits, so stepping a narrow index past its top cannot wrap back into
  // range. An index of -1 stands before the first element, so the first starter moves to 0.
  const std::int64_t next = std::int64_t(index) + 1;
  // Both limits are tested: count is what the record announced, list.size() is what was allocated.
  // With a count of 2 the index goes -1, 0, 1; a third starter finds next = 2 and gets null, and
  // the index stays at 1.
  if (index < -1 || next >= count || next >= std::int64_t(list.size())) return static_cast<typename List::value_type*>(nullptr);
  index = Index(next);
  return &list[std::size_t(next)];
}

// The element member groups go to: the one the last starter moved to.
template <class List, class Index>
auto* Current(List& list, std::int64_t count, Index index) {
  // Until a starter has come the index is still -1, so a member group that arrives early gets null
  // and its caller drops the value.
  if (index < 0 || std::int64_t(index) >= count || std::size_t(index) >= list.size())
    return static_cast<typename List::value_type*>(nullptr);
  return &list[std::size_t(index)];
}

}  // namespace

// Finds the record being filled: slot m_fill[Kind] of the set that takes this kind, or null when
// there is no set or the slot lies outside the count or the list. The result points into the list,
// so the collectors fetch it again for each group instead of keeping it.
template <int Kind>
auto* CDxfReader::OpenRecord() {
  using Record = typename std::remove_reference_t<decltype(std::declval<CDxfEntitySet&>().List<Kind>())>::value_type;
  // Multiline styles go to the document's own set and are accepted in the objects state alone; the
  // other kinds go wherever TargetSet() points.
  CDxfEntitySet* set = Kind == kDxfMLineStyle ? (m_state == kStateObjects ? &m_document->m_entities : nullptr) : TargetSet();
  if (!set) return static_cast<Record*>(nullptr);
  auto& list = set->List<Kind>();
  const std::int32_t fill = set->m_fill[Kind];
  if (fill < 0 || fill >= set->m_count[Kind] || std::size_t(fill) >= list.size()) return static_cast<Record*>(nullptr);
  return &list[std::size_t(fill)];
}

void CDxfReader::CollectMTextChunk(std::string_view value) {
  CMText* m = OpenRecord<kDxfMText>();
  if (!m) return;
  if (CSet_CString* chunk = Append(m->m_chunks)) {
    *chunk = CSet_CString(Decode(value), 1);
    // Counted only once a chunk was really appended, so a refused chunk does not make the count
    // run ahead of the list.
    ++m->m_chunkCount;
  }
}

void CDxfReader::CollectLeaderGroup(int code, std::string_view value) {
  CLeader* l = OpenRecord<kDxfLeader>();
  if (!l) return;
  const std::int64_t count = l->m_vertexCount;
  switch (code) {
    // The announced count must come before the coordinates: it sizes the list and puts the index
    // back to -1, so that the next group 10 lands on vertex 0. Without it the count stops every
    // vertex in Start.
    case 76: {
      const int n = ListSize(Int(value, 0), sizeof(l->m_vertices[0]));
      l->m_vertices.resize(std::size_t(n));
      l->m_vertexCount = n;
      l->m_vertexIndex = -1;
      break;
    }
    case 10:
      // Group 10 opens a vertex and 20 and 30 complete it, so x has to be read first for y and z
      // to reach the same vertex.
      if (auto* v = Start(l->m_vertices, count, l->m_vertexIndex)) v->x = Real(value, 0.0);
      break;
    case 20:
      if (auto* v = Current(l->m_vertices, count, l->m_vertexIndex)) v->y = Real(value, 0.0);
      break;
    case 30:
      if (auto* v = Current(l->m_vertices, count, l->m_vertexIndex)) v->z = Real(value, 0.0);
      break;
    default: break;
  }
}

// Fills three nested levels: vertices, the elements of each vertex, and two parameter lists per
// element. Groups 11 and 74 move the vertex and element indexes, and what follows goes to the
// place they last moved to. The counts in 72 and 73 must precede the data they size.
void CDxfReader::CollectMLineGroup(int code, std::string_view value) {
  CMLine* m = OpenRecord<kDxfMLine>();
  if (!m) return;
  const std::int64_t vertexCount = m->m_vertexCount.value;
  if (code == 72) {
    const int n = ListSize(Int(value, 0), sizeof(m->m_vertices[0]));
    m->m_vertexCount = std::int16_t(n);
    m->m_vertices.resize(std::size_t(n));
    m->m_vertexIndex = -1;
    return;
  }
  if (code == 73) {
    // Without vertices there is nothing to size, and the divisions by the vertex count below would
    // be by zero.
    if (m->m_vertices.empty()) return;
    // Every vertex gets the style's elements: the budget is shared among them.
    const std::int64_t vertices = std::int64_t(m->m_vertices.size());
    std::int64_t each = std::min<std::int64_t>(Int(value, 0), kDxfMaxListCount);
    // With 100 entries left, 30 vertices and 8 elements announced, each vertex gets 100 / 30 = 3
    // elements and the budget is charged 90. The next line applies the same sharing to the bytes
    // of the record.
    each = std::min(each, (m_listBudget > 0 ? m_listBudget : 0) / vertices);
    each = std::min(each, std::max<std::int64_t>(m_recordBudget, 0) / std::int64_t(vertices * sizeof(CMLineElements)));
    m_listBudget -= each * vertices;
    m_recordBudget -= each * vertices * std::int64_t(sizeof(CMLineElements));
    m->m_elementCount = std::int16_t(each);
    for (CMLineVertex& v : m->m_vertices) {
      v.m_elements.resize(std::size_t(each));
      v.m_elementIndex = -1;
    }
    return;
  }
  if (code == 11) {
    if (auto* v = Start(m->m_vertices, vertexCount, m->m_vertexIndex)) v->m_vertex.x = Real(value, 0.0);
    return;
  }
  // What follows belongs to the vertex opened by the last group 11; before the first one it is
  // dropped.
  CMLineVertex* v = Current(m->m_vertices, vertexCount, m->m_vertexIndex);
  if (!v) return;
  const std::int64_t elementCount = m->m_elementCount.value;
  switch (code) {
    case 21: v->m_vertex.y = Real(value, 0.0); return;
    case 31: v->m_vertex.z = Real(value, 0.0); return;
    case 12: v->m_direction.x = Real(value, 0.0); return;
    case 22: v->m_direction.y = Real(value, 0.0); return;
    case 32: v->m_direction.z = Real(value, 0.0); return;
    case 13: v->m_miter.x = Real(value, 0.0); return;
    case 23: v->m_miter.y = Real(value, 0.0); return;
    case 33: v->m_miter.z = Real(value, 0.0); return;
    // One group both opens the next element and announces its parameter count, so the element
    // index moves here and 41, 75 and 42 need no starter of their own.
    case 74:
      if (auto* e = Start(v->m_elements, elementCount, v->m_elementIndex)) {
        const int n = ListSize(Int(value, 0), sizeof(e->m_params[0]));
        e->m_paramCount = std::int16_t(n);
        e->m_params.resize(std::size_t(n));
        e->m_paramIndex = -1;
      }
      return;
    default: break;
  }
  // Looked up after the switch above, where 74 has already returned, so these groups go to the
  // element that an earlier 74 opened.
  CMLineElements* e = Current(v->m_elements, elementCount, v->m_elementIndex);
  if (!e) return;
  switch (code) {
    case 41:
      if (auto* p = Start(e->m_params, e->m_paramCount.value, e->m_paramIndex)) *p = Real(value, 0.0);
      break;
    // The fill parameters have their own count and index, so reading them does not disturb the
    // place reached in the list of group 41.
    case 75: {
      const int n = ListSize(Int(value, 0), sizeof(e->m_fillParams[0]));
      e->m_fillCount = std::int16_t(n);
      e->m_fillParams.resize(std::size_t(n));
      e->m_fillIndex = -1;
      break;
    }
    case 42:
      if (auto* p = Start(e->m_fillParams, e->m_fillCount.value, e->m_fillIndex)) *p = Real(value, 0.0);
      break;
    default: break;
  }
}

void CDxfReader::CollectMLineStyleGroup(int code, std::string_view value) {
  CMLineStyle* s = OpenRecord<kDxfMLineStyle>();
  if (!s) return;
  const std::int64_t count = s->m_elementCount.value;
  switch (code) {
    // Sizes the element list; then each 49 opens an element, and the colour and line type that
    // follow it are stored there.
    case 71: {
      const int n = ListSize(Int(value, 0), sizeof(s->m_elements[0]));
      s->m_elementCount = std::int16_t(n);
      s->m_elements.resize(std::size_t(n));
      s->m_elementIndex = -1;
      break;
    }
    case 49:
      if (auto* e = Start(s->m_elements, count, s->m_elementIndex)) e->m_offset = Real(value, 0.0);
      break;
    case 62:
      if (auto* e = Current(s->m_elements, count, s->m_elementIndex)) e->m_color = std::int16_t(SignedInt(value, 0));
      break;
    case 6:
      if (auto* e = Current(s->m_elements, count, s->m_elementIndex)) e->m_lineType = Decode(value);
      break;
    default: break;
  }
}

void CDxfReader::CollectSplineGroup(int code, std::string_view value) {
  CSpline* s = OpenRecord<kDxfSpline>();
  if (!s) return;
  // Sizes one list and rewinds its index. Knots, control points and fit points each have their own
  // index, so their groups may be interleaved in the record.
  auto count = [&](CSet_short& countField, auto& list, CSet_short& index) {
    const int n = ListSize(Int(value, 0), sizeof(list[0]));
    countField = std::int16_t(n);
    list.resize(std::size_t(n));
    index = std::int16_t(-1);
  };
  switch (code) {
    case 72: count(s->m_knotCount, s->m_knots, s->m_knotIndex); break;
    case 73: count(s->m_controlCount, s->m_controlPoints, s->m_controlIndex); break;
    case 74: count(s->m_fitCount, s->m_fitPoints, s->m_fitIndex); break;
    case 40:
      // Start receives the value inside the index field by reference and advances it in place.
      if (auto* k = Start(s->m_knots, s->m_knotCount.value, s->m_knotIndex.value)) k->value = Real(value, 0.0);
      break;
    case 41:
      // Weights come one per group, whatever the number of control points; a 16-bit count holds them.
      if (s->m_weights.size() < std::size_t(kDxfMaxListCount)) {
        s->m_weights.push_back(CSet_double(Real(value, 0.0), 1));
        // No group announces the weights, so the count is taken from the list after each append
        // and the two agree.
        s->m_weightCount = std::int16_t(s->m_weights.size());
      }
      break;
    case 10:
      if (auto* p = Start(s->m_controlPoints, s->m_controlCount.value, s->m_controlIndex.value)) p->x = Real(value, 0.0);
      break;
    case 20:
      if (auto* p = Current(s->m_controlPoints, s->m_controlCount.value, s->m_controlIndex.value)) p->y = Real(value, 0.0);
      break;
    case 30:
      if (auto* p = Current(s->m_controlPoints, s->m_controlCount.value, s->m_controlIndex.value)) p->z = Real(value, 0.0);
      break;
    case 11:
      if (auto* p = Start(s->m_fitPoints, s->m_fitCount.value, s->m_fitIndex.value)) p->x = Real(value, 0.0);
      break;
    case 21:
      if (auto* p = Current(s->m_fitPoints, s->m_fitCount.value, s->m_fitIndex.value)) p->y = Real(value, 0.0);
      break;
    case 31:
      if (auto* p = Current(s->m_fitPoints, s->m_fitCount.value, s->m_fitIndex.value)) p->z = Real(value, 0.0);
      break;
    default: break;
  }
}

// Works like the entity collectors, but the record lies in the line-type table and not in an
// entity set, so the fill slot is checked here instead of in OpenRecord.
void CDxfReader::CollectLineTypeGroup(int code, std::string_view value) {
  CDxfTables& t = m_document->m_tables;
  const std::int32_t fill = t.m_fill[kLineTypeTable];
  if (fill < 0 || fill >= t.m_count[kLineTypeTable] || std::size_t(fill) >= t.m_lineTypes.size()) return;
  CDxfTableLtype& l = t.m_lineTypes[std::size_t(fill)];
  const std::int64_t count = l.m_dashCount.value;
  if (code == 73) {
    const int n = ListSize(Int(value, 0), sizeof(l.m_dashes[0]));
    l.m_dashCount = std::int16_t(n);
    l.m_dashes.resize(std::size_t(n));
    l.m_dashIndex = -1;
    return;
  }
  // Each 49 opens a dash with its length; the groups below describe that dash and are dropped if
  // none is open.
  if (code == 49) {
    if (auto* d = Start(l.m_dashes, count, l.m_dashIndex)) d->m_length = Real(value, 0.0);
    return;
  }
  CDxfTableDash* d = Current(l.m_dashes, count, l.m_dashIndex);
  if (!d) return;
  switch (code) {
    case 74: d->m_complexType = std::int16_t(SignedInt(value, 0)); break;
    case 75: d->m_shape = std::int16_t(SignedInt(value, 0)); break;
    case 340: d->m_style = Decode(value); break;
    case 9: d->m_text = Decode(value); break;
    case 44: d->m_xOffset = Real(value, 0.0); break;
    case 45: d->m_yOffset = Real(value, 0.0); break;
    case 46: d->m_scale = Real(value, 0.0); break;
    default: break;
  }
}
