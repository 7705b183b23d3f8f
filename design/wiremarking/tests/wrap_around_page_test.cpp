// The wrap-around shape page driven by control id: its start from the label (the worked label on a
// 0.79 inch tape), the value boxes' typing rule, the lists, the kinds' controls, the picture with
// the boxes on it, and a profile registered through the editor from the page on a real profile
// file, then picked from the list.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <QWidget>

#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/tavik_app.h"
#include "design/wiremarking/wire_shape_profile.h"
#include "design/wiremarking/wire_shape_reg_dlg.h"
#include "design/wiremarking/wrap_around.h"
#include "design/wiremarking/wrap_around_dlg.h"
#include "design/wiremarking/flag_type_p_dlg.h"
#include "design/wiremarking/shape_pages.h"
#include "design/wiremarking/wrap_around_page.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

namespace {

namespace fs = std::filesystem;
using Page = CWrapAroundPage1;

std::u16string Msg(unsigned id) { return CTavikApp::LoadStringRes(id); }

// A list's items in list order.
std::vector<std::u16string> Items(const plat::Dialog& page, unsigned list) {
  std::vector<std::u16string> items;
  const auto* box = page.Item<plat::ComboBox>(list);
  for (int i = 0; box && i < box->GetCount(); ++i) items.push_back(box->GetLBText(i));
  return items;
}

class WrapAroundPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("wrap_page_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    file_ = folder_ / "WireMarking.ini";
    // The worked label: a round cable of 59.9 tenth-mm, 201 across the tape, a quarter overlap.
    label_ = std::make_unique<CWrapAround>(plat::Rect{0, 0, 100, 100}, 0);
    label_->kind = 0;
    label_->diameter = 59.9;
    label_->tapeWidth = 201;
    label_->overlapPercent = 25;
    label_->autoLabelCornerRadius = 1;
    label_->labelColor = 2;
  }
  void TearDown() override {
    page_.reset();
    fs::remove_all(folder_);
  }
  Page& Open() {
    page_ = std::make_unique<Page>(*label_, [this] { ++previews_; });
    page_->profileFile = file_;
    EXPECT_TRUE(page_->Create());
    return *page_;
  }
  bool Shown(unsigned id) const { return page_->GetDlgItem(id)->IsShownFlag(); }
  // What is wrong in the page's layout; the boxes stand on the picture by design, so it is left out.
  std::vector<std::string> LayoutFaults() {
    for (unsigned id : {Page::IDC_AREA, Page::IDC_PICTURE}) page_->GetDlgItem(id)->ShowWindow(plat::SW_HIDE);
    std::vector<std::string> faults = tavik_test::LayoutFaults(*page_);
    for (unsigned id : {Page::IDC_AREA, Page::IDC_PICTURE}) page_->GetDlgItem(id)->ShowWindow(plat::SW_SHOW);
    return faults;
  }

  fs::path folder_, file_;
  std::unique_ptr<CWrapAround> label_;
  std::unique_ptr<Page> page_;
  int previews_ = 0;
};

