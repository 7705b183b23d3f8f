// The port user interface end to end: its calls reach the real monitor library through the
// spooler layer's configuration channel, the dialogs are driven as a user would, and what was
// stored is read back by a second process (a freshly started spooler layer).
#include "portmonitor/ui/port_ui.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/spool/last_error.h"
#include "platform/spool/port_monitors.h"
#include "platform/spool/printer_store.h"
#include "platform/system/settings_store.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/tests/window_press.h"
#include "platform/ui/ui_runtime.h"
#include "portmonitor/monitor/xcv_records.h"
#include "portmonitor/ui/port_dialogs.h"

namespace qlport::ui {
namespace {

namespace fs = std::filesystem;
// The name the monitor is registered under in SetUp. The tests also expect it as the caption of
// the sheet and of its message boxes.
constexpr char16_t kMonitor[] = u"Kel QLP-W4 TCP/IP Port";

// Creates the screenshot folder on demand, so a test can save an image without preparing it.
fs::path Screens() {
  fs::path folder(TAVIK_SCREEN_DIR);
  fs::create_directories(folder);
  return folder;
}

// A message box that no test answers fails its test at once: on the offscreen platform nobody
// could ever press its button, and the whole run would wait for ever.
class UnansweredBoxesFail : public ::testing::EmptyTestEventListener {
  // GoogleTest calls this before the fixture's SetUp, so boxes raised during set-up are caught as
  // well. A test that expects a box installs its own hook on top for as long as it needs it.
  void OnTestStart(const ::testing::TestInfo&) override {
    hook_ = std::make_unique<plat::ScopedMessageBoxHook>([](const plat::MessageBoxRequest& box) {
      ADD_FAILURE() << "a message box that no test answers: " << plat::ToUtf8(box.text);
      return plat::IDCANCEL;
    });
  }
  // Runs after TearDown, so a box raised while the ports are being deleted still fails the test.
  void OnTestEnd(const ::testing::TestInfo&) override { hook_.reset(); }
  std::unique_ptr<plat::ScopedMessageBoxHook> hook_;
};
// The listener is added while static objects are initialised, before main runs, so main needs no
// change. The list takes ownership of the pointer, and the variable exists for the sake of its
// initialiser.
[[maybe_unused]] const bool kUnansweredBoxesFail = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new UnansweredBoxesFail);
  return true;
}();

// What a newly started spooler layer sees: "name host" per port.
std::string Probe() {
  // The probe is a child process that inherits the TAVIK_ variables set in SetUp, so it reads the
  // same folders but shares no memory with this process. What it prints has therefore really been
  // stored.
  std::string out;
  FILE* p = ::popen(PORT_PROBE, "r");
  // A line longer than the buffer arrives in pieces, which the loop simply joins again.
  char line[512];
  while (p && std::fgets(line, sizeof line, p)) out += line;
  if (p) ::pclose(p);
  return out;
}

// Gives each test its own empty settings and spool folders with the monitor registered in them,
// and removes the test's ports and folders afterwards.
class PortUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    // Within one process the path repeats, which is why it is emptied first.
    folder_ = fs::path(::testing::TempDir()) / ("qlportui_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "settings");
    fs::create_directories(folder_ / "spool");
    ::setenv("TAVIK_SETTINGS_DIR", (folder_ / "settings").c_str(), 1);
    ::setenv("TAVIK_SPOOL_DIR", (folder_ / "spool").c_str(), 1);
    ::setenv("TAVIK_RESOURCE_DIR", TAVIK_RESOURCE_DIR, 1);
    // Settings cached from the previous test's folder would otherwise hide the new, empty one. The
    // variables have to be set before this and before the monitor is added.
    plat::ResetSettingsCache();
    ASSERT_EQ(plat::AddPrintMonitor(kMonitor, plat::FromUtf8(QLW4PORT_LIBRARY)), plat::ERROR_SUCCESS);
  }
  void TearDown() override {
    // Both replacements are process-wide, so they are undone here even when a test has ended early
    // at a failed assertion.
    SetPortSheet(nullptr);
    SetChordReader(nullptr);
    // The monitor stays loaded for the whole process: the ports of one test must not meet the
    // next one when all run in one process.
    std::vector<plat::PortEntry> ports;
    plat::EnumPorts(ports);
    // The monitor refuses to delete a port that is held open, so the ports are closed before the
    // loop deletes them.
    plat::ClosePorts();
    for (const plat::PortEntry& port : ports) {
      EXPECT_TRUE(DeletePortUI(nullptr, nullptr, port.portName.c_str())) << plat::ToUtf8(port.portName);
    }
    std::error_code ec;
    // The overload with an error code does not throw, so a leftover file cannot turn the clean-up
    // into an exception.
    fs::remove_all(folder_, ec);
  }

  // Adds a port through the dialog: suffix and address typed, OK pressed.
  bool AddThroughDialog(const std::u16string& suffix, const std::array<const char16_t*, 4>& octets) {
    // The hook has to be in place before AddPortUI is called, because that call returns after the
    // sheet has ended. The typing and the press on OK therefore happen inside the lambda.
    plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) {
      auto* page = dynamic_cast<PortSettingPage*>(s.GetActivePage());
      ASSERT_NE(page, nullptr);
      page->SetDlgItemText(kNameSuffixEdit, suffix);
      const unsigned fields[] = {kFirstOctetEdit, kSecondOctetEdit, kThirdOctetEdit, kFourthOctetEdit};
      // Paired by position: the first text goes into the first octet field, and so on. An empty
      // text clears the factory value.
      for (int i = 0; i < 4; ++i) page->SetDlgItemText(fields[i], octets[i]);
      s.PressButton(plat::PSBTN_OK);
    });
    return AddPortUI(nullptr, nullptr, kMonitor, nullptr);
  }

  fs::path folder_;
};

