// The label file: header, page record, object list and OLE item list, and the page record's
// converters for every earlier version.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>

#include "design/document/tavik_doc.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/file_stream.h"
#include "platform/archive/memory_file.h"
#include "platform/base/codepage.h"
#include "platform/base/le_bytes.h"
#include "platform/system/atomic_file.h"

namespace pr = page_record;
using plat::ArchiveCause;
using plat::ArchiveException;

namespace {

struct VersionTag {
  const char* tag;  // seven characters; the eighth byte is zero
  int code;
};

constexpr VersionTag kVersionTags[] = {
    {"VER0.01", 1},   {"VER1.00", 1},     {"VER2.00", 2},     {"VER3.00", 3},     {"VER3.20", 3},
    {"VER4.00", 4},   {"VER5.00", 5},     {"VER6.00", 6},     {"ADV1.00", 100},   {"ADV1.01", 101},
    {"ADV1.02", 102}, {"_ST1.00", 1000},  {"_ST1.10", 1100},  {"_ST1.20", 1200},  {"_ST1.31", 1310},
    {"_ST1.40", 1400}, {"_ST1.41", 1410}, {"_ST1.60", 1600},  {"_ST1.70", 1700},  {"_ST2.00", 2000},
    {"_ST2.10", 2100}, {"_ST2.20", 2200}, {"_ST2.30", 2300},
};

using enum ModelBit;

// Restores a value when the scope ends without Commit().
template <class T>
class Restore {
 public:
  explicit Restore(T& value) : value_(value), saved_(value) {}
  ~Restore() {
    if (!committed_) value_ = saved_;
  }
  void Commit() { committed_ = true; }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

 private:
  T& value_;
  T saved_;
  bool committed_ = false;
};

// The modified mark, put back through SetModifiedFlag (which keeps the title's mark in step)
// unless the load was taken.
class RestoreModified {
 public:
  explicit RestoreModified(CTavikDoc& doc) : doc_(doc), saved_(doc.IsModified()) {}
  ~RestoreModified() {
    if (!committed_ && doc_.IsModified() != saved_) doc_.SetModifiedFlag(saved_);
  }
  void Commit() { committed_ = true; }
  RestoreModified(const RestoreModified&) = delete;
  RestoreModified& operator=(const RestoreModified&) = delete;

 private:
  CTavikDoc& doc_;
  bool saved_;
  bool committed_ = false;
};

// Special files (a pipe, a device) would block or never end: they are no label files.
std::unique_ptr<plat::FileStream> OpenLabelFile(const std::filesystem::path& path) {
  auto file = std::make_unique<plat::FileStream>(path, plat::FileStream::Mode::read);
  if (!file->IsRegularFile()) throw plat::ArchiveException(plat::ArchiveCause::badIndex);
  return file;
}

}  // namespace

bool CTavikDoc::IsKnownVersionCode(int code) {
  return std::any_of(std::begin(kVersionTags), std::end(kVersionTags), [code](const VersionTag& t) { return t.code == code; });
}

int CTavikDoc::GetFileVersionCode(const std::uint8_t* header) {
  if (std::memcmp(header, kMagic.data(), kMagic.size()) != 0) return 0;
  int code = 0;
  for (const VersionTag& t : kVersionTags) {
    if (std::memcmp(header + 8, t.tag, 8) == 0) {  // the tag's terminating zero is compared too
      code = t.code;
      break;
    }
  }
  m_versionCode = code;
  return code;
}

bool CTavikDoc::IsLabelFile(const std::filesystem::path& path) {
  try {
    const auto file = OpenLabelFile(path);
    plat::Archive ar(*file, plat::Archive::Mode::load);
    std::uint8_t header[kHeaderSize];
    ar.ReadExact(header, sizeof header);
    CTavikDoc probe;
    return IsKnownVersionCode(probe.GetFileVersionCode(header));
  } catch (const std::exception&) {
    return false;
  }
}

void CTavikDoc::Serialize(plat::Archive& ar) {
  if (ar.IsStoring()) StoreArchive(ar);
  else LoadArchive(ar);
}