TEST_F(WrapAroundPageTest, OpensWithTheLabelsValuesOnThePicture) {
  Page& p = Open();
  EXPECT_GE(previews_, 1) << "a preview once the page is ready";
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_DIAMETER), u"0.236");
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_TAPE_WIDTH), u"0.79");
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_VISIBLE), u"0.776");
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_4R), u"0.06") << "the automatic 4-R of P = 197 and O = 49";
  EXPECT_FALSE(p.GetDlgItem(Page::IDC_4R)->IsWindowEnabled());
  EXPECT_EQ(p.Item<plat::ComboBox>(Page::IDC_OVERLAP)->GetCurSel(), 0);
  EXPECT_EQ(p.Item<plat::ComboBox>(Page::IDC_TAPE_WIDTH)->GetCount(), 16);
  EXPECT_EQ(p.Item<plat::ComboBox>(Page::IDC_TAPE_WIDTH)->GetLBText(0), u"1row(3.91inch)");
  EXPECT_EQ(Items(p, Page::IDC_PROFILES), std::vector<std::u16string>{u"(Direct Entry)"}) << "no profile file yet";
  EXPECT_EQ(p.IsDlgButtonChecked(Page::IDC_CIRCLE), 1);
  for (unsigned id : {Page::IDC_DIAMETER, Page::IDC_OVERLAP, 2134u}) EXPECT_TRUE(Shown(id)) << id;
  for (unsigned id : {Page::IDC_THICKNESS, Page::IDC_WIDTH, Page::IDC_CIRCUMFERENCE, Page::IDC_LAMINATE, 1998u,
                      Page::IDC_TACK, 2001u, 2084u, 2100u})
    EXPECT_FALSE(Shown(id)) << id;
  EXPECT_EQ(p.Item<plat::Button>(Page::IDC_SAVE_DEL)->bitmapResource(), Page::IDB_SAVE_DEL);
  EXPECT_EQ(p.GetDlgItem(Page::IDC_SAVE_DEL)->widget()->toolTip().toStdString(),
            "Register or Edit the Cross Section Profile.");
  auto* colors = p.Item<plat::ComboBox>(Page::IDC_COLOR);
  EXPECT_EQ(colors->GetItemData(colors->GetCurSel()), 2u);
  EXPECT_EQ(colors->GetItemData(0), 27u) << "None first";

  // The boxes stand on the picture: the read-out centred on the strip's first section.
  const plat::Rect picture = p.GetDlgItem(Page::IDC_PICTURE)->GetWindowRect();
  const plat::Rect readOut = p.GetDlgItem(Page::IDC_VISIBLE)->GetWindowRect();
  const double scale = double(picture.Height()) / 800;
  EXPECT_NEAR(readOut.left - picture.left, 390 * scale, 1.5);
  EXPECT_NEAR((readOut.top + readOut.bottom) / 2.0 - picture.top, 403 * scale, 1.5);
  EXPECT_NE(p.GetDlgItem(Page::IDC_PICTURE)->GetPaintedPixel({int(270 * scale), int(403 * scale)}),
            RGB(255, 255, 255))
      << "the cable drawn grey";
  EXPECT_EQ(LayoutFaults(), std::vector<std::string>{});
  tavik_test::SaveScreen(p, "wrap_around_page_circle");
}

TEST_F(WrapAroundPageTest, TypingIsCheckedAsItHappens) {
  struct Case {
    unsigned box;
    const char16_t* typed;
    const char16_t* shown;
    unsigned message;  // 0: none
    bool preview;
  };
  const Case cases[] = {
      {Page::IDC_DIAMETER, u"", u"", 0, false},
      {Page::IDC_DIAMETER, u".", u".", 0, false},
      {Page::IDC_DIAMETER, u"0", u"0", 0, false},
      {Page::IDC_DIAMETER, u"0.3", u"0.3", 0, true},
      {Page::IDC_DIAMETER, u"abc", u"0.236", 43227, true},
      {Page::IDC_DIAMETER, u"200", u"125.984", 43227, true},
      {Page::IDC_OVERLAP, u"-1", u"0.00", 43228, true},
      {Page::IDC_4R, u".", u".", 0, true},
      {Page::IDC_TAPE_WIDTH, u"0.03", u"0.04", 43229, true},
      {Page::IDC_OVERLAP, u"0.1", u"0.1", 0, true},
  };
  label_->autoLabelCornerRadius = 0;  // the 4-R box takes typing
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.typed));
    Page& p = Open();
    tavik_test::MessageBoxes boxes;
    previews_ = 0;
    if (auto* combo = p.Item<plat::ComboBox>(c.box)) combo->Type(c.typed);
    else p.TypeText(c.box, c.typed);
    EXPECT_EQ(p.GetDlgItemText(c.box), c.shown);
    ASSERT_EQ(boxes.shown.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(boxes.shown[0].text, Msg(c.message));
    }
    EXPECT_EQ(previews_ > 0, c.preview);
  }
  // A typed diameter recomputes the read-out; a typed overlap turns the list choice into a length.
  Page& p = Open();
  p.TypeText(Page::IDC_DIAMETER, u"0.5");
  EXPECT_EQ(p.visibleCircumference, p.CalcVisibleCircumference());
  EXPECT_NE(p.GetDlgItemText(Page::IDC_VISIBLE), u"0.776");
  p.Item<plat::ComboBox>(Page::IDC_OVERLAP)->Type(u"0.1");
  EXPECT_EQ(p.overlapPercent, 0);
  EXPECT_EQ(p.overlapLength, 0.1f);
}

