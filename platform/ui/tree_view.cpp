// The tree control over Qt's tree widget.
#include "platform/ui/tree_view.h"

#include <QEvent>
#include <QIcon>
#include <QSignalBlocker>
#include <utility>
#include <QTreeWidget>

#include "platform/ui/control_placement.h"
#include "platform/ui/window_widget.h"

namespace plat {

namespace {
constexpr int kHandleRole = Qt::UserRole + 7;
constexpr int kImageRole = Qt::UserRole + 8, kSelectedImageRole = Qt::UserRole + 9;
}

// What moves the selection: a press of the mouse or of a key; anything else (the widget choosing
// an item by itself when it is shown or focused) is no user's choice.
class TreeCauseFilter : public QObject {
 public:
  TreeCauseFilter(int* cause, QObject* parent) : QObject(parent), cause_(cause) {}
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress: *cause_ = TVC_BYMOUSE; break;
      case QEvent::KeyPress: *cause_ = TVC_BYKEYBOARD; break;
      case QEvent::MouseButtonRelease:
      case QEvent::KeyRelease: *cause_ = TVC_UNKNOWN; break;
      default: break;
    }
    return false;
  }

 private:
  int* cause_;
};

void TreeView::Build(QWidget* parent, const Rect& r) {
  auto* t = new QTreeWidget(parent);
  t->setHeaderHidden(true);
  t->setColumnCount(1);
  t->setRootIsDecorated(true);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  QObject::connect(t, &QTreeWidget::currentItemChanged, t,
                   [this](QTreeWidgetItem* now, QTreeWidgetItem* before) { OnCurrentChanged(now, before); });
  // A click on an item's button: the owner may refuse, and the item closes again.
  QObject::connect(t, &QTreeWidget::itemExpanded, t, [this, t](QTreeWidgetItem* item) {
    if (!AskExpand(item, TVE_EXPAND)) {
      const QSignalBlocker block(t);
      item->setExpanded(false);
    }
  });
  QObject::connect(t, &QTreeWidget::itemCollapsed, t, [this, t](QTreeWidgetItem* item) {
    if (!AskExpand(item, TVE_COLLAPSE)) {
      const QSignalBlocker block(t);
      item->setExpanded(true);
    }
  });
  t->installEventFilter(new TreeCauseFilter(&pendingCause_, t));
  t->viewport()->installEventFilter(new TreeCauseFilter(&pendingCause_, t));
  Attach(t, GetParent(), GetDlgCtrlID());
  PlaceControl(t, r, styles_);
}

QTreeWidgetItem* TreeView::Find(TreeItem item) const {
  const auto it = items_.find(item);
  return it == items_.end() ? nullptr : it->second;
}

TreeItem TreeView::HandleOf(QTreeWidgetItem* item) const { return item ? item->data(0, kHandleRole).toInt() : 0; }

void TreeView::Forget(QTreeWidgetItem* item) {
  for (int i = 0; i < item->childCount(); ++i) Forget(item->child(i));
  items_.erase(HandleOf(item));
}

TreeItem TreeView::InsertItem(TreeItem parent, std::u16string_view text, bool sorted) {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  QTreeWidgetItem* owner = parent == 0 ? nullptr : Find(parent);
  if (!t || (parent != 0 && !owner)) return 0;
  auto* item = new QTreeWidgetItem;
  const QString label = ToQString(text);
  item->setText(0, label);
  const TreeItem handle = next_++;
  item->setData(0, kHandleRole, handle);
  const int count = owner ? owner->childCount() : t->topLevelItemCount();
  int at = count;
  if (sorted) {
    at = 0;
    while (at < count && (owner ? owner->child(at) : t->topLevelItem(at))->text(0).compare(label, Qt::CaseInsensitive) <= 0) ++at;
  }
  const QSignalBlocker block(t);
  if (owner) owner->insertChild(at, item);
  else t->insertTopLevelItem(at, item);
  items_[handle] = item;
  return handle;
}

bool TreeView::DeleteItem(TreeItem handle) {
  QTreeWidgetItem* item = Find(handle);
  if (!item) return false;
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  const bool wasCurrent = t && (t->currentItem() == item || [&] {
    for (QTreeWidgetItem* p = t->currentItem(); p; p = p->parent())
      if (p == item) return true;
    return false;
  }());
  Forget(item);
  if (wasCurrent) {
    // The selection moves on to a neighbour, as the control does, with its notifications.
    QTreeWidgetItem* next = item->parent();
    if (!next) {
      const int index = t->indexOfTopLevelItem(item);
      next = t->topLevelItem(index + 1) ? t->topLevelItem(index + 1) : (index > 0 ? t->topLevelItem(index - 1) : nullptr);
    }
    {
      const QSignalBlocker block(t);
      t->setCurrentItem(nullptr);
    }
    delete item;
    if (next) SelectItem(HandleOf(next));
    return true;
  }
  delete item;
  return true;
}