void CTavikDoc::Store(plat::Stream& stream) {
  plat::Archive ar(stream, plat::Archive::Mode::store);
  ar.SetDocument(this);
  ar.SetCodePage(theApp().m_ansiCodePage);
  Serialize(ar);
  ar.Flush();
}

void CTavikDoc::Load(plat::Stream& stream) {
  plat::Archive ar(stream, plat::Archive::Mode::load);
  ar.SetDocument(this);
  ar.SetCodePage(theApp().m_ansiCodePage);
  Serialize(ar);
}

void CTavikDoc::SaveToFile(const std::filesystem::path& path) {
  plat::MemoryFile memory;
  Store(memory);
  const auto bytes = memory.Data();
  if (const std::error_code ec = plat::ReplaceFileAtomically(
          path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    throw plat::FileException(ec.value(), path);
  }
}

void CTavikDoc::LoadFromFile(const std::filesystem::path& path) {
  Load(*OpenLabelFile(path));
}

CTavikDoc::Preview CTavikDoc::ReadPreview(const std::filesystem::path& path) {
  Preview preview;
  preview.doc = std::make_unique<CTavikDoc>();
  CTavikDoc& doc = *preview.doc;
  const auto file = OpenLabelFile(path);
  plat::Archive ar(*file, plat::Archive::Mode::load);
  ar.SetDocument(&doc);
  ar.SetCodePage(theApp().m_ansiCodePage);
  std::uint8_t header[kHeaderSize];
  ar.ReadExact(header, sizeof header);
  const int code = doc.GetFileVersionCode(header);
  if (!IsKnownVersionCode(code)) throw ArchiveException(ArchiveCause::badIndex);
  doc.m_extendedRecords = code >= 100;
  std::vector<std::uint8_t> record(pr::SizeForVersion(code));
  ar.ReadExact(record.data(), record.size());
  const PageEffects effects = doc.ConvertPageRecord(code, record);
  for (const auto& [id, value] : effects.colorSettings) {
    if (id == kSetBackColor) preview.backColor = value;
    if (id == kSetSheetColor) preview.sheetColor = value;
  }
  ObjectList objects;
  ar.ReadObjectList(objects);
  if (std::any_of(objects.begin(), objects.end(), [](const auto& obj) { return !obj; })) {
    throw ArchiveException(ArchiveCause::badIndex);
  }
  doc.m_objects = std::move(objects);
  doc.m_versionCode = code;
  return preview;
}

void CTavikDoc::StoreArchive(plat::Archive& ar) {
  ClearUndoHistory();
  PageRecord record;
  FillPageRecord(&record);
  WriteLabel(ar, record);
}

void CTavikDoc::SaveTemplateFile(const std::filesystem::path& path, const PageRecord& record) {
  plat::MemoryFile memory;
  plat::Archive ar(memory, plat::Archive::Mode::store);
  ar.SetDocument(this);
  ar.SetCodePage(theApp().m_ansiCodePage);
  WriteLabel(ar, record);
  ar.Flush();
  const auto bytes = memory.Data();
  // A user's template is theirs alone, as their settings are.
  if (const std::error_code ec = plat::ReplaceFileAtomically(
          path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), plat::SaveAccess::Private)) {
    throw plat::FileException(ec.value(), path);
  }
}

void CTavikDoc::WriteLabel(plat::Archive& ar, const PageRecord& record) {
  m_extendedRecords = true;
  std::uint8_t header[kHeaderSize] = {};
  std::memcpy(header, kMagic.data(), kMagic.size());
  std::memcpy(header + 8, kCurrentTag.data(), kCurrentTag.size());
  GetFileVersionCode(header);
  ar.Write(header, sizeof header);
  ar.Write(record.bytes.data(), record.bytes.size());
  // The item list names the objects' items (written with their objects just before) and then
  // the items no object shows. Each object's items are looked for as it is written, while it is
  // at hand: a second walk over a large label would fetch every object from memory again.
  std::vector<const plat::Object*> items;
  ar.WriteCount(m_objects.size());
  for (const auto& obj : m_objects) {
    ar.WriteObject(obj.get());
    CollectOleItems(obj.get(), items);
  }
  for (const auto& item : m_oleItems) items.push_back(item.get());
  ar << std::uint32_t(items.size());
  for (const plat::Object* item : items) ar.WriteObject(item);
}

