// Loading a data file into the record grid and saving the grid as a text file: encoding by byte
// order mark, lines, fields split at commas and tabs with double-quote quoting, records that go
// on over several lines, and the closing steps that every load shares.

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

#include "design/database/csv_dlg.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/base/codepage.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/system/regular_file.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"

namespace {

constexpr unsigned ID_REFRESH_SCREEN = 32837;
constexpr std::uint64_t kMaxTextFileBytes = 128u << 20;
constexpr unsigned kWmCommand = 0x0111;

// The grid refused to grow while a file was read into it.
struct GridFull : std::runtime_error {
  GridFull() : std::runtime_error("grid full") {}
};

bool IsWorkbookPath(const std::filesystem::path& path) {
  const std::u16string ext = plat::FromUtf8(path.extension().string());
  return plat::EqualsNoCase(ext, u".xls") || plat::EqualsNoCase(ext, u".xlsx");
}

std::u16string OpenErrorText(const std::filesystem::path& path, const std::error_code& ec) {
  return ::OpenErrorText(path, ec ? plat::FromUtf8(plat::ReadRefusalReason(ec)) : std::u16string());
}

// 16-bit units from byte pairs; an odd last byte is not text.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string out(bytes.size() / 2, u'\0');
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = bigEndian ? char16_t(b[2 * i] << 8 | b[2 * i + 1]) : char16_t(b[2 * i + 1] << 8 | b[2 * i]);
  }
  if (bytes.size() % 2 != 0) out.push_back(u'\uFFFD');
  return out;
}

// The whole text of a file in one of the readable encodings, and what holds it. A line feed is a
// line feed in every one of them (no multi-byte character of the code pages used here holds the
// byte 0A), so the text may be decoded first and split into lines afterwards.
struct DecodedText {
  std::shared_ptr<const void> owner;
  std::u16string_view text;
};

DecodedText Held(std::u16string text) {
  auto held = std::make_shared<const std::u16string>(std::move(text));
  return {held, *held};
}

// Plain ASCII reads the same in every code page used here: it is widened as it is checked, into
// memory that is not cleared first, and needs no converter. Empty when a byte is not ASCII.
DecodedText WidenAscii(std::string_view bytes) {
  const std::size_t size = bytes.size();
  std::shared_ptr<char16_t[]> chars = std::make_shared_for_overwrite<char16_t[]>(std::max<std::size_t>(size, 1));
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  constexpr std::size_t kStep = 4096;
  for (std::size_t at = 0; at < size; at += kStep) {
    const std::size_t end = std::min(size, at + kStep);
    unsigned char any = 0;
    for (std::size_t i = at; i < end; ++i) {
      any |= b[i];
      chars[i] = b[i];
    }
    if (any >= 0x80) return {};
  }
  const std::u16string_view text(chars.get(), size);
  return {std::move(chars), text};
}

DecodedText DecodeText(std::string_view bytes, int encoding) {
  switch (encoding) {
    case kEncodingUtf16: return Held(DecodeUtf16(bytes, false));
    case kEncodingUtf16BigEndian: return Held(DecodeUtf16(bytes, true));
    case kEncodingUtf8: return Held(plat::FromUtf8(bytes));
    default: break;
  }
  if (DecodedText ascii = WidenAscii(bytes); ascii.owner) return ascii;
  try {
    return Held(plat::DecodeCodePage(bytes, theApp().m_ansiCodePage).text);
  } catch (const std::invalid_argument&) {
    return Held(plat::DecodeCodePage(bytes, plat::kCodePageWestern).text);
  }
}

std::string EncodeText(std::u16string_view text, int encoding) {
  std::string out;
  switch (encoding) {
    case kEncodingUtf16:
    case kEncodingUtf16BigEndian:
      out.reserve(text.size() * 2);
      for (const char16_t u : text) {
        const char hi = char(u >> 8), lo = char(u & 0xFF);
        if (encoding == kEncodingUtf16) {
          out += lo;
          out += hi;
        } else {
          out += hi;
          out += lo;
        }
      }
      return out;
    case kEncodingUtf8: return plat::ToUtf8(text);
    default: break;
  }
  try {
    return plat::EncodeCodePage(text, theApp().m_ansiCodePage).bytes;
  } catch (const std::invalid_argument&) {
    return plat::EncodeCodePage(text, plat::kCodePageWestern).bytes;
  }
}