// Follows one port through its whole life, with Probe after each step to show what was stored. The
// blocks depend on each other: the later ones use the port and the address left by the earlier
// ones.
TEST_F(PortUiTest, AddConfigureAndDeleteAPortThroughTheDialogs) {
  std::u16string caption;
  {
    plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) {
      auto* page = dynamic_cast<PortSettingPage*>(s.GetActivePage());
      ASSERT_NE(page, nullptr);
      // Copied out because the sheet exists only during the call; it is compared after the call
      // has returned.
      caption = s.GetWindowText();
      // A new port: the default suffix and the factory address.
      EXPECT_EQ(page->GetDlgItemText(kNameSuffixEdit), u"QLP-W4");
      EXPECT_TRUE(page->GetDlgItem(kNameSuffixEdit)->IsWindowVisible());
      EXPECT_FALSE(page->GetDlgItem(kFullNameEdit)->IsWindowVisible());
      EXPECT_FALSE(page->GetDlgItem(kTestButton)->IsWindowVisible());
      EXPECT_EQ(page->GetDlgItemText(kFirstOctetEdit), u"192");
      EXPECT_EQ(page->GetDlgItemText(kFourthOctetEdit), u"200");
      EXPECT_TRUE(s.SaveImage(Screens() / "port_ui_add.png"));
      // Has to be checked before the first edit, which enables the button two lines further on.
      EXPECT_FALSE(s.IsButtonEnabled(plat::PSBTN_APPLYNOW));
      page->SetDlgItemText(kSecondOctetEdit, u"0");
      EXPECT_TRUE(s.IsButtonEnabled(plat::PSBTN_APPLYNOW));  // an edit marks the page changed
      page->SetDlgItemText(kThirdOctetEdit, u"2");
      page->SetDlgItemText(kFourthOctetEdit, u"10");
      s.PressButton(plat::PSBTN_OK);
    });
    ASSERT_TRUE(AddPortUI(nullptr, nullptr, kMonitor, nullptr)) << plat::GetLastError();
  }
  EXPECT_EQ(caption, kMonitor);
  EXPECT_EQ(Probe(), "KELTCP_QLP-W4 192.0.2.10\n");

  {
    plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) {
      auto* page = dynamic_cast<PortSettingPage*>(s.GetActivePage());
      ASSERT_NE(page, nullptr);
      // For an existing port the page shows the full name, here "KELTCP_" and the suffix typed
      // before, and hides the suffix field.
      EXPECT_EQ(page->GetDlgItemText(kFullNameEdit), u"KELTCP_QLP-W4");
      EXPECT_FALSE(page->GetDlgItem(kNameSuffixEdit)->IsWindowVisible());
      EXPECT_EQ(page->GetDlgItemText(kFourthOctetEdit), u"10");
      EXPECT_TRUE(s.SaveImage(Screens() / "port_ui_configure.png"));
      page->SetDlgItemText(kFourthOctetEdit, u"11");
      s.PressButton(plat::PSBTN_OK);
    });
    ASSERT_TRUE(ConfigurePortUI(nullptr, nullptr, u"KELTCP_QLP-W4"));
  }
  EXPECT_EQ(Probe(), "KELTCP_QLP-W4 192.0.2.11\n");

  {
    // Cancel keeps what is stored.
    plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) {
      auto* page = dynamic_cast<PortSettingPage*>(s.GetActivePage());
      page->SetDlgItemText(kFourthOctetEdit, u"99");
      s.PressButton(plat::PSBTN_CANCEL);
    });
    // Cancel is no failure for ConfigurePortUI: it still sends the record and returns true. The
    // address stays at 11 because the typed 99 did not reach the record.
    ASSERT_TRUE(ConfigurePortUI(nullptr, nullptr, u"KELTCP_QLP-W4"));
  }
  EXPECT_EQ(Probe(), "KELTCP_QLP-W4 192.0.2.11\n");

  ASSERT_TRUE(DeletePortUI(nullptr, nullptr, u"KELTCP_QLP-W4"));
  EXPECT_EQ(Probe(), "");
  // Deleting the same port a second time must report that the port is unknown rather than succeed
  // quietly.
  EXPECT_FALSE(DeletePortUI(nullptr, nullptr, u"KELTCP_QLP-W4"));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_UNKNOWN_PORT);
}

// The cancel code tells a caller that the user gave up, and the empty probe shows that no AddPort
// command took effect.
TEST_F(PortUiTest, CancellingAnAddSendsNothing) {
  plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) { s.PressButton(plat::PSBTN_CANCEL); });
  EXPECT_FALSE(AddPortUI(nullptr, nullptr, kMonitor, nullptr));
  EXPECT_EQ(plat::GetLastError(), kErrorCancelled);
  EXPECT_EQ(Probe(), "");
}

// One bad input and the reaction expected to it. When text is empty, the expected wording is
// looked up in the resources under message; otherwise text is compared as it stands.
struct Refusal {
  const char16_t* suffix;
  std::array<const char16_t*, 4> octets;
  std::uint32_t message;
  std::u16string text;  // when the message is formatted
  unsigned focus;
};

// GoogleTest finds this by argument lookup and uses it to describe the parameter in its output, in
// place of a dump of the structure's bytes.
void PrintTo(const Refusal& r, std::ostream* out) { *out << plat::ToUtf8(r.suffix) << " message " << r.message; }