// Reads the whole file aside and takes it only when all of it was read: a file that fails
// half-way leaves the open document (objects, page, undo ring, application settings) as it was.
void CTavikDoc::LoadArchive(plat::Archive& ar) {
  ar.SetDocument(this);
  Restore<std::int32_t> keepVersion(m_versionCode);
  Restore<bool> keepExtended(m_extendedRecords);
  // A picture read marks its owner, this document, modified before the rest of the file is
  // known to be sound.
  RestoreModified keepModified(*this);

  std::uint8_t header[kHeaderSize];
  ar.ReadExact(header, sizeof header);
  const int code = GetFileVersionCode(header);
  if (!IsKnownVersionCode(code)) throw ArchiveException(ArchiveCause::badIndex);
  m_extendedRecords = code >= 100;

  // The page goes into a scratch document that starts from this one's page.
  CTavikDoc page;
  page.CopyPageFrom(*this);
  if (code >= 3) {
    page.m_linkFile.clear();
    page.m_linkKey.clear();
  }
  if (code >= 1000 && code < 1200) page.m_colorAdjust.fill(0);
  std::vector<std::uint8_t> record(pr::SizeForVersion(code));
  ar.ReadExact(record.data(), record.size());
  const PageEffects effects = page.ConvertPageRecord(code, record);

  // Objects read here consult this document's version code and record form, and take it as
  // their owner.
  ObjectList objects;
  ar.ReadObjectList(objects);
  // A null entry would be taken for an object by everything that walks the list.
  if (std::any_of(objects.begin(), objects.end(), [](const auto& obj) { return !obj; })) {
    throw ArchiveException(ArchiveCause::badIndex);
  }
  std::vector<std::unique_ptr<plat::Object>> items;
  if (code >= 3) {
    std::uint32_t count;
    ar >> count;
    if (count > ar.BytesLeft() / 2) throw ArchiveException(ArchiveCause::endOfFile);
    const plat::RuntimeClass* itemClass = plat::RuntimeClass::FromName("CTavikCntrItem");
    for (std::uint32_t i = 0; i < count; ++i) {
      // Without the OLE item class no item can be read.
      if (itemClass == nullptr) throw ArchiveException(ArchiveCause::badClass);
      // Mostly references to the items the objects read; an item no object shows is kept.
      plat::Archive::LoadedObject item = ar.ReadObject(itemClass);
      if (item.object == nullptr) throw ArchiveException(ArchiveCause::badIndex);
      if (item.owned) items.push_back(std::move(item.owned));
    }
  }

  // All read: take it.
  ClearUndoHistory();
  ClearPrintList();
  for (CDocumentView* view : m_views) view->Select(nullptr, false, false);
  m_objects = std::move(objects);
  m_oleItems = std::move(items);
  CopyPageFrom(page);
  ApplyPageEffects(effects);
  // The loaded state is the first undo slot; its copy is taken when first needed.
  m_undoValid[0] = 1;
  m_canUndo = true;
  m_loadedStatePending = true;
  if (code < 2000) ResetSheet();
  keepExtended.Commit();
  m_versionCode = kCurrentVersionCode;
  keepVersion.Commit();
  keepModified.Commit();
}

void CTavikDoc::ResetSheet() {
  m_sheetEnabled = 0;
  m_sheetLabelWidth = 0;
  m_sheetLabelLength = 0;
  m_sheetCorner = 0;
  m_sheetGapWidth = 20;
  m_sheetGapLength = 20;
  m_sheetCountLength = 1;
  m_sheetCountWidth = 1;
}

