// The custom colour dialog: swatches painted from the colours, Define through the colour
// dialog, the defaults, and what the caller takes after OK or Cancel.

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "design/shell/dialogs/custom_color_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/ui/application.h"
#include "platform/ui/common_dialogs.h"

namespace {

using Colors = std::array<COLORREF, 3>;
const Colors kCaller = {RGB(200, 10, 10), RGB(10, 200, 10), RGB(10, 10, 200)};

// What the caller does: fill from its table, run, take the colours only after OK.
template <class Drive>
Colors RunAsCaller(Drive drive) {
  Colors table = kCaller;
  CCustomColorSettingDlg dlg;
  dlg.m_colors = table;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<CCustomColorSettingDlg&>(d)); });
  if (dlg.DoModal() == plat::IDOK) table = dlg.m_colors;
  return table;
}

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
  hooks.color = [&](COLORREF initial) -> std::optional<COLORREF> {
    offered.push_back(initial);
    return offered.size() == 2 ? std::nullopt : std::optional<COLORREF>(RGB(1, 2, 3));
  };
  plat::ScopedCommonDialogHooks colours(hooks);
  const Colors after = RunAsCaller([](CCustomColorSettingDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Custom Color Setting");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SwatchPixel(d, i), kCaller[i]) << i;
    tavik_test::SaveScreen(d, "custom_color_dlg");
    d.ClickButton(CCustomColorSettingDlg::IDC_DEFINE[1]);
    plat::ProcessPendingEvents();
    EXPECT_EQ(SwatchPixel(d, 1), RGB(1, 2, 3));
    d.ClickButton(CCustomColorSettingDlg::IDC_DEFINE[2]);  // cancelled: kept
    EXPECT_EQ(SwatchPixel(d, 2), kCaller[2]);
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(offered, (std::vector<COLORREF>{kCaller[1], kCaller[2]}));
  EXPECT_EQ(after, (Colors{kCaller[0], RGB(1, 2, 3), kCaller[2]}));
}

TEST(CustomColorDlgTest, ResetGivesTheDefaultsButCancelKeepsTheCallersColours) {
  const Colors cancelled = RunAsCaller([](CCustomColorSettingDlg& d) {
    d.ClickButton(CCustomColorSettingDlg::IDC_RESET);
    plat::ProcessPendingEvents();
    EXPECT_EQ(SwatchPixel(d, 0), RGB(0, 0, 128));
    EXPECT_EQ(SwatchPixel(d, 1), RGB(0, 128, 0));
    EXPECT_EQ(SwatchPixel(d, 2), RGB(128, 128, 128));
    d.ClickButton(plat::IDCANCEL);
  });
  EXPECT_EQ(cancelled, kCaller);
  const Colors taken = RunAsCaller([](CCustomColorSettingDlg& d) {
    d.ClickButton(CCustomColorSettingDlg::IDC_RESET);
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(taken, CCustomColorSettingDlg::kDefaultColors);
}

}  // namespace