class PortUiRefusalTest : public PortUiTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PortUiRefusalTest, TheSheetStaysOpenWithTheMessageAndTheField) {
  // The existing port gives the duplicate case something to clash with, and gives the last probe
  // something that must still be there unchanged.
  ASSERT_TRUE(AddThroughDialog(u"DOOR", {u"192", u"0", u"2", u"10"}));
  const Refusal& r = GetParam();
  std::vector<plat::MessageBoxRequest> boxes;
  plat::ScopedMessageBoxHook messages([&](const plat::MessageBoxRequest& m) {
    boxes.push_back(m);
    return plat::IDOK;
  });
  bool stayed = false;
  unsigned focused = 0;
  plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) {
    auto* page = dynamic_cast<PortSettingPage*>(s.GetActivePage());
    page->SetDlgItemText(kNameSuffixEdit, r.suffix);
    const unsigned fields[] = {kFirstOctetEdit, kSecondOctetEdit, kThirdOctetEdit, kFourthOctetEdit};
    for (int i = 0; i < 4; ++i) page->SetDlgItemText(fields[i], r.octets[i]);
    s.PressButton(plat::PSBTN_OK);
    // Read between OK and Cancel: after the refused OK the sheet must still run, and Cancel then
    // closes it so that AddPortUI can return.
    stayed = s.IsRunning();
    // The focus is read while the sheet is still open; once it has closed, no field could hold it.
    if (plat::Window* f = plat::Window::GetFocus()) focused = f->GetDlgCtrlID();
    s.PressButton(plat::PSBTN_CANCEL);
  });
  {
    // The expected text is looked up through ProgramResources, so the library's resources have to
    // stay in scope until the comparison is done.
    ScopedPortUiResources strings;
    EXPECT_FALSE(AddPortUI(nullptr, nullptr, kMonitor, nullptr));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, r.text.empty() ? plat::ProgramResources().String(r.message) : r.text);
  }
  EXPECT_EQ(boxes[0].caption, kMonitor);
  EXPECT_NE(boxes[0].flags & plat::MB_ICONERROR, 0u);
  EXPECT_TRUE(stayed);
  // The cancel code comes from the closing press on Cancel, not from the refusal, which leaves
  // AddPortUI waiting in the sheet.
  EXPECT_EQ(plat::GetLastError(), kErrorCancelled);
  EXPECT_EQ(Probe(), "KELTCP_DOOR 192.0.2.10\n");  // nothing else was stored
  EXPECT_EQ(focused, r.focus);
}

// Written out in full because the range message is formatted with its two limits. The first octet
// gets 1 and 223, the others 0 and 255.
const std::u16string kRange1 = u"An input enabled range is exceeded. \nInput a value between 1 and 223.";
const std::u16string kRange0 = u"An input enabled range is exceeded. \nInput a value between 0 and 255.";

// The address is a good one in each case, so the name alone can cause the refusal. "door" differs
// from the stored DOOR by letter case alone and must still count as taken. The last nine cases go
// through the forbidden characters one by one.
INSTANTIATE_TEST_SUITE_P(
    Names, PortUiRefusalTest,
    ::testing::Values(Refusal{u"", {u"192", u"0", u"2", u"11"}, kNoNameMessage, {}, kNameSuffixEdit},
                      Refusal{u"door", {u"192", u"0", u"2", u"11"}, kNameExistsMessage, {}, kNameSuffixEdit},
                      Refusal{u"a\\b", {u"192", u"0", u"2", u"11"}, kForbiddenCharacterMessage, {}, kNameSuffixEdit},
                      Refusal{u"a/b", {u"192", u"0", u"2", u"11"}, kForbiddenCharacterMessage, {}, kNameSuffixEdit},
                      Refusal{u"a:b", {u"192", u"0", u"2", u"11"}, kForbiddenCharacterMessage, {}, kNameSuffixEdit},
                      Refusal{u"a*b", {u"192", u"0", u"2", u"11"}, kForbiddenCharacterMessage, {}, kNameSuffixEdit},
                      Refusal{u"a?b", {u"192", u"0", u"2", u"11"}, kForbiddenCharacterMessage, {}, kNameSuffixEdit},
                      Refusal{u"a\"b", {u"192", u"0", u"2", u"11"}, kForbiddenCharacterMessage, {}, kNameSuffixEdit},
                      Refusal{u"a<b", {u"192", u"0", u"2", u"11"}, kForbiddenCharacterMessage, {}, kNameSuffixEdit},
                      Refusal{u"a>b", {u"192", u"0", u"2", u"11"}, kForbiddenCharacterMessage, {}, kNameSuffixEdit},
                      Refusal{u"a|b", {u"192", u"0", u"2", u"11"}, kForbiddenCharacterMessage, {}, kNameSuffixEdit}));

// The name is good and one octet is bad in each case, so the focus must land on exactly that
// field. 127 and 255 lie inside their ranges and are refused as reserved. The empty octet has a
// message of its own: read as a number it would be 0, which the second position allows.
INSTANTIATE_TEST_SUITE_P(
    Addresses, PortUiRefusalTest,
    ::testing::Values(Refusal{u"NEW", {u"0", u"0", u"0", u"1"}, kRangeMessage, kRange1, kFirstOctetEdit},
                      Refusal{u"NEW", {u"224", u"0", u"0", u"1"}, kRangeMessage, kRange1, kFirstOctetEdit},
                      Refusal{u"NEW", {u"10", u"0", u"300", u"1"}, kRangeMessage, kRange0, kThirdOctetEdit},
                      Refusal{u"NEW", {u"10", u"256", u"0", u"1"}, kRangeMessage, kRange0, kSecondOctetEdit},
                      Refusal{u"NEW", {u"127", u"0", u"0", u"1"}, kReservedAddressMessage, {}, kFirstOctetEdit},
                      Refusal{u"NEW", {u"10", u"0", u"0", u"255"}, kReservedAddressMessage, {}, kFourthOctetEdit},
                      Refusal{u"NEW", {u"10", u"", u"0", u"1"}, kNoAddressMessage, {}, kSecondOctetEdit}));

