// The DXF reader: encoding detection, the counting pass and the filling pass.

#include "design/dxf/dxf_reader.h"

#include <cstring>
#include <unordered_map>

#include "design/dxf/dxf_values.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/regular_file.h"

namespace {


bool IsBinaryByte(std::uint8_t b) { return b <= 6 || b == 127 || b == 255; }
// Single bits, so that the scan can gather what it has met in one byte and test it afterwards.
enum ByteClass : std::uint8_t { kBinary = 1, kEscape = 2, kHigh = 4, kZero = 8 };

// The match is exact, letter case included. A name not listed gives kNone, so its groups are read
// past without being counted as an entity.
int KindOfName(std::string_view name) {
  static const std::unordered_map<std::string_view, int> kinds = {
      {"SECTION", CDxfReader::kSection}, {"ENDSEC", CDxfReader::kEndSec}, {"BLOCK", CDxfReader::kBlock},
      {"ENDBLK", CDxfReader::kEndBlk}, {"APPID", CDxfReader::kAppId}, {"DIMSTYLE", CDxfReader::kDimStyle},
      {"LTYPE", CDxfReader::kLineType}, {"LAYER", CDxfReader::kLayer}, {"STYLE", CDxfReader::kTextStyle},
      {"ARC", CDxfReader::kArc}, {"ATTDEF", CDxfReader::kAttdef}, {"ATTRIB", CDxfReader::kAttrib},
      {"CIRCLE", CDxfReader::kCircle}, {"DIMENSION", CDxfReader::kDimension}, {"ELLIPSE", CDxfReader::kEllipse},
      {"INSERT", CDxfReader::kInsert}, {"LEADER", CDxfReader::kLeader}, {"LINE", CDxfReader::kLine},
      {"MLINE", CDxfReader::kMLine}, {"MTEXT", CDxfReader::kMText}, {"POINT", CDxfReader::kPoint},
      {"POLYLINE", CDxfReader::kPolyLine}, {"RAY", CDxfReader::kRay}, {"SHAPE", CDxfReader::kShape},
      {"SOLID", CDxfReader::kSolid}, {"SPLINE", CDxfReader::kSpline}, {"TEXT", CDxfReader::kText},
      {"TOLERANCE", CDxfReader::kTolerance}, {"TRACE", CDxfReader::kTrace}, {"VERTEX", CDxfReader::kVertex},
      {"XLINE", CDxfReader::kXLine}, {"SEQEND", CDxfReader::kSeqEnd}, {"MLINESTYLE", CDxfReader::kMLineStyle},
  };
  const auto it = kinds.find(name);
  return it == kinds.end() ? CDxfReader::kNone : it->second;
}

// The entity-set position of an entity kind that sections and blocks count, or -1.
int EntityPosition(int kind) {
  // Kinds that do not simply add one entity to a set, such as ATTDEF, VERTEX and DIMENSION, give
  // -1 and are handled by CountPair itself.
  switch (kind) {
    case CDxfReader::kSolid: return kDxfSolid;
    case CDxfReader::kPoint: return kDxfPoint;
    case CDxfReader::kTrace: return kDxfTrace;
    case CDxfReader::kLine: return kDxfLine;
    case CDxfReader::kArc: return kDxfArc;
    case CDxfReader::kCircle: return kDxfCircle;
    case CDxfReader::kPolyLine: return kDxfPolyLine;
    case CDxfReader::kSpline: return kDxfSpline;
    case CDxfReader::kEllipse: return kDxfEllipse;
    case CDxfReader::kInsert: return kDxfInsert;
    case CDxfReader::kMText: return kDxfMText;
    case CDxfReader::kText: return kDxfText;
    case CDxfReader::kLeader: return kDxfLeader;
    case CDxfReader::kMLine: return kDxfMLine;
    case CDxfReader::kRay: return kDxfRay;
    case CDxfReader::kXLine: return kDxfXLine;
    default: return -1;
  }
}

// The entity-set position of a dimension type (the low three bits of group 70), or -1 for 7.
int DimensionPosition(int type) {
  // The mask keeps the index within the eight entries and drops the higher flag bits: 160 gives 0,
  // a linear dimension.
  static constexpr int positions[8] = {kDxfDimLinear, kDxfDimAligned, kDxfDimAngular, kDxfDimDiametric,
                                       kDxfDimRadial, kDxfDimAngular3P, kDxfDimOrdinate, -1};
  return positions[type & 7];
}

int TableOfKind(int kind) {
  switch (kind) {
    case CDxfReader::kAppId: return kAppIdTable;
    case CDxfReader::kDimStyle: return kDimStyleTable;
    case CDxfReader::kLineType: return kLineTypeTable;
    case CDxfReader::kLayer: return kLayerTable;
    case CDxfReader::kTextStyle: return kTextStyleTable;
    default: return -1;
  }
}

}  // namespace