void CTavikDoc::CopyPageFrom(const CTavikDoc& o) {
  m_pageLength = o.m_pageLength;
  m_pageWidth = o.m_pageWidth;
  m_pageLengthMm = o.m_pageLengthMm;
  m_pageWidthMm = o.m_pageWidthMm;
  m_zoom = o.m_zoom;
  m_scalePercent = o.m_scalePercent;
  m_unitFactor = o.m_unitFactor;
  m_gridPitch = o.m_gridPitch;
  m_gridVisible = o.m_gridVisible;
  m_gridSnap = o.m_gridSnap;
  m_layoutMode = o.m_layoutMode;
  m_outputMode = o.m_outputMode;
  m_orientation = o.m_orientation;
  m_recordRow = o.m_recordRow;
  m_linkFile = o.m_linkFile;
  m_linkKey = o.m_linkKey;
  m_stripCount = o.m_stripCount;
  m_colorAdjust = o.m_colorAdjust;
  m_sheetEnabled = o.m_sheetEnabled;
  m_sheetLabelWidth = o.m_sheetLabelWidth;
  m_sheetLabelLength = o.m_sheetLabelLength;
  m_sheetCorner = o.m_sheetCorner;
  m_sheetGapWidth = o.m_sheetGapWidth;
  m_sheetGapLength = o.m_sheetGapLength;
  m_sheetCountLength = o.m_sheetCountLength;
  m_sheetCountWidth = o.m_sheetCountWidth;
}

// --- the page record ---

void CTavikDoc::FillPageRecord(PageRecord* record) const {
  if (record == nullptr) return;
  auto& b = record->bytes;
  b.fill(0);
  plat::PutI32(b, pr::kPageLength, m_pageLength);
  plat::PutI32(b, pr::kPageWidth, m_pageWidth);
  plat::PutI32(b, pr::kPageLengthMm, m_pageLengthMm);
  plat::PutI32(b, pr::kPageWidthMm, m_pageWidthMm);
  plat::PutI32(b, pr::kZoom, m_zoom);
  plat::PutI32(b, pr::kScalePercent, m_scalePercent);
  plat::PutI32(b, pr::kUnitFactor, m_unitFactor);
  plat::PutI32(b, pr::kGridPitch, m_gridPitch);
  plat::PutI32(b, pr::kLayoutMode, m_layoutMode);
  plat::PutI32(b, pr::kOutputMode, m_outputMode);
  plat::PutU16(b, pr::kGridVisible, std::uint16_t(m_gridVisible));
  plat::PutU16(b, pr::kGridSnap, std::uint16_t(m_gridSnap));
  plat::PutLe(b, pr::kModelFlags, 8, theApp().m_modelFlags);
  plat::PutI32(b, pr::kOrientation, m_orientation);

  CDocumentView* layout = nullptr;
  for (CDocumentView* view : m_views) {
    if (view->IsLayoutView()) {
      layout = view;
      break;
    }
  }
  if (layout != nullptr && layout->IsRecordGridOpen() && HasLinkedObjects()) {
    plat::PutI32(b, pr::kRecordRow, m_recordRow);
    plat::PutWideText(b, pr::kLinkFile, pr::kLinkFileChars, m_linkFile);
    plat::PutWideText(b, pr::kLinkKey, pr::kLinkKeyChars, m_linkKey);
  }
  plat::PutI32(b, pr::kStripCount, m_stripCount);
  for (std::size_t i = 0; i < pr::kColorAdjustCount; ++i) plat::PutI16(b, pr::kColorAdjust + 2 * i, m_colorAdjust[i]);

  // The back colour is the user's setting; the others are what the active view shows, or the
  // settings when no view is there to ask.
  CTavikApp& app = theApp();
  auto setting = [&app](int id) {
    std::uint32_t value = 0;
    app.GetRegSetting(id, &value);
    return value;
  };
  std::uint32_t back = setting(kSetBackColor);
  std::uint32_t sheet, grid, label, guide;
  CDocumentView* active = GetMainFrame() != nullptr ? GetMainFrame()->GetActiveView() : nullptr;
  if (active != nullptr && active->IsLayoutView()) {
    const auto colors = active->GetScreenColors();
    sheet = colors[1];
    grid = colors[2];
    label = colors[3];
    guide = colors[4];
  } else {
    sheet = setting(kSetSheetColor);
    grid = setting(kSetGridColor);
    label = setting(kSetLabelColor);
    guide = setting(kSetGuideColor);
  }
  plat::PutU32(b, pr::kBackColor, back);
  plat::PutU32(b, pr::kSheetColor, sheet);
  plat::PutU32(b, pr::kGridColor, grid);
  plat::PutU32(b, pr::kGuideColor, guide);
  plat::PutU32(b, pr::kLabelColor, label);

  const std::int32_t sheetValues[] = {m_sheetEnabled,   m_sheetLabelWidth, m_sheetLabelLength, m_sheetCorner,
                                      m_sheetGapWidth,  m_sheetGapLength,  m_sheetCountLength, m_sheetCountWidth};
  for (std::size_t i = 0; i < 8; ++i) plat::PutI32(b, pr::kSheet + 4 * i, sheetValues[i]);
}