unsigned WriteErrorMessage(const std::error_code& ec) {
  switch (ec.value()) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case EISDIR: return CCsvDlg::kMsgBadPath;
    case EACCES:
    case EPERM:
    case EROFS: return CCsvDlg::kMsgAccessDenied;
    case ENOSPC:
    case EDQUOT: return CCsvDlg::kMsgDiskFull;
    default: return CCsvDlg::kMsgWriteError;
  }
}

}  // namespace

std::u16string OpenErrorText(const std::filesystem::path& path, const std::u16string& reason) {
  return CTavikApp::LoadStringRes(CCsvDlg::kMsgOpenError) + u"\n" + plat::FromUtf8(path.string()) +
         (reason.empty() ? std::u16string() : u"\n" + reason);
}

bool IsValidSheetNameChar(char16_t c) {
  switch (c) {
    case 0: case u'\'': case u'*': case u'/': case u':': case u'?': case u'[': case u'\\': case u']':
    case 0x2019: case 0xFF07: case 0xFF0A: case 0xFF0F: case 0xFF1A: case 0xFF1F: case 0xFF3B: case 0xFF3C:
    case 0xFF3D: case 0xFFE5:
      return false;
    default:
      return true;
  }
}

// --- loading ---

bool CCsvDlg::LoadDatabaseFile(const std::filesystem::path& path) {
  plat::WaitCursor wait;
  theApp().m_bFieldNameDisplay = false;
  m_bLoadCancelled = false;
  // A load that does not complete leaves the records as they were; a stopped one leaves the rest too.
  CMSHFlexGrid previous;
  previous.SwapRecords(m_grid);
  const int previousEncoding = m_nEncoding;
  const bool previousExcel = m_bExcelSource;
  const std::u16string previousSheet = m_strSheetName;
  const auto restore = [&] {
    m_grid.SwapRecords(previous);
    m_grid.SetRedraw(true);
    // A failed load keeps what it found out (the encoding code tells the caller why it failed).
    if (m_bLoadCancelled) {
      m_nEncoding = previousEncoding;
      m_bExcelSource = previousExcel;
      m_strSheetName = previousSheet;
    }
    return false;
  };
  m_bExcelSource = false;
  if (IsWorkbookPath(path)) {
    m_bExcelSource = true;
    if (!LoadWorkbook(path)) {
      if (!m_bLoadCancelled) FailLoad();
      return restore();
    }
    if (CTavikDoc* doc = GetDocument()) doc->m_linkKey = m_strSheetName.substr(0, 31);
    return true;
  }
  m_strSheetName.clear();
  for (const char16_t c : plat::FromUtf8(path.stem().string())) {
    if (m_strSheetName.size() == 31) break;
    if (IsValidSheetNameChar(c)) m_strSheetName += c;
  }
  if (!LoadTextFile(path)) return restore();
  return true;
}