// The tests go from certain to likely: signatures, zero bytes, binary bytes, plain ASCII,
// ISO-2022-JP escapes, and last a count of Shift-JIS against UTF-8 sequences. Their order matters,
// since a later test relies on the earlier ones having failed.
int DetectTextEncoding(const std::uint8_t* b, std::int32_t length) {
  if (length > 2) {
    if (b[0] == 0xFF && b[1] == 0xFE) return kDxfEncodingUtf16Le;
    if (b[0] == 0xFE && b[1] == 0xFF) return kDxfEncodingUtf16Be;
  }
  if (length > 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return kDxfEncodingUtf8Signature;
  // One table look-up a byte: the scan runs over the whole file.
  static const auto kClass = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c)
      table[std::size_t(c)] = std::uint8_t((IsBinaryByte(std::uint8_t(c)) ? kBinary : 0) | (c == 27 ? kEscape : 0) |
                                           (c >= 128 ? kHigh : 0) | (c == 0 ? kZero : 0));
    return table;
  }();
  std::uint8_t seen = 0;
  for (std::int32_t i = 0; i < length; ++i) {
    const std::uint8_t c = kClass[b[i]];
    // A zero byte next to an ASCII byte means UTF-16 without a signature: "AB" may be stored as 41
    // 00 42 00. This has to come before the binary test, because zero is a binary byte too.
    if ((c & kZero) && i + 1 < length && b[i + 1] <= 127) return kDxfEncodingUtf16;
    seen |= c;
  }
  if (seen & kBinary) return kDxfEncodingUnknown;
  // Neither an escape nor a byte of 128 or more was seen, so the text is ASCII and the slower
  // scans below are not needed.
  if (!(seen & (kEscape | kHigh))) return kDxfEncodingAscii;
  // Looks for ISO-2022-JP escape sequences of three, four and six bytes. The loop bound makes
  // three bytes readable; the longer forms test their own bounds before reading further.
  for (std::int32_t p = 0; p <= length - 3; ++p) {
    if (b[p] != 27) continue;
    const std::uint8_t b1 = b[p + 1], b2 = b[p + 2];
    if ((b1 == 36 && (b2 == 64 || b2 == 66)) || (b1 == 40 && (b2 == 66 || b2 == 74 || b2 == 73)))
      return kDxfEncodingIso2022Jp;
    if (p < length - 3 && b1 == 36 && b2 == 40 && b[p + 3] == 68) return kDxfEncodingIso2022Jp;
    if (p < length - 5 && b1 == 38 && b2 == 64 && b[p + 3] == 27 && b[p + 4] == 36 && b[p + 5] == 66)
      return kDxfEncodingIso2022Jp;
  }
  if (length - 1 < 1) return kDxfEncodingUnknown;
  // Each score is the number of bytes that fit the encoding's multi-byte patterns. The bytes E3 81
  // 82 and a line feed score 2 as Shift-JIS (E3 81) and 3 as UTF-8, so UTF-8 wins.
  std::int64_t shiftJis = 0, utf8 = 0;
  for (std::int32_t i = 0; i < length - 1; ++i) {
    const std::uint8_t c = b[i], d = b[i + 1];
    if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && ((d >= 0x40 && d <= 0x7E) || (d >= 0x80 && d <= 0xFC))) {
      shiftJis += 2;
      // Steps over the second byte, which could otherwise be taken for the lead byte of another
      // pair.
      ++i;
    }
  }
  for (std::int32_t i = 0; i < length - 1; ++i) {
    const std::uint8_t c = b[i];
    if (c >= 0xC0 && c <= 0xDF && b[i + 1] >= 0x80 && b[i + 1] <= 0xBF) {
      utf8 += 2;
      ++i;
    } else if (i < length - 2 && c >= 0xE0 && c <= 0xEF && b[i + 1] >= 0x80 && b[i + 1] <= 0xBF &&
               b[i + 2] >= 0x80 && b[i + 2] <= 0xBF) {
      utf8 += 3;
      i += 2;
    }
  }
  // The higher score decides. A tie, or no match at all, stays unknown, and ReadBytes refuses it.
  if (shiftJis > 0 && shiftJis > utf8) return kDxfEncodingShiftJis;
  if (utf8 > 0 && utf8 > shiftJis) return kDxfEncodingUtf8;
  return kDxfEncodingUnknown;
}

