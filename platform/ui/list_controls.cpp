// Combo boxes, list boxes and list views.
#include "platform/ui/controls.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/application.h"
#include "platform/ui/control_placement.h"
#include "platform/ui/list_elide.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/window_widget.h"

namespace plat {

namespace {

// Key presses in a list view reach its owner as LVN_KEYDOWN before the list acts on them.
class ListKeyFilter : public QObject {
 public:
  // The parent owns the filter; the list is only pointed at.
  ListKeyFilter(ListView* list, QObject* parent) : QObject(parent), list_(list) {}
  // A key for which VirtualKeyOf gives 0 is not reported. Returning false lets the tree act on the
  // key in either case.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress)
      if (const int vk = VirtualKeyOf(static_cast<QKeyEvent*>(e)->key())) list_->PressKey(vk);
    return false;
  }

 private:
  ListView* list_;
};
}  // namespace

// Lets the owner's painter draw the items of the dropped list. With no painter set, the items are
// drawn by Qt as usual.
class ItemPainterDelegate : public QStyledItemDelegate {
 public:
  ItemPainterDelegate(ComboBox* owner, QObject* parent) : QStyledItemDelegate(parent), owner_(owner) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!owner_->painter_) return QStyledItemDelegate::paint(p, option, index);
    // The surface is just the item's size, so the painter draws from (0, 0) wherever the item
    // lies; the picture is then copied to the item's place.
    PaintSurface surface({option.rect.width(), option.rect.height()}, RgbColor(255, 255, 255));
    RunHandlerWork(owner_, [&] { owner_->painter_(index.row(), option.state & QStyle::State_Selected, surface); });
    p->drawImage(option.rect.topLeft(), SurfaceImage(surface));
  }

 private:
  ComboBox* owner_;
};
// The closed box of an owner-drawn list shows its current item the way the list draws it.
class OwnerDrawnComboBox : public QComboBox {
 public:
  OwnerDrawnComboBox(ComboBox* owner, QWidget* parent) : QComboBox(parent), owner_(owner) {}

 protected:
  // Draws the frame and arrow with text and icon emptied, so that Qt's own text does not show
  // under the painter's picture, then lays that picture over the edit field.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (!owner_->painter_ || currentIndex() < 0) return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // A box squeezed to nothing leaves no field to make a surface for.
    if (field.width() <= 0 || field.height() <= 0) return;
    PaintSurface surface({field.width(), field.height()}, RgbColor(255, 255, 255));
    // The closed box passes false for selected, so its item is drawn in its plain look.
    RunHandlerWork(owner_, [&] { owner_->painter_(currentIndex(), false, surface); });
    painter.drawImage(field.topLeft(), SurfaceImage(surface));
  }

 private:
  ComboBox* owner_;
};

// --- ComboBox ---

namespace {

// Finds the place after all items that sort before or equal to the text, ignoring case: "b" into
// "A", "B", "C" gives 2, so equal texts keep the order they came in. The items must already be in
// order, since the walk stops at the first larger one.
int SortedPlace(const QStringList& items, const QString& text) {
  int i = 0;
  while (i < items.size() && CompareNoCase(FromQString(items[i]), FromQString(text)) <= 0) ++i;
  return i;
}

QStringList ItemsOf(const QComboBox* c) {
  QStringList list;
  for (int i = 0; i < c->count(); ++i) list << c->itemText(i);
  return list;
}

}  // namespace

