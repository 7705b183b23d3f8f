// The import settings: kept in the registry from one import to the next, and the settings
// dialog's entries taken only when all of them hold, each refused entry with its message.

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "design/document/tests/app_environment.h"
#include "design/dxf/dxf_import_context.h"
#include "design/dxf/dxf_inport_dlg.h"
#include "design/dxf/dxf_values.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/window_press.h"

namespace {

// Every character set allowed, as a model definition may say.
int AllCharsets(void* record) {
  std::memset(static_cast<std::uint8_t*>(record) + 140, 0xFF, 4);
  return 0;
}

class DxfSettings : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("dxf_settings_");
    ASSERT_TRUE(theApp().m_modelInfo.LoadFrom(&AllCharsets));
    ASSERT_TRUE(context.ReadBytes(
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n0\nLAYER\n2\n0\n70\n0\n0\nLAYER\n2\nWalls\n70\n0\n"
        "0\nENDTAB\n0\nENDSEC\n0\nEOF\n"));
    context.LoadDxfImportSettings();
    context.m_settings.FontName = u"Liberation Sans";
  }

  // The field of control `id` clicked and `text` typed into it, as a user enters a value.
  static void Type(plat::Dialog& d, unsigned id, const std::u16string& text) {
    QWidget* w = d.GetDlgItem(id)->widget();
    if (auto* combo = qobject_cast<QComboBox*>(w); combo != nullptr && combo->lineEdit() != nullptr) w = combo->lineEdit();
    plat::test::PressAt(w);
    plat::test::TypeIntoFocus(w, plat::ToUtf8(text).c_str());
  }
  // A check box or radio button clicked on its box, when it does not show `checked` yet.
  static void Tick(plat::Dialog& d, unsigned id, bool checked) {
    if ((d.IsDlgButtonChecked(id) == 1) == checked) return;
    QWidget* w = d.GetDlgItem(id)->widget();
    plat::test::PressAt(w, QPoint(std::min(6, w->width() / 2), w->height() / 2));
    EXPECT_EQ(d.IsDlgButtonChecked(id) == 1, checked) << id;
  }

  // Runs the settings dialog, `fill` typing into it before OK is pressed; the messages it showed.
  std::vector<std::u16string> RunDialog(const std::function<void(plat::Dialog&)>& fill) {
    std::vector<std::u16string> shown;
    plat::ScopedMessageBoxHook boxes([&shown](const plat::MessageBoxRequest& r) {
      shown.push_back(r.text);
      return plat::IDOK;
    });
    plat::ScopedModalDialogHook modal([&fill](plat::Dialog& d) {
      fill(d);
      plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
      if (d.IsRunning()) plat::test::PressAt(d.GetDlgItem(plat::IDCANCEL)->widget());
    });
    CDxfInportDlg dialog;
    dialog.m_pContext = &context;
    result = int(dialog.DoModal());
    return shown;
  }

  // "Selected Layers" pressed as a user does: the layer dialog it opens is confirmed with its
  // first row chosen, and the layer text is then open to typing.
  static void SelectLayersByHand(plat::Dialog& d) {
    plat::ScopedModalDialogHook layers([](plat::Dialog& l) {
      auto* rows = l.GetDlgItem(CDxfLayerSelectDlg::IDC_LAYER_LIST)->widget();
      plat::test::PressAt(rows, QPoint(20, 8));
      plat::test::PressAt(l.GetDlgItem(plat::IDOK)->widget());
    });
    QWidget* w = d.GetDlgItem(CDxfInportDlg::IDC_SELECTED_LAYERS)->widget();
    plat::test::PressAt(w, QPoint(std::min(6, w->width() / 2), w->height() / 2));
    EXPECT_EQ(d.IsDlgButtonChecked(CDxfInportDlg::IDC_SELECTED_LAYERS), 1);
    EXPECT_TRUE(d.GetDlgItem(CDxfInportDlg::IDC_LAYERS)->IsWindowEnabled());
  }

  CDxfImportContext context;
  int result = 0;
};

TEST_F(DxfSettings, StoredAndReadBackWithTheirDefaults) {
  // An empty registry: CONTINUOUS only, widths of 0.2 mm, ratio 1.0, width 100, all layers.
  CDxfImportContext fresh;
  fresh.LoadDxfImportSettings();
  EXPECT_EQ(fresh.m_settings.FontRate, 1.0);
  EXPECT_EQ(fresh.m_settings.FontWidth, 100);
  EXPECT_EQ(fresh.m_settings.lineTypes[kLineConti].imported, 1);
  EXPECT_EQ(fresh.m_settings.lineTypes[kLineOther].imported, 0);
  EXPECT_EQ(fresh.m_settings.lineTypes[kLineDot].width, 0.2);
  EXPECT_EQ(fresh.m_settings.AllLayers, 1);

  fresh.m_settings.FontName = u"Liberation Serif";
  fresh.m_settings.FontRate = 1.37;
  fresh.m_settings.lineTypes[kLineDashed] = {1, 0.35};
  fresh.m_settings.GetDim = 1;
  fresh.m_settings.AllLayers = 0;
  fresh.SaveDxfImportSettings();
  std::uint32_t stored = 0;
  ASSERT_TRUE(ReadRegDword(plat::Hive::CurrentUser, CTavikApp::SettingsRoot() + u"\\DxfInport", u"LineWidthDashed", stored));
  EXPECT_EQ(stored, 35u);  // hundredths
  CDxfImportContext next;
  next.LoadDxfImportSettings();
  EXPECT_EQ(next.m_settings.FontName, u"Liberation Serif");
  EXPECT_DOUBLE_EQ(next.m_settings.FontRate, 1.37);
  EXPECT_EQ(next.m_settings.lineTypes[kLineDashed].imported, 1);
  EXPECT_DOUBLE_EQ(next.m_settings.lineTypes[kLineDashed].width, 0.35);
  EXPECT_EQ(next.m_settings.GetDim, 1);
  EXPECT_EQ(next.m_settings.AllLayers, 1) << "every import starts with all layers";
}

