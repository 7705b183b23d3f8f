// Property sheets and wizards: page activation and leaving, Apply, OK with a refusing page, and
// the wizard's Back / Next / Finish.

#include <gtest/gtest.h>

#include "platform/ui/property_sheet.h"
#include "platform/ui/tests/ui_test_support.h"

namespace plat {
namespace {

class ValuePage : public PropertyPage {
 public:
  ValuePage() : PropertyPage(501) {}
  int m_value = 5;
  int applied = 0;
  int nextAnswer = 0;
  std::vector<std::string>* log = nullptr;
  void DoDataExchange(DataExchange& dx) override {
    dx.Text(1101, m_value);
    dx.MinMax(m_value, 0, 9);
  }
  bool OnSetActive() override {
    if (log) log->push_back("value active");
    if (GetParentSheet()->IsWizard()) GetParentSheet()->SetWizardButtons(PSWIZB_NEXT);
    return true;
  }
  bool refuseApply = false;
  bool OnApply() override {
    ++applied;
    return !refuseApply && PropertyPage::OnApply();
  }
  int OnWizardNext() override { return nextAnswer; }
  // Loading the edit reports a change as typing does; the page starts unmodified all the same.
  bool OnInitDialog() override {
    PropertyPage::OnInitDialog();
    SetModified(false);
    return true;
  }
  void OnChange() { SetModified(); }
  const CommandMap& GetCommandMap() const override {
    static const CommandMap map(&PropertyPage::GetCommandMap(), {on::Control(1101, EN_CHANGE, &ValuePage::OnChange)});
    return map;
  }
};

class OptionPage : public PropertyPage {
 public:
  OptionPage() : PropertyPage(502, u"Options") {}
  bool m_option = false;
  bool allowFinish = true;
  void DoDataExchange(DataExchange& dx) override { dx.Check(1201, m_option); }
  bool OnSetActive() override {
    if (GetParentSheet()->IsWizard()) GetParentSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return true;
  }
  bool OnWizardFinish() override { return allowFinish && UpdateData(true); }
};

TEST(PropertySheetTest, OkTakesEveryPageAndARefusingPageKeepsTheSheetOpen) {
  ValuePage value;
  OptionPage option;
  PropertySheet sheet(u"Settings");
  sheet.AddPage(&value);
  sheet.AddPage(&option);
  test::MessageBoxRecorder boxes;
  ScopedPropertySheetHook hook([&](PropertySheet& s) {
    EXPECT_EQ(s.GetPageCount(), 2);
    EXPECT_EQ(s.GetActiveIndex(), 0);
    EXPECT_TRUE(value.IsBuilt());
    EXPECT_FALSE(option.IsBuilt());  // initialised when first shown
    EXPECT_EQ(value.GetCaption(), u"First Page");
    EXPECT_EQ(option.GetCaption(), u"Options");
    EXPECT_FALSE(s.IsButtonEnabled(PSBTN_APPLYNOW));
    EXPECT_TRUE(s.SaveImage(test::ScreenFolder() / "property_sheet.png"));
    value.TypeText(1101, u"12");
    EXPECT_TRUE(s.IsButtonEnabled(PSBTN_APPLYNOW));
    EXPECT_FALSE(s.SetActivePage(1));  // 12 is out of range: the page will not let go
    EXPECT_EQ(s.GetActiveIndex(), 0);
    value.TypeText(1101, u"7");
    EXPECT_TRUE(s.SetActivePage(1));
    option.ClickButton(1201);
    s.PressButton(PSBTN_APPLYNOW);
    EXPECT_TRUE(s.IsRunning());
    EXPECT_FALSE(s.IsButtonEnabled(PSBTN_APPLYNOW));
    s.PressButton(PSBTN_OK);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(value.m_value, 7);
  EXPECT_TRUE(option.m_option);
  EXPECT_EQ(value.applied, 2);
}

TEST(PropertySheetTest, AWatchedRunWithoutAHookEndsTheSheetAtOnceAsCancel) {
  ValuePage value;
  PropertySheet sheet(u"Settings");
  sheet.AddPage(&value);
  std::vector<std::u16string> heard;
  ScopedUnansweredModalWatcher watch([&](const std::u16string& what) { heard.push_back(what); });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_FALSE(sheet.IsRunning());
  EXPECT_EQ(heard, std::vector<std::u16string>{u"property sheet \"Settings\""});
}

TEST(PropertySheetTest, WizardGoesNextBackAndFinishes) {
  ValuePage value;
  OptionPage option;
  std::vector<std::string> log;
  value.log = &log;
  PropertySheet wizard(u"Wizard");
  wizard.SetWizardMode();
  wizard.AddPage(&value);
  wizard.AddPage(&option);
  ScopedPropertySheetHook hook([&](PropertySheet& w) {
    EXPECT_FALSE(w.IsButtonEnabled(PSBTN_BACK));
    EXPECT_TRUE(w.IsButtonEnabled(PSBTN_NEXT));
    EXPECT_FALSE(w.IsButtonEnabled(PSBTN_FINISH));
    value.nextAnswer = -1;  // the page keeps the user
    w.PressButton(PSBTN_NEXT);
    EXPECT_EQ(w.GetActiveIndex(), 0);
    value.nextAnswer = 502;  // straight to the page of template 502
    w.PressButton(PSBTN_NEXT);
    EXPECT_EQ(w.GetActiveIndex(), 1);
    EXPECT_TRUE(w.IsButtonEnabled(PSBTN_FINISH));
    EXPECT_FALSE(w.IsButtonEnabled(PSBTN_NEXT));
    EXPECT_TRUE(w.SaveImage(test::ScreenFolder() / "wizard_last_page.png"));
    w.PressButton(PSBTN_BACK);
    EXPECT_EQ(w.GetActiveIndex(), 0);
    value.nextAnswer = 0;
    w.PressButton(PSBTN_NEXT);
    option.allowFinish = false;
    w.PressButton(PSBTN_FINISH);
    EXPECT_TRUE(w.IsRunning());
    option.allowFinish = true;
    option.ClickButton(1201);
    w.PressButton(PSBTN_FINISH);
  });
  EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
  EXPECT_TRUE(option.m_option);
  EXPECT_EQ(log, (std::vector<std::string>{"value active", "value active"}));
}

TEST(PropertySheetTest, PagesComeAndGoWhileRunningAndARefusedApplyKeepsItOpen) {
  ValuePage value;
  OptionPage first, second;
  PropertySheet sheet(u"Settings");
  sheet.AddPage(&value);
  sheet.AddPage(&first);
  ScopedPropertySheetHook hook([&](PropertySheet& s) {
    EXPECT_FALSE(s.RemovePage(0));  // the active page stays
    ASSERT_TRUE(s.SetActivePage(1));
    ASSERT_TRUE(s.SetActivePage(0));
    EXPECT_TRUE(first.IsBuilt());
    EXPECT_TRUE(s.RemovePage(1));
    EXPECT_FALSE(first.IsBuilt());
    s.AddPage(&second);
    ASSERT_EQ(s.GetPageCount(), 2);
    EXPECT_EQ(s.GetPage(1), &second);
    ASSERT_TRUE(s.SetActivePage(1));
    second.ClickButton(1201);
    // The owner drives OK and Apply itself.
    s.EnableButton(PSBTN_OK, false);
    s.PressButton(PSBTN_OK);
    EXPECT_TRUE(s.IsRunning());
    s.EnableButton(PSBTN_OK, true);
    s.EnableButton(PSBTN_APPLYNOW, true);
    EXPECT_TRUE(s.IsButtonEnabled(PSBTN_APPLYNOW));
    value.refuseApply = true;
    s.PressButton(PSBTN_OK);
    EXPECT_TRUE(s.IsRunning());
    EXPECT_EQ(s.GetActiveIndex(), 1);
    value.refuseApply = false;
    s.PressButton(PSBTN_OK);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_TRUE(second.m_option);
  EXPECT_FALSE(first.m_option);
  EXPECT_EQ(value.applied, 2);
}

TEST(PropertySheetTest, CancelLeavesThePagesValues) {
  ValuePage value;
  PropertySheet sheet(u"Settings");
  sheet.AddPage(&value);
  ScopedPropertySheetHook hook([&](PropertySheet& s) {
    value.TypeText(1101, u"3");
    s.PressButton(PSBTN_CANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(value.m_value, 5);
  EXPECT_EQ(value.applied, 0);
}

}  // namespace
}  // namespace plat
