#pragma once
// What the wrap-around and flag text pages share: the face, size, width, colour and style fields
// both pages hold, the size and width boxes checked as the user types, the character height of
// the chosen face, the face and colour lists, and the preview asked of the wizard after every
// accepted change. Enter and Escape never end a page.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CColorComboBox;
class WireWizardDlg;

// The control ids in which the two text pages differ.
struct WireTextPageIds {
  unsigned font, size, charHeight, charHeightLabel, charHeightUnit, width, color;
  unsigned bold, italic, underline;
};

class WireTextPage : public plat::Dialog {
 public:
  static constexpr unsigned IDS_CANNOT_FIND_FONT = 34005;
  static constexpr unsigned IDS_TAPE = 34055;
  static constexpr unsigned IDS_SIZE_RANGE = 43229;
  static constexpr unsigned IDS_WIDTH_RANGE = 43241;
  static constexpr unsigned IDS_LEFT = 43253;
  static constexpr unsigned IDS_CENTER = 43254;
  static constexpr unsigned IDS_RIGHT = 43255;
  static constexpr unsigned IDB_ALIGN_LEFT = 288;
  static constexpr unsigned IDB_ALIGN_CENTER = 290;
  static constexpr unsigned IDB_ALIGN_RIGHT = 289;

  WireTextPage(unsigned templateId, const WireTextPageIds& ids, WireWizardDlg* wizard);
  ~WireTextPage() override;

  WireWizardDlg* wizardBase = nullptr;
  int ready = 1;  // 1: accepted changes are passed on to the wizard
  std::u16string fontName;
  std::u16string textSizeText;          // inches, as typed
  std::u16string textWidthPercentText;  // percent, as typed or picked
  int bold = 0, italic = 0, underline = 0;
  int textColor = 1;
  std::u16string charHeightText;  // inches, shown only

  // Asks the wizard for the preview of its mode.
  void NotifyPreview();
  // The character height of the chosen face at the typed size into charHeightText.
  void CalcCharHeight();
  // Adds `face` to the font list unless it is listed; false when it could not be added.
  bool AddFontName(const std::u16string& face);

  // OK's face check: false (the list to be focused) when the list chooses nothing while the page
  // holds a face; else the chosen face becomes the page's face.
  bool TakeChosenFace();
  // OK's size and width checks: 0 when both pass, else the refused box (its message shown).
  unsigned CheckSizeAndWidth();

  bool PreTranslateKey(int virtualKey) override;

  // The width check of the wrap-around page: a number past the 32-bit range is refused and the
  // previous text put back. The flag page stores it and saturates it into the range.
  bool saturateHugeWidth = false;

 protected:
  // The font list: an empty entry first when the face is empty, then the offered faces (the
  // list's own order), the first entry beginning with the face chosen; "Cannot find font" when
  // none does and the label is the view's only selected object.
  void FillFontList();
  void FillColorList();
  void ShowCharHeight();
  void SetAlignmentTips(std::initializer_list<std::pair<unsigned, unsigned>> buttonTips);
  void SetAlignmentBitmaps(unsigned left, unsigned center, unsigned right, bool enabled);

  void OnEnChangeSize();
  void OnCbnSelchangeWidth();
  void OnCbnEditchangeWidth();
  void OnCbnSelchangeTextColor();
  // A style box's click: fields from the controls, a value above 1 made 0, back to the controls.
  void OnStyleClicked();
  // A new face chosen: the label preview drawn and the wizard's current preview repainted.
  void OnCbnSelchangeFont();
  // A radio handler acts only while its own button is checked.
  bool Checked(unsigned id) const;

  WireTextPageIds tids_;
  std::unique_ptr<CColorComboBox> colorCombo_;
};

class CDrawText;

// The lines of an edit's text as the edit counts them: broken only where the user broke them, an
// empty text being one empty line.
std::vector<std::u16string> EditLines(const std::u16string& text);
// Clears what an earlier fitting left in a label's text box (pitch, line spacing, inner margins
// and their ratios, the second string), so that the layout starts from the new font height.
void ClearTextFitting(CDrawText& box);
// A page's text with its lines into a label's text box.
void SetBoxText(CDrawText& box, const std::u16string& text, const std::vector<std::u16string>& lines);

// "%.2f" of a length in 1/10 mm shown in inches.
std::u16string InchText(int tenthMm);
// The number a C library reads at the start of `text` (0 when none), as the pages read their boxes.
double LeadingDecimal(const std::u16string& text);
long LeadingInteger(const std::u16string& text);