// The first pass's counters: the counting document's tables, entity set and counting block.
struct CDxfReader::Counts {
  std::array<std::int32_t, kDxfTableCount> tables{};
  std::array<std::int32_t, kDxfKindCount> entities{};  // the ENTITIES section, MLINESTYLE included
  // Filled while a block is being counted, moved into the block's record at its ENDBLK and then
  // set back to zero.
  std::array<std::int32_t, kDxfKindCount> block{};     // the counting block
  std::int32_t blockAttdefs = 0;
};

CDxfReader::CDxfReader(int ansiCodePage) : m_document(std::make_unique<CDxfDocument>()), m_codePage(ansiCodePage) {
  m_touched.reserve(64);
}

// Defined here because Counts is complete in this file, which the unique_ptr needs in order to
// destroy it.
CDxfReader::~CDxfReader() = default;

bool CDxfReader::ReadFile(std::u16string path) {
  // Only a regular file within the reader's bound is read: a folder, a pipe or a device at the
  // name is refused at once, and so is a file too large (a sparse one too) before it is read.
  std::string bytes;
  if (const std::error_code error = plat::ReadRegularFile(plat::ToFileSystemPath(path), bytes, kDxfMaxFileSize)) {
    // A refused file replaces the messages but not the document: ReadBytes is not reached, so
    // m_document still holds the previous read.
    m_errors = 0;
    m_messages.clear();
    m_messages.push_back(
        {0, u"The DXF file cannot be read: " + path + u"\n" + plat::FromUtf8(plat::ReadRefusalReason(error))});
    return false;
  }
  return ReadBytes(bytes);  // the records keep copies of what they hold, not the buffer
}

