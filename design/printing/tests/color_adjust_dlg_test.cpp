// The colour print dialog of the adjustment mode by its control ids: which colour groups the
// layout's inks enable, the arrows' thousandth steps within +-0.078, the refusal of a value out of
// range on Print, the content list of a print-and-cut label, and its picture; and the colour print
// command where nothing can print in colour.

#include <gtest/gtest.h>

#include "design/document/tavik_doc.h"
#include "design/printing/color_adjust_prn_dlg.h"
#include "design/printing/color_print.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/tavik_app.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"

namespace {

using Dlg = CTavikColorAdjustPrnDlg;

struct PrintModeScope {
  explicit PrintModeScope(int mode) {
    theApp().m_printMode = mode;
    theApp().m_usedColor.fill(0);  // what an earlier label left
  }
  ~PrintModeScope() {
    CTavikApp& app = theApp();
    app.m_printMode = 0;
    app.m_usedColor.fill(0);
    app.m_processColor = 0;
  }
};

TEST(ColorAdjustPrnDlg, InksEnableTheirGroupsAndTheArrowsStepWithinTheRange) {
  CTavikApp& app = theApp();
  app.m_modelFlags = 0;  // no printer block to fill
  struct Case {
    int mode;
    std::vector<int> inks;  // used slots
    int cmyk;
    const char16_t* caption;
    std::vector<unsigned> enabledEdits;
  };
  const std::vector<unsigned> all = {1812, 1814, 1816, 1818, 1820, 1822, 1824, 1841, 1845, 1849, 1853, 2241, 2245, 2249};
  const Case cases[] = {
      {2, {1}, 0, u"Color Print (Adjustment Mode)", {1814}},
      {2, {1, 8}, 1, u"Color Print (Adjustment Mode)", {1812, 1814, 1822}},
      {2, {2, 10, 11}, 0, u"Color Print (Adjustment Mode)", {1816, 1824, 2241}},
      {1, {1}, 0, u"Color print", all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    PrintModeScope mode(c.mode);
    for (int slot : c.inks) app.m_usedColor[std::size_t(slot)] = 1;
    app.m_processColor = c.cmyk;
    CTavikDoc doc;
    doc.m_outputMode = 4;
    Dlg dlg(doc, app);
    dlg.m_fAdjust[2] = 0.078f;
    dlg.m_fAdjust[3] = -0.078f;
    tavik_test::MessageBoxes boxes;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      EXPECT_EQ(d.GetWindowText(), c.caption);
      for (const Dlg::AdjustGroup& g : Dlg::kGroups) {
        const bool enabled = std::find(c.enabledEdits.begin(), c.enabledEdits.end(), g.edit) != c.enabledEdits.end();
        for (unsigned id : {g.name, g.edit, g.spin, g.unit}) EXPECT_EQ(d.GetDlgItem(id)->IsWindowEnabled(), enabled) << id;
      }
      EXPECT_EQ(d.GetDlgItemText(1816), u"0.078");
      EXPECT_EQ(d.GetDlgItemText(1814), u"0.000");
      // The colour print of a print-and-cut label offers no "Only Cut Shape".
      EXPECT_EQ(d.Item<plat::ComboBox>(CTavikNewPrnDlg::IDC_CONTENT)->GetCount(), 2);
      int lower = 0, upper = 0;
      d.Item<plat::SpinButton>(1815)->GetRange(lower, upper);
      EXPECT_EQ(lower, -79);
      EXPECT_EQ(upper, 79);
      if (c.mode == 2 && c.inks.size() == 1) {
        tavik_test::SaveScreen(d, "color_adjust_print");
        EXPECT_TRUE(tavik_test::LayoutFaults(d).empty());
      }
      if (c.mode != 1) {
        d.ClickButton(plat::IDOK);
        return;
      }
      // The arrows: a thousandth a step, never past the limits; a text that is no number is 0.
      struct Step {
        unsigned edit, spin;
        const char16_t* typed;
        bool up;
        const char16_t* shown;
      };
      const Step steps[] = {{1816, 1817, nullptr, true, u"0.078"}, {1818, 1819, nullptr, false, u"-0.078"},
                            {1814, 1815, u"0.0785", true, u"0.078"}, {1814, 1815, u"abc", false, u"-0.001"},
                            {1814, 1815, u"0.012", true, u"0.013"}, {2241, 2242, u"-0.5", true, u"-0.078"}};
      for (const Step& s : steps) {
        if (s.typed != nullptr) d.TypeText(s.edit, s.typed);
        auto* spin = d.Item<plat::SpinButton>(s.spin);
        s.up ? spin->ClickUp() : spin->ClickDown();
        EXPECT_EQ(d.GetDlgItemText(s.edit), s.shown) << s.edit;
      }
      // Out of range on Print: the message, the focus on the value, the dialog stays.
      d.TypeText(1841, u"0.1");
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning());
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, plat::ProgramResources().String(43128));
      EXPECT_TRUE(d.GetDlgItem(1841)->HasFocus());
      d.TypeText(1841, u"-0.078");
      d.ClickButton(plat::IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    if (c.mode != 1) continue;
    EXPECT_FLOAT_EQ(dlg.m_fAdjust[1], 0.013f);
    EXPECT_FLOAT_EQ(dlg.m_fAdjust[7], -0.078f);
    EXPECT_FLOAT_EQ(dlg.m_fAdjust[11], -0.078f);
  }
}

}  // namespace

namespace {

// Colour print where nothing can print in colour: a model without a colour job says so; a
// cut-only label is no colour print and says nothing; neither binds a printer or asks the dialog.
TEST(ColourPrintCommand, AModelWithoutColourJobsSaysSoInsteadOfPrintingNothing) {
  CTavikApp& app = theApp();
  struct Case {
    ModelFlags model;
    int outputMode, mode;
    std::vector<std::uint32_t> said;
  };
  const ModelFlags bit0 = ModelFlags{1} << 0, k9 = ModelFlags{1} << 23, bit16 = ModelFlags{1} << 16;
  const Case cases[] = {
      {bit0, 1, 1, {43496}},
      {bit16, 4, 2, {43496}},  // the adjustment mode needs the new driver
      {ModelFlags{1} << 11, 1, 2, {43496}},  // a colour job of its own, but not the new driver
      {k9, 2, 1, {}},
  };
  auto kept = app.m_messageBox;
  for (const Case& c : cases) {
    std::vector<std::uint32_t> said;
    app.m_messageBox = [&](std::uint32_t id) {
      said.push_back(id);
      return int(plat::IDOK);
    };
    app.m_modelFlags = c.model;
    app.DriverLayoutVersion = 0;
    CTavikDoc doc;
    doc.m_outputMode = c.outputMode;
    bool asked = false;
    PrintCommandUi ui;
    ui.printDialog = [&] {
      asked = true;
      return std::int32_t(-1);
    };
    EXPECT_EQ(PrintInColour(doc, c.mode, ui), PrintCommandResult::NotAvailable);
    EXPECT_EQ(said, c.said);
    EXPECT_FALSE(asked);
    EXPECT_EQ(app.m_printMode, 0);
  }
  app.m_messageBox = kept;
  app.m_modelFlags = 0;
}

}  // namespace