// Presses at the widget instead of setting the focus by code, so that the focus moves as it would
// for a user and the page's checks run.
void ClickField(plat::Dialog& page, unsigned id) { plat::test::PressAt(page.GetDlgItem(id)->widget()); }

// The field clicked, its text replaced by typed keys.
void TypeIntoField(plat::Dialog& page, unsigned id, const char* text) {
  // The click comes first because the keys go to whichever widget has the focus.
  ClickField(page, id);
  plat::test::TypeIntoFocus(page.GetDlgItem(id)->widget(), text);
}

// Gives 0 when no window has the focus, so a lost focus shows up as a mismatch and not as a crash.
unsigned FocusedField() {
  plat::Window* f = plat::Window::GetFocus();
  return f ? f->GetDlgCtrlID() : 0;
}

// The octet fields are checked as the focus moves between them: a field that gains the focus
// checks the others (all four when the name field gains it), a refused one gets the focus back.
struct FocusStep {
  const char* what;
  unsigned typedField;  // 0: nothing typed
  const char* typed;
  bool tab;             // the focus moves on with Tab rather than a click
  unsigned next;        // the field clicked
  std::u16string text;  // the box's text; empty: no box
  unsigned focus;       // where the focus ends
  unsigned away = 0;    // a control no check follows, clicked before `next` (its box closed)
};

TEST_F(PortUiTest, TheOctetFieldsAreCheckedAsTheFocusMoves) {
  ScopedPortUiResources strings;
  const std::u16string reserved = plat::ProgramResources().String(kReservedAddressMessage);
  const FocusStep steps[] = {
      {"a first octet of 0, then the second field clicked", kFirstOctetEdit, "0", false, kSecondOctetEdit, kRange1,
       kFirstOctetEdit},
      {"a third octet of 300, then Tab", kThirdOctetEdit, "300", true, 0, kRange0, kThirdOctetEdit},
      {"a fourth octet of 255, then the name field clicked", kFourthOctetEdit, "255", false, kNameSuffixEdit,
       reserved, kFourthOctetEdit},
      {"the field gaining the focus is not checked itself", kFirstOctetEdit, "127", false, kFirstOctetEdit, {},
       kFirstOctetEdit},
      {"good octets pass", kSecondOctetEdit, "7", false, kThirdOctetEdit, {}, kThirdOctetEdit},
      {"a field that gains the focus again is not checked itself", kFirstOctetEdit, "0", false, kFirstOctetEdit, {},
       kFirstOctetEdit, kVersionInfoButton},
  };
  for (const FocusStep& step : steps) {
    SCOPED_TRACE(step.what);
    std::vector<plat::MessageBoxRequest> boxes;
    unsigned focused = 0;
    plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) {
      auto* page = dynamic_cast<PortSettingPage*>(s.GetActivePage());
      ASSERT_NE(page, nullptr);
      // Starts each step from the same focus. The name field checks all four octets when it gains
      // the focus, which passes here because they still hold the factory values.
      ClickField(*page, kNameSuffixEdit);
      // Typed before the collecting hook exists, so a box that came up during typing would go to
      // the listener's hook and fail the test.
      TypeIntoField(*page, step.typedField, step.typed);
      // The boxes of the focus move under test, and only those, are expected.
      plat::ScopedMessageBoxHook messages([&](const plat::MessageBoxRequest& m) {
        boxes.push_back(m);
        return plat::IDOK;
      });
      if (step.away != 0) {
        // The control in away opens the About box, which this hook closes at once. The octet left
        // at 0 must pass this detour without a box.
        plat::ScopedModalDialogHook about([](plat::Dialog& d) { d.EndDialog(plat::IDOK); });
        ClickField(*page, step.away);
        EXPECT_EQ(FocusedField(), step.away);
      }
      // Tab starts from the typed field and moves on in the sheet's own order, so next is not used
      // in that case.
      if (step.tab) {
        plat::test::PressTab(page->GetDlgItem(step.typedField)->widget());
      } else {
        ClickField(*page, step.next);
      }
      // Read before Cancel closes the sheet, and after a refused field has had the chance to take
      // the focus back.
      focused = FocusedField();
      s.PressButton(plat::PSBTN_CANCEL);
    });
    EXPECT_FALSE(AddPortUI(nullptr, nullptr, kMonitor, nullptr));
    if (step.text.empty()) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, step.text);
      EXPECT_EQ(boxes[0].caption, kMonitor);
      EXPECT_NE(boxes[0].flags & plat::MB_ICONERROR, 0u);
    }
    EXPECT_EQ(focused, step.focus);
  }
}

