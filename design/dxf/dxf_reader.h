#pragma once
// The DXF reader: refuses encodings it cannot read, then reads the group-code/value pairs of an
// ASCII DXF file twice, first counting the records of every section and block so that each
// record array is allocated once, then filling the records.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "design/dxf/dxf_document.h"
#include "platform/base/codepage.h"

// Results of DetectTextEncoding.
enum DxfTextEncoding {
  kDxfEncodingUnknown = -1,  // undecided, or binary
  kDxfEncodingAscii = 0,
  kDxfEncodingIso2022Jp = 1,
  kDxfEncodingShiftJis = 2,  // 8-bit text, read in the ANSI code page
  kDxfEncodingUtf8 = 4,
  kDxfEncodingUtf16 = 5,
  kDxfEncodingUtf16Le = 6,
  kDxfEncodingUtf16Be = 7,
  kDxfEncodingUtf8Signature = 8,
};

int DetectTextEncoding(const std::uint8_t* bytes, std::int32_t length);

inline constexpr unsigned IDS_DXF_UNSUPPORTED_ENCODING = 43078;
inline constexpr char16_t kDxfUnsupportedEncodingText[] = u"This DXF file uses unsupported encoding.";
inline constexpr char16_t kDxfEndedEarlyText[] =
    u"The DXF file ends before its EOF record: it may be cut off, and only what it holds was read.";

// What a read tells the user, in order: a string id of the program's resources (0 for a text of
// its own) and the text.
struct DxfReadMessage {
  unsigned id = 0;
  std::u16string text;
};

// Limits on outside input.
// A repeated-group count is held in 16 bits: larger counts are cut to this.
inline constexpr int kDxfMaxListCount = 32767;
// Elements that all lists of one read may be sized to beyond what the file fills: a list element
// that the file fills takes at least five bytes (a two-digit starter group and its value), so a
// budget of a quarter of the file's size never cuts such an element; a count that asks for more
// is cut to what is left of the budget.
inline constexpr std::int64_t kDxfListBudgetBase = 65536;
// Bytes that the records of one read may take: a drawing written out in full takes about five
// times its file in records, while a file of bare records (a VERTEX of two coordinates in 19
// bytes is a 320-byte record) would take twenty times and more. A read that needs more stops
// with kDxfTooManyRecordsText; a list asked for past it is cut, as past the element budget.
inline constexpr std::int64_t kDxfRecordBudgetBase = std::int64_t(16) << 20;
inline constexpr std::int64_t kDxfRecordBytesPerFileByte = 8;
inline constexpr char16_t kDxfTooManyRecordsText[] =
    u"The DXF file holds more records than a drawing of its size can: it was not read.";
// A line may be this long (values of any sane drawing fit); a longer one is a read error.
inline constexpr std::size_t kDxfMaxLine = std::size_t(1) << 20;
// DetectTextEncoding takes a 32-bit length.
inline constexpr std::int64_t kDxfMaxFileSize = 0x7FFFFFFF;

class CDxfReader {
 public:
  // `ansiCodePage` decodes the 8-bit (Shift-JIS) files, as the application's ANSI code page.
  explicit CDxfReader(int ansiCodePage = plat::kCodePageWestern);
  ~CDxfReader();
  CDxfReader(const CDxfReader&) = delete;
  CDxfReader& operator=(const CDxfReader&) = delete;

  // True when the file was read without a malformed group code or an overlong line; the document
  // then holds the drawing, and Messages() says when the file ended before its EOF record. On
  // false the document must not be converted, and Messages() says why.
  bool ReadFile(std::u16string path);
  // The same over the bytes of a whole file.
  bool ReadBytes(std::string_view bytes);

  CDxfDocument& Document() { return *m_document; }
  const CDxfDocument& Document() const { return *m_document; }
  const std::vector<DxfReadMessage>& Messages() const { return m_messages; }
  int Encoding() const { return m_encoding; }

