/*
 * Shows the cells of a GridSource in a Qt table view and hands clicks and selections back to it.
 * The source counts its titles as row 0 and column 0 while the Qt model starts at the first record
 * cell, so each crossing between the two adds or takes away one. Build makes the view, its model
 * and the pointer filter, and Refresh then pulls counts, widths, selection and colours from the
 * source. The source may be set before or after Build. Nothing here watches the source, so a
 * change in it needs a Refresh.
 */
#include "platform/ui/grid_control.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include "platform/ui/window_widget.h"

namespace plat {

namespace {

// A COLORREF keeps red in its low byte: 0x0000FF becomes QColor(255, 0, 0).
QColor FromColorRef(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

int ButtonOf(Qt::MouseButton b) { return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0; }

// The bits add up, so Shift with Alt gives 1 + 4 = 5.
int ShiftOf(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Hands the pointer's presses, releases and double clicks on the cells, the titles and the corner
// to the grid's source, and lets the view go on with them.
class PointerFilter : public QObject {
 public:
  // Takes the address of the control's source pointer, not its value, so a later SetSource reaches
  // the filter too. The view owns the filter; the control's field must stay valid while the view
  // gets events.
  PointerFilter(QTableView* view, GridSource** source) : QObject(view), view_(view), source_(source) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    if (*source_ == nullptr ||
        (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick))
      return false;
    const auto* e = static_cast<QMouseEvent*>(event);
    const QPoint p = e->position().toPoint();
    // A title leaves the other number at 0: the second column title is (0, 2), and a point on
    // neither titles nor cells stays (0, 0).
    int row = 0, col = 0;
    if (watched == view_->viewport()) {
      const QModelIndex i = view_->indexAt(p);
      // The blank space beyond the last cell belongs to no cell and is not reported.
      if (!i.isValid()) return false;
      row = i.row() + 1;
      col = i.column() + 1;
    } else if (watched == view_->horizontalHeader()->viewport()) {
      const int section = view_->horizontalHeader()->logicalIndexAt(p);
      if (section < 0) return false;
      col = section + 1;
    } else if (watched == view_->verticalHeader()->viewport()) {
      const int section = view_->verticalHeader()->logicalIndexAt(p);
      if (section < 0) return false;
      row = section + 1;
    }
    GridSource& source = **source_;
    // Qt runs filters before the widget's own handling, so the source hears of a press while the
    // old selection still stands. Qt sends the second press of a double click as
    // MouseButtonDblClick, so it arrives as GridDblClick and not as another GridMouseDown.
    if (t == QEvent::MouseButtonPress) source.GridMouseDown(ButtonOf(e->button()), ShiftOf(e->modifiers()), row, col);
    else if (t == QEvent::MouseButtonRelease) source.GridMouseUp(ButtonOf(e->button()), ShiftOf(e->modifiers()), row, col);
    else source.GridDblClick(row, col);
    return false;
  }

 private:
  QTableView* view_;
  GridSource** source_;
};

}  // namespace

// Grid row 0 is the horizontal header and grid column 0 the vertical one; the model's cell (r, c)
// is the grid's (r + 1, c + 1).
class GridControl::Model : public QAbstractTableModel {
 public:
  explicit Model(QObject* parent) : QAbstractTableModel(parent) {}
  GridSource* source = nullptr;
  // The title row is not a model row: 5 grid rows give 4 here, and a source with none gives 0
  // rather than -1. A valid parent has no children because the table is flat.
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() || source == nullptr ? 0 : std::max(source->GridRows() - 1, 0);
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() || source == nullptr ? 0 : std::max(source->GridCols() - 1, 0);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (source == nullptr) return {};
    if (role == Qt::DisplayRole) return ToQString(source->GridText(index.row() + 1, index.column() + 1));
    if (role == Qt::TextAlignmentRole) {
      return QVariant::fromValue(Qt::AlignVCenter | (source->GridColCentred(index.column() + 1) ? Qt::AlignHCenter : Qt::AlignLeft));
    }
    return {};
  }
  // Section 0 across reads grid cell (0, 1), and section 0 down reads (1, 0).
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (source == nullptr || role != Qt::DisplayRole) return {};
    return orientation == Qt::Horizontal ? ToQString(source->GridText(0, section + 1))
                                         : ToQString(source->GridText(section + 1, 0));
  }
  // A reset lets the row and column counts change freely, but it also drops the view's selection
  // and current cell, which Refresh puts back.
  void Reset() {
    beginResetModel();
    endResetModel();
  }
};

GridControl::~GridControl() = default;