// Chooses the widget from the styles: OWNERDRAW takes the box and delegate that call the painter,
// and DROPDOWN or SIMPLE makes the text editable. The connections have the combo box as their
// context, so they end with it.
void ComboBox::Build(QWidget* parent, const Rect& r) {
  const bool ownerDrawn = styles_.count("OWNERDRAW") != 0;
  auto* c = ownerDrawn ? new OwnerDrawnComboBox(this, parent) : new QComboBox(parent);
  c->setEditable(styles_.count("DROPDOWN") || styles_.count("SIMPLE"));
  // Keeps Enter in the edit field from adding the typed text to the list.
  c->setInsertPolicy(QComboBox::NoInsert);
  if (ownerDrawn) c->setItemDelegate(new ItemPainterDelegate(this, c));
  QObject::connect(c, &QComboBox::currentIndexChanged, c, [this] {
    // The current item shows its selected picture, so the pictures must follow the new choice;
    // this comes before the owner is told.
    ShowItemImages();
    Notify(CBN_SELCHANGE);
  });
  // textEdited fires for the user's typing and not for text set by the program, so SetWindowText
  // sends no CBN_EDITCHANGE this way.
  if (c->lineEdit()) QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [this] { OnEdited(); });
  c->installEventFilter(new FocusLossFilter(this, CBN_KILLFOCUS, c));
  Attach(c, GetParent(), GetDlgCtrlID());
  // The template's height includes the dropped list; the closed box is one line high.
  Rect place = r;
  // A template height of 100 with a box that wants 22 gives 22.
  place.bottom = place.top + std::min(r.Height(), c->sizeHint().height());
  PlaceControl(c, place, styles_);
}

// Returns the place where the text landed, which under SORT need not be the end, or -1 without a
// widget. No CBN_SELCHANGE goes out for it.
int ComboBox::AddString(std::u16string_view text) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c) return -1;
  const QString q = ToQString(text);
  const int at = styles_.count("SORT") ? SortedPlace(ItemsOf(c), q) : c->count();
  const QSignalBlocker block(c);
  c->insertItem(at, q);
  // Qt selects the first item put into an empty box; this undoes it, so that nothing is chosen
  // until someone chooses.
  if (c->count() == 1) c->setCurrentIndex(-1);
  return at;
}
// An index outside the list appends. SORT plays no part here, so the caller's place is kept.
int ComboBox::InsertString(int index, std::u16string_view text) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c) return -1;
  if (index < 0 || index > c->count()) index = c->count();
  const QSignalBlocker block(c);
  c->insertItem(index, ToQString(text));
  if (c->count() == 1) c->setCurrentIndex(-1);
  return index;
}
// Returns how many items are left, or -1 when there is no such item.
int ComboBox::DeleteString(int index) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c || index < 0 || index >= c->count()) return -1;
  const QSignalBlocker block(c);
  c->removeItem(index);
  return c->count();
}
void ComboBox::ResetContent() {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c) return;
  const QSignalBlocker block(c);
  c->clear();
}
int ComboBox::GetCount() const {
  auto* c = dynamic_cast<QComboBox*>(widget());
  return c ? c->count() : 0;
}
int ComboBox::GetCurSel() const {
  auto* c = dynamic_cast<QComboBox*>(widget());
  return c ? c->currentIndex() : -1;
}
// The program's choice, so the owner gets no CBN_SELCHANGE. The blocked signal would also have
// updated the pictures, hence the direct calls to ShowItemImages. An index outside the list clears
// the choice and returns -1.
int ComboBox::SetCurSel(int index) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c) return -1;
  const QSignalBlocker block(c);
  if (index < 0 || index >= c->count()) {
    c->setCurrentIndex(-1);
    ShowItemImages();
    return -1;
  }
  c->setCurrentIndex(index);
  ShowItemImages();
  return index;
}
std::u16string ComboBox::GetLBText(int index) const {
  auto* c = dynamic_cast<QComboBox*>(widget());
  return c && index >= 0 && index < c->count() ? FromQString(c->itemText(index)) : std::u16string();
}
// Searches from the item after startAfter, wraps round and tests startAfter itself last: with 3
// items and startAfter 1 the order is 2, 0, 1, and -1 starts at the top. An empty list never
// enters the loop, so nothing is divided by 0.
int ComboBox::FindStringExact(int startAfter, std::u16string_view text) const {
  const int n = GetCount();
  for (int k = 1; k <= n; ++k) {
    const int i = (startAfter + k) % n;
    if (i >= 0 && EqualsNoCase(GetLBText(i), text)) return i;
  }
  return -1;
}
// Uses Qt::UserRole, setItemData's default; the picture roles start one above it, so the two do
// not overwrite each other.
void ComboBox::SetItemData(int index, std::uintptr_t data) {
  if (auto* c = dynamic_cast<QComboBox*>(widget())) c->setItemData(index, QVariant::fromValue<qulonglong>(data));
}
// An item with no data set gives 0, the same as a stored 0.
std::uintptr_t ComboBox::GetItemData(int index) const {
  auto* c = dynamic_cast<QComboBox*>(widget());
  return c ? std::uintptr_t(c->itemData(index).toULongLong()) : 0;
}
// An editable box takes any text. A fixed list selects the first item equal to it, ignoring case,
// or clears the choice when there is none.
void ComboBox::SetWindowText(std::u16string_view text) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c) return;
  if (c->isEditable()) c->setEditText(ToQString(text));
  else SetCurSel(FindStringExact(-1, text));
}
std::u16string ComboBox::GetWindowText() const {
  auto* c = dynamic_cast<QComboBox*>(widget());
  return c ? FromQString(c->currentText()) : std::u16string();
}
// Read at each painting, so it can be set after Build, but it takes effect only in a box built
// with OWNERDRAW.
void ComboBox::SetItemPainter(std::function<void(int, bool, PaintSurface&)> painter) { painter_ = std::move(painter); }
// Acts as the user would: signals stay on, so a new choice sends CBN_SELCHANGE, while choosing the
// current item again sends nothing. A disabled box refuses.
void ComboBox::Choose(int index) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (c && c->isEnabled() && index >= 0 && index < c->count()) c->setCurrentIndex(index);
}