// Reads the same bytes twice. The first pass counts the records and sizes the lists, the second
// fills them, so the lists need not grow record by record. Returns false when the input is refused
// or an error stops a pass; the messages tell why.
bool CDxfReader::ReadBytes(std::string_view bytes) {
  m_errors = 0;
  m_messages.clear();
  m_document = std::make_unique<CDxfDocument>();
  m_counts.reset();
  // These point into the document just replaced, so they must not survive it.
  m_block = nullptr;
  m_polyLine = nullptr;
  m_insert = nullptr;
  // Tested before the size is narrowed to 32 bits for the encoding scan.
  if (std::int64_t(bytes.size()) > kDxfMaxFileSize) {
    m_messages.push_back({0, u"The DXF file is too large to read."});
    return false;
  }
  m_encoding = DetectTextEncoding(reinterpret_cast<const std::uint8_t*>(bytes.data()), std::int32_t(bytes.size()));
  if (m_encoding != kDxfEncodingAscii && m_encoding != kDxfEncodingShiftJis && m_encoding != kDxfEncodingUtf8 &&
      m_encoding != kDxfEncodingUtf8Signature) {
    m_messages.push_back({IDS_DXF_UNSUPPORTED_ENCODING, kDxfUnsupportedEncodingText});
    return false;
  }
  // A view of the caller's bytes, not a copy; it is dropped again before the function returns.
  m_input = bytes;
  m_counts = std::make_unique<Counts>();
  m_polyLineVertices.clear();
  // Both budgets grow with the file, so a small file that claims huge lists cannot claim much
  // memory: 400,000 bytes add 100,000 list elements. They are set once and shared by both passes.
  m_listBudget = kDxfListBudgetBase + std::int64_t(bytes.size()) / 4;
  m_recordBudget = kDxfRecordBudgetBase + kDxfRecordBytesPerFileByte * std::int64_t(bytes.size());
  for (const bool counting : {true, false}) {
    m_counting = counting;
    m_polyLineIndex = 0;
    m_line = 1;
    m_firstPair = true;
    m_sawEndRecord = false;
    // Passes over the three bytes of the UTF-8 signature, which would otherwise stand before the
    // first group code.
    m_pos = m_encoding == kDxfEncodingUtf8Signature ? 3 : 0;
    ClearGroupTable();
    // The work is done in the condition; it turns false at the end of the input or at the first
    // error.
    while (ReadPair()) {
    }
    // After an error in the counting pass the lists may not be sized, so the filling pass must not
    // run.
    if (m_errors > 0) break;
    // A file cut off before its end record ends here as if it came, so that the records and
    // sections read before are kept.
    if (!m_sawEndRecord && m_errors == 0 && !m_firstPair) {
      if (counting) CountPair(0, "EOF");
      else ParsePair(0, "EOF");
    }
  }
  // The input, the group table and the header name are views of the caller's bytes, and all are
  // cleared so that none outlives the buffer.
  m_input = {};
  ClearGroupTable();
  m_headerName = {};
  if (m_errors > 0) {
    m_counts.reset();
    return false;
  }
  // A cut-off file still gives what it holds, but never as if it were whole.
  if (!m_sawEndRecord) m_messages.push_back({0, kDxfEndedEarlyText});
  return true;
}

// One line, of any length up to kDxfMaxLine bytes (a longer one ends the read with an error).
// A line the file ends inside is not a line.
CDxfReader::LineRead CDxfReader::ReadLine(std::string_view& line) {
  if (m_pos >= m_input.size()) return LineRead::kEnd;
  const std::size_t available = m_input.size() - m_pos;
  const char* start = m_input.data() + m_pos;
  // The search goes one byte past the limit, so a line of exactly kDxfMaxLine bytes still finds
  // its line feed, and a longer one is noticed without scanning the rest of the file.
  const auto* feed =
      static_cast<const char*>(std::memchr(start, '\n', std::min<std::size_t>(available, kDxfMaxLine + 1)));
  if (!feed) {
    if (available > kDxfMaxLine) return LineRead::kTooLong;
    m_pos = m_input.size();
    return LineRead::kEnd;
  }
  std::size_t length = std::size_t(feed - start);
  m_pos += length + 1;
  // Takes off one carriage return, so files with CR LF and with LF line ends give the same text.
  if (length > 0 && start[length - 1] == '\r') --length;
  line = std::string_view(start, length);
  return LineRead::kLine;
}

// A pair is a line with the group code and a line with the value. Returns false at the end of the
// input, where half a pair is dropped, and at an error, which is a line too long or a code that is
// not a number.
bool CDxfReader::ReadPair() {
  std::string_view code, value;
  LineRead read = ReadLine(code);
  int errorLine = m_line;
  if (read == LineRead::kLine) {
    read = ReadLine(value);
    // The code line was read well and the value line is the bad one, so the message names the line
    // after it.
    if (read == LineRead::kTooLong) errorLine = m_line + 1;
  }
  if (read == LineRead::kEnd) return false;
  int group = 0;
  if (read == LineRead::kLine && TryParseIntValue(code, group)) {
    // Counts whole pairs, so m_line is the line of the next group code whenever ReadPair starts.
    m_line += 2;
    if (group == 0 && value == "EOF") m_sawEndRecord = true;
    if (m_counting) CountPair(group, value);
    else ParsePair(group, value);
    // Handling the pair can fail as well, when the record budget runs out, and that must end the
    // pass too.
    return m_errors == 0;
  }
  // Both passes stop at the same line: tell it once.
  if (m_counting) m_messages.push_back({0, plat::Format(u"DXF read error: Line: %d", errorLine)});
  ++m_errors;
  return false;
}