// OK pressed with an empty second field and a third out of range: the one box names the empty
// field, and the focus's way back to it checks the others without a second box.
TEST_F(PortUiTest, OkWithTwoBadFieldsGivesOneBoxAndTheFocusToTheFirst) {
  ScopedPortUiResources strings;
  std::vector<plat::MessageBoxRequest> boxes;
  unsigned focused = 0;
  bool stayed = false;
  plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) {
    auto* page = dynamic_cast<PortSettingPage*>(s.GetActivePage());
    ASSERT_NE(page, nullptr);
    // Typing nothing into the field leaves it empty, which sets up the fault that OK should
    // report.
    TypeIntoField(*page, kSecondOctetEdit, "");
    {
      // Fills the same list as the later hook, so the check below proves that moving into the
      // third field with the second one empty raised no box.
      plat::ScopedMessageBoxHook refused([&](const plat::MessageBoxRequest& m) {
        boxes.push_back(m);
        return plat::IDOK;
      });
      TypeIntoField(*page, kThirdOctetEdit, "300");  // the field left empty is no range fault
    }
    EXPECT_TRUE(boxes.empty());
    plat::ScopedMessageBoxHook messages([&](const plat::MessageBoxRequest& m) {
      boxes.push_back(m);
      return plat::IDOK;
    });
    QWidget* top = page->widget()->window();
    QPushButton* ok = nullptr;
    // OK is looked up as a real push button, because the click has to take the focus out of the
    // octet field as a user's click would. PressButton would not show that path.
    for (QPushButton* b : top->findChildren<QPushButton*>())
      if (b->text() == "OK") ok = b;
    ASSERT_NE(ok, nullptr);
    plat::test::PressAt(ok);
    stayed = s.IsRunning();
    focused = FocusedField();
    s.PressButton(plat::PSBTN_CANCEL);
  });
  EXPECT_FALSE(AddPortUI(nullptr, nullptr, kMonitor, nullptr));
  EXPECT_TRUE(stayed);
  // Two faults, one box: the 300 in the third field must not raise a second one while the focus
  // travels back to the second field.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, plat::ProgramResources().String(kNoAddressMessage));
  EXPECT_EQ(focused, kSecondOctetEdit);
}

TEST_F(PortUiTest, AddressesAtTheEdgesOfTheRangesAreTaken) {
  // The host text is what the probe should print, and it also names the case when an assertion
  // fails.
  struct Case { const char16_t* suffix; std::array<const char16_t*, 4> octets; const char* host; };
  // 1 and 223 are the limits of the first octet, and 0 is the lowest value of the others. 254 is
  // the highest last octet, as 255 there is reserved.
  for (const Case& c : {Case{u"LOW", {u"1", u"0", u"0", u"0"}, "1.0.0.0"},
                        Case{u"HIGH", {u"223", u"255", u"255", u"254"}, "223.255.255.254"},
                        // A leading zero is a decimal digit, here as where the monitor reads the address.
                        Case{u"ZEROS", {u"10", u"0", u"0", u"010"}, "10.0.0.010"},
                        Case{u"NINE", {u"10", u"0", u"0", u"09"}, "10.0.0.09"}}) {
    SCOPED_TRACE(c.host);
    ASSERT_TRUE(AddThroughDialog(c.suffix, c.octets));
  }
  // Ports are listed in name order, with the address as typed.
  EXPECT_EQ(Probe(), "KELTCP_HIGH 223.255.255.254\nKELTCP_LOW 1.0.0.0\nKELTCP_NINE 10.0.0.09\nKELTCP_ZEROS 10.0.0.010\n");
}

TEST_F(PortUiTest, TheChordShowsTheHiddenLinesAndTheOptionButton) {
  ScopedPortUiResources strings;
  UiPortRecord record;
  // Stands in for the held keys, so this test covers what the box shows under the chord and not
  // how the chord is recognised.
  SetChordReader([] { return true; });
  plat::ScopedModalDialogHook dialogs([&](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(kVersionText), u"Version 1.10.00");
    EXPECT_EQ(d.GetDlgItemText(kProductText), u"Kel QLP-W4 Port Monitor x64");
    EXPECT_EQ(d.GetDlgItemText(kHiddenVersionText), u"Ver9.00");
    EXPECT_TRUE(d.GetDlgItem(kOptionButton)->IsWindowVisible());
    EXPECT_TRUE(d.GetDlgItem(kBuildText)->IsWindowVisible());
    EXPECT_TRUE(d.SaveImage(Screens() / "port_ui_version.png"));
    d.EndDialog(plat::IDOK);
  });
  // The box is opened directly, without a port sheet around it and without a parent window.
  VersionInfoDialog about(record, nullptr);
  EXPECT_EQ(about.DoModal(), plat::IDOK);
}

// Checks that the radio buttons enable the fields that belong to them, and that OK carries the
// choices into the record.
TEST_F(PortUiTest, OptionDialogSetsTheKindAndProtocol) {
  ScopedPortUiResources strings;
  UiPortRecord record;
  record.property = DefaultPortProperty();
  plat::ScopedModalDialogHook dialogs([&](plat::Dialog& d) {
    EXPECT_EQ(d.IsDlgButtonChecked(kTcpRadio), 1);
    EXPECT_EQ(d.GetDlgItemText(kRawPortEdit), u"9100");
    EXPECT_FALSE(d.GetDlgItem(kQueueEdit)->IsWindowEnabled());
    // Choosing LPR swaps the two fields: the queue name becomes editable and the raw port number
    // is greyed.
    d.ClickButton(kLprRadio);
    EXPECT_TRUE(d.GetDlgItem(kQueueEdit)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(kRawPortEdit)->IsWindowEnabled());
    // 36 characters are typed and 31 are kept, so the trailing "56789" is lost.
    d.SetDlgItemText(kQueueEdit, u"abcdefghijklmnopqrstuvwxyz0123456789");
    d.ClickButton(kSpoolAllCheck);
    d.ClickButton(kThroughputCheck);
    EXPECT_TRUE(d.SaveImage(Screens() / "port_ui_option.png"));
    d.ClickButton(plat::IDOK);
  });
  OptionDialog option(record, nullptr);
  option.DoModal();
  // The kind stays TCP: LPR is a protocol within a TCP port, not another kind of port.
  EXPECT_EQ(record.property.kind, kPortKindTcp);
  EXPECT_EQ(record.property.tcp.protocol, kProtocolLpr);
  EXPECT_EQ(FieldText(record.property.tcp.lprQueue), u"abcdefghijklmnopqrstuvwxyz01234");  // 31 characters
  EXPECT_EQ(record.property.tcp.lprSpoolAll, 1u);
  EXPECT_EQ(record.property.tcp.throughput, 1u);
}