bool CCsvDlg::DetectEncoding(const std::filesystem::path& path) {
  // The file is held as bytes, as decoded text and as cells, about five times its size: a data
  // file larger than the bound is refused before any of it is read, as is a name that is no file.
  const plat::RegularFile file(path, kMaxTextFileBytes);
  if (!file.IsOpen()) {
    plat::MessageBox(this, OpenErrorText(path, file.error()), {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    m_nEncoding = kEncodingUnopenable;
    return false;
  }
  unsigned char head[4] = {};
  const std::size_t got = file.ReadAt(0, head, 4);
  int code = kEncodingAnsi;
  const bool zeroPair = head[2] == 0 && head[3] == 0;
  if (got < 4) code = kEncodingUnusable;
  else if (head[0] == 0xFF) code = head[1] == 0xFE && !zeroPair ? kEncodingUtf16 : kEncodingUnusable;
  else if (head[0] == 0xFE) code = head[1] == 0xFF && !zeroPair ? kEncodingUtf16BigEndian : kEncodingUnusable;
  else if (head[0] == 0xEF) code = head[1] == 0xBB && head[2] == 0xBF ? kEncodingUtf8 : kEncodingUnusable;
  else if (head[0] == 0x00) code = kEncodingUnusable;
  m_nEncoding = code;
  return code <= kEncodingAnsi;
}

bool CCsvDlg::LoadTextFile(const std::filesystem::path& path) {
  if (!DetectEncoding(path)) {
    if (m_nEncoding == kEncodingUnusable) {
      plat::MessageBox(this, CTavikApp::LoadStringRes(kMsgIncompatibleEncoding), {}, plat::MB_OK);
    }
    FailLoad();
    return false;
  }
  std::string bytes;
  if (const std::error_code ec = plat::ReadRegularFile(path, bytes, kMaxTextFileBytes)) {
    plat::MessageBox(this, OpenErrorText(path, ec), {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    FailLoad();
    return false;
  }
  constexpr std::size_t kShownFrom = 5000;
  CStatusProgress progress(bytes.size() > kShownFrom, int(std::min<std::size_t>(bytes.size(), INT_MAX)));
  static constexpr std::size_t kMarkSize[] = {2, 2, 3, 0};
  // The grid keeps the decoded text and its cells refer to their fields in it; this reference
  // keeps it while it is read, whatever the grid does with its store meanwhile.
  const DecodedText decoded = DecodeText(std::string_view(bytes).substr(kMarkSize[m_nEncoding]), m_nEncoding);
  const std::u16string_view text = decoded.text;
  bytes = std::string();

  m_grid.SetRedraw(false);
  m_grid.SetRows(2);
  m_grid.SetCols(3);
  m_grid.Clear();
  m_grid.AdoptText(decoded.owner, text);
  int row = 0, startCol = 2;
  bool continued = false;
  std::size_t shown = 0;
  try {
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find(u'\n', at);
      if (end == std::u16string_view::npos) end = text.size();
      std::size_t first = at, last = end;
      while (first < last && (text[first] == u'\r' || text[first] == u'\n')) ++first;
      while (last > first && (text[last - 1] == u'\r' || text[last - 1] == u'\n')) --last;
      if (ParseRecordLine(row, &startCol, text.substr(first, last - first), continued)) {
        ++row;
        continued = false;
      } else {
        continued = true;
      }
      at = end + 1;
      // Each line counts its characters and its line end.
      shown += last - first + 2;
      progress.SetPos(int(std::min<std::size_t>(shown, INT_MAX)));
      if (progress.CancelRequested()) {
        m_bLoadCancelled = true;
        return false;
      }
    }
  } catch (const GridFull&) {
    m_grid.SetRedraw(true);
    ShowMessageById(kMsgTooManyRows, plat::MB_OK);
    FailLoad(true);
    return false;
  }
  // A record whose quoted field is still open at the end of the file is not counted.
  FinishLoad(row);
  return true;
}

bool CCsvDlg::ParseRecordLine(int row, int* startCol, std::u16string_view line, bool continued) {
  if (row + 1 > m_grid.GetRows() && !m_grid.SetRows(row + 1)) throw GridFull();
  // A record continued from the line before goes on inside its open quoted field.
  std::u16string joined;
  if (continued) {
    joined.reserve(line.size() + 1);
    joined.push_back(u'"');
    joined.append(line.data(), line.size());
    line = joined;
  }
  bool complete = true;
  std::size_t pos = 0;
  const std::size_t size = line.size();
  const char16_t* const chars = line.data();
  const int firstCol = *startCol;
  std::u16string field;
  for (int c = firstCol; c < m_grid.GetCols(); ++c) {
    if (pos >= size) {
      m_grid.SetTextMatrix(row, c, {});
      continue;
    }
    // A field is a part of the line as it stands where it can be, so the grid keeps it uncopied.
    std::u16string_view value;
    if (chars[pos] != u'"') {
      std::size_t sep = pos;
      while (sep < size && chars[sep] != u',' && chars[sep] != u'\t') ++sep;
      value = line.substr(pos, sep - pos);
      pos = sep < size ? sep + 1 : sep;
    } else {
      ++pos;  // the opening quote
      std::size_t quote = pos;
      while (quote < size && chars[quote] != u'"') ++quote;
      if (quote < size && (quote + 1 == size || chars[quote + 1] == u',' || chars[quote + 1] == u'\t')) {
        value = line.substr(pos, quote - pos);
        pos = std::min(quote + 2, size);
      } else {
        field.clear();
        bool closed = false;
        while (pos < size) {
          quote = pos;
          while (quote < size && chars[quote] != u'"') ++quote;
          field.append(chars + pos, quote - pos);
          pos = quote;
          if (pos == size) break;
          if (pos + 1 == size) {
            pos += 1;
            closed = true;
            break;
          }
          const char16_t next = chars[pos + 1];
          if (next == u',' || next == u'\t') {
            pos += 2;
            closed = true;
            break;
          }
          // A doubled quote is one quote; a lone one inside the field is kept as it is.
          field += u'"';
          pos += next == u'"' ? 2 : 1;
        }
        if (!closed) {
          complete = false;
          *startCol = c;
        }
        value = field;
      }
    }
    if (continued && c == firstCol) m_grid.AppendTextMatrix(row, c, value);
    else m_grid.SetTextMatrix(row, c, value);
    if (pos < size && c + 1 == m_grid.GetCols() && !m_grid.SetCols(c + 2)) throw GridFull();
  }
  if (complete) *startCol = 2;
  return complete;
}

void CCsvDlg::FinishLoad(int records) {
  if (!m_grid.SetRows(std::max(records, 2))) m_grid.SetRows(2);
  NumberRows();
  FormatGrid(true);
  CTavikDoc* doc = GetDocument();
  int current = doc != nullptr ? doc->m_recordRow : 0;
  if (current < 1 || current > m_grid.GetRows() - 1) {
    current = 1;
    if (doc != nullptr) doc->m_recordRow = 1;
  }
  m_grid.SetRow(current);
  m_grid.SetCol(2);
  m_pRowFlags.assign(std::size_t(m_grid.GetRows() - 1), 0);
  MarkRow(true, 0);
  UpdateTitle();
  SetModified(false);
  m_grid.SetRedraw(true);
  m_grid.ScrollToCurrent();
  if (m_pView != nullptr) m_pView->PostMessage(kWmCommand, ID_REFRESH_SCREEN, 0);
}

void CCsvDlg::FailLoad(bool always) {
  if (CTavikDoc* doc = GetDocument()) doc->ClearLinkInfo();
  if ((always || !theApp().m_bShellPrint) && m_pView != nullptr) m_pView->SendMessage(WM_CLOSE_DATABASE);
}

// --- saving ---

std::u16string CCsvDlg::BuildRowText(int row) const {
  std::u16string out;
  const char16_t separator = m_bTabSeparated ? u'\t' : u',';
  for (int c = 2; c < m_grid.GetCols(); ++c) {
    const std::u16string_view cell = m_grid.GetTextMatrix(row, c);
    std::u16string text;
    bool quote = false;
    for (const char16_t ch : cell) {
      text += ch;
      if (ch == u'"') {
        text += u'"';
        quote = true;
      }
      // A line break inside a cell is quoted too, so that the cell stays one record on reading.
      if (ch == u',' || ch == u'\t' || ch == u'\r' || ch == u'\n') quote = true;
    }
    if (quote) text = u"\"" + text + u"\"";
    out += text;
    out += c + 1 == m_grid.GetCols() ? u'\n' : separator;
  }
  return out;
}

void CCsvDlg::WriteByteOrderMark(std::string& out) const {
  switch (m_nEncoding) {
    case kEncodingUtf16: out += "\xFF\xFE"; break;
    case kEncodingUtf16BigEndian: out += "\xFE\xFF"; break;
    case kEncodingUtf8: out += "\xEF\xBB\xBF"; break;
    default: break;
  }
}

bool CCsvDlg::SaveTextFile(const std::filesystem::path& path) {
  if (IsWorkbookPath(path)) {
    const bool saved = SaveWorkbook(path);
    if (saved) SetModified(false);
    return saved;
  }
  // The new file takes the old one's place only once it is complete: a failed save loses nothing.
  plat::AtomicSave save(path);
  if (save.error()) {
    ShowMessageById(WriteErrorMessage(save.error()));
    return false;
  }
  plat::WaitCursor wait;
  std::string bytes;
  WriteByteOrderMark(bytes);
  for (int r = 0; r < m_grid.GetRows(); ++r) {
    std::u16string line = BuildRowText(r);
    if (line.empty()) continue;
    line.insert(line.size() - 1, 1, u'\r');
    bytes += EncodeText(line, m_nEncoding);
  }
  std::error_code ec = save.Write(bytes);
  if (!ec) ec = save.Commit();
  if (ec) {
    ShowMessageById(ec.value() == ENOSPC ? kMsgDiskFull : kMsgWriteError);
    return false;
  }
  SetModified(false);
  return true;
}