// The counting pass. A record is known to be complete when the next group 0 arrives, so each group
// 0 first counts the record in m_kind and then makes its own value the new kind.
void CDxfReader::CountPair(int code, std::string_view value) {
  Counts& counts = *m_counts;
  CDxfDocument& doc = *m_document;
  if (m_firstPair) {
    m_firstPair = false;
    m_state = kStateStart;
    counts = Counts{};
    doc.m_tables.m_count = {};
    doc.m_tables.m_fill = {};
    doc.m_entities.m_count = {};
    doc.m_entities.m_fill = {};
    doc.m_blockCount = 0;
    doc.m_blockFill = 0;
    m_lastDimensionType = -1;
  }
  // In a SECTION record, group 2 names the section; a name not listed leaves the state as it was.
  if (code == 2 && m_kind == kSection) {
    if (value == "TABLES") m_state = kStateTables;
    else if (value == "BLOCKS") m_state = kStateBlocks;
    else if (value == "ENTITIES") m_state = kStateEntities;
    else if (value == "OBJECTS") m_state = kStateObjects;
    return;
  }
  // A DIMENSION's type is in group 70, so it is kept until the record ends and its list can be
  // chosen.
  if (code == 70 && m_kind == kDimension) {
    m_lastDimensionType = ParseIntValue(value, 0) & 7;
    return;
  }
  if (code != 0) return;
  // Group 0 ends the record being counted.
  // Each polyline's vertices are counted, so that its list is made once at its size.
  if (m_kind == kPolyLine) {
    if (!Append(m_polyLineVertices)) return;
  } else if (m_kind == kVertex && !m_polyLineVertices.empty()) {
    ++m_polyLineVertices.back();
  }
  // A dimension without group 70, or with type 7, has no list and is not counted.
  int position = m_kind == kDimension ? (m_lastDimensionType < 0 ? -1 : DimensionPosition(m_lastDimensionType))
                                      : EntityPosition(m_kind);
  switch (m_state) {
    case kStateBlocks:
      // The block is added when its ENDBLK record ends, with the counts gathered since the
      // previous one.
      if (m_kind == kEndBlk) {
        CBlock* added = Append(doc.m_blocks);
        if (!added) return;
        CBlock& block = *added;
        ++doc.m_blockCount;
        block.m_entities.m_count = counts.block;
        // The cost is checked before the lists are sized, so that a refusal comes before the
        // allocation.
        if (!Afford(block.m_entities.GrowthBytes() + std::int64_t(sizeof(CAttdef)) * counts.blockAttdefs)) return;
        block.m_entities.SizeToCounts();
        block.m_attdefCount = counts.blockAttdefs;
        block.m_attdefs.resize(std::size_t(counts.blockAttdefs));
        // The next block must start from zero, or it would get room for this one's records as
        // well.
        counts.block = {};
        counts.blockAttdefs = 0;
        ++doc.m_blockFill;
      } else if (m_kind == kAttdef) {
        ++counts.blockAttdefs;
      } else if (position >= 0) {
        ++counts.block[std::size_t(position)];
      }
      break;
    case kStateTables:
      if (const int table = TableOfKind(m_kind); table >= 0) {
        ++counts.tables[std::size_t(table)];
      } else if (m_kind == kEndSec) {
        doc.m_tables.m_count = counts.tables;
        if (!Afford(doc.m_tables.GrowthBytes())) return;
        doc.m_tables.SizeToCounts();
      }
      break;
    case kStateEntities:
      if (position >= 0) {
        ++counts.entities[std::size_t(position)];
      } else if (m_kind == kEndSec) {
        // Leaves the MLINESTYLE count alone: those records stand in the OBJECTS section, which
        // sets that count itself. Either section can therefore size the lists without wiping out
        // the other's count.
        for (int k = 0; k < kDxfMLineStyle; ++k) doc.m_entities.m_count[std::size_t(k)] = counts.entities[std::size_t(k)];
        if (!Afford(doc.m_entities.GrowthBytes())) return;
        doc.m_entities.SizeToCounts();
      }
      break;
    case kStateObjects:
      if (m_kind == kMLineStyle) {
        ++counts.entities[kDxfMLineStyle];
      } else if (m_kind == kEndSec) {
        doc.m_entities.m_count[kDxfMLineStyle] = counts.entities[kDxfMLineStyle];
        if (!Afford(doc.m_entities.GrowthBytes())) return;
        doc.m_entities.SizeToCounts();
      }
      break;
    default:
      break;
  }
  m_kind = KindOfName(value);
  // Forgotten at every record, so a dimension without group 70 cannot take the type of the one
  // before it.
  m_lastDimensionType = -1;
}

