#pragma once
// The wizards' picture buttons: a push button whose colours, picture, text and edges follow a
// look per state (hover, normal, pressed, disabled), and a toggle built on it.

#include <map>
#include <string>
#include <string_view>

#include "design/shell/tavik_app.h"
#include "platform/base/geometry.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"

namespace plat {
class Button;
}

// How a button looks in one state.
struct ButtonTextStyle {
  COLORREF textColor = 0;
  plat::LogFont font = DefaultFont();
  unsigned format = 0x2015;  // DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EDITCONTROL
  COLORREF background = DefaultBackground();
  unsigned bitmapId = 0;     // 0: no picture
  int noRaisedEdge = 1;
  int pressedEdge = 1;
  int reserved = 0;
  int hover = 0;             // the hover look shows while the pointer is over the button

  static plat::LogFont DefaultFont();
  static COLORREF DefaultBackground();
};

// What the owner-drawn button hands its painter.
struct DrawItemStruct {
  plat::Dc* dc = nullptr;
  plat::Rect rcItem;
  unsigned itemState = 0;  // ODS_SELECTED, ODS_FOCUS, ODS_DISABLED
};

class CCustomButton {
 public:
  enum State { kHover = 0, kNormal = 1, kPressed = 2, kDisabled = 3 };

  virtual ~CCustomButton() = default;
  // Draws `button` of a dialog from now on, and follows the pointer over it.
  virtual void Attach(plat::Button* button);

  virtual void DrawItem(const DrawItemStruct* item);
  virtual void SetStateLook(int state, const ButtonTextStyle& look) { m_looks[state] = look; }
  virtual void UpdateState(unsigned itemState);
  virtual void FillBackground(plat::Dc& dc, const plat::Rect& rect, COLORREF color);
  // The look's picture stretched over the face; its transparent parts show `face`, the fill.
  virtual void DrawBitmap(plat::Dc& dc, const plat::Rect& rect, unsigned bitmapId, COLORREF face);
  virtual void DrawLabel(plat::Dc& dc, const plat::Rect& rect, COLORREF textColor, unsigned format,
                         const plat::LogFont& font, std::u16string_view text);
  virtual void DrawPressedEdge(plat::Dc& dc, const plat::Rect& rect, unsigned itemState);

  void OnMouseHover();
  void OnMouseLeave();
  // The look of a state; a state never set gets the default look.
  ButtonTextStyle& Look(int state) { return m_looks[state]; }

  bool m_bHover = false;
  int m_nState = kNormal;
  std::map<int, ButtonTextStyle> m_looks;
  std::u16string m_text;  // the caption when no button is attached

 protected:
  std::u16string Text() const;
  // The drawing of either kind of button with its look.
  void DrawWithLook(const DrawItemStruct* item, const ButtonTextStyle& look);
  void Redraw();
  plat::Button* m_pButton = nullptr;
};

// A toggle: its look follows whether it is checked; it has no hover look.
class CCustomCheckButton : public CCustomButton {
 public:
  enum CheckState { kUnchecked = 0, kChecked = 1, kCheckDisabled = 2 };

  void Attach(plat::Button* button) override;
  void DrawItem(const DrawItemStruct* item) override;
  void SetStateLook(int state, const ButtonTextStyle& look) override { m_checkLooks[state] = look; }
  void UpdateState(unsigned itemState) override;
  void SetChecked(bool checked);
  bool GetChecked() const { return m_bChecked; }

  bool m_bChecked = false;
  int m_nCheckState = kUnchecked;
  std::map<int, ButtonTextStyle> m_checkLooks;
};