// Each refused entry keeps the dialog open with its message and leaves the settings as they were.
TEST_F(DxfSettings, RefusedEntriesKeepTheSettings) {
  struct Case {
    unsigned control;
    std::u16string text;
    std::u16string message;
  } cases[] = {
      {CDxfInportDlg::IDC_SIZE_RATIO, u"1.55", u"An incorrect letter size ratio is entered."},
      {CDxfInportDlg::IDC_TEXT_WIDTH, u"65536", u"An incorrect character width value is entered."},
      {CDxfInportDlg::IDC_TEXT_WIDTH, u"-5", u"An incorrect character width value is entered."},
      {CDxfInportDlg::kLineTypeWidths[0], u"0.00", u"Invalid entry for CONTINUOUS line width."},
      {CDxfInportDlg::kLineTypeWidths[1], u"0.50", u"Invalid entry for CENTER line width."},
      {CDxfInportDlg::kLineTypeWidths[5], u"0.40", u"Invalid entry for OTHER line width."},
      {CDxfInportDlg::IDC_FONT, u"No Such Face", u"Font settings have an incorrect value."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.text));
    const DxfImportSettings before = context.m_settings;
    const auto shown = RunDialog([&c](plat::Dialog& d) { Type(d, c.control, c.text); });
    EXPECT_EQ(result, plat::IDCANCEL);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], c.message);
    EXPECT_EQ(context.m_settings.FontRate, before.FontRate);
    EXPECT_EQ(context.m_settings.lineTypes[kLineCenter].width, before.lineTypes[kLineCenter].width);
  }
  // Selected layers with an empty layer text are refused as well.
  const auto shown = RunDialog([](plat::Dialog& d) {
    SelectLayersByHand(d);
    Type(d, CDxfInportDlg::IDC_LAYERS, u"  ");
  });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"No layers are selected.");
}

// Accepted entries: widths through inches with two decimals, the text width modulo 65536, a face
// typed in other letter case, the layers cut at commas and blanks, the switches.
TEST_F(DxfSettings, AcceptedEntriesAreTaken) {
  const auto shown = RunDialog([](plat::Dialog& d) {
    Type(d, CDxfInportDlg::IDC_FONT, u"liberation sans");
    Type(d, CDxfInportDlg::IDC_SIZE_RATIO, u"0.5");
    Type(d, CDxfInportDlg::IDC_TEXT_WIDTH, u"70000");
    Type(d, CDxfInportDlg::kLineTypeWidths[2], u"0.39");
    SelectLayersByHand(d);
    Type(d, CDxfInportDlg::IDC_LAYERS, u" Walls, 0 ");
    Tick(d, CDxfInportDlg::IDC_NO_DIMENSIONS, false);
    Tick(d, CDxfInportDlg::IDC_FILL_BLOCK, true);
    Tick(d, CDxfInportDlg::IDC_AUTO_FILL, true);
    EXPECT_EQ(d.IsDlgButtonChecked(CDxfInportDlg::IDC_LINE_SEGMENTS), 0);
  });
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(result, plat::IDOK);
  const DxfImportSettings& s = context.m_settings;
  EXPECT_EQ(s.FontName, u"Liberation Sans") << "the box completes a typed face to the list's spelling";
  EXPECT_EQ(s.FontRate, 0.5);
  EXPECT_EQ(s.FontWidth, 4464);
  EXPECT_NEAR(s.lineTypes[kLineDot].width, 9.9, 1e-6);
  // Unchanged widths of 0.2 mm were shown as 0.01 inch and come back as 0.3 mm.
  EXPECT_NEAR(s.lineTypes[kLineConti].width, 0.3, 1e-6);
  EXPECT_EQ(s.AllLayers, 0);
  EXPECT_EQ(std::vector<std::u16string>(s.LayerList.begin(), s.LayerList.end()),
            (std::vector<std::u16string>{u"Walls", u"0"}));
  EXPECT_EQ(s.GetDim, 1);
  EXPECT_EQ(s.FillBlock, 1);
  EXPECT_EQ(s.PolyFill, 1);
}

}  // namespace