void CDxfReader::ClearGroupTable() {
  // Resets just the codes the last record used, which is far cheaper than clearing the whole table
  // for every record.
  for (const std::int16_t code : m_touched) m_groups[std::size_t(code)] = Group{};
  m_touched.clear();
}

void CDxfReader::StoreGroup(int code, std::string_view value) {
  Group& group = m_groups[std::size_t(code)];
  // A code is listed once however often it comes; its value is overwritten, so the last one
  // stands.
  if (!group.present) m_touched.push_back(std::int16_t(code));
  group.raw = value;
  group.present = true;
}

// The filling pass. Groups gather in the table until group 0 or a header variable name starts the
// next record; then FinishRecord turns them into a record.
void CDxfReader::ParsePair(int code, std::string_view value) {
  CDxfDocument& doc = *m_document;
  if (m_firstPair) {
    m_firstPair = false;
    ClearGroupTable();
    m_state = kStateStart;
    m_block = nullptr;
    m_polyLine = nullptr;
    m_insert = nullptr;
    m_kind = kNone;
  }
  // Group 999 is a DXF comment, and codes beyond the table have no place to be stored.
  if (code == 999 || code >= kGroupTableSize) return;
  if (code == 2) {
    StoreGroup(code, value);
    if (m_kind != kSection) return;
    if (value == "TABLES") {
      m_state = kStateTables;
      // The fill positions go back to 0 where a section starts, so its records land in the lists
      // from the first element on.
      doc.m_tables.m_fill = {};
    } else if (value == "BLOCKS") {
      m_state = kStateBlocks;
      doc.m_blockFill = 0;
    } else if (value == "ENTITIES") {
      m_state = kStateEntities;
      for (int k = 0; k < kDxfMLineStyle; ++k) doc.m_entities.m_fill[std::size_t(k)] = 0;
    } else if (value == "OBJECTS") {
      m_state = kStateObjects;
      doc.m_entities.m_fill[kDxfMLineStyle] = 0;
    }
    return;
  }
  // Header variables are named by group 9; a group 9 that names none is a plain value (the text
  // of a line-type element).
  if (code == 0 || (code == 9 && !value.empty() && value.front() == '$')) {
    // Must come first: it needs the old kind and the old groups, and the lines below replace both.
    FinishRecord();
    ClearGroupTable();
    m_headerName = {};
    if (!value.empty() && value.front() == '$') {
      m_kind = kHeaderVariable;
      m_headerName = value;
    } else {
      m_kind = KindOfName(value);
    }
    return;
  }
  // The table keeps one value per code, but these kinds repeat codes to build lists, so their
  // values are also collected one by one in file order.
  switch (m_kind) {
    case kLineType: CollectLineTypeGroup(code, value); break;
    case kLeader: CollectLeaderGroup(code, value); break;
    case kMLine: CollectMLineGroup(code, value); break;
    case kSpline: CollectSplineGroup(code, value); break;
    case kMLineStyle: CollectMLineStyleGroup(code, value); break;
    case kMText:
      if (code == 3) CollectMTextChunk(value);
      break;
    default: break;
  }
  StoreGroup(code, value);
}

std::u16string CDxfReader::Decode(std::string_view raw) const {
  // Shift-JIS text is converted with the reader's code page; the other accepted encodings are
  // UTF-8 or ASCII, and ASCII is valid UTF-8.
  if (m_encoding == kDxfEncodingShiftJis) return NarrowToString(raw, m_codePage);
  return plat::FromUtf8(raw);
}

