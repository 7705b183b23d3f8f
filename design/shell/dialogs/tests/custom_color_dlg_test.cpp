// The custom colour dialog: swatches painted from the colours, Define through the colour
// dialog, the defaults, and what the caller takes after OK or Cancel.

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDialog>
#include <QLineEdit>

#include "design/shell/dialogs/custom_color_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/ui/application.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/modal_press.h"
#include "platform/ui/tests/window_press.h"

namespace {

using Colors = std::array<COLORREF, 3>;
// Three colours that differ from each other, from the white of a fresh dialog and from the reset
// colours, so a swapped, unfilled or wrongly reset slot fails a comparison.
const Colors kCaller = {RGB(200, 10, 10), RGB(10, 200, 10), RGB(10, 10, 200)};

// What the caller does: fill from its table, run, take the colours only after OK.
template <class Drive>
Colors RunAsCaller(Drive drive) {
  Colors table = kCaller;
  CCustomColorSettingDlg dlg;
  dlg.m_colors = table;
  // The hook hands over the dialog that DoModal runs below, which is what makes the downcast
  // valid. It has to be in place before DoModal, since that call returns only once drive has
  // closed the dialog.
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<CCustomColorSettingDlg&>(d)); });
  if (dlg.DoModal() == plat::IDOK) table = dlg.m_colors;
  return table;
}

// Reads the pixel at the centre of swatch i, clear of a border at its edge. The index goes
// straight into IDC_SWATCH, so it must be 0 to 2.
COLORREF SwatchPixel(plat::Dialog& d, int i) {
  const plat::Window* swatch = d.GetDlgItem(CCustomColorSettingDlg::IDC_SWATCH[i]);
  const plat::Rect r = swatch->GetClientRect();
  return swatch->GetPaintedPixel({r.Width() / 2, r.Height() / 2});
}

TEST(CustomColorDlgTest, SwatchesShowTheColoursAndDefineTakesTheChosenOne) {
  CCustomColorSettingDlg fresh;
  for (COLORREF c : fresh.m_colors) EXPECT_EQ(c, RGB(255, 255, 255));

  std::vector<COLORREF> offered;
  plat::CommonDialogHooks hooks;
  // Answers by call count, and the push comes before the test: the first call sees size 1 and
  // returns RGB(1, 2, 3), the second sees size 2 and returns nullopt, which stands for Cancel.
  hooks.color = [&](COLORREF initial) -> std::optional<COLORREF> {
    offered.push_back(initial);
    return offered.size() == 2 ? std::nullopt : std::optional<COLORREF>(RGB(1, 2, 3));
  };
  plat::ScopedCommonDialogHooks colours(hooks);
  const Colors after = RunAsCaller([](CCustomColorSettingDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Custom Color Setting");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SwatchPixel(d, i), kCaller[i]) << i;
    tavik_test::SaveScreen(d, "custom_color_dlg");
    plat::test::PressAt(d.GetDlgItem(CCustomColorSettingDlg::IDC_DEFINE[1])->widget());
    // Lets a queued repaint run before the pixel is read.
    plat::ProcessPendingEvents();
    EXPECT_EQ(SwatchPixel(d, 1), RGB(1, 2, 3));
    plat::test::PressAt(d.GetDlgItem(CCustomColorSettingDlg::IDC_DEFINE[2])->widget());  // cancelled: kept
    EXPECT_EQ(SwatchPixel(d, 2), kCaller[2]);
    plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
  });
  // Two entries in the order of the presses: each Define offered its own swatch's colour, and the
  // second was not started from the RGB(1, 2, 3) just chosen for its neighbour.
  EXPECT_EQ(offered, (std::vector<COLORREF>{kCaller[1], kCaller[2]}));
  EXPECT_EQ(after, (Colors{kCaller[0], RGB(1, 2, 3), kCaller[2]}));
}