int ComboBox::GetTextWidth(std::u16string_view text) const {
  auto* c = dynamic_cast<QComboBox*>(widget());
  return c ? QFontMetrics(c->font()).horizontalAdvance(ToQString(text)) : 0;
}

// `pixels` is the room wanted for text; padding, both frame edges and the scroll bar are added.
// With padding 8, frame 1 and bar 16, 200 becomes 200 + 8 + 2 + 16 = 226.
void ComboBox::SetDroppedWidth(int pixels) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c) return;
  QAbstractItemView* view = c->view();
  // What an item needs beyond its text, from the list's own measure of its first item.
  int padding = 0;
  // An empty list has no item to measure and adds no padding, so the items should be in before the
  // width is set.
  if (c->count() > 0) {
    const QModelIndex first = c->model()->index(0, c->modelColumn());
    padding = std::max(0, view->sizeHintForIndex(first).width() - QFontMetrics(view->font()).horizontalAdvance(c->itemText(0)));
  }
  const int scrollBar = view->verticalScrollBar()->sizeHint().width();
  view->setMinimumWidth(std::max(0, pixels) + padding + 2 * view->frameWidth() + scrollBar);
}

// The whole minimum width, with the extras SetDroppedWidth added to the text's room.
int ComboBox::GetDroppedWidth() const {
  auto* c = dynamic_cast<QComboBox*>(widget());
  return c ? c->view()->minimumWidth() : 0;
}

namespace {
// Item data roles of the pictures an item shows.
constexpr int kImageRole = Qt::UserRole + 1, kSelectedImageRole = Qt::UserRole + 2;

// An empty icon takes away whatever picture the item had before.
QIcon IconOf(const ImageList* images, int index) {
  const QPixmap picture = PictureOf(images, index);
  return picture.isNull() ? QIcon() : QIcon(picture);
}
// Tells an item with no picture set (-1) from one that shows picture 0.
int ImageOf(const QVariant& v) { return v.isValid() ? v.toInt() : -1; }
}  // namespace

// Keeps both numbers on the item; which of them shows depends on whether the item is current.
void ComboBox::SetItemImage(int index, int image, int selectedImage) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c || index < 0 || index >= c->count()) return;
  c->setItemData(index, image, kImageRole);
  c->setItemData(index, selectedImage, kSelectedImageRole);
  ShowItemImages();
}

// Answers for the picture now in use: the selected one for the current item, the plain one for the
// others.
int ComboBox::GetItemImage(int index) const {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c || index < 0 || index >= c->count()) return -1;
  return ImageOf(c->itemData(index, index == c->currentIndex() ? kSelectedImageRole : kImageRole));
}

// Goes over the whole list because a new choice changes two items: the old one returns to its
// plain picture and the new one takes its selected picture. Without an image list the icons are
// left alone.
void ComboBox::ShowItemImages() {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c || images_ == nullptr) return;
  for (int i = 0; i < c->count(); ++i) c->setItemIcon(i, IconOf(images_, GetItemImage(i)));
}

