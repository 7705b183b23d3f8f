#include "design/shell/command_log.h"

#include <fstream>
#include <system_error>

#include "design/shell/tavik_app.h"
#include "platform/base/codepage.h"
#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/system/process.h"

namespace {

struct CommandName {
  std::uint32_t id;
  std::u16string_view name;
};

constexpr CommandName kCommandNames[] = {
    {57600, u"ID_FILE_NEW"}, {57601, u"ID_FILE_OPEN"}, {57603, u"ID_FILE_SAVE"}, {57604, u"ID_FILE_SAVE_AS"},
    {32791, u"ID_FILE_HAYAWAZA"}, {32997, u"ID_FILE_USERTEMPLATE"}, {32998, u"ID_SAVE_USERTEMPLATE"},
    {33005, u"ID_WIZARDS_WIRECABLEMARKING"}, {32932, u"ID_FILE_TAPE_MODE"}, {33052, u"ID_SAFETY_SIGN"},
    {33087, u"ID_GHS_WIZARD"}, {33079, u"ID_NAMEPLATE_MODE"}, {33084, u"ID_BOARD_WIZARD"},
    {32801, u"ID_OBJECT_SELECT"}, {57642, u"ID_EDIT_SELECT_ALL"}, {57635, u"ID_EDIT_CUT"},
    {57634, u"ID_EDIT_COPY"}, {57637, u"ID_EDIT_PASTE"}, {32796, u"ID_EDIT_DELETE"}, {57643, u"ID_EDIT_UNDO"},
    {57644, u"ID_EDIT_REDO"}, {1976, u"IDC_FONTBOX"}, {33067, u"ID_OBJECT_BOLD_RIBBON"},
    {33068, u"ID_OBJECT_ITALIC_RIBBON"}, {33069, u"ID_OBJECT_UNDERLINE_RIBBON"},
    {33070, u"ID_OBJECT_ORDER_RIBBON"}, {32802, u"ID_OBJECT_TEXTBOX"}, {32918, u"ID_OBJECT_ARCTEXT"},
    {32920, u"ID_OBJECT_LINETEXT"}, {33081, u"ID_OBJECT_FRATEXT"}, {32803, u"ID_OBJECT_RECT"},
    {32804, u"ID_OBJECT_ROUND_RECT"}, {32805, u"ID_OBJECT_ELLIPSE"}, {32806, u"ID_OBJECT_POLY"},
    {32807, u"ID_OBJECT_BOMB"}, {32808, u"ID_OBJECT_R_ARROW"}, {32809, u"ID_OBJECT_L_ARROW"},
    {32810, u"ID_OBJECT_CLOUD_L"}, {32811, u"ID_OBJECT_CLOUD_M"}, {32812, u"ID_OBJECT_CLOUD_S"},
    {32919, u"ID_OBJECT_ARCRECT"}, {43017, u"ID_OBJECT_LINE"}, {32849, u"ID_OBJECT_VNSYM_INS"},
    {32814, u"ID_OBJECT_PICT"}, {32834, u"ID_OBJECT_PICT_ENTRY"}, {32792, u"ID_SYMBOLDATA"},
    {33030, u"ID_INSERT_CLIP_ART"}, {33031, u"ID_INSERT_IMAGE"}, {33032, u"ID_INSERT_DOCUMENT"},
    {32928, u"ID_DXF_INPORT"}, {32991, u"ID_OBJECT_TORA"}, {32910, u"ID_OBJECT_BARCODE"},
    {32892, u"ID_OBJECT_TABLE"}, {32896, u"ID_OBJECT_TABLE_INSERT_ROW"},
    {32897, u"ID_OBJECT_TABLE_INSERT_COL"}, {32898, u"ID_OBJECT_TABLE_DELETE_ROW"},
    {32899, u"ID_OBJECT_TABLE_DELETE_COL"}, {32900, u"ID_OBJECT_TABLE_EQUALITY_ROW"},
    {32901, u"ID_OBJECT_TABLE_EQUALITY_COL"}, {32893, u"ID_OBJECT_TABLE_COMBINE"},
    {32894, u"ID_OBJECT_TABLE_UNCOMBINE"}, {32903, u"ID_OBJECT_TABLE_CELL_WIDTH"},
    {32902, u"ID_OBJECT_TABLE_CELL_HEIGHT"}, {32960, u"ID_TABLE_CELL_ALIGN_TOP_LEFT"},
    {32961, u"ID_TABLE_CELL_ALIGN_TOP_CENTER"}, {32962, u"ID_TABLE_CELL_ALIGN_TOP_RIGHT"},
    {32963, u"ID_TABLE_CELL_ALIGN_MID_LEFT"}, {32964, u"ID_TABLE_CELL_ALIGN_MID_CENTER"},
    {32965, u"ID_TABLE_CELL_ALIGN_MID_RIGHT"}, {32966, u"ID_TABLE_CELL_ALIGN_BTM_LEFT"},
    {32967, u"ID_TABLE_CELL_ALIGN_BTM_CENTER"}, {32968, u"ID_TABLE_CELL_ALIGN_BTM_RIGHT"},
    {32929, u"ID_OBJECT_TIMEBOX"}, {32871, u"ID_OBJ_CUTF_RECT"}, {32872, u"ID_OBJ_CUTF_ROUNDRECT"},
    {32873, u"ID_OBJ_CUTF_ELLIPSE"}, {32874, u"ID_OBJ_CUTF_RTRI"}, {32924, u"ID_OBJ_CUTF_R_ARROW"},
    {32925, u"ID_OBJ_CUTF_L_ARROW"}, {32995, u"ID_OBJ_CUT_LINE"}, {32876, u"ID_OBJECT_FUCHIDORE"},
    {32813, u"ID_OBJECT_WAKU_CUT"}, {43019, u"ID_OBJ_CUTF_LINE"}, {32877, u"ID_OBJECT_CHN_CUTF"},
    {43040, u"ID_OBJECT_CHN_PRINTDATA"}, {32888, u"ID_DB_CONNECT"}, {32889, u"ID_DB_OFFLINE"},
    {32891, u"ID_DB_CHANGE"}, {32907, u"ID_EDIT_NUMBERING"}, {32915, u"ID_EDIT_COPY_LABEL"},
    {32916, u"ID_EDIT_RECORD_LABEL"}, {33062, u"ID_FILE_EASY_PRINT"}, {57665, u"ID_APP_EXIT"},
    {469, u"IDD_TABLETEXT"}, {57609, u"ID_FILE_PRINT_PREVIEW"}, {57607, u"ID_FILE_PRINT"},
    {32848, u"ID_FILE_COLORFUL_PRINT"}, {32990, u"ID_FILE_COLORFUL_ADJUST_PRINT"},
    {32957, u"ID_FILE_PRINT_PREVIEW_NUMBERING"}, {32958, u"ID_FILE_PRINT_PREVIEW_COPY_LABEL"},
    {32922, u"ID_FILE_PRINT_RECORD"}, {33014, u"ID_FILE_LABEL_PRINT_NUMBERING"},
    {33016, u"ID_FILE_LABEL_PRINT_COPY_LABEL"}, {33018, u"ID_FILE_LABEL_PRINT_RECORD"},
    {32795, u"ID_FILE_SHEET_SETUP"}, {32880, u"ID_TEXTBOX_OPTION"}, {32959, u"ID_TABLECELL_MARGIN"},
    {32996, u"ID_DEFAULT_SETTING"}, {33019, u"ID_CUSTOM_COLOR_SETTING"}, {32800, u"ID_GRID"},
    {32836, u"ID_EXT_COLOR_SET"}, {32837, u"ID_REFRESH_SCREEN"}, {33066, u"IDC_ZOOM_CUSTOM"},
    {32797, u"ID_VIEW_ZOOM_UP"}, {32798, u"ID_VIEW_ZOOM_DOWN"}, {32839, u"ID_VIEW_ZOOM_PERT"},
    {57666, u"ID_HELP_INDEX"}, {57664, u"ID_APP_ABOUT"}, {32833, u"ID_KEL_WEB"},
    {33082, u"ID_VIEW_ZOOM_OPTIMAL"}, {32821, u"ID_ARRANGE_LEFT"}, {32822, u"ID_ARRANGE_LR_CENTER"},
    {32823, u"ID_ARRANGE_RIGHT"}, {32955, u"ID_ARRANGE_VERT"}, {32818, u"ID_ORDER_TOP"},
    {32816, u"ID_ORDER_FRONT"}, {32817, u"ID_ORDER_REAR"}, {32819, u"ID_ORDER_BOTTOM"},
    {32824, u"ID_ARRANGE_UP"}, {32825, u"ID_ARRANGE_UD_CENTER"}, {32826, u"ID_ARRANGE_DOWN"},
    {32956, u"ID_ARRANGE_HORZ"}, {32827, u"ID_OBJECT_GROUP"}, {32828, u"ID_OBJECT_UN_GROUP"},
    {32832, u"ID_MIRROR"}, {32942, u"ID_ROTATE"}, {32815, u"ID_OBJECT_PROPERTY"},
    {32941, u"ID_OBJECT_BATCH_SETTING"},
};

// The value of an os-release line ("KEY=value", the value possibly quoted, with backslash escapes).
std::string OsReleaseValue(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    // The log quotes the text with double quotes; a quote inside would end it.
    if (value[i] != '"') out.push_back(value[i]);
  }
  return out;
}

