// Pictures of windows as the user would see them, for tests and the screen-rendering tool.

#include <algorithm>
#include <string>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>

#include "platform/ui/window.h"
#include "platform/ui/window_widget.h"

namespace plat {

// Returns false when there is no widget or the file cannot be written. A child widget is saved
// just as it is grabbed; only a top-level window gets the drawn caption.
bool Window::SaveImage(const std::filesystem::path& file) const {
  QWidget* w = widget();
  if (!w) return false;
  // Runs the events still waiting, so that pending layout and updates are in the picture.
  QApplication::processEvents();
  const QPixmap content = w->grab();
  if (!w->isWindow()) return content.save(QString::fromStdString(file.string()), "PNG");
  // The offscreen platform draws no frame: add a plain caption strip and border so the picture
  // shows the window's title as a user would see it.
  QFont captionFont = QApplication::font();
  captionFont.setBold(true);
  const QFontMetrics fm(captionFont);
  const int border = 1;
  const int caption = fm.height() + 8;
  // The caption height already includes the top border, so the border is added once to the height
  // but twice to the width. Content of 200 x 100 with a font height of 16 has a caption of 24 and
  // gives an image of 202 x 125.
  QImage image(content.width() + 2 * border, content.height() + caption + border, QImage::Format_RGB32);
  image.fill(QColor(90, 90, 90));
  QPainter p(&image);
  // Inset by the border, so the grey fill stays visible as a thin line around the caption and the
  // content.
  p.fillRect(QRect(border, border, content.width(), caption - border), QColor(0, 84, 153));
  p.setPen(Qt::white);
  p.setFont(captionFont);
  p.drawText(QRect(border + 6, border, content.width() - 12, caption - border), Qt::AlignVCenter | Qt::AlignLeft,
             fm.elidedText(w->windowTitle(), Qt::ElideRight, content.width() - 12));
  p.drawPixmap(border, caption, content);
  // Ends the painting before the image is saved, while the painter still exists.
  p.end();
  return image.save(QString::fromStdString(file.string()), "PNG");
}

namespace {

// Names a widget for a report line, as in "QPushButton 'OK' (okButton)". Widgets other than
// buttons and labels show an empty text between the quotes.
std::string Describe(const QWidget* w) {
  QString text;
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  else if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  return std::string(w->metaObject()->className()) + " '" + text.toStdString() + "' (" + w->objectName().toStdString() + ")";
}

// Checks the children of one widget, then calls itself for each of them, so overlaps are looked
// for among siblings only and never between widgets of different parents.
void CollectProblems(const QWidget* parent, std::vector<std::string>& problems) {
  std::vector<const QWidget*> shown;
  for (const QObject* o : parent->children()) {
    const auto* w = qobject_cast<const QWidget*>(o);
    // isVisibleTo asks whether the child would show if the parent did, so a window that is not on
    // screen can be checked too. A skipped child is not descended into either.
    if (!w || w->isWindow() || !w->isVisibleTo(parent) || w->width() <= 0 || w->height() <= 0) continue;
    shown.push_back(w);
    const auto* label = qobject_cast<const QLabel*>(w);
    // A button of a picture alone (or drawn by its owner without a caption) has no text to cut.
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    // Wrapping labels are left out here because they may be narrower than their whole text; they
    // are measured by lines further down.
    const bool text = (button && !button->text().isEmpty()) || qobject_cast<const QComboBox*>(w) ||
                      (label && label->pixmap().isNull() && !label->wordWrap());
    if (text && w->width() < w->minimumSizeHint().width())
      problems.push_back("cut: " + Describe(w));
    // A wrapping static whose text needs more lines than its height shows loses the rest.
    if (label && label->wordWrap() && label->pixmap().isNull() && !label->text().isEmpty()) {
      // At least 1, because it is the divisor below.
      const int line = std::max(1, QFontMetrics(label->font()).lineSpacing());
      // Both counts round to the nearest line, so a few pixels of difference are not reported.
      // With a line of 16, a needed height of 50 counts as 3 lines and an actual height of 36 as
      // 2, which is reported.
      const int needed = (label->heightForWidth(label->width()) + line / 2) / line;
      // Inside this block the name hides the outer list of widgets and means a count of lines.
      const int shown = std::max(1, (label->height() + line / 2) / line);
      if (needed > shown)
        problems.push_back("hidden lines: " + Describe(w) + " needs " + std::to_string(needed) + " lines, shows " +
                           std::to_string(shown));
    }
    CollectProblems(w, problems);
  }
  // Siblings share their parent's coordinates, so their geometries compare directly, and starting
  // j after i reports a pair once. Widgets that only touch do not intersect, such as one at x 0
  // with a width of 10 beside one at x 10.
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      if (shown[i]->geometry().intersects(shown[j]->geometry()))
        problems.push_back("overlap: " + Describe(shown[i]) + " and " + Describe(shown[j]));
}

// The leaf widgets under `w` whose rectangle leaves `visible` (top-level coordinates), the part of
// their ancestors the window shows.
void CollectClipped(const QWidget* top, const QWidget* w, const QRect& visible, std::vector<std::string>& clipped) {
  // Stays true only when no shown child is found. A container is not reported itself; its children
  // are judged instead.
  bool leaf = true;
  for (const QObject* o : w->children()) {
    const auto* c = qobject_cast<const QWidget*>(o);
    if (!c || c->isWindow() || !c->isVisibleTo(top) || c->width() <= 0 || c->height() <= 0) continue;
    leaf = false;
    // Mapped to the top-level widget, so that rectangles from different depths can be compared.
    const QRect rect(c->mapTo(top, QPoint(0, 0)), c->size());
    // The visible part shrinks at each level. In a window 100 wide, a panel at x 50 that is also
    // 100 wide shows 50 to 99, so a child covering 90 to 119 is reported even though it lies
    // inside the panel.
    CollectClipped(top, c, visible & rect, clipped);
  }
  const QRect rect(w->mapTo(top, QPoint(0, 0)), w->size());
  if (leaf && w != top && !visible.contains(rect)) clipped.push_back("clipped: " + Describe(w));
}

}  // namespace

// Starts with the window's own rectangle as the visible part. An empty result can also mean that
// there is no widget.
std::vector<std::string> Window::ClippedControls() const {
  std::vector<std::string> clipped;
  if (QWidget* w = widget()) {
    QApplication::processEvents();
    CollectClipped(w, w, w->rect(), clipped);
  }
  return clipped;
}

// Waiting events run first, so that sizes are measured after pending layout. Without a widget the
// result is empty, the same as for a window with no problems.
std::vector<std::string> Window::LayoutProblems() const {
  std::vector<std::string> problems;
  if (QWidget* w = widget()) {
    QApplication::processEvents();
    CollectProblems(w, problems);
  }
  return problems;
}

// Grabs the whole window on each call, so to read many pixels take GetPaintedPicture once.
COLORREF Window::GetPaintedPixel(Point point) const { return GetPaintedPicture().GetPixel(point.x, point.y); }

Bitmap Window::GetPaintedPicture() const {
  QWidget* w = widget();
  if (!w) return {};
  QApplication::processEvents();
  // This format holds each pixel as one 32-bit value, which is what lets the rows below be read as
  // std::uint32_t.
  const QImage image = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  std::vector<std::uint32_t> pixels(std::size_t(image.width()) * std::size_t(image.height()));
  // Copied row by row into a vector without gaps, where row y starts at y * width. The alpha byte
  // is forced to opaque: 0x00112233 becomes 0xFF112233.
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    std::transform(row, row + image.width(), pixels.begin() + std::ptrdiff_t(y) * image.width(),
                   [](std::uint32_t p) { return 0xFF000000u | p; });
  }
  return Bitmap::FromPixels(image.width(), image.height(), std::move(pixels));
}

}  // namespace plat
