#pragma once
// A tree of items in a dialog (in place of the common tree-view control). Items are named by
// handles (0 is none; parent 0 is the root). The owner hears TVN_ITEMEXPANDING before an item
// opens or closes, TVN_SELCHANGING before the selection moves (a nonzero `result` refuses
// either) and TVN_SELCHANGED after it moved: `item` is the item concerned (the new selection),
// `pos` the old selection, `delta` the expand action and `scrollCode` the cause of a selection
// change. The program's own Expand and SelectItem notify as the user's clicks do.

#include <map>
#include <string>
#include <string_view>

#include "platform/ui/controls.h"
#include "platform/ui/image_list.h"

class QTreeWidgetItem;

namespace plat {

constexpr int TVN_SELCHANGING = -450;
constexpr int TVN_SELCHANGED = -451;
constexpr int TVN_ITEMEXPANDING = -454;
constexpr int TVE_COLLAPSE = 1, TVE_EXPAND = 2;
constexpr int TVC_UNKNOWN = 0, TVC_BYMOUSE = 1, TVC_BYKEYBOARD = 2;

using TreeItem = int;

class TreeView : public Control {
 public:
  using Control::Control;
  void Build(QWidget* parent, const Rect& pixels) override;

  // Inserted in sorted order among its siblings (case-insensitive), else at the end.
  TreeItem InsertItem(TreeItem parent, std::u16string_view text, bool sorted);
  bool DeleteItem(TreeItem item);
  void DeleteAllItems();
  TreeItem GetChild(TreeItem item) const;  // first child; of 0: the first root item
  TreeItem GetNextSibling(TreeItem item) const;
  TreeItem GetParentItem(TreeItem item) const;
  std::u16string GetItemText(TreeItem item) const;
  bool SetItemText(TreeItem item, std::u16string_view text);
  bool IsExpanded(TreeItem item) const;
  // Opens or closes the item after asking the owner; false when refused or unknown.
  bool Expand(TreeItem item, int action);
  TreeItem GetSelectedItem() const;
  // Pictures of the items from `images` (kept by the caller): an item shows `image`, or
  // `selectedImage` while it is selected; -1 when it has none.
  void SetImageList(const ImageList* images) { images_ = images; }
  bool SetItemImage(TreeItem item, int image, int selectedImage);
  int GetItemImage(TreeItem item) const;
  // Moves the selection after asking the owner, as `cause` would; false when the owner refused
  // (the owner's handlers may have moved it on since).
  bool SelectItem(TreeItem item, int cause = TVC_UNKNOWN);

 private:
  QTreeWidgetItem* Find(TreeItem item) const;
  TreeItem HandleOf(QTreeWidgetItem* item) const;
  void Forget(QTreeWidgetItem* item);
  bool AskExpand(QTreeWidgetItem* item, int action);
  void OnCurrentChanged(QTreeWidgetItem* now, QTreeWidgetItem* before);

  const ImageList* images_ = nullptr;
  std::map<TreeItem, QTreeWidgetItem*> items_;
  TreeItem next_ = 1;
  int pendingCause_ = TVC_UNKNOWN;
  bool changing_ = false;
  bool refused_ = false;
};

}  // namespace plat