TEST_F(WrapAroundPageTest, ListsAndTheSpinSetTheirValues) {
  Page& p = Open();
  p.Item<plat::ComboBox>(Page::IDC_TAPE_WIDTH)->Choose(2);
  EXPECT_EQ(p.tapeWidthText, u"3row(1.27inch)");
  EXPECT_EQ(p.tapeWidth, 1.27f);
  p.Item<plat::ComboBox>(Page::IDC_OVERLAP)->Choose(1);
  EXPECT_EQ(p.overlapPercent, 50);
  // Bad text after a list width puts the list item back.
  tavik_test::MessageBoxes boxes;
  p.Item<plat::ComboBox>(Page::IDC_TAPE_WIDTH)->Type(u"x");
  EXPECT_EQ(p.Item<plat::ComboBox>(Page::IDC_TAPE_WIDTH)->GetCurSel(), 2);
  EXPECT_EQ(p.tapeWidth, 1.27f);
  // "Auto" off: the 4-R is typed or stepped, 0.01 inch a step, within 0 and 125.98.
  p.ClickButton(Page::IDC_AUTO_4R);
  EXPECT_EQ(p.autoLabelCornerRadius, 0);
  EXPECT_TRUE(p.GetDlgItem(Page::IDC_4R)->IsWindowEnabled());
  p.TypeText(Page::IDC_4R, u"0.05");
  p.Item<plat::SpinButton>(Page::IDC_4R_SPIN)->ClickUp();
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_4R), u"0.06");
  p.TypeText(Page::IDC_4R, u"125.98");
  p.Item<plat::SpinButton>(Page::IDC_4R_SPIN)->ClickUp();
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_4R), u"125.98");
  p.ClickButton(Page::IDC_ROTATION0 + 2);
  EXPECT_EQ(p.rotation, 2);
}

TEST_F(WrapAroundPageTest, EachKindShowsItsOwnBoxes) {
  struct Case {
    int kind;
    bool overlap, laminate, tack;
    const char* screen;
  };
  const Case cases[] = {{1, false, true, false, "wrap_around_page_laminate"},
                        {5, true, false, true, "wrap_around_page_rotatable"},
                        {6, true, true, true, "wrap_around_page_rotatable_laminate"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    label_->kind = c.kind;
    Page& p = Open();
    EXPECT_EQ(Shown(Page::IDC_OVERLAP), c.overlap);
    EXPECT_EQ(Shown(Page::IDC_LAMINATE), c.laminate);
    EXPECT_EQ(Shown(Page::IDC_TACK), c.tack);
    EXPECT_FALSE(Shown(Page::IDC_CMYK)) << "no CMYK model";
    EXPECT_EQ(p.Item<plat::ComboBox>(Page::IDC_TAPE_WIDTH)->GetCount(), c.kind == 1 ? 16 : 9);
    EXPECT_EQ(LayoutFaults(), std::vector<std::string>{});
    tavik_test::SaveScreen(p, c.screen);
  }
}

TEST_F(WrapAroundPageTest, AProfileRegisteredFromThePageIsPickedFromItsList) {
  // A file whose first key is a profile: it is listed, and "Entry" is not.
  ASSERT_TRUE(StoreWireShapeProfile(file_, u"Flat 3x5", WireShapeProfile::FromInches(1, 0, 0.118, 0.197, 0, 0)) ==
              ProfileChange::Done);
  {
    std::ifstream in(file_);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto entry = text.find("Entry=");
    const auto line = text.substr(entry, text.find('\n', entry) - entry + 1);
    text.erase(entry, line.size());
    std::ofstream(file_) << text << line;
  }
  Page& p = Open();
  EXPECT_EQ(Items(p, Page::IDC_PROFILES), (std::vector<std::u16string>{u"(Direct Entry)", u"Flat 3x5"}));

  // Save/Del: the editor gets the page's cable, registers it under a name, and the page selects it.
  p.TypeText(Page::IDC_DIAMETER, u"0.3");
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      auto& editor = static_cast<WireShapeRegDlg&>(d);
      EXPECT_EQ(editor.diameter, 0.3);
      d.TypeText(WireShapeRegDlg::IDC_NAME, u"Feeder 0.3");
      d.ClickButton(plat::IDOK);
    });
    p.ClickButton(Page::IDC_SAVE_DEL);
  }
  EXPECT_EQ(Items(p, Page::IDC_PROFILES), (std::vector<std::u16string>{u"(Direct Entry)", u"Feeder 0.3", u"Flat 3x5"}));
  auto* profiles = p.Item<plat::ComboBox>(Page::IDC_PROFILES);
  EXPECT_EQ(profiles->GetLBText(profiles->GetCurSel()), u"Feeder 0.3");
  ASSERT_TRUE(ReadWireShapeProfile(file_, u"Feeder 0.3").has_value());

  // Picking the flat cable shows only its boxes with its sizes, and keeps it selected.
  previews_ = 0;
  profiles->Choose(2);
  EXPECT_EQ(p.shape, 1);
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_THICKNESS), u"0.118");
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_WIDTH), u"0.197");
  EXPECT_EQ(p.diameter, 0.3) << "the other sizes stay";
  EXPECT_TRUE(Shown(Page::IDC_THICKNESS));
  EXPECT_FALSE(Shown(Page::IDC_DIAMETER));
  EXPECT_EQ(p.IsDlgButtonChecked(Page::IDC_CIRCLE + 1), 1);
  EXPECT_EQ(profiles->GetLBText(profiles->GetCurSel()), u"Flat 3x5");
  EXPECT_GT(previews_, 0);
  tavik_test::SaveScreen(p, "wrap_around_page_oval_profile");

  // The same size in another notation keeps the profile; another size is typed by hand.
  p.TypeText(Page::IDC_WIDTH, u"0.1970");
  EXPECT_EQ(profiles->GetLBText(profiles->GetCurSel()), u"Flat 3x5");
  p.TypeText(Page::IDC_WIDTH, u"0.25");
  EXPECT_EQ(profiles->GetLBText(profiles->GetCurSel()), u"(Direct Entry)");
  // A shape button changes the shape by hand too.
  profiles->Choose(2);
  p.ClickButton(Page::IDC_OTHERS);
  EXPECT_EQ(p.shape, 3);
  EXPECT_TRUE(Shown(Page::IDC_CIRCUMFERENCE));
  EXPECT_EQ(profiles->GetLBText(profiles->GetCurSel()), u"(Direct Entry)");
}

}  // namespace

