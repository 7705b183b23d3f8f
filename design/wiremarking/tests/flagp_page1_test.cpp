// The flag shape page driven by control id: its start from the label with the automatic radii of
// the worked P-type label, the boxes of each kind on the picture, the value boxes' typing rule,
// the spins, a profile registered through the editor from the page and picked from its list on a
// real profile file, and the flag wizard hosting the page and writing it into the label on OK.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <QWidget>

#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/tavik_app.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/flag_type_p_dlg.h"
#include "design/wiremarking/flagp_page1.h"
#include "design/wiremarking/shape_pages.h"
#include "design/wiremarking/wrap_around_dlg.h"
#include "design/wiremarking/wire_shape_profile.h"
#include "design/wiremarking/wire_shape_reg_dlg.h"
#include "platform/base/text.h"

namespace {

namespace fs = std::filesystem;
using Page = CFlagpPage1;

std::u16string Msg(unsigned id) { return CTavikApp::LoadStringRes(id); }

class FlagShapePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("flag_page_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    file_ = folder_ / "WireMarking.ini";
    // A P-type label on 0.79 inch (201) with a flag of 1.97 inch (500), band and distance 0.2 (51).
    label_ = std::make_unique<CFlagTypeP>(plat::Rect{0, 0, 100, 100});
    label_->kind = 3;
    label_->tapeWidth = 201;
    label_->flagLength = 500;
    label_->bandWidth = 51;
    label_->distance = 51;
    label_->overlapLength = 51;
    label_->autoJointRadius = 1;
    label_->autoLabelCornerRadius = 1;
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
  // The boxes stand on the picture by design, so it is left out of the layout check.
  std::vector<std::string> LayoutFaults() {
    for (unsigned id : {Page::IDC_AREA, Page::IDC_PICTURE}) page_->GetDlgItem(id)->ShowWindow(plat::SW_HIDE);
    std::vector<std::string> faults = tavik_test::LayoutFaults(*page_);
    for (unsigned id : {Page::IDC_AREA, Page::IDC_PICTURE}) page_->GetDlgItem(id)->ShowWindow(plat::SW_SHOW);
    return faults;
  }

  fs::path folder_, file_;
  std::unique_ptr<CFlagTypeP> label_;
  std::unique_ptr<Page> page_;
  int previews_ = 0;
};

TEST_F(FlagShapePageTest, OpensWithTheLabelsValuesAndItsAutomaticRadii) {
  Page& p = Open();
  EXPECT_GE(previews_, 1);
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_TAPE_WIDTH), u"0.79");
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_LENGTH), u"1.97");
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_BAND_WIDTH), u"0.20");
  // R' of spans 51 and 75 is 10 tenth-mm; 4-R of 201 and 500 is 20, within a quarter of 150.
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_JOINT), u"0.04");
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_4R), u"0.08");
  EXPECT_FALSE(p.GetDlgItem(Page::IDC_4R)->IsWindowEnabled());
  EXPECT_FALSE(p.GetDlgItem(Page::IDC_JOINT_SPIN)->IsWindowEnabled());
  EXPECT_EQ(p.Item<plat::ComboBox>(Page::IDC_TAPE_WIDTH)->GetCount(), 9);
  EXPECT_EQ(p.Item<plat::ComboBox>(Page::IDC_TAPE_WIDTH)->GetLBText(8), u"9row(0.19inch)");
  EXPECT_FALSE(Shown(Page::IDC_UPSIDE_DOWN)) << "only the T-type turns its marker upside down";
  EXPECT_EQ(p.GetDlgItem(Page::IDC_SAVE_DEL)->widget()->toolTip().toStdString(),
            "Register or Edit the Cross Section Profile.");
  EXPECT_TRUE(Shown(Page::IDC_DIAMETER));
  EXPECT_FALSE(Shown(Page::IDC_THICKNESS));

  // P-type "Overlap": its caption first, the row's bottom 10 above the leader at 603.
  const plat::Rect picture = p.GetDlgItem(Page::IDC_PICTURE)->GetWindowRect();
  const plat::Rect caption = p.GetDlgItem(1997)->GetWindowRect(), box = p.GetDlgItem(Page::IDC_OVERLAP)->GetWindowRect();
  const double scale = std::min(picture.Width() / 1500.0, picture.Height() / 800.0);
  EXPECT_NEAR(caption.left - picture.left, 620 * scale, 1.5);
  EXPECT_NEAR(box.bottom - picture.top, 593 * scale, 1.5);
  EXPECT_EQ(box.left, caption.right);
  EXPECT_EQ(p.GetDlgItem(Page::IDC_OVERLAP_SPIN)->GetWindowRect().left, box.right);
  EXPECT_EQ(LayoutFaults(), std::vector<std::string>{});
  tavik_test::SaveScreen(p, "flag_shape_page_p");
}