void ComboBox::LimitText(int maxChars) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  // 0 or less lifts the limit back to 32767, QLineEdit's own default.
  if (c && c->lineEdit()) c->lineEdit()->setMaxLength(maxChars > 0 ? maxChars : 32767);
}
// A negative or too large end means the end of the text: in "hello", start 1 and end -1 select 4
// characters. A start after the end gives a negative length, which Qt selects backwards.
void ComboBox::SetEditSel(int start, int end) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c || !c->lineEdit()) return;
  const int len = int(c->lineEdit()->text().size());
  if (end < 0 || end > len) end = len;
  start = std::clamp(start, 0, len);
  c->lineEdit()->setSelection(start, end - start);
}
// Stands in for the user typing the whole text anew. setText ignores what textEdited listens for,
// so OnEdited is called by hand, once, after the text is cut to the limit.
void ComboBox::Type(std::u16string_view text) {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (!c || !c->lineEdit() || !c->isEnabled()) return;
  {
    const QSignalBlocker block(c->lineEdit());
    c->lineEdit()->setText(ToQString(text).left(c->lineEdit()->maxLength()));
  }
  OnEdited();
}
void ComboBox::OnEdited() {
  auto* c = dynamic_cast<QComboBox*>(widget());
  if (c && c->lineEdit() && styles_.count("LOWERCASE")) {
    QLineEdit* e = c->lineEdit();
    const QString lower = e->text().toLower();
    // Text is set again only when lowering changed it, since setText sends the cursor to the end;
    // the saved position puts it back where the user was typing.
    if (lower != e->text()) {
      const int cursor = e->cursorPosition();
      const QSignalBlocker block(e);
      e->setText(lower);
      e->setCursorPosition(cursor);
    }
  }
  // Sent after the lowering, so the owner reads the final text.
  Notify(CBN_EDITCHANGE);
}

// --- ListBox ---