std::string LeadingDecimal(const std::string& text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
  return text.substr(0, n);
}

}  // namespace

CDailyLogFile::CDailyLogFile(CTavikApp* app) : m_pApp(app) {
  MODEL_NAME_TABLE[0] = u"UNKNOWN";
  for (int bit = 0; bit < kModelCount; ++bit) MODEL_NAME_TABLE[ModelFlags{1} << bit] = std::u16string(ModelCode(bit));
}

std::u16string CDailyLogFile::ModelName(ModelFlags flags) const {
  const auto it = MODEL_NAME_TABLE.find(flags);
  return it != MODEL_NAME_TABLE.end() ? it->second : plat::Format(u"%s%I64x", u"", flags);
}

std::filesystem::path CDailyLogFile::FilePath(const plat::LocalTime& now) const {
  const std::u16string name = plat::Format(u"%s_%04d%02d%02d_%s-%s%s", u"CommandLog", now.year, now.month, now.day,
                                           ModelName(m_pApp->m_modelFlags), u"", u".log");
  return m_pApp->m_logFolder / plat::ToUtf8(name);
}

int CDailyLogFile::WriteEntry(const std::u16string& text, bool versionFlag) {
  const plat::LocalTime now = m_clock();
  const std::filesystem::path file = FilePath(now);
  // The log names what the user did and with which files: it is kept from other users.
  plat::MakePrivateFolder(m_pApp->m_logFolder);

  // Several running instances write the day's file; its lock keeps their ring positions and
  // lines whole. Entries are added in place: the day's log is never read or rewritten whole.
  plat::LogFileWriter log(file);
  if (!log.IsOpen()) return 0;

  const std::string entry =
      plat::EncodeCodePage(plat::Format(u"%04d-%02d-%02d %02d:%02d:%02d,%s", now.year, now.month, now.day, now.hour,
                                        now.minute, now.second, text),
                           m_pApp->m_ansiCodePage)
          .bytes;
  std::string added;
  if (versionFlag) added.append(kVersionHeader).append(entry).append(kCommandHeader);
  else added = entry;

  const std::uint64_t size = log.Size();
  if (size == 0) {
    std::string start(kBanner);
    if (!versionFlag) start += kCommandHeader;
    return log.Append(start + added) ? 1 : 0;
  }
  if (size < kWrapSize) return log.Append(added) ? 1 : 0;
  // A full file is a ring: the entry overwrites from the position kept in its first ten bytes.
  const std::string digits = LeadingDecimal(log.ReadAt(0, 10));
  std::uintmax_t position = kBanner.size();
  if (!digits.empty()) {
    const std::uintmax_t stored = std::stoull(digits);
    // The ring lies after the banner: a position in it would write over the banner and the mark.
    if (stored >= kBanner.size() && stored < kWrapSize) position = stored;
  }
  if (!log.WriteAt(position, added)) return 0;
  std::uintmax_t next = position + added.size();
  if (next >= kWrapSize) next = kBanner.size();
  std::string mark = std::to_string(next);
  mark.resize(10, ' ');
  return log.WriteAt(0, mark) ? 1 : 0;
}

