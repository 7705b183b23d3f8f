// The screen-colour dialog: swatches painted from the colours, colour choices, Default, and
// OK / Cancel as the caller sees them.

#include <gtest/gtest.h>

#include "design/shell/dialogs/extra_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/ui/application.h"
#include "platform/ui/common_dialogs.h"

namespace {

using Colors = std::array<COLORREF, 5>;
// The slots are background, sheet, grid, label and guide, in that order. All five differ, so a
// swatch painted from the wrong slot is noticed.
const Colors kCaller = {RGB(10, 20, 30), RGB(250, 250, 240), RGB(200, 200, 255), RGB(255, 255, 200), RGB(0, 200, 0)};

// What the view's screen-colour command does: fill, run, and take the colours only after OK.
template <class Drive>
Colors RunAsCaller(Drive drive, std::intptr_t* result = nullptr) {
  Colors view = kCaller;
  CExtraDlg dlg;
  dlg.m_screenColors = view;
  // The hook must be set before DoModal, which returns only after drive has closed the dialog. The
  // cast holds because dlg is the dialog being run.
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<CExtraDlg&>(d)); });
  const auto r = dlg.DoModal();
  if (r == plat::IDOK) view = dlg.m_screenColors;
  // Tests that look only at the colours leave result null.
  if (result) *result = r;
  return view;
}

// The colour in the middle of a control (grid swatch: just above its line) as painted.
COLORREF PixelOf(plat::Dialog& d, unsigned id) {
  const plat::Window* swatch = d.GetDlgItem(id);
  const plat::Rect r = swatch->GetClientRect();
  return swatch->GetPaintedPixel({r.Width() / 2, r.Height() / 2});
}

TEST(ExtraDlgTest, StartsWhiteAndPaintsEachSwatchFromItsColour) {
  CExtraDlg fresh;
  for (COLORREF c : fresh.m_screenColors) EXPECT_EQ(c, RGB(255, 255, 255));

  RunAsCaller([](CExtraDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Set Screen Color");
    EXPECT_EQ(PixelOf(d, CExtraDlg::IDC_BACKGROUND_SWATCH), RGB(0, 125, 197));  // never the stored one
    EXPECT_EQ(PixelOf(d, CExtraDlg::IDC_SHEET_SWATCH), kCaller[1]);
    EXPECT_EQ(PixelOf(d, CExtraDlg::IDC_LABEL_SWATCH), kCaller[3]);
    EXPECT_EQ(PixelOf(d, CExtraDlg::IDC_GUIDE_SWATCH), kCaller[4]);
    // The grid swatch: white, with one line of the grid colour across at half height.
    const plat::Window* grid = d.GetDlgItem(CExtraDlg::IDC_GRID_SWATCH);
    const plat::Rect r = grid->GetClientRect();
    const int mid = r.Height() / 2;
    // Left edge, middle and last column all show the grid colour, so the line spans the full
    // width.
    for (int x : {0, r.Width() / 2, r.Width() - 1}) EXPECT_EQ(grid->GetPaintedPixel({x, mid}), kCaller[2]) << x;
    // The rows directly above and below are white, which makes the line exactly one pixel thick.
    EXPECT_EQ(grid->GetPaintedPixel({r.Width() / 2, mid - 1}), RGB(255, 255, 255));
    EXPECT_EQ(grid->GetPaintedPixel({r.Width() / 2, mid + 1}), RGB(255, 255, 255));
    EXPECT_FALSE(d.GetDlgItem(CExtraDlg::IDC_BACKGROUND_COLOR)->IsWindowEnabled());
    tavik_test::SaveScreen(d, "extra_dlg");
    d.ClickButton(plat::IDCANCEL);
  });
}

TEST(ExtraDlgTest, AColourChoiceStartsFromTheColourAndRepaintsItsSwatch) {
  std::vector<COLORREF> offered;
  plat::CommonDialogHooks hooks;
  // The first request gets RGB(1, 2, 3) and the second nullopt, as if cancelled. Each request is
  // recorded before it is answered, so the cancelled one counts too.
  hooks.color = [&](COLORREF initial) -> std::optional<COLORREF> {
    offered.push_back(initial);
    return offered.size() == 2 ? std::nullopt : std::optional<COLORREF>(RGB(1, 2, 3));
  };
  plat::ScopedCommonDialogHooks colours(hooks);
  const Colors after = RunAsCaller([](CExtraDlg& d) {
    d.ClickButton(CExtraDlg::IDC_SHEET_COLOR);
    // Gives a queued repaint the chance to run before the swatch is read.
    plat::ProcessPendingEvents();
    EXPECT_EQ(PixelOf(d, CExtraDlg::IDC_SHEET_SWATCH), RGB(1, 2, 3));
    d.ClickButton(CExtraDlg::IDC_GUIDE_COLOR);  // cancelled: unchanged
    d.ClickButton(CExtraDlg::IDC_BACKGROUND_COLOR);  // disabled: nothing opens
    d.ClickButton(plat::IDOK);
  });
  // Sheet and guide only: a third entry would mean that the disabled background button had opened
  // a colour choice.
  EXPECT_EQ(offered, (std::vector<COLORREF>{kCaller[1], kCaller[4]}));
  EXPECT_EQ(after[1], RGB(1, 2, 3));
  EXPECT_EQ(after[4], kCaller[4]);
  EXPECT_EQ(after[0], kCaller[0]);
}

TEST(ExtraDlgTest, DefaultThenOkSetsTheStandardColoursButKeepsTheBackground) {
  const Colors after = RunAsCaller([](CExtraDlg& d) {
    d.ClickButton(CExtraDlg::IDC_DEFAULT);
    plat::ProcessPendingEvents();
    EXPECT_EQ(PixelOf(d, CExtraDlg::IDC_GUIDE_SWATCH), RGB(255, 0, 128));
    d.ClickButton(plat::IDOK);
  });
  // Slot 0 keeps the caller's RGB(10, 20, 30), while the other four change; the sheet, for
  // example, goes from RGB(250, 250, 240) to white.
  EXPECT_EQ(after, (Colors{kCaller[0], RGB(255, 255, 255), RGB(224, 224, 224), RGB(255, 255, 255), RGB(255, 0, 128)}));
}

TEST(ExtraDlgTest, CancelLeavesTheCallersColoursAfterDefaultOrAChoice) {
  plat::CommonDialogHooks hooks;
  // Equal to none of the caller's or default colours, so it would stand out if it leaked through
  // Cancel.
  hooks.color = [](COLORREF) -> std::optional<COLORREF> { return RGB(9, 9, 9); };
  plat::ScopedCommonDialogHooks colours(hooks);
  std::intptr_t result = 0;
  const Colors after = RunAsCaller(
      [](CExtraDlg& d) {
        // Default changes four slots and the choice then changes the label again, so Cancel has
        // both kinds of edit to discard.
        d.ClickButton(CExtraDlg::IDC_DEFAULT);
        d.ClickButton(CExtraDlg::IDC_LABEL_COLOR);
        d.ClickButton(plat::IDCANCEL);
      },
      &result);
  // Shows that the colours are unchanged because the dialog was cancelled, not because it ended in
  // some other way.
  EXPECT_EQ(result, plat::IDCANCEL);
  EXPECT_EQ(after, kCaller);
}

}  // namespace
