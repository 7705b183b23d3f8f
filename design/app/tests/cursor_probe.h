#pragma once
// A rectangle that notes the cursor shown while the label it is in is read or written: the wait
// cursor of the file roads is seen from inside the reading and writing themselves.

#include <optional>

#include <QApplication>
#include <QCursor>

#include "design/document/draw_rect.h"
#include "platform/archive/archive.h"

class CCursorProbe : public CDrawRect {
  PLAT_SERIAL(CCursorProbe, CDrawRect, 0)

 public:
  using CDrawRect::CDrawRect;
  CCursorProbe() = default;
  void Serialize(plat::Archive& ar) override {
    CDrawRect::Serialize(ar);
    const Qt::CursorShape shape = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    (ar.IsStoring() ? whileWritten : whileRead) = shape;
  }
  static inline std::optional<Qt::CursorShape> whileRead, whileWritten;
};