CCommandLog::CCommandLog(CTavikApp* app) : CDailyLogFile(app) {
  for (const auto& row : kCommandNames) m_names[row.id] = std::u16string(row.name);
}

int CCommandLog::Write(std::uint32_t id, std::u16string extra) {
  std::u16string& name = m_names[id];
  const std::u16string shown = name.empty() ? plat::Format(u"%u", id) : name;
  const CommandLogPage page = m_pApp->m_commandLogPage ? m_pApp->m_commandLogPage() : CommandLogPage{};
  std::u16string text;
  if (page.labelSheetMode) {
    text = plat::Format(u"%d,%d,%d,%d,%d,%d,%d,%d,%d,%s,%s\n", page.tapeWidthMm, page.pageLengthMm, page.labelWidth,
                        page.labelHeight, page.cornerRadius, page.pitchH, page.pitchV, page.columns, page.rows, shown,
                        extra);
  } else {
    text = plat::Format(u"%d,%d,-,-,-,-,-,-,-,%s,%s\n", page.tapeWidthMm, page.pageLengthMm, shown, extra);
  }
  return WriteEntry(text, false);
}

int CVersionLog::Write(const std::u16string& programVersion, const std::u16string& osVersion,
                       const std::u16string& architecture) {
  return WriteEntry(plat::Format(u"%04d,\"%s\",\"%s\",\"%s\"\n", 1, programVersion, osVersion, architecture), true);
}