// Both runs press Reset and differ in the closing button, so the difference in what the caller
// holds comes from OK or Cancel alone.
TEST(CustomColorDlgTest, ResetGivesTheDefaultsButCancelKeepsTheCallersColours) {
  const Colors cancelled = RunAsCaller([](CCustomColorSettingDlg& d) {
    plat::test::PressAt(d.GetDlgItem(CCustomColorSettingDlg::IDC_RESET)->widget());
    plat::ProcessPendingEvents();
    // None of these equals the caller's colour in the same slot, so the pixels prove that Reset
    // had taken effect before Cancel dropped it.
    EXPECT_EQ(SwatchPixel(d, 0), RGB(0, 0, 128));
    EXPECT_EQ(SwatchPixel(d, 1), RGB(0, 128, 0));
    EXPECT_EQ(SwatchPixel(d, 2), RGB(128, 128, 128));
    plat::test::PressAt(d.GetDlgItem(plat::IDCANCEL)->widget());
  });
  EXPECT_EQ(cancelled, kCaller);
  const Colors taken = RunAsCaller([](CCustomColorSettingDlg& d) {
    plat::test::PressAt(d.GetDlgItem(CCustomColorSettingDlg::IDC_RESET)->widget());
    plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
  });
  EXPECT_EQ(taken, CCustomColorSettingDlg::kDefaultColors);
}

// Define through the system's own colour dialog: it opens on the swatch's colour, and the colour
// typed into it comes back with its red, green and blue in their places; its Cancel keeps the old.
TEST(CustomColorDlgTest, DefineTakesTheColourOfTheSystemDialog) {
  plat::ScopedUnansweredModalWatcher real(nullptr);  // the colour dialog is answered by its buttons
  std::vector<QColor> opened;
  // Presses Define for swatch i and answers the dialog that opens: typed is the text for its
  // colour field, or null to press Cancel.
  const auto define = [&](plat::Dialog& d, int i, const char* typed) {
    // Must be arranged before the press below, because the press does not come back until the
    // modal colour dialog has been closed.
    plat::test::DriveWhenModalUp(
        [&, typed](QWidget* modal) {
          auto* colours = qobject_cast<QColorDialog*>(modal);
          // QColorDialog has no public accessor for this field, so it is recognised as the visible
          // line edit whose text starts with '#'.
          QLineEdit* html = nullptr;
          if (colours != nullptr)
            for (QLineEdit* field : modal->findChildren<QLineEdit*>())
              if (field->isVisible() && field->text().startsWith('#')) html = field;
          // Rejecting the dialog ends its modal loop; returning with it still open would leave the
          // test waiting instead of failing.
          if (html == nullptr) {
            ADD_FAILURE() << "the system colour dialog with its #rrggbb field";
            if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
            return;
          }
          // Recorded before anything is typed, since typing changes the current colour.
          opened.push_back(colours->currentColor());
          if (typed == nullptr) return plat::test::PressAt(plat::test::ButtonIn(modal, "Cancel"));
          plat::test::PressAt(html);
          plat::test::TypeIntoFocus(html, typed);
          plat::test::PressAt(plat::test::ButtonIn(modal, "OK"));
        },
        d.widget());
    plat::test::PressAt(d.GetDlgItem(CCustomColorSettingDlg::IDC_DEFINE[std::size_t(i)])->widget());
    plat::ProcessPendingEvents();
  };
  const Colors after = RunAsCaller([&](CCustomColorSettingDlg& d) {
    // Hex 0a, 14 and 1e are 10, 20 and 30. Three different values make a swap of red and blue
    // visible, as it would give RGB(30, 20, 10).
    define(d, 0, "#0a141e");
    EXPECT_EQ(SwatchPixel(d, 0), RGB(10, 20, 30));
    define(d, 2, nullptr);
    EXPECT_EQ(SwatchPixel(d, 2), kCaller[2]);
    plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
  });
  EXPECT_EQ(opened, (std::vector<QColor>{QColor(200, 10, 10), QColor(10, 10, 200)})) << "each opens on its swatch's colour";
  EXPECT_EQ(after, (Colors{RGB(10, 20, 30), kCaller[1], kCaller[2]}));
}

}  // namespace