void ListBox::Build(QWidget* parent, const Rect& r) {
  auto* l = new QListWidget(parent);
  // MULTIPLESEL wins when both styles are given. With neither, the widget keeps its default of one
  // pick.
  if (styles_.count("MULTIPLESEL")) l->setSelectionMode(QAbstractItemView::MultiSelection);
  else if (styles_.count("EXTENDEDSEL")) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Told once the picks have changed: the current row moves before them (in a list of several
  // picks an arrow moves it alone, and a click or Space changes the picks where it stands).
  QObject::connect(l, &QListWidget::itemSelectionChanged, l, [this] { Notify(LBN_SELCHANGE); });
  QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this] { Notify(LBN_DBLCLK); });
  Attach(l, GetParent(), GetDlgCtrlID());
  PlaceControl(l, r, styles_);
}
// Under SORT the place is worked out from the texts already there, as in the combo box. Returns
// that place, or -1 without a widget.
int ListBox::AddString(std::u16string_view text) {
  auto* l = dynamic_cast<QListWidget*>(widget());
  if (!l) return -1;
  int at = l->count();
  if (styles_.count("SORT")) {
    QStringList items;
    for (int i = 0; i < l->count(); ++i) items << l->item(i)->text();
    at = SortedPlace(items, ToQString(text));
  }
  const QSignalBlocker block(l);
  l->insertItem(at, ToQString(text));
  return at;
}
int ListBox::InsertString(int index, std::u16string_view text) {
  auto* l = dynamic_cast<QListWidget*>(widget());
  if (!l) return -1;
  if (index < 0 || index > l->count()) index = l->count();
  const QSignalBlocker block(l);
  l->insertItem(index, ToQString(text));
  return index;
}
// Returns how many items are left, or -1 for a bad index.
int ListBox::DeleteString(int index) {
  auto* l = dynamic_cast<QListWidget*>(widget());
  if (!l || index < 0 || index >= l->count()) return -1;
  const QSignalBlocker block(l);
  // takeItem hands the item over to the caller, so it must be deleted here.
  delete l->takeItem(index);
  return l->count();
}
void ListBox::ResetContent() {
  if (auto* l = dynamic_cast<QListWidget*>(widget())) {
    const QSignalBlocker block(l);
    l->clear();
  }
}
int ListBox::GetCount() const {
  auto* l = dynamic_cast<QListWidget*>(widget());
  return l ? l->count() : 0;
}
// The current row, which in a list of several picks need not be picked; GetSelItems gives the
// picks.
int ListBox::GetCurSel() const {
  auto* l = dynamic_cast<QListWidget*>(widget());
  return l ? l->currentRow() : -1;
}
// The program's choice, so no LBN_SELCHANGE is sent. An index outside the list clears both the
// current row and the picks, which Qt keeps apart.
int ListBox::SetCurSel(int index) {
  auto* l = dynamic_cast<QListWidget*>(widget());
  if (!l) return -1;
  const QSignalBlocker block(l);
  if (index < 0 || index >= l->count()) {
    l->setCurrentRow(-1);
    l->clearSelection();
    return -1;
  }
  l->setCurrentRow(index);
  return index;
}
std::u16string ListBox::GetText(int index) const {
  auto* l = dynamic_cast<QListWidget*>(widget());
  return l && index >= 0 && index < l->count() ? FromQString(l->item(index)->text()) : std::u16string();
}
void ListBox::SetItemData(int index, std::uintptr_t data) {
  auto* l = dynamic_cast<QListWidget*>(widget());
  if (l && index >= 0 && index < l->count()) l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
}
// Gives 0 both for a bad index and for an item with no data.
std::uintptr_t ListBox::GetItemData(int index) const {
  auto* l = dynamic_cast<QListWidget*>(widget());
  return l && index >= 0 && index < l->count() ? std::uintptr_t(l->item(index)->data(Qt::UserRole).toULongLong()) : 0;
}
// The indexes come in rising order; an empty result means no picks or no widget.
std::vector<int> ListBox::GetSelItems() const {
  std::vector<int> out;
  if (auto* l = dynamic_cast<QListWidget*>(widget()))
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->isSelected()) out.push_back(i);
  return out;
}
// Acts for the user, so a disabled list refuses. The widget's own signal is held back and one
// LBN_SELCHANGE sent in its place, even when the item was already in the wanted state.
void ListBox::SetSel(int index, bool select) {
  auto* l = dynamic_cast<QListWidget*>(widget());
  if (!l || !l->isEnabled() || index < 0 || index >= l->count()) return;
  {
    const QSignalBlocker block(l);
    l->item(index)->setSelected(select);
  }
  Notify(LBN_SELCHANGE);
}
// LBN_SELCHANGE comes through the connection made in Build, and so only when the picks change.
void ListBox::Choose(int index) {
  auto* l = dynamic_cast<QListWidget*>(widget());
  if (l && l->isEnabled() && index >= 0 && index < l->count()) l->setCurrentRow(index);
}
void ListBox::DoubleClick(int index) {
  // Chosen first, so that the owner finds the row current when LBN_DBLCLK arrives.
  Choose(index);
  Notify(LBN_DBLCLK);
}

// --- ListView ---

void ListView::Build(QWidget* parent, const Rect& r) {
  // A tree widget used as a flat table: rows are top-level items, so the root needs no branch
  // marks, and there are no columns until InsertColumn adds them.
  auto* t = new QTreeWidget(parent);
  t->setRootIsDecorated(false);
  t->setColumnCount(0);
  // Qt can then measure one row for all of them, which keeps long lists quick.
  t->setUniformRowHeights(true);
  if (styles_.count("NOCOLUMNHEADER")) t->setHeaderHidden(true);
  t->setSelectionMode(styles_.count("SINGLESEL") ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
  QObject::connect(t, &QTreeWidget::itemSelectionChanged, t, [this] {
    Notification n;
    // The first selected row, or -1 when the change left none.
    n.item = GetSelectedItem();
    Notify(LVN_ITEMCHANGED, &n);
  });
  QObject::connect(t, &QTreeWidget::itemClicked, t, [this, t](QTreeWidgetItem* item) {
    Notification n;
    n.item = t->indexOfTopLevelItem(item);
    Notify(NM_CLICK, &n);
  });
  QObject::connect(t, &QTreeWidget::itemDoubleClicked, t, [this, t](QTreeWidgetItem* item) {
    Notification n;
    n.item = t->indexOfTopLevelItem(item);
    Notify(NM_DBLCLK, &n);
  });
  // The filter sees a key before the tree does, so the owner is told while the old selection still
  // stands.
  t->installEventFilter(new ListKeyFilter(this, t));
  Attach(t, GetParent(), GetDlgCtrlID());
  PlaceControl(t, r, styles_);
}
namespace {
// Cuts a cell's text at its start.
class ElideStartDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    // The base class fills in the whole option, so the elide mode has to be changed after it. A
    // long path then keeps its end, with the dots in front.
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideLeft;
  }
};
}  // namespace