  // Record kinds, as the value of a group 0 names them.
  enum Kind {
    kNone = 0, kSection = 10, kBlock = 11, kEndBlk = 12, kEndSec = 13, kHeaderVariable = 50,
    kArc = 100, kAttdef, kAttrib, kCircle, kDimension, kEllipse, kInsert, kLeader, kLine, kMLine, kMText,
    kPoint, kPolyLine, kRay, kShape, kSolid, kSpline, kText, kTolerance, kTrace, kVertex, kXLine, kSeqEnd,
    kMLineStyle,
    kAppId = 200, kDimStyle, kLineType, kLayer, kTextStyle,
  };
  // Read states: the section being read.
  enum State { kStateStart = 1000, kStateTables = 1003, kStateBlocks = 1004, kStateEntities = 1005, kStateObjects = 1006 };

  static constexpr int kGroupTableSize = 1100;

 private:
  struct Counts;

  enum class LineRead { kLine, kEnd, kTooLong };
  LineRead ReadLine(std::string_view& line);
  bool ReadPair();
  void CountPair(int code, std::string_view value);
  void ParsePair(int code, std::string_view value);
  void ClearGroupTable();
  void StoreGroup(int code, std::string_view value);

  // Record ends of the second pass.
  void FinishRecord();
  void FinishHeaderVariable();
  void FinishBlock();
  // `vertices`: the VERTEX records the first pass counted after this one, when it is a POLYLINE.
  void FinishEntity(int kind, std::size_t vertices);
  void FinishAttdef();
  void FinishAttrib();
  void FinishVertex();
  void FinishMLineStyle();
  void FinishTable(int table);

  // Repeated groups of the open record.
  void CollectLineTypeGroup(int code, std::string_view value);
  void CollectLeaderGroup(int code, std::string_view value);
  void CollectMLineGroup(int code, std::string_view value);
  void CollectMLineStyleGroup(int code, std::string_view value);
  void CollectSplineGroup(int code, std::string_view value);
  void CollectMTextChunk(std::string_view value);

  // The entity set that records of the current state go to, or null when they are dropped.
  CDxfEntitySet* TargetSet();
  // The record of `Kind` being read in the target set, or null.
  template <int Kind>
  auto* OpenRecord();
  // A list size asked for by a count group, after the limits, for elements of `elementBytes`.
  int ListSize(std::int64_t wanted, std::size_t elementBytes);
  // Takes `bytes` from the record budget; past it the read ends with an error.
  bool Afford(std::int64_t bytes);
  // Room for `count` records in `list`, or false past the record budget.
  template <class Record>
  bool Reserve(std::vector<Record>& list, std::size_t count);
  // One more record at the end of `list`, or null past the record budget.
  template <class Record>
  Record* Append(std::vector<Record>& list);

 public:
  // Text and numbers of group values as the fill steps read them.
  std::u16string Decode(std::string_view raw) const;
  bool Present(int code) const { return m_groups[std::size_t(code)].present; }
  std::string_view Raw(int code) const { return m_groups[std::size_t(code)].raw; }
  double Real(std::string_view raw, double defaultValue) const;
  int Int(std::string_view raw, int defaultValue) const;
  int SignedInt(std::string_view raw, int defaultValue) const;

 private:
  struct Group {
    std::string_view raw;
    bool present = false;
  };

  std::unique_ptr<CDxfDocument> m_document;
  std::unique_ptr<Counts> m_counts;  // the first pass's counters
  std::string_view m_input;          // the whole file, while it is read
  std::size_t m_pos = 0;
  int m_kind = kNone;
  std::string_view m_headerName;
  std::array<Group, kGroupTableSize> m_groups{};
  std::vector<std::int16_t> m_touched;  // entries of the group table set in this record
  bool m_firstPair = true;
  bool m_counting = false;
  bool m_sawEndRecord = false;  // the group 0 "EOF" came
  std::int32_t m_line = 1;
  int m_state = kStateStart;
  CBlock* m_block = nullptr;
  CPolyLine* m_polyLine = nullptr;
  CInsert* m_insert = nullptr;
  int m_encoding = kDxfEncodingAscii;
  int m_codePage;
  int m_errors = 0;
  int m_lastDimensionType = 0;  // group 70 of the DIMENSION being counted
  std::int64_t m_listBudget = 0;
  std::int64_t m_recordBudget = 0;
  std::vector<std::int32_t> m_polyLineVertices;  // the VERTEX records after each POLYLINE, in file order
  std::size_t m_polyLineIndex = 0;                // the next polyline's entry, in the second pass
  std::vector<DxfReadMessage> m_messages;
};