void GridControl::Build(QWidget* parent, const Rect& r) {
  auto* view = new QTableView(parent);
  model_ = new Model(view);
  model_->source = source_;
  view->setModel(model_);
  // One unbroken block is what two corners can describe, which is the form GridSelect takes.
  view->setSelectionMode(QAbstractItemView::ContiguousSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->verticalHeader()->setDefaultSectionSize(QFontMetrics(view->font()).height() + 4);
  // Must follow setModel, which gives the view a new selection model. Qt reports a set of cells;
  // this turns it into the current cell and the opposite corner.
  QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view, [this, view] {
    if (source_ == nullptr) return;
    const QModelIndex current = view->selectionModel()->currentIndex();
    if (!current.isValid()) return;
    int row = current.row() + 1, col = current.column() + 1, rowSel = row, colSel = col;
    const QModelIndexList picked = view->selectionModel()->selectedIndexes();
    // Row and column are judged apart by distance from the current cell: with (5, 2) current and
    // rows 2 to 5 of columns 2 to 3 picked, the other corner is (2, 3).
    for (const QModelIndex& i : picked) {
      // The corner of the selection across from the current cell.
      if (std::abs(i.row() + 1 - row) >= std::abs(rowSel - row)) rowSel = i.row() + 1;
      if (std::abs(i.column() + 1 - col) >= std::abs(colSel - col)) colSel = i.column() + 1;
    }
    int oldRow, oldCol, oldRowSel, oldColSel;
    source_->GridCurrent(&oldRow, &oldCol, &oldRowSel, &oldColSel);
    // The source hears only of a difference from what it already holds.
    if (oldRow != row || oldCol != col || oldRowSel != rowSel || oldColSel != colSel) source_->GridSelect(row, col, rowSel, colSel);
  });
  auto* pointer = new PointerFilter(view, &source_);
  // Mouse events go to the viewports of the table and its headers, not to the outer widgets, so
  // the filter sits on all three.
  view->viewport()->installEventFilter(pointer);
  view->horizontalHeader()->viewport()->installEventFilter(pointer);
  view->verticalHeader()->viewport()->installEventFilter(pointer);
  Attach(view, GetParent(), GetDlgCtrlID());
  view->setGeometry(r.left, r.top, std::max(r.Width(), 0), std::max(r.Height(), 0));
  view->show();
  Refresh();
}

void GridControl::SetSource(GridSource* source) {
  source_ = source;
  if (model_ != nullptr) model_->source = source;
  Refresh();
}

// Does nothing until there are a view, a model and a source. The selection model is silenced so
// that restoring the source's own selection does not come back as a GridSelect.
void GridControl::Refresh() {
  auto* view = dynamic_cast<QTableView*>(widget());
  if (view == nullptr || model_ == nullptr || source_ == nullptr) return;
  const QSignalBlocker quiet(view->selectionModel());
  model_->Reset();
  // At 96 dots per inch a pixel is 1440 / 96 = 15 twips, so 1500 twips make 100 pixels.
  view->verticalHeader()->setMinimumWidth(source_->GridColWidth(0) / 15);
  for (int c = 1; c < source_->GridCols(); ++c) view->setColumnWidth(c - 1, source_->GridColWidth(c) / 15);
  int row, col, rowSel, colSel;
  source_->GridCurrent(&row, &col, &rowSel, &colSel);
  if (row >= 1 && col >= 1) {
    const QModelIndex current = model_->index(row - 1, col - 1);
    // Moves the current cell alone; the block is selected next, from that cell to the other
    // corner. A corner of 0 is taken as the first record row or column.
    view->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    view->selectionModel()->select(QItemSelection(current, model_->index(std::max(rowSel - 1, 0), std::max(colSel - 1, 0))),
                                   QItemSelectionModel::ClearAndSelect);
  }
  QPalette palette = view->palette();
  palette.setColor(QPalette::Highlight, FromColorRef(source_->GridSelBackColor()));
  palette.setColor(QPalette::HighlightedText, FromColorRef(source_->GridSelForeColor()));
  view->setPalette(palette);
}

int GridControl::TextWidth(std::u16string_view text) const {
  const QWidget* w = widget();
  return w != nullptr ? QFontMetrics(w->font()).horizontalAdvance(ToQString(text)) : 0;
}

// Counts whole rows of the default height, at least one: 107 pixels with rows of 20 give 5.
int GridControl::VisibleRowCount() const {
  auto* view = dynamic_cast<QTableView*>(widget());
  if (view == nullptr) return 0;
  const int height = view->verticalHeader()->defaultSectionSize();
  return height > 0 ? std::max(view->viewport()->height() / height, 1) : 0;
}

void GridControl::ScrollToRow(int row) {
  auto* view = dynamic_cast<QTableView*>(widget());
  if (view != nullptr && model_ != nullptr && row >= 1) view->scrollTo(model_->index(row - 1, 0));
}

// Goes straight to the source with no Qt event, so the view's selection stays where it is.
void GridControl::PressCell(int row, int col, int button, int shift) {
  if (source_ != nullptr) source_->GridMouseDown(button, shift, row, col);
}

void GridControl::ReleaseCell(int row, int col, int button, int shift) {
  if (source_ != nullptr) source_->GridMouseUp(button, shift, row, col);
}

void GridControl::DoubleClickCell(int row, int col) {
  if (source_ != nullptr) source_->GridDblClick(row, col);
}

// visualRect counts from the viewport, and mapTo adds the room the titles take. Right and bottom
// lie just past the cell: x 40 and width 50 give right 90.
Rect GridControl::CellRect(int row, int col) const {
  auto* view = dynamic_cast<QTableView*>(widget());
  if (view == nullptr || model_ == nullptr || row < 1 || col < 1) return {};
  const QRect cell = view->visualRect(model_->index(row - 1, col - 1));
  const QPoint at = view->viewport()->mapTo(view, cell.topLeft());
  return {at.x(), at.y(), at.x() + cell.width(), at.y() + cell.height()};
}

// Signals stay on, so a changed selection reaches GridSelect as a real click's would; no
// GridMouseDown is sent.
void GridControl::ClickCell(int row, int col) {
  auto* view = dynamic_cast<QTableView*>(widget());
  if (view == nullptr || model_ == nullptr || row < 1 || col < 1) return;
  view->selectionModel()->setCurrentIndex(model_->index(row - 1, col - 1), QItemSelectionModel::ClearAndSelect);
}

}  // namespace plat
