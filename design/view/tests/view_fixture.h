#pragma once
// The layout view's tests share one fixture: a clean application, a document joined to a real
// view window (Qt's offscreen platform) and a main frame, and helpers that drive the widget with
// Qt's test events and read the pixels the view paints.

#include <memory>
#include <vector>

#include <QPoint>
#include <Qt>

#include <gtest/gtest.h>

#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/view/tavik_view.h"

namespace view_test {

// The main frame's read-outs and zoom controls as the view sets them.
class RecordingFrame : public CDocumentFrame {
 public:
  CDocumentView* GetActiveView() const override { return active; }
  void SetObjectSizeText(std::u16string_view text) override { sizeText = text; }
  void SetCursorPositionText(std::u16string_view text) override { cursorText = text; }
  void ShowZoom(int z) override { zoom = z; }
  void ShowColorBar() override { ++colorBarShown; }
  // The label kept in place of a new one, as a frame whose File New keeps the view.
  bool RenewDocument() override { return renews; }
  CDocumentView* active = nullptr;
  std::u16string sizeText, cursorText;
  int zoom = 0;
  int colorBarShown = 0;
  bool renews = false;
};

class ViewTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A rectangle object of the given kind on `rect`, appended to the document.
  CDrawRect* AddRect(const plat::Rect& rect, int kind = CDrawRect::kRectangle);
  // Empties the label as the program does: nothing stays selected that is gone.
  void ClearObjects();
  // The colour the view shows at a client pixel.
  std::uint32_t Pixel(plat::Point client);
  // The client pixel of a document point at the current zoom and scroll.
  plat::Point At(plat::Point doc) const { return view_->DocToClient(doc); }
  std::vector<std::uint8_t> Saved();

  // Mouse and keys as a user gives them, at client pixels.
  void Press(plat::Point p, Qt::KeyboardModifiers mods = Qt::NoModifier);
  void Move(plat::Point p, Qt::KeyboardModifiers mods = Qt::NoModifier);
  void Release(plat::Point p, Qt::KeyboardModifiers mods = Qt::NoModifier);
  void Drag(plat::Point from, plat::Point to, Qt::KeyboardModifiers mods = Qt::NoModifier, int steps = 4);
  void Click(plat::Point p, Qt::KeyboardModifiers mods = Qt::NoModifier);
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);

  std::filesystem::path dir_;
  RecordingFrame frame_;
  std::unique_ptr<CTavikDoc> doc_;
  std::unique_ptr<CTavikView> view_;
};

}  // namespace view_test