void TreeView::DeleteAllItems() {
  if (auto* t = dynamic_cast<QTreeWidget*>(widget())) {
    const QSignalBlocker block(t);
    t->clear();
  }
  items_.clear();
}

TreeItem TreeView::GetChild(TreeItem handle) const {
  if (handle == 0) {
    auto* t = dynamic_cast<QTreeWidget*>(widget());
    return t && t->topLevelItemCount() > 0 ? HandleOf(t->topLevelItem(0)) : 0;
  }
  QTreeWidgetItem* item = Find(handle);
  return item && item->childCount() > 0 ? HandleOf(item->child(0)) : 0;
}

TreeItem TreeView::GetNextSibling(TreeItem handle) const {
  QTreeWidgetItem* item = Find(handle);
  if (!item) return 0;
  if (QTreeWidgetItem* parent = item->parent()) return HandleOf(parent->child(parent->indexOfChild(item) + 1));
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  return t ? HandleOf(t->topLevelItem(t->indexOfTopLevelItem(item) + 1)) : 0;
}

TreeItem TreeView::GetParentItem(TreeItem handle) const {
  QTreeWidgetItem* item = Find(handle);
  return item ? HandleOf(item->parent()) : 0;
}

std::u16string TreeView::GetItemText(TreeItem handle) const {
  QTreeWidgetItem* item = Find(handle);
  return item ? FromQString(item->text(0)) : std::u16string();
}

bool TreeView::SetItemText(TreeItem handle, std::u16string_view text) {
  QTreeWidgetItem* item = Find(handle);
  if (!item) return false;
  item->setText(0, ToQString(text));
  return true;
}

bool TreeView::IsExpanded(TreeItem handle) const {
  QTreeWidgetItem* item = Find(handle);
  return item && item->isExpanded();
}

bool TreeView::AskExpand(QTreeWidgetItem* item, int action) {
  Notification n;
  n.item = HandleOf(item);
  n.delta = action;
  Notify(TVN_ITEMEXPANDING, &n);
  return n.result == 0;
}

bool TreeView::Expand(TreeItem handle, int action) {
  QTreeWidgetItem* item = Find(handle);
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!item || !t) return false;
  if (!AskExpand(item, action)) return false;
  // The handler may have deleted the item.
  item = Find(handle);
  if (!item) return false;
  const QSignalBlocker block(t);
  item->setExpanded(action == TVE_EXPAND);
  return true;
}

TreeItem TreeView::GetSelectedItem() const {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  return t ? HandleOf(t->currentItem()) : 0;
}

bool TreeView::SetItemImage(TreeItem handle, int image, int selectedImage) {
  QTreeWidgetItem* item = Find(handle);
  if (item == nullptr) return false;
  item->setData(0, kImageRole, image);
  item->setData(0, kSelectedImageRole, selectedImage);
  QIcon icon;
  if (const QPixmap normal = PictureOf(images_, image); !normal.isNull()) icon.addPixmap(normal, QIcon::Normal);
  if (const QPixmap chosen = PictureOf(images_, selectedImage); !chosen.isNull()) icon.addPixmap(chosen, QIcon::Selected);
  item->setIcon(0, icon);
  return true;
}

int TreeView::GetItemImage(TreeItem handle) const {
  const QTreeWidgetItem* item = Find(handle);
  if (item == nullptr) return -1;
  const QVariant v = item->data(0, handle == GetSelectedItem() ? kSelectedImageRole : kImageRole);
  return v.isValid() ? v.toInt() : -1;
}

bool TreeView::SelectItem(TreeItem handle, int cause) {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  QTreeWidgetItem* item = handle == 0 ? nullptr : Find(handle);
  if (!t || (handle != 0 && !item)) return false;
  if (t->currentItem() == item) return true;
  const int before = std::exchange(pendingCause_, cause);
  refused_ = false;
  t->setCurrentItem(item);
  pendingCause_ = before;
  return !refused_;
}

void TreeView::OnCurrentChanged(QTreeWidgetItem* now, QTreeWidgetItem* before) {
  if (changing_) return;
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  Notification n;
  n.item = HandleOf(now);
  n.pos = HandleOf(before);
  n.scrollCode = pendingCause_;
  Notify(TVN_SELCHANGING, &n);
  if (n.result != 0) {
    refused_ = true;
    changing_ = true;
    t->setCurrentItem(before);
    changing_ = false;
    return;
  }
  if (now) now->setSelected(true);
  Notification done;
  done.item = HandleOf(now);
  done.pos = HandleOf(before);
  done.scrollCode = n.scrollCode;
  Notify(TVN_SELCHANGED, &done);
}

}  // namespace plat