// Changes the kind from within an open port sheet, which reaches the Option dialog by way of the
// About box, and then adds the port with its first octet empty.
TEST_F(PortUiTest, ANullPortChosenInTheOptionDialogIsAddedWithoutAnAddress) {
  SetChordReader([] { return true; });
  bool disabled = false;
  plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) {
    auto* page = dynamic_cast<PortSettingPage*>(s.GetActivePage());
    page->SetDlgItemText(kNameSuffixEdit, u"NOWHERE");
    {
      plat::ScopedModalDialogHook about([&](plat::Dialog& d) {
        // The hook for the inner dialog is installed inside the outer one, just before the click
        // that opens it, so each hook answers its own dialog.
        plat::ScopedModalDialogHook option([&](plat::Dialog& o) {
          o.ClickButton(kNullRadio);
          o.ClickButton(plat::IDOK);
        });
        d.ClickButton(kOptionButton);
        d.EndDialog(plat::IDOK);
      });
      page->ClickButton(kVersionInfoButton);
    }
    // Read after both dialogs have closed, which shows that the open page took over the new kind
    // without being opened again.
    disabled = !page->GetDlgItem(kFirstOctetEdit)->IsWindowEnabled();
    page->SetDlgItemText(kFirstOctetEdit, u"");  // not looked at for a NULL port
    s.PressButton(plat::PSBTN_OK);
  });
  ASSERT_TRUE(AddPortUI(nullptr, nullptr, kMonitor, nullptr));
  EXPECT_TRUE(disabled);
  // The list is read in this process because the description is what tells a NULL port apart, and
  // the probe prints the name and address only.
  std::vector<plat::PortEntry> ports;
  ASSERT_EQ(plat::EnumPorts(ports), 0u);
  ASSERT_EQ(ports.size(), 1u);
  EXPECT_EQ(ports[0].portName, u"KELTCP_NOWHERE");
  EXPECT_EQ(ports[0].description, u"Kel QLP-W4 NULL Port");
}

TEST_F(PortUiTest, OptionDialogInitCancelAndANullPort) {
  ScopedPortUiResources strings;
  UiPortRecord record;
  record.property = DefaultPortProperty();
  // LPR and a queue name differ from the defaults, so the Init button further down has something
  // to put back.
  record.property.tcp.protocol = kProtocolLpr;
  SetFieldText(record.property.tcp.lprQueue, u"q");
  // The whole property is compared as bytes, so a change to a field that this test does not name
  // would be noticed too.
  const auto before = record.property.ToBytes();
  {
    plat::ScopedModalDialogHook dialogs([&](plat::Dialog& d) {
      d.ClickButton(kNullRadio);
      EXPECT_FALSE(d.GetDlgItem(kRawRadio)->IsWindowEnabled());
      d.ClickButton(plat::IDCANCEL);
    });
    OptionDialog option(record, nullptr);
    option.DoModal();
  }
  EXPECT_EQ(record.property.ToBytes(), before);  // Cancel changes nothing
  {
    // Init must undo the LPR setting and the queue name in the dialog's fields. The NULL kind is
    // chosen after it, so Init cannot reset that choice.
    plat::ScopedModalDialogHook dialogs([&](plat::Dialog& d) {
      d.ClickButton(kInitButton);
      EXPECT_EQ(d.IsDlgButtonChecked(kTcpRadio), 1);
      EXPECT_EQ(d.IsDlgButtonChecked(kRawRadio), 1);
      EXPECT_EQ(d.GetDlgItemText(kRawPortEdit), u"9100");
      EXPECT_EQ(d.GetDlgItemText(kQueueEdit), u"");
      d.ClickButton(kNullRadio);
      d.ClickButton(plat::IDOK);
    });
    OptionDialog option(record, nullptr);
    option.DoModal();
  }
  EXPECT_EQ(record.property.kind, kPortKindNull);
}

