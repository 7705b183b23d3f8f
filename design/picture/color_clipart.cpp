// The colour clipart loader: reading the file aside, checking that it holds one picture at the
// origin of a print page, re-fitting its texts, and gathering its coloured parts into a symbol.
#include "design/picture/color_clipart.h"

#include <numeric>
#include <vector>

#include "design/document/group_frame.h"
#include "design/document/page_record.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/file_stream.h"
#include "platform/base/le_bytes.h"
#include "platform/ui/message_box.h"

using plat::Rect;

namespace {

using ObjectList = CTavikDoc::ObjectList;

// The document's version fields, which the records read while the clipart loads, come back as
// they were whatever happens: the clipart's version says nothing about the open label.
class KeepVersionFields {
 public:
  explicit KeepVersionFields(CTavikDoc* doc)
      : doc_(doc), code_(doc != nullptr ? doc->m_versionCode : 0), extended_(doc != nullptr && doc->m_extendedRecords) {}
  ~KeepVersionFields() {
    if (doc_ == nullptr) return;
    doc_->m_versionCode = code_;
    doc_->m_extendedRecords = extended_;
  }
  KeepVersionFields(const KeepVersionFields&) = delete;
  KeepVersionFields& operator=(const KeepVersionFields&) = delete;

 private:
  CTavikDoc* doc_;
  int code_;
  bool extended_;
};

enum class ReadResult { read, cannotOpen, invalid };

// Header, page record (its output mode kept) and object list of the file.
ReadResult ReadClipart(const std::filesystem::path& path, CTavikDoc& doc, ObjectList& objects, int& outputMode) {
  std::unique_ptr<plat::FileStream> file;
  try {
    file = std::make_unique<plat::FileStream>(path, plat::FileStream::Mode::read);
  } catch (const plat::FileException&) {
    return ReadResult::cannotOpen;
  }
  // A pipe or a device would block or never end.
  if (!file->IsRegularFile()) return ReadResult::cannotOpen;
  try {
    plat::Archive ar(*file, plat::Archive::Mode::load);
    ar.SetDocument(&doc);
    ar.SetCodePage(theApp().m_ansiCodePage);
    doc.m_extendedRecords = false;
    std::uint8_t header[CTavikDoc::kHeaderSize];
    ar.ReadExact(header, sizeof header);
    const int code = doc.GetFileVersionCode(header);
    const std::size_t recordSize = page_record::SizeForVersion(code);
    if (recordSize == 0) return ReadResult::invalid;
    if (code >= 100) doc.m_extendedRecords = true;
    std::vector<std::uint8_t> record(recordSize);
    ar.ReadExact(record.data(), record.size());
    outputMode = plat::GetI32(record, page_record::kOutputMode);
    ar.ReadObjectList(objects);
  } catch (const plat::ArchiveException&) {
    // A damaged file, or one holding a kind this program does not know: nothing of it is used.
    objects.clear();
    return ReadResult::invalid;
  } catch (const plat::FileException&) {
    objects.clear();
    return ReadResult::invalid;
  }
  return ReadResult::read;
}

// One picture: one object at the origin of a print page, a group holding no group.
bool IsUsablePicture(const ObjectList& objects, int outputMode) {
  if (objects.size() != 1 || !objects[0] || (outputMode & 5) == 0) return false;
  const CFrame* obj = objects[0].get();
  if (obj->m_rcPosition.left != 0 || obj->m_rcPosition.top != 0) return false;
  if (const auto* group = dynamic_cast<const CGroupFrame*>(obj)) {
    for (const auto& member : group->Members()) {
      if (dynamic_cast<const CGroupFrame*>(member.get()) != nullptr) return false;
    }
  }
  return true;
}

// Re-fits every text of the picture that re-fits itself; true when any dropped characters.
bool RefitTexts(CFrame* obj) {
  bool dropped = false;
  if (auto* group = dynamic_cast<CGroupFrame*>(obj)) {
    for (const auto& member : group->Members()) dropped = RefitTexts(member.get()) || dropped;
  } else if (IsRefittingText(obj)) {
    dropped = RefitText(obj);
  }
  return dropped;
}

// The object's parts in order: a group's members one after another; a class that gives its
// parts; else one part of the object's colour with its outline picture's path.
void CollectParts(CFrame* obj, ColorParts& parts) {
  if (auto* group = dynamic_cast<CGroupFrame*>(obj)) {
    for (const auto& member : group->Members()) CollectParts(member.get(), parts);
    return;
  }
  if (AppendColorParts(obj, parts)) return;
  AppendOutlinePart(parts, obj->CreatePictObject().get(), obj->m_nColorIndex, obj->IsCmykPrint() > 0 ? 1 : 0);
}

}  // namespace

std::unique_ptr<CColorSymbol> LoadColorClipart(const std::filesystem::path& path, CTavikDoc* doc, bool recalcText,
                                               bool useRect, bool showMessages, Rect rect, plat::Window* owner) {
  auto refuse = [&](unsigned id) -> std::unique_ptr<CColorSymbol> {
    if (showMessages) plat::MessageBoxById(id, plat::MB_OK, owner);
    return nullptr;
  };
  CTavikDoc scratch;
  CTavikDoc& reader = doc != nullptr ? *doc : scratch;
  ObjectList objects;
  int outputMode = 0;
  ReadResult result;
  {
    KeepVersionFields keep(&reader);
    result = ReadClipart(path, reader, objects, outputMode);
  }
  if (result == ReadResult::cannotOpen) return refuse(IDS_CLIPART_CANNOT_OPEN);
  if (result == ReadResult::invalid || !IsUsablePicture(objects, outputMode)) return refuse(IDS_CLIPART_INVALID);
  CFrame* picture = objects[0].get();

  if (recalcText && RefitTexts(picture) &&
      plat::MessageBoxById(IDS_CLIPART_TEXT_CUT, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION | plat::MB_DEFBUTTON2,
                           owner) == plat::IDCANCEL) {
    return nullptr;
  }

  const Rect& pos = picture->m_rcPosition;
  auto symbol = std::make_unique<CColorSymbol>(useRect ? rect : pos);
  symbol->m_outline.extentWidth = pos.right - pos.left;
  symbol->m_outline.extentHeight = pos.bottom - pos.top;
  ColorParts parts;
  CollectParts(picture, parts);
  if (parts.points.empty()) return nullptr;
  symbol->m_partCounts = std::move(parts.counts);
  symbol->m_partColors = std::move(parts.colors);
  symbol->m_partCmyk = std::move(parts.flags);
  symbol->m_outline.points = std::move(parts.points);
  symbol->m_outline.types = std::move(parts.types);
  symbol->m_nCmykState = symbol->ComputeCmykState();
  return symbol;
}