TEST_F(FlagShapePageTest, EachKindShowsItsOwnBoxes) {
  struct Case {
    int kind;
    bool band, upsideDown;
    const char* screen;
  };
  const Case cases[] = {{2, false, false, "flag_shape_page_i"}, {4, true, true, "flag_shape_page_t"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    label_->kind = c.kind;
    Page& p = Open();
    for (unsigned id : {Page::IDC_BAND_WIDTH, Page::IDC_JOINT, Page::IDC_AUTO_JOINT, Page::IDC_DISTANCE, 1996u,
                        Page::IDC_OVERLAP, Page::IDC_OVERLAP_SPIN, 1997u})
      EXPECT_EQ(Shown(id), c.band) << id;
    EXPECT_EQ(Shown(Page::IDC_UPSIDE_DOWN), c.upsideDown);
    EXPECT_EQ(p.Item<plat::ComboBox>(Page::IDC_TAPE_WIDTH)->GetCount(), 16);
    EXPECT_EQ(LayoutFaults(), std::vector<std::string>{});
    tavik_test::SaveScreen(p, c.screen);
  }
}

TEST_F(FlagShapePageTest, TypingIsCheckedAsItHappens) {
  struct Case {
    unsigned box;
    const char16_t* typed;
    const char16_t* shown;
    unsigned message;
    bool preview;
  };
  const Case cases[] = {
      {Page::IDC_DIAMETER, u".", u".", 0, false},
      {Page::IDC_DISTANCE, u".", u".", 0, true},
      {Page::IDC_LENGTH, u"abc", u"1.97", 43229, true},
      {Page::IDC_DIAMETER, u"200", u"125.984", 43227, true},
      {Page::IDC_BAND_WIDTH, u"0", u"0", 0, false},
      {Page::IDC_OVERLAP, u"-1", u"0.00", 43228, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.typed));
    Page& p = Open();
    tavik_test::MessageBoxes boxes;
    previews_ = 0;
    p.TypeText(c.box, c.typed);
    EXPECT_EQ(p.GetDlgItemText(c.box), c.shown);
    ASSERT_EQ(boxes.shown.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(boxes.shown[0].text, Msg(c.message));
    }
    EXPECT_EQ(previews_ > 0, c.preview);
  }
  // A distance of 0 leaves no room for R'.
  Page& p = Open();
  p.TypeText(Page::IDC_DISTANCE, u".");
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_JOINT), u"0.00");
  // A shape button reads every box: "." is no number there, which the platform says; the shape
  // changes all the same.
  tavik_test::MessageBoxes boxes;
  p.ClickButton(Page::IDC_CIRCLE + 1);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(p.shape, 1);
  // 200 in "Horizontal" on the oval.
  boxes.shown.clear();
  p.TypeText(Page::IDC_WIDTH, u"200");
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_WIDTH), u"125.984");
}