// A view does not own its delegates, so the tree is made the parent and deletes this one.
void ElideColumnStart(ListView& list, int column) {
  if (auto* t = dynamic_cast<QTreeWidget*>(list.widget())) t->setItemDelegateForColumn(column, new ElideStartDelegate(t));
}

namespace {

Qt::Alignment QtAlign(ListView::ColumnAlign align) {
  switch (align) {
    case ListView::ColumnAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case ListView::ColumnAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case ListView::ColumnAlign::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// The side of a column, kept on its heading; the cells of the column take it as they are set.
Qt::Alignment ColumnAlignment(const QTreeWidget& t, int column) {
  // Keeps only the horizontal part; 0 means the heading has no side set.
  return Qt::Alignment(t.headerItem()->textAlignment(column)) & Qt::AlignHorizontal_Mask;
}

void AlignCell(QTreeWidget& t, QTreeWidgetItem& item, int column) {
  // A column without a side leaves the cell as it is.
  if (const Qt::Alignment side = ColumnAlignment(t, column)) item.setTextAlignment(column, side | Qt::AlignVCenter);
}

}  // namespace

// Puts a column between others by rebuilding the headings: setColumnCount adds at the end, so
// labels and sides are gathered first, the new one is slipped in and all are written back. With
// "A" and "B", "X" at 1 gives "A", "X", "B". Returns the place used.
int ListView::InsertColumn(int column, std::u16string_view heading, int width, ColumnAlign align) {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t) return -1;
  const int n = t->columnCount();
  // A negative place means the front here, while in InsertItem it means the end.
  column = std::clamp(column, 0, n);
  QStringList labels;
  std::vector<Qt::Alignment> sides;
  for (int i = 0; i < n; ++i) {
    labels << t->headerItem()->text(i);
    sides.push_back(ColumnAlignment(*t, i));
  }
  labels.insert(column, ToQString(heading));
  sides.insert(sides.begin() + column, QtAlign(align));
  t->setColumnCount(n + 1);
  t->setHeaderLabels(labels);
  // Sides are kept by column number, so those after the new column must be written again too.
  for (int i = 0; i <= n; ++i) t->headerItem()->setTextAlignment(i, sides[std::size_t(i)] | Qt::AlignVCenter);
  t->setColumnWidth(column, width);
  return column;
}

// Read from the heading, where InsertColumn put it; a column that does not exist counts as Left.
ListView::ColumnAlign ListView::GetColumnAlign(int column) const {
  const auto* t = dynamic_cast<const QTreeWidget*>(widget());
  if (!t || column < 0 || column >= t->columnCount()) return ColumnAlign::Left;
  const Qt::Alignment side = ColumnAlignment(*t, column);
  if (side & Qt::AlignRight) return ColumnAlign::Right;
  if (side & Qt::AlignHCenter) return ColumnAlign::Center;
  return ColumnAlign::Left;
}
// A bad index appends. Text and side are set before the item joins the tree, which owns it from
// then on. Returns the row used.
int ListView::InsertItem(int index, std::u16string_view text) {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t) return -1;
  if (index < 0 || index > t->topLevelItemCount()) index = t->topLevelItemCount();
  auto* item = new QTreeWidgetItem;
  item->setText(0, ToQString(text));
  AlignCell(*t, *item, 0);
  const QSignalBlocker block(t);
  t->insertTopLevelItem(index, item);
  return index;
}
bool ListView::SetItemText(int item, int sub, std::u16string_view text) {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t || item < 0 || item >= t->topLevelItemCount() || sub < 0) return false;
  t->topLevelItem(item)->setText(sub, ToQString(text));
  // Cells do not take the heading's side by themselves, so it is given each time a text is set.
  AlignCell(*t, *t->topLevelItem(item), sub);
  return true;
}
std::u16string ListView::GetItemText(int item, int sub) const {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t || item < 0 || item >= t->topLevelItemCount()) return {};
  return FromQString(t->topLevelItem(item)->text(sub));
}
int ListView::GetItemCount() const {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  return t ? t->topLevelItemCount() : 0;
}
// Signals stay on, so taking out a selected row can reach the owner as LVN_ITEMCHANGED;
// DeleteAllItems holds them back.
bool ListView::DeleteItem(int item) {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t || item < 0 || item >= t->topLevelItemCount()) return false;
  delete t->takeTopLevelItem(item);
  return true;
}
void ListView::DeleteAllItems() {
  if (auto* t = dynamic_cast<QTreeWidget*>(widget())) {
    const QSignalBlocker block(t);
    t->clear();
  }
}
// With several rows selected this is the topmost, not the one picked last.
int ListView::GetSelectedItem() const {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t) return -1;
  for (int i = 0; i < t->topLevelItemCount(); ++i)
    if (t->topLevelItem(i)->isSelected()) return i;
  return -1;
}
// Unlike ListBox::SetCurSel this lets the signals through. Clearing an old selection and making
// the new one are two changes, so the owner can get LVN_ITEMCHANGED first with item -1 and then
// with the new row. An index outside the list leaves nothing selected.
void ListView::SelectItem(int item) {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t) return;
  t->clearSelection();
  // The program's choice: unlike a click, it does not read the keys the user holds, so a Ctrl
  // down does not toggle the item off again nor a Shift take the rows before it.
  if (item >= 0 && item < t->topLevelItemCount())
    t->selectionModel()->setCurrentIndex(t->model()->index(item, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
void ListView::FocusItem(int item) {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t || item < 0 || item >= t->topLevelItemCount()) return;
  // NoUpdate moves the focus without touching the selection, so the focused and the selected row
  // can differ.
  t->selectionModel()->setCurrentIndex(t->model()->index(item, 0), QItemSelectionModel::NoUpdate);
}
// The row the keyboard acts from, selected or not; -1 when there is none.
int ListView::GetFocusedItem() const {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t) return -1;
  const QModelIndex current = t->selectionModel()->currentIndex();
  return current.isValid() ? current.row() : -1;
}
void ListView::ScrollToTop() {
  if (auto* t = dynamic_cast<QTreeWidget*>(widget())) t->scrollToTop();
}
void ListView::SetItemData(int item, std::uintptr_t data) {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (t && item >= 0 && item < t->topLevelItemCount())
    t->topLevelItem(item)->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(data));
}
// Sends the key in `pos` and the topmost selected row in `item`. ListKeyFilter calls it for real
// keys, and a direct call reports a key without the tree acting on it.
void ListView::PressKey(int virtualKey) {
  Notification n;
  n.pos = virtualKey;
  n.item = GetSelectedItem();
  Notify(LVN_KEYDOWN, &n);
}
// The number is kept beside the icon so that GetItemImage can give it back. A number outside the
// image list is stored as well and shows no icon.
bool ListView::SetItemImage(int item, int image) {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t || item < 0 || item >= t->topLevelItemCount()) return false;
  t->topLevelItem(item)->setData(0, kImageRole, image);
  t->topLevelItem(item)->setIcon(0, IconOf(images_, image));
  return true;
}

// -1 means a bad row or one whose picture was never set.
int ListView::GetItemImage(int item) const {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t || item < 0 || item >= t->topLevelItemCount()) return -1;
  return ImageOf(t->topLevelItem(item)->data(0, kImageRole));
}

// Gives 0 for a bad row as well as for one with no data.
std::uintptr_t ListView::GetItemData(int item) const {
  auto* t = dynamic_cast<QTreeWidget*>(widget());
  if (!t || item < 0 || item >= t->topLevelItemCount()) return 0;
  return std::uintptr_t(t->topLevelItem(item)->data(0, Qt::UserRole).toULongLong());
}

}  // namespace plat