// Uses the real key tracking with no chord reader set, unlike the tests that answer the chord with
// a lambda.
TEST_F(PortUiTest, TheOptionButtonShowsOnlyWhileShiftKELAreHeld) {
  ScopedPortUiResources strings;
  UiPortRecord record;
  // Qt needs its application object before the first widget is built, so the runtime has to be
  // started here.
  plat::EnsureUiRuntime();
  QWidget keyboard;
  // The events go to a bare widget that has nothing to do with the dialogs. A press carries Shift
  // and a release does not.
  auto key = [&](QEvent::Type type, int k) {
    QKeyEvent e(type, k, type == QEvent::KeyPress ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(&keyboard, &e);
  };
  // Opens a new About box for each question, because the button's state is wanted for the keys
  // held at that moment, and closes it from the hook.
  auto optionShown = [&] {
    bool shown = false;
    plat::ScopedModalDialogHook dialogs([&](plat::Dialog& d) {
      shown = d.GetDlgItem(kOptionButton)->IsWindowVisible();
      d.EndDialog(plat::IDOK);
    });
    VersionInfoDialog about(record, nullptr);
    about.DoModal();
    return shown;
  };
  EXPECT_FALSE(optionShown());
  key(QEvent::KeyPress, Qt::Key_K);
  key(QEvent::KeyPress, Qt::Key_E);
  EXPECT_FALSE(optionShown());  // two of the three letters
  key(QEvent::KeyPress, Qt::Key_L);
  EXPECT_TRUE(optionShown());
  // The letters are let go so that the last check starts with none held, and so that no later test
  // finds them down.
  key(QEvent::KeyRelease, Qt::Key_L);
  key(QEvent::KeyRelease, Qt::Key_E);
  key(QEvent::KeyRelease, Qt::Key_K);
  EXPECT_FALSE(optionShown());
}

// Checks that the interface table obtained through the monitor's name can delete a port, and that
// it is refused while the port is open.
TEST_F(PortUiTest, TheLibraryTheMonitorNamesIsLoadedAndDeletesAPort) {
  // A port added over the channel, as any client may.
  plat::XcvChannel* channel = nullptr;
  ASSERT_EQ(plat::OpenXcv(u",XcvMonitor " + std::u16string(kMonitor), true, &channel), 0u);
  PortProperty p = DefaultPortProperty();
  SetFieldText(p.tcp.hostAddress, u"192.0.2.20");
  const auto record = FullPortRecord(u"KELTCP_LIB", p, 0x203A);
  // Starts at 1 so that the check for 0 proves that the monitor wrote its answer.
  std::uint32_t status = 1;
  ASSERT_EQ(plat::XcvData(channel, u"AddPort", record.data(), std::uint32_t(record.size()), nullptr, 0, nullptr, &status),
            0u);
  plat::CloseXcv(channel);
  ASSERT_EQ(status, 0u);
  EXPECT_EQ(Probe(), "KELTCP_LIB 192.0.2.20\n");

  const plat::MonitorUi* ui = nullptr;
  ASSERT_EQ(plat::LoadMonitorUi(kMonitor, &ui), 0u);
  ASSERT_NE(ui, nullptr);
  // Three function pointers of 8 bytes each, and the size field padded to 8, make 32 on a 64-bit
  // system.
  EXPECT_EQ(ui->size, 32u);
  // The spooler holds the port open for printing: it cannot go.
  plat::PortLease lease;
  ASSERT_EQ(plat::AcquirePort(u"KELTCP_LIB", lease), 0u);
  // Giving the lease back does not close the port: the delete that follows is still refused, and
  // succeeds after ClosePort.
  lease = plat::PortLease();
  EXPECT_FALSE(ui->DeletePortUI(nullptr, nullptr, u"KELTCP_LIB"));
  EXPECT_EQ(plat::GetLastError(), 3008u);
  plat::ClosePort(u"KELTCP_LIB");
  EXPECT_TRUE(ui->DeletePortUI(nullptr, nullptr, u"KELTCP_LIB"));
  EXPECT_EQ(Probe(), "");
}

// Takes write access away from the settings file and tries the delete twice: through the library
// call and over a channel opened for reading.
TEST_F(PortUiTest, OnlyAUserWhoMayChangePrintersChangesPorts) {
  ASSERT_TRUE(AddThroughDialog(u"DOOR", {u"192", u"0", u"2", u"10"}));
  const fs::path hive = plat::SettingsFilePath(plat::Hive::LocalMachine);
  fs::permissions(hive, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(DeletePortUI(nullptr, nullptr, u"KELTCP_DOOR"));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_ACCESS_DENIED);
  // A channel opened without the right reads, and the monitor refuses its changes.
  plat::XcvChannel* channel = nullptr;
  ASSERT_EQ(plat::OpenXcv(u",XcvPort KELTCP_DOOR", false, &channel), 0u);
  const auto record = DeletePortRecord(u"KELTCP_DOOR");
  std::uint32_t status = 0;
  // The call itself succeeds because the channel works; the refusal comes back in status. Checking
  // the return value alone would miss it.
  ASSERT_EQ(plat::XcvData(channel, u"DeletePort", record.data(), std::uint32_t(record.size()), nullptr, 0, nullptr,
                          &status),
            0u);
  EXPECT_EQ(status, plat::ERROR_ACCESS_DENIED);
  plat::CloseXcv(channel);
  // Write access has to come back before the test ends, or TearDown could not delete the port.
  fs::permissions(hive, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Probe(), "KELTCP_DOOR 192.0.2.10\n");
  // Another machine's spooler is not served.
  EXPECT_FALSE(DeletePortUI(u"\\\\elsewhere.invalid", nullptr, u"KELTCP_DOOR"));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_INVALID_PRINTER_NAME);
}

// Needs a port that is busy when the page is asked for, so it first turns the port into a FILE
// port, which takes a job without a printer to connect to.
TEST_F(PortUiTest, ConfiguringWaitsForTheJobOnThePortAndAFilePortSkipsTheAddress) {
  ASSERT_TRUE(AddThroughDialog(u"DOOR", {u"192", u"0", u"2", u"10"}));
  // The port becomes a FILE port through the channel, and a job starts on it.
  plat::XcvChannel* channel = nullptr;
  ASSERT_EQ(plat::OpenXcv(u",XcvPort KELTCP_DOOR", true, &channel), 0u);
  std::vector<std::uint8_t> answer(kFullPortRecordSize);
  std::uint32_t status = 1;
  const auto request = ConfigInfoRequest();
  // The current settings are read and changed in place, so that the record sent back differs in
  // kind and folder alone.
  ASSERT_EQ(plat::XcvData(channel, u"GetConfigInfo", request.data(), std::uint32_t(request.size()), answer.data(),
                          std::uint32_t(answer.size()), nullptr, &status), 0u);
  PortConfig config;
  ASSERT_EQ(ReadPortConfigRecord(answer, &config), 0u);
  config.property.kind = kPortKindFile;
  // The job's output goes into the test's own folder, which TearDown removes.
  SetFieldText(config.property.fileFolder, plat::FromUtf8((folder_ / "spool").string()));
  const auto file = FullPortRecord(u"KELTCP_DOOR", config.property, 0x203A);
  ASSERT_EQ(plat::XcvData(channel, u"ConfigPort", file.data(), std::uint32_t(file.size()), nullptr, 0, nullptr,
                          &status), 0u);
  ASSERT_EQ(status, 0u);
  plat::CloseXcv(channel);
  plat::PortLease lease;
  ASSERT_EQ(plat::AcquirePort(u"KELTCP_DOOR", lease), 0u);
  ASSERT_TRUE(lease.functions->StartDocPort(lease.port, u"P", 0, 1, nullptr));
  // Ends the job from a second thread, because ConfigurePortUI blocks this one while it keeps
  // asking. The thread uses lease by reference, so this thread must leave it alone until the join.
  std::thread job([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    lease.functions->EndDocPort(lease.port);
    lease = plat::PortLease();
  });
  bool shown = false;
  plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) {
    shown = true;
    auto* page = dynamic_cast<PortSettingPage*>(s.GetActivePage());
    EXPECT_FALSE(page->GetDlgItem(kFirstOctetEdit)->IsWindowEnabled());
    page->SetDlgItemText(kFirstOctetEdit, u"");  // not looked at for a FILE port
    s.PressButton(plat::PSBTN_OK);
    // The empty octet would keep the sheet open on a TCP port; that it has closed shows that the
    // address was skipped.
    EXPECT_FALSE(s.IsRunning());
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(ConfigurePortUI(nullptr, nullptr, u"KELTCP_DOOR"));
  job.join();
  EXPECT_TRUE(shown);
  // The clock starts a little after the thread's 300 ms sleep may have begun, so 50 ms are allowed
  // for the difference.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));  // after the job
}