std::u16string GetOwnFileVersion() { return u"2.90.00"; }

std::u16string GetSystemVersionText(const std::filesystem::path& osRelease) {
  std::ifstream in(osRelease);
  if (!in) return u"NODATA";
  std::string name = "xx";
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("PRETTY_NAME=")) name = OsReleaseValue(std::string_view(line).substr(12));
  std::string kernel = plat::KernelRelease();
  if (kernel.empty()) kernel = "xxxxx";
  return plat::FromUtf8(name + ":" + kernel);
}

std::u16string GetSystemVersionText() {
  for (const char* file : {"/etc/os-release", "/usr/lib/os-release"})
    if (std::filesystem::exists(file)) return GetSystemVersionText(file);
  return u"NODATA";
}

std::u16string GetBarCodeLogName(int kind) {
  switch (kind) {
    case 0: return u"QR";
    case 1: return u"JAN13";
    case 2: return u"JAN8";
    case 3: return u"UPC-A";
    case 4: return u"UPC-E";
    case 5: return u"CODABAR";
    case 6: return u"ITF";
    case 8: return u"CODE39";
    case 10: return u"CODE128";
    case 11: return u"EAN128";
    case 12: return u"MSI";
    case 15: return u"MAXICODE";
    case 16: return u"PDF417";
    case 17: return u"DATAMATRIX";
    case 90: return u"MICROQR";
    case 91: return u"MICROPDF417";
    default: return u"Unknown";
  }
}