CTavikDoc::PageEffects CTavikDoc::ConvertPageRecord(int code, std::span<const std::uint8_t> r) {
  PageEffects fx;
  m_pageLength = plat::GetI32(r, pr::kPageLength);
  m_pageWidth = plat::GetI32(r, pr::kPageWidth);
  m_pageLengthMm = plat::GetI32(r, pr::kPageLengthMm);
  m_pageWidthMm = plat::GetI32(r, pr::kPageWidthMm);
  m_zoom = plat::GetI32(r, pr::kZoom);
  m_scalePercent = plat::GetI32(r, pr::kScalePercent);
  m_unitFactor = plat::GetI32(r, pr::kUnitFactor);
  m_gridPitch = plat::GetI16(r, pr::kGridPitch);
  m_layoutMode = plat::GetI32(r, pr::kLayoutMode);
  m_outputMode = plat::GetI32(r, pr::kOutputMode);
  m_gridVisible = plat::GetU16(r, pr::kGridVisible);
  m_gridSnap = plat::GetU16(r, pr::kGridSnap);

  const bool current = code >= 2000;
  // Where the fields after the common part lie: 32-bit records of codes 2 to 1700 keep the model
  // at 44 and the orientation at 48.
  const std::size_t orientationAt = current ? 56 : 48;
  const std::size_t rowAt = current ? 60 : 52;

  // 1. The model.
  ModelFlags stored = 0;
  bool noModel;
  if (code == 1) {
    noModel = true;
  } else if (current) {
    stored = plat::GetLe(r, 48, 8);
    noModel = (stored & 0xFFFFFFFFu) == 0 && (stored & (ModelFlags{0xF} << 32)) == 0;
  } else {
    const std::uint32_t v = plat::GetU32(r, 44);
    stored = ModelFlags(std::int64_t(std::int32_t(v)));
    if (code <= 4) noModel = (v & 0x7F) == 0;
    else if (code == 5) noModel = (v & 0xD1FFF) == 0;
    else if (code == 6) noModel = (v & 0xF3FFF) == 0;
    else if (code <= 102) noModel = (v & 0xFFFFF) == 0;
    else if (code <= 1200) noModel = (v & ~0x300000u) == 0;
    else noModel = v == 0;
  }
  CTavikApp& app = theApp();
  if (!noModel) {
    fx.modelFlags = stored;
    if (code >= 1000 && stored == Flag(QLPW1) && app.m_modelInfo.TestInstalledModels(std::uint32_t(Flag(QLPW4)), 0)) {
      fx.modelFlags = Flag(QLPW4);
    }
  } else {
    const ModelFlags found = app.m_foundModels;
    switch (m_pageWidthMm) {
      case 300:
        if (code >= 5 && (found & Flag(ZK3A))) {
          fx.modelFlags = Flag(ZK3A);
        } else if (code >= 5) {
          fx.modelFlags = Flag(ZK2A);
        } else {
          fx.modelFlags = Flag(ZK2A);
          m_outputMode = 2;
        }
        break;
      case 200:
        fx.modelFlags = (found & Flag(ZK2A)) ? Flag(ZK2A) : Flag(QT2AR);
        break;
      case 100:
        if (m_outputMode == 1) fx.modelFlags = Flag(VN1A);
        else if (code >= 6 && m_outputMode == 4) fx.modelFlags = Flag(QLPC1);
        else fx.modelFlags = Flag(QT1AR);
        break;
      default:
        fx.modelFlags = Flag(ZK2A);
        m_outputMode = 2;
        break;
    }
  }

  // 2. Orientation, 3. link, 4. strip setting, 5. print position adjustments.
  if (code <= 2) {
    m_orientation = 2;
    ClearLinkInfo();
  } else {
    m_orientation = plat::GetI32(r, orientationAt);
    m_recordRow = plat::GetI32(r, rowAt);
    if (code <= 6) {
      const auto* text = reinterpret_cast<const char*>(r.data() + 56);
      const std::size_t length = strnlen(text, 256);
      m_linkFile = plat::DecodeCodePage(std::string_view(text, length), app.m_ansiCodePage).text;
      if (m_linkFile.size() > pr::kLinkFileChars - 1) m_linkFile.resize(pr::kLinkFileChars - 1);
    } else {
      m_linkFile = plat::GetWideText(r, current ? pr::kLinkFile : 56, pr::kLinkFileChars - 1);
    }
    if (current) m_linkKey = plat::GetWideText(r, code == 2000 ? 660 : pr::kLinkKey, pr::kLinkKeyChars - 1);
  }
  if (code <= 3) m_stripCount = 2;
  else if (code <= 6) m_stripCount = plat::GetI32(r, 312);
  else m_stripCount = plat::GetI32(r, current ? pr::kStripCount : 568);
  if (code < 1200) {
    m_colorAdjust.fill(0);
  } else {
    const std::size_t at = current ? pr::kColorAdjust : 572;
    for (std::size_t i = 0; i < pr::kColorAdjustCount; ++i) m_colorAdjust[i] = plat::GetI16(r, at + 2 * i);
  }

  // 6. Colours, written to the settings when the file is taken.
  if (code == 1600 || code == 1700) {
    fx.colorSettings = {{kSetBackColor, plat::GetU32(r, 1412)},
                        {kSetSheetColor, plat::GetU32(r, 1416)},
                        {kSetGridColor, plat::GetU32(r, 1420)}};
  } else if (code == 2000) {
    fx.colorSettings = {{kSetBackColor, plat::GetU32(r, 612)},
                        {kSetSheetColor, plat::GetU32(r, 616)},
                        {kSetGridColor, plat::GetU32(r, 620)},
                        {kSetLabelColor, plat::GetU32(r, 624)}};
  } else if (code >= 2100) {
    fx.colorSettings = {{kSetBackColor, plat::GetU32(r, pr::kBackColor)},
                        {kSetSheetColor, plat::GetU32(r, pr::kSheetColor)},
                        {kSetGridColor, plat::GetU32(r, pr::kGridColor)},
                        {kSetLabelColor, plat::GetU32(r, pr::kLabelColor)},
                        {kSetGuideColor, plat::GetU32(r, pr::kGuideColor)}};
  }

  // 7. Label sheet.
  if (current) {
    const std::size_t at = code == 2000 ? 628 : pr::kSheet;
    std::int32_t* fields[] = {&m_sheetEnabled,   &m_sheetLabelWidth, &m_sheetLabelLength, &m_sheetCorner,
                              &m_sheetGapWidth,  &m_sheetGapLength,  &m_sheetCountLength, &m_sheetCountWidth};
    for (std::size_t i = 0; i < 8; ++i) *fields[i] = plat::GetI32(r, at + 4 * i);
    if (m_sheetLabelLength != 0) m_zoom = CalcFitZoom(m_sheetLabelLength / 10, m_sheetLabelWidth / 10);
  }
  return fx;
}

void CTavikDoc::ApplyPageEffects(const PageEffects& effects) {
  CTavikApp& app = theApp();
  app.m_modelFlags = effects.modelFlags;
  app.SetRegSettings(effects.colorSettings);
}

int CTavikDoc::CalcFitZoom(double lengthMm, double widthMm) const {
  if (lengthMm == 0 || widthMm == 0) return 100;
  // The window's measures belong to the main frame; without one the zoom stays.
  return GetMainFrame() != nullptr ? GetMainFrame()->CalcFitZoom(lengthMm, widthMm) : m_zoom;
}