namespace {
bool IsAscii(std::string_view raw) {
  for (const char c : raw)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}
}  // namespace

// Numbers are read from the bytes; a value with other than ASCII bytes (a full-width space
// around it) is decoded first.
double CDxfReader::Real(std::string_view raw, double defaultValue) const {
  return IsAscii(raw) ? ParseRealValue(raw, defaultValue) : ParseRealValue(std::u16string_view(Decode(raw)), defaultValue);
}
int CDxfReader::Int(std::string_view raw, int defaultValue) const {
  return IsAscii(raw) ? ParseIntValue(raw, defaultValue) : ParseIntValue(std::u16string_view(Decode(raw)), defaultValue);
}
int CDxfReader::SignedInt(std::string_view raw, int defaultValue) const {
  return IsAscii(raw) ? ParseSignedIntValue(raw, defaultValue)
                      : ParseSignedIntValue(std::u16string_view(Decode(raw)), defaultValue);
}

CDxfEntitySet* CDxfReader::TargetSet() {
  // Inside BLOCKS but before a block has begun there is no set, so callers must be ready for null.
  if (m_state == kStateBlocks) return m_block ? &m_block->m_entities : nullptr;
  return &m_document->m_entities;
}

// Cuts a list size asked for by the file to the fixed limit, the element budget and the bytes
// left, and charges both budgets for what it grants. With 100 elements and 1000 bytes left, a wish
// for 80 elements of 16 bytes gets 62, leaving 38 elements and 8 bytes.
int CDxfReader::ListSize(std::int64_t wanted, std::size_t elementBytes) {
  if (wanted > kDxfMaxListCount) wanted = kDxfMaxListCount;
  if (wanted < 0) wanted = 0;
  if (wanted > m_listBudget) wanted = m_listBudget;
  wanted = std::min(wanted, std::max<std::int64_t>(m_recordBudget, 0) / std::int64_t(elementBytes));
  m_listBudget -= wanted;
  m_recordBudget -= wanted * std::int64_t(elementBytes);
  return int(wanted);
}

bool CDxfReader::Afford(std::int64_t bytes) {
  if (bytes <= m_recordBudget) {
    m_recordBudget -= bytes;
    return true;
  }
  // The message is written for the first error only, while the count always rises; ReadPair sees
  // it and ends the pass.
  if (m_errors++ == 0) m_messages.push_back({0, kDxfTooManyRecordsText});
  return false;
}

template <class Record>
bool CDxfReader::Reserve(std::vector<Record>& list, std::size_t count) {
  if (count <= list.capacity()) return true;
  // The old records and the new place are held together while they move.
  if (!Afford(std::int64_t(count) * std::int64_t(sizeof(Record)))) return false;
  // The old place is given back once the new one is paid for, so the lasting charge is the growth
  // alone: from 4 to 6 records of 100 bytes, 600 must be available and 200 stay charged.
  m_recordBudget += std::int64_t(list.capacity()) * std::int64_t(sizeof(Record));
  list.reserve(count);
  return true;
}

// The list grows by half at a time: a doubled one would leave up to half of what the budget paid
// for unused.
template <class Record>
Record* CDxfReader::Append(std::vector<Record>& list) {
  // Capacities go 4, 6, 9, 13 and so on. Null means that the budget refused the growth; the list
  // is then unchanged.
  if (list.size() == list.capacity() && !Reserve(list, std::max<std::size_t>(4, list.capacity() + list.capacity() / 2)))
    return nullptr;
  // The pointer holds until the list next grows, since growing moves the records.
  return &list.emplace_back();
}
// The templates are defined in this file, so the record types that other source files append must
// be instantiated here to be linked.
template CVertex* CDxfReader::Append(std::vector<CVertex>&);
template bool CDxfReader::Reserve(std::vector<CVertex>&, std::size_t);
template CAttrib* CDxfReader::Append(std::vector<CAttrib>&);
template CSet_CString* CDxfReader::Append(std::vector<CSet_CString>&);