namespace {

TEST_F(WrapAroundPageTest, TheWizardHostsThePageAndOkWritesItIntoTheLabel) {
  RegisterWireShapePages();
  // The hooks are the program's: put back as the other tests expect them.
  struct Unregister {
    ~Unregister() {
      CWrapAroundDlg::shapePageFactory = nullptr;
      CFlagTypePDlg::shapePageFactory = nullptr;
    }
  } unregister;
  CWrapAroundDlg wizard;
  wizard.label = label_.get();
  wizard.workingCopy.reset(static_cast<CWrapAround*>(label_->CloneForUndo().release()));
  bool hosted = false;
  {
    // A box nobody expects fails the test at once, and the wizard it stopped is closed.
    plat::ScopedMessageBoxHook boxes([](const plat::MessageBoxRequest& r) {
      ADD_FAILURE() << "unexpected message: " << plat::ToUtf8(r.text);
      return plat::IDOK;
    });
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto& w = static_cast<CWrapAroundDlg&>(d);
      auto* page = dynamic_cast<Page*>(w.shapePage.get());
      ASSERT_NE(page, nullptr);
      hosted = page->GetParent() != nullptr;
      EXPECT_EQ(page->GetDlgItemText(Page::IDC_VISIBLE), u"0.776");
      page->TypeText(Page::IDC_DIAMETER, u"0.5");
      page->Item<plat::ComboBox>(Page::IDC_OVERLAP)->Choose(1);
      page->ClickButton(Page::IDC_ROTATION0 + 1);
      page->ClickButton(Page::IDC_FIX);
      tavik_test::SaveScreen(w, "wrap_around_wizard_shape_page");
      d.ClickButton(plat::IDOK);
      if (d.IsRunning()) {
        ADD_FAILURE() << "OK refused the page";
        d.EndDialog(plat::IDCANCEL);
      }
    });
    EXPECT_EQ(wizard.DoModal(), plat::IDOK);
  }
  EXPECT_TRUE(hosted);
  EXPECT_EQ(label_->diameter, 127.0) << "0.5 inch";
  EXPECT_EQ(label_->overlapPercent, 50);
  EXPECT_EQ(label_->rotation, 1);
  EXPECT_EQ(label_->m_nFixPosition, 1);
  EXPECT_EQ(label_->labelBody->m_nFixPosition, 1);
  EXPECT_EQ(label_->tapeWidth, 201);
  EXPECT_TRUE(label_->profileName.empty());
  EXPECT_EQ(label_->labelColor, 2);
}

}  // namespace
