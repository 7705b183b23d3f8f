// Reads hostile DXF files. Whatever the bytes, the reader keeps every count within its array
// and every list within its count, and never reads past its input.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "design/dxf/dxf_reader.h"

namespace {

// Feeds arbitrary bytes to CDxfReader and aborts when the resulting document contradicts itself.
// CheckSet compares stored counts with list sizes in an entity set, using CheckKind for the part
// common to all kinds. It runs on the drawing's own entities and on those of each block.
void Check(bool condition) {
  if (!condition) std::abort();
}

template <int Kind>
void CheckKind(const CDxfEntitySet& set) {
  const auto& list = set.List<Kind>();
  // The sign is tested before the cast, as a negative count would turn into a huge size.
  Check(set.m_count[Kind] >= 0 && std::size_t(set.m_count[Kind]) == list.size());
  Check(set.m_fill[Kind] >= 0 && set.m_fill[Kind] <= set.m_count[Kind]);
}

void CheckSet(const CDxfEntitySet& set) {
  // Expands to one CheckKind call for each index from 0 to kDxfKindCount - 1, so a kind added
  // below that limit is covered without a change here.
  [&]<int... K>(std::integer_sequence<int, K...>) { (CheckKind<K>(set), ...); }(std::make_integer_sequence<int, kDxfKindCount>());
  for (const CLeader& l : set.List<kDxfLeader>()) Check(std::size_t(l.m_vertexCount) == l.m_vertices.size());
  for (const CSpline& s : set.List<kDxfSpline>()) {
    Check(std::size_t(s.m_knotCount.value) == s.m_knots.size());
    Check(std::size_t(s.m_controlCount.value) == s.m_controlPoints.size());
    // Weights have no count compared here, just the upper limit.
    Check(s.m_weights.size() <= std::size_t(kDxfMaxListCount));
  }
  for (const CMLine& m : set.List<kDxfMLine>()) {
    Check(std::size_t(m.m_vertexCount.value) == m.m_vertices.size());
    for (const CMLineVertex& v : m.m_vertices)
      for (const CMLineElements& e : v.m_elements) Check(std::size_t(e.m_paramCount.value) == e.m_params.size());
  }
  for (const CMText& t : set.List<kDxfMText>()) Check(std::size_t(t.m_chunkCount) == t.m_chunks.size());
  for (const CPolyLine& p : set.List<kDxfPolyLine>()) Check(std::size_t(p.m_vertexCount) == p.m_vertices.size());
  for (const CInsert& i : set.List<kDxfInsert>()) Check(std::size_t(i.m_attribCount) == i.m_attribs.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The parity of the input length picks the code page, so both get exercised without spending an
  // input byte: 7 bytes read as Japanese, 8 as Western.
  CDxfReader reader(size % 2 ? plat::kCodePageJapanese : plat::kCodePageWestern);
  // The result is ignored on purpose: the checks below must hold after a failed read too.
  reader.ReadBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  const CDxfDocument& doc = reader.Document();
  CheckSet(doc.m_entities);
  Check(doc.m_blockCount == std::int32_t(doc.m_blocks.size()));
  for (const CBlock& b : doc.m_blocks) {
    CheckSet(b.m_entities);
    Check(std::size_t(b.m_attdefCount) == b.m_attdefs.size());
  }
  for (int t = 0; t < kDxfTableCount; ++t) Check(doc.m_tables.m_fill[std::size_t(t)] <= doc.m_tables.m_count[std::size_t(t)]);
  for (const CDxfTableLtype& l : doc.m_tables.m_lineTypes) Check(std::size_t(l.m_dashCount.value) == l.m_dashes.size());
  return 0;
}
