// Sizing and name look-ups of the parsed drawing's containers.

#include "design/dxf/dxf_document.h"

#include <algorithm>
#include <utility>

// Sizes the record arrays of a parsed drawing and finds records in them by name. Each table and
// entity list is paired with a count: SizeToCounts resizes the lists to those counts, so the
// counts have to be set first, and GrowthBytes tells beforehand how much that would add. The
// look-ups walk the first records up to the count, stop early if the array is shorter, compare
// exactly, case included, and give -1 when nothing matches.
std::u16string CMText::FullText() const {
  std::u16string text;
  for (std::int32_t i = 0; i < m_chunkCount && std::size_t(i) < m_chunks.size(); ++i) text += m_chunks[std::size_t(i)].value;
  return text;
}

std::int32_t CDxfTables::FindLayer(std::u16string_view name) const {
  return FindTableRecordByName(m_layers, m_count[kLayerTable], name);
}
std::int32_t CDxfTables::FindLineType(std::u16string_view name) const {
  return FindTableRecordByName(m_lineTypes, m_count[kLineTypeTable], name);
}
std::int32_t CDxfTables::FindTextStyle(std::u16string_view name) const {
  return FindTableRecordByName(m_textStyles, m_count[kTextStyleTable], name);
}
std::int32_t CDxfTables::FindDimStyle(std::u16string_view name) const {
  return FindTableRecordByName(m_dimStyles, m_count[kDimStyleTable], name);
}
std::int32_t CDxfTables::FindAppId(std::u16string_view name) const {
  return FindTableRecordByName(m_appIds, m_count[kAppIdTable], name);
}

// The counts must not be negative, because the cast to an unsigned size would turn one into a huge
// request. A count below the present size drops the records past it.
void CDxfTables::SizeToCounts() {
  m_appIds.resize(std::size_t(m_count[kAppIdTable]));
  m_dimStyles.resize(std::size_t(m_count[kDimStyleTable]));
  m_layers.resize(std::size_t(m_count[kLayerTable]));
  m_lineTypes.resize(std::size_t(m_count[kLineTypeTable]));
  m_textStyles.resize(std::size_t(m_count[kTextStyleTable]));
}

namespace {
template <class Record>
std::int64_t Growth(const std::vector<Record>& list, std::int32_t count) {
  // A list already longer than its count adds 0, so it can't offset the growth of another: 3
  // records held and a count of 5 give 2 * sizeof(Record).
  return std::max<std::int64_t>(0, std::int64_t(count) - std::int64_t(list.size())) * std::int64_t(sizeof(Record));
}
}  // namespace

std::int64_t CDxfTables::GrowthBytes() const {
  return Growth(m_appIds, m_count[kAppIdTable]) + Growth(m_dimStyles, m_count[kDimStyleTable]) +
         Growth(m_layers, m_count[kLayerTable]) + Growth(m_lineTypes, m_count[kLineTypeTable]) +
         Growth(m_textStyles, m_count[kTextStyleTable]);
}

std::int64_t CDxfEntitySet::GrowthBytes() const {
  // The lists have different element types, so a loop can't index them; the index sequence expands
  // to one Growth term per record kind.
  return [this]<std::size_t... K>(std::index_sequence<K...>) {
    return (Growth(std::get<K>(m_lists), m_count[K]) + ...);
  }(std::make_index_sequence<kDxfKindCount>());
}

void CDxfEntitySet::SizeToCounts() {
  [this]<std::size_t... K>(std::index_sequence<K...>) {
    (std::get<K>(m_lists).resize(std::size_t(m_count[K])), ...);
  }(std::make_index_sequence<kDxfKindCount>());
}

std::int32_t CBlock::FindAttdef(std::u16string_view tag) const {
  for (std::int32_t i = 0; i < m_attdefCount && std::size_t(i) < m_attdefs.size(); ++i)
    if (m_attdefs[std::size_t(i)].m_tag.value == tag) return i;
  return -1;
}

std::int32_t CDxfDocument::FindBlock(std::u16string_view name) const {
  for (std::int32_t i = 0; i < m_blockCount && std::size_t(i) < m_blocks.size(); ++i)
    if (m_blocks[std::size_t(i)].m_name.value == name) return i;
  return -1;
}