TEST_F(FlagShapePageTest, SpinsStepWithinTheirRange) {
  label_->autoLabelCornerRadius = 0;
  Page& p = Open();
  p.TypeText(Page::IDC_4R, u"125.98");
  p.Item<plat::SpinButton>(Page::IDC_4R_SPIN)->ClickUp();
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_4R), u"125.98");
  p.TypeText(Page::IDC_DISTANCE, u"0.00");
  p.Item<plat::SpinButton>(Page::IDC_DISTANCE_SPIN)->ClickDown();
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_DISTANCE), u"0.00");
  p.Item<plat::SpinButton>(Page::IDC_DISTANCE_SPIN)->ClickUp();
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_DISTANCE), u"0.01");
  EXPECT_EQ(p.distance, 0.01f);
  // "Auto" for R' off: its box takes typing; 4-R stays automatic... here off as well.
  p.ClickButton(Page::IDC_AUTO_JOINT);
  EXPECT_EQ(p.autoJointRadius, 0);
  EXPECT_TRUE(p.GetDlgItem(Page::IDC_JOINT)->IsWindowEnabled());
}

TEST_F(FlagShapePageTest, AProfileRegisteredFromThePageIsPickedFromItsList) {
  ASSERT_EQ(StoreWireShapeProfile(file_, u"Duct 2x4", WireShapeProfile::FromInches(2, 0, 0.079, 0.157, 0.02f, 0)),
            ProfileChange::Done);
  Page& p = Open();
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      d.TypeText(WireShapeRegDlg::IDC_NAME, u"Cable 6");
      d.ClickButton(plat::IDOK);
    });
    p.ClickButton(Page::IDC_SAVE_DEL);
  }
  auto* profiles = p.Item<plat::ComboBox>(Page::IDC_PROFILES);
  ASSERT_EQ(profiles->GetCount(), 3);
  EXPECT_EQ(profiles->GetLBText(profiles->GetCurSel()), u"Cable 6");
  profiles->Choose(profiles->FindStringExact(-1, u"Duct 2x4"));
  EXPECT_EQ(p.shape, 2);
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_THICKNESS), u"0.079");
  EXPECT_EQ(p.GetDlgItemText(Page::IDC_CORNER_RADIUS), u"0.02");
  EXPECT_TRUE(Shown(Page::IDC_CORNER_RADIUS));
  EXPECT_EQ(profiles->GetLBText(profiles->GetCurSel()), u"Duct 2x4");
  EXPECT_EQ(LayoutFaults(), std::vector<std::string>{});
  tavik_test::SaveScreen(p, "flag_shape_page_rectangle_profile");
}

TEST_F(FlagShapePageTest, TheWizardHostsThePageAndOkWritesItIntoTheLabel) {
  RegisterWireShapePages();
  // The hooks are the program's: put back as the other tests expect them.
  struct Unregister {
    ~Unregister() {
      CWrapAroundDlg::shapePageFactory = nullptr;
      CFlagTypePDlg::shapePageFactory = nullptr;
    }
  } unregister;
  label_->kind = 4;
  CFlagTypePDlg wizard;
  wizard.label = label_.get();
  wizard.workingCopy.reset(static_cast<CFlagTypeP*>(label_->CloneForUndo().release()));
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto& w = static_cast<CFlagTypePDlg&>(d);
      auto* page = dynamic_cast<Page*>(w.shapePage.get());
      ASSERT_NE(page, nullptr);
      page->TypeText(Page::IDC_LENGTH, u"2.5");
      page->ClickButton(Page::IDC_UPSIDE_DOWN);
      page->ClickButton(Page::IDC_CIRCLE + 3);
      page->TypeText(Page::IDC_CIRCUMFERENCE, u"1");
      tavik_test::SaveScreen(w, "flag_wizard_shape_page");
      d.ClickButton(plat::IDOK);
    });
    EXPECT_EQ(wizard.DoModal(), plat::IDOK);
  }
  EXPECT_EQ(label_->flagLength, 635) << "2.5 inch";
  EXPECT_EQ(label_->upsideDown, 1);
  EXPECT_EQ(label_->shape, 3);
  EXPECT_EQ(label_->circumference, 254.0);
  EXPECT_EQ(label_->tapeWidth, 201);
  EXPECT_EQ(label_->jointRadius.cx, label_->jointRadius.cy);
}

}  // namespace
