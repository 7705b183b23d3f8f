#pragma once
// The GHS wizard's work on the label itself, free of any window: a template and its sub-template
// loaded into the result document, the state read back from the tagged objects, every answer
// written into them, the label resized, the hidden pictograms dropped at the end, and the label
// saved as a user template. The wizard frame owns one and hands its pages' answers to it.

#include <filesystem>
#include <string>
#include <vector>

#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/wizards/ghs/ghs_label_state.h"

// Reads a label file into an existing document: its page and objects replace the document's,
// the document keeps the model, output mode and page height it had. 1, or 0 after saying why
// (the document is then as it was).
int LoadLabelFileIntoDocument(CTavikDoc* document, const std::filesystem::path& path);
// A template's objects read into `objects` without touching any document's page, for the
// template thumbnails; 1, or 0 for a file that cannot be read or is older than version 2000.
// `sheetColor` gets the page record's sheet colour.
int ReadTemplateObjects(CTavikDoc* document, const std::filesystem::path& path, COLORREF* sheetColor,
                        CTavikDoc::ObjectList* objects);
int DeleteObjectList(CTavikDoc::ObjectList* objects);
// The label written as a user template with its current page record; 1, or -1 after saying why it
// could not be written (34008 when another instance has that file open as its label).
int SaveUserTemplateFile(CTavikDoc& document, const std::filesystem::path& path);
// The document's objects of one kind, in list order.
template <class T>
std::vector<T*> ObjectsOf(const CTavikDoc& doc) {
  std::vector<T*> found;
  for (const auto& o : doc.GetObjects())
    if (auto* t = dynamic_cast<T*>(o.get())) found.push_back(t);
  return found;
}
// The group's members handed to the document as single objects again, their group transform
// reset; the group is left empty.
void AddUngroupedMembers(CTavikDoc& doc, CGroupFrame& group);
// Every object scaled as one group from its common rectangle to `rect`'s size, the top-left corner
// kept, and ungrouped again in list order; 1.
int ScaleObjectsToRect(CTavikDoc& doc, const plat::Rect& rect);

class GhsLabelBuilder {
 public:
  static constexpr std::uint32_t kMsgOutOfRange = 44003;
  static constexpr std::uint32_t kMsgCannotChange = 44004;
  static constexpr std::uint32_t kMsgCannotLoadUserTemplate = 44009;

  explicit GhsLabelBuilder(CTavikDoc* result) : m_pResultDocument(result) {}

  // 1 when the template and its sub-template were loaded and the state filled from them.
  int OpenTemplate(const std::u16string& fileName, const std::u16string& folder);
  // The rectangle of the document's last cut frame (unchanged without one); 0 without a document.
  int GetCutFrameRect(plat::Rect* rect) const;
  // The layout area's size; outputs unchanged in start mode.
  int GetLayoutSize(int* width, int* height) const;
  int ReadStateFromDocument(GhsLabelState* state, bool fromTemplate);
  // The item of `kind` (1..6), the layout area and the slots as read back from the document.
  int GetTextItem(int kind, GhsTextItem* item, bool fromTemplate);
  int GetLayout(GhsLayoutArea* area, bool fromTemplate);
  int GetPictogramSlots(GhsPictogramSlots* slots, bool fromTemplate);
  // Rebuilds the label: the sub-template reloaded and every part of `state` written into it.
  int ApplyState(const GhsLabelState& state);
  // Each stores its part and rebuilds the label; 0 after message 44004 when that fails.
  int SetTextItem(GhsTextItem item);
  int SetLayout(GhsLayoutArea area);
  int SetPictogramSlots(GhsPictogramSlots slots);
  int ResizeLabel(const GhsLayoutArea& area);
  // The pictograms of the slots switched off leave the label (the save page's Insert).
  int RemoveHiddenPictograms();

  // The name a user template keeps of its source: the base name up to and including "[END]",
  // or its first four characters when it has no end tag.
  std::u16string GetUserTemplatePrefix() const;
  // Writes the label as root/group/(prefix + name) with the current page record; 1, or -1 after
  // saying why it could not be written.
  int SaveUserTemplate(const std::filesystem::path& root, const std::u16string& group, const std::u16string& name);

  CTavikDoc* m_pResultDocument;
  GhsLabelState m_state;
  // The frame's start page: nothing is read into the state or written into the label.
  bool m_bStartMode = true;

 private:
  int UpdateTextObjects(const GhsTextItem& item);
  int UpdateSignalWordObjects(const GhsTextItem& item);
  int UpdatePictogramObjects(const GhsPictogramSlot& slot);
  int UpdateAllPictograms();
  int ScaleObjectsToRect(const plat::Rect& rect);
  int ScaleObjectAttributes(const GhsLayoutArea& area, const plat::Rect& labelRect);
};