// A caller that must not wait on a printer (the command line) bounds the wait for the job on the
// port: past it the call fails with ERROR_PRINT_MONITOR_IN_USE, the page never shown, the port
// untouched.
TEST_F(PortUiTest, ABoundedWaitForTheJobOnThePortGivesUp) {
  ASSERT_TRUE(AddThroughDialog(u"DOOR", {u"192", u"0", u"2", u"10"}));
  plat::XcvChannel* channel = nullptr;
  ASSERT_EQ(plat::OpenXcv(u",XcvPort KELTCP_DOOR", true, &channel), 0u);
  std::vector<std::uint8_t> answer(kFullPortRecordSize);
  std::uint32_t status = 1;
  const auto request = ConfigInfoRequest();
  ASSERT_EQ(plat::XcvData(channel, u"GetConfigInfo", request.data(), std::uint32_t(request.size()), answer.data(),
                          std::uint32_t(answer.size()), nullptr, &status), 0u);
  PortConfig config;
  ASSERT_EQ(ReadPortConfigRecord(answer, &config), 0u);
  // The same preparation as in the test before: a FILE port accepts a job with no printer behind
  // it.
  config.property.kind = kPortKindFile;
  SetFieldText(config.property.fileFolder, plat::FromUtf8((folder_ / "spool").string()));
  const auto file = FullPortRecord(u"KELTCP_DOOR", config.property, 0x203A);
  ASSERT_EQ(plat::XcvData(channel, u"ConfigPort", file.data(), std::uint32_t(file.size()), nullptr, 0, nullptr,
                          &status), 0u);
  plat::CloseXcv(channel);
  plat::PortLease lease;
  ASSERT_EQ(plat::AcquirePort(u"KELTCP_DOOR", lease), 0u);
  ASSERT_TRUE(lease.functions->StartDocPort(lease.port, u"P", 0, 1, nullptr));
  bool shown = false;
  // Should the page come up against expectation, it is cancelled at once, so the test fails at the
  // check below instead of hanging.
  plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) {
    shown = true;
    s.PressButton(plat::PSBTN_CANCEL);
  });
  // No thread ends the job here, so the bound is the one thing that lets the call return.
  SetBusyPortWait(std::chrono::milliseconds(300));
  EXPECT_FALSE(ConfigurePortUI(nullptr, nullptr, u"KELTCP_DOOR"));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_PRINT_MONITOR_IN_USE);
  // The bound is process-wide and TearDown does not reset it, so it is cleared before any check
  // could leave the test early.
  SetBusyPortWait(std::nullopt);
  EXPECT_FALSE(shown);
  // The job is ended by hand, and the lease given back, so that TearDown can close and delete the
  // port.
  lease.functions->EndDocPort(lease.port);
  lease = plat::PortLease();
  EXPECT_EQ(Probe(), "KELTCP_DOOR 192.0.2.10\n");
}

// Needs neither the monitor nor the folders, so it runs without the fixture.
TEST(PortUiHelpersTest, ParseDecimalAndAddressText) {
  struct Case { const char16_t* text; int value; };
  // "009" is read as decimal 9 and "+7x" stops at the x. "- 5" gives 0 because the blank ends the
  // number before its first digit.
  for (const Case c : {Case{u"", 0}, Case{u"  42", 42}, Case{u"+7x", 7}, Case{u"-12", -12}, Case{u"abc", 0},
                       Case{u"009", 9}, Case{u"- 5", 0}}) {
    EXPECT_EQ(ParseDecimal(c.text), c.value) << plat::ToUtf8(c.text);
  }
  std::array<char16_t, 16> field{};
  EXPECT_TRUE(ResolveToDottedText(u"192.0.2.1", field));
  EXPECT_EQ(FieldText(field), u"192.0.2.1");
  // A name instead of dotted text, so this goes through name lookup and needs the machine to know
  // localhost.
  EXPECT_TRUE(ResolveToDottedText(u"localhost", field));
  EXPECT_EQ(FieldText(field), u"127.0.0.1");
  // Empty text is refused before any lookup, although the field still holds the previous result.
  EXPECT_FALSE(ResolveToDottedText(u"", field));
}

}  // namespace
}  // namespace qlport::ui
