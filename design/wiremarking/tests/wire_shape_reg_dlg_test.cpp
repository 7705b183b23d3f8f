// The profile editor run modally and driven by control id: its fields and pictures, the fields of
// each shape, typing correction, the checks before a write, Register New / Overwrite / Delete with
// their questions on a real profile file, and a write that fails.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/tavik_app.h"
#include "design/wiremarking/wire_shape_profile.h"
#include "design/wiremarking/wire_shape_reg_dlg.h"
#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/system/profile_file.h"

namespace {

namespace fs = std::filesystem;
using Dlg = WireShapeRegDlg;

std::u16string Msg(unsigned id) { return CTavikApp::LoadStringRes(id); }

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::u16string> Texts(const tavik_test::MessageBoxes& boxes) {
  std::vector<std::u16string> t;
  for (const auto& b : boxes.shown) t.push_back(b.text);
  return t;
}

class WireShapeRegDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("wire_shape_dlg_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    file_ = folder_ / "WireMarking.ini";
  }
  void TearDown() override { fs::remove_all(folder_); }

  template <class Drive>
  std::intptr_t Run(Dlg& dlg, Drive drive) {
    dlg.profileFile = file_;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<Dlg&>(d)); });
    return dlg.DoModal();
  }
  // A dialog given a name, run until `button` is clicked; what it said and how it ended.
  struct Outcome {
    std::intptr_t result;
    std::vector<std::u16string> messages;
    bool open;  // still running after the click
  };
  Outcome Press(Dlg& dlg, unsigned button, int answer = plat::IDYES, std::u16string_view typedName = {}) {
    tavik_test::MessageBoxes boxes(answer);
    bool open = false;
    const auto result = Run(dlg, [&](Dlg& d) {
      if (!typedName.empty()) d.TypeText(Dlg::IDC_NAME, typedName);
      d.ClickButton(button);
      open = d.IsRunning();
    });
    return {result, Texts(boxes), open};
  }
  void SetEntry(int n) {
    ASSERT_TRUE(plat::WritePrivateProfileString(kWireShapeSection, kWireShapeEntryKey,
                                                plat::Format(u"%d", n).c_str(), file_));
  }
  WireShapeProfile Stored(int shape = 0) const {
    return WireShapeProfile::FromInches(shape, 0.236, 0.157, 0.236, 0, 0.709);
  }

  fs::path folder_, file_;
};

TEST_F(WireShapeRegDlgTest, OpensWithTheCallersValuesPicturesAndTheFieldsOfTheShape) {
  Dlg dlg;
  dlg.name = u"Feeder";
  dlg.shape = 2;
  dlg.thickness = 0.2;
  dlg.cornerRadius = 0.05f;
  Run(dlg, [&](Dlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Register/Edit/Delete the cross section profile");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_NAME), u"Feeder");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_DIAMETER), u"0.236");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_THICKNESS), u"0.200");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_WIDTH), u"0.236");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_CORNER_RADIUS), u"0.05");
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_CIRCUMFERENCE), u"0.709");
    EXPECT_EQ(d.IsDlgButtonChecked(Dlg::IDC_CIRCLE + 2), 1);
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(d.Item<plat::Button>(Dlg::IDC_CIRCLE + i)->bitmapResource(), 291 + i);
    // Each shape shows its own lengths, the first of them where the diameter stands.
    struct {
      unsigned button;
      std::vector<unsigned> shown;
      const char* screen;
    } const shapes[] = {
        {2031, {1938, 1990, 2016}, "wire_shape_reg_circle"},
        {2032, {2037, 2040, 2004, 2036, 2039, 2011}, "wire_shape_reg_oval"},
        {2033, {2037, 2040, 2004, 2036, 2039, 2011, 2038, 2041, 2017}, "wire_shape_reg_rectangle"},
        {2034, {2042, 2043, 2002}, "wire_shape_reg_others"},
    };
    const plat::Rect diameterPlace = d.GetDlgItem(1938)->GetWindowRect();
    const unsigned all[] = {1938, 1990, 2016, 2037, 2040, 2004, 2036, 2039, 2011, 2038, 2041, 2017, 2042, 2043, 2002};
    for (const auto& s : shapes) {
      SCOPED_TRACE(s.screen);
      d.ClickButton(s.button);
      EXPECT_EQ(d.shape, int(s.button - Dlg::IDC_CIRCLE));
      for (unsigned id : all) {
        const bool shown = std::find(s.shown.begin(), s.shown.end(), id) != s.shown.end();
        EXPECT_EQ(d.GetDlgItem(id)->IsWindowVisible(), shown) << id;
        EXPECT_EQ(d.GetDlgItem(id)->IsWindowEnabled(), shown) << id;
      }
      const plat::Rect moved = d.GetDlgItem(s.shown.front())->GetWindowRect();
      EXPECT_EQ(moved.left, diameterPlace.left);
      EXPECT_EQ(moved.top, diameterPlace.top);
      EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{});
      tavik_test::SaveScreen(d, s.screen);
    }
    // The values travel with the shape changes.
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_THICKNESS), u"0.2");
    EXPECT_EQ(d.thickness, 0.2);
  });
}

TEST_F(WireShapeRegDlgTest, TypingIsCorrectedAtOnce) {
  const std::u16string length = Msg(Dlg::IDS_LENGTH_RANGE), radius = Msg(Dlg::IDS_RADIUS_RANGE);
  struct {
    unsigned edit;
    const char16_t* typed;
    const char16_t* shown;
    double value;
    bool message;
  } const cases[] = {
      {Dlg::IDC_DIAMETER, u"", u"", 0.236, false},
      {Dlg::IDC_DIAMETER, u".", u".", 0, false},
      {Dlg::IDC_DIAMETER, u"0", u"0", 0, false},  // refused only before a write
      {Dlg::IDC_DIAMETER, u"1.5", u"1.5", 1.5, false},
      {Dlg::IDC_DIAMETER, u"12x", u"0.236", 0.236, true},
      {Dlg::IDC_DIAMETER, u"0.001", u"0.004", 0.004, true},
      {Dlg::IDC_DIAMETER, u"-3", u"0.004", 0.004, true},
      {Dlg::IDC_WIDTH, u"200", u"125.984", 125.984, true},
      {Dlg::IDC_THICKNESS, u"125.984", u"125.984", 125.984, false},
      {Dlg::IDC_CIRCUMFERENCE, u"inf", u"0.709", 0.709, true},
      {Dlg::IDC_CORNER_RADIUS, u".", u".", 0, false},
      {Dlg::IDC_CORNER_RADIUS, u"0", u"0", 0, false},
      {Dlg::IDC_CORNER_RADIUS, u"abc", u"0.00", 0, true},
      {Dlg::IDC_CORNER_RADIUS, u"-1", u"0.00", 0, true},
      {Dlg::IDC_CORNER_RADIUS, u"130", u"125.98", 125.98f, true},
      {Dlg::IDC_CORNER_RADIUS, u"125.98", u"125.98", 125.98f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.typed));
    Dlg dlg;
    // The shape whose box it is: only shown boxes take typing.
    dlg.shape = c.edit == Dlg::IDC_DIAMETER ? 0 : c.edit == Dlg::IDC_CIRCUMFERENCE ? 3 : 2;
    tavik_test::MessageBoxes boxes;
    Run(dlg, [&](Dlg& d) {
      d.TypeText(c.edit, c.typed);
      EXPECT_EQ(d.GetDlgItemText(c.edit), c.shown);
    });
    const double value = c.edit == Dlg::IDC_DIAMETER       ? dlg.diameter
                         : c.edit == Dlg::IDC_WIDTH        ? dlg.width
                         : c.edit == Dlg::IDC_THICKNESS    ? dlg.thickness
                         : c.edit == Dlg::IDC_CIRCUMFERENCE ? dlg.circumference
                                                           : double(dlg.cornerRadius);
    EXPECT_EQ(value, c.value);
    const std::u16string& text = c.edit == Dlg::IDC_CORNER_RADIUS ? radius : length;
    EXPECT_EQ(Texts(boxes), c.message ? std::vector<std::u16string>{text} : std::vector<std::u16string>{});
  }
}

TEST_F(WireShapeRegDlgTest, ChecksBeforeAWriteSayTheFirstFaultAndFocusItsBox) {
  const std::u16string hundred(100, u'n');
  struct {
    std::u16string name;
    unsigned edit;  // a box emptied or set to 0, or none
    const char16_t* typed;
    unsigned message;  // 0: registered
    unsigned focus;
  } const cases[] = {
      {u"", 0, nullptr, Dlg::IDS_ENTER_NAME, Dlg::IDC_NAME},
      {u"a=b", 0, nullptr, Dlg::IDS_ILLEGAL_NAME, Dlg::IDC_NAME},
      {u"a[b", 0, nullptr, Dlg::IDS_ILLEGAL_NAME, Dlg::IDC_NAME},
      {u"ab]", 0, nullptr, Dlg::IDS_ILLEGAL_NAME, Dlg::IDC_NAME},
      {u";note", 0, nullptr, Dlg::IDS_ILLEGAL_NAME, Dlg::IDC_NAME},
      {u"ENTRY", 0, nullptr, Dlg::IDS_ILLEGAL_NAME, Dlg::IDC_NAME},
      {hundred + u"n", 0, nullptr, Dlg::IDS_NAME_TOO_LONG, Dlg::IDC_NAME},
      {u"Hidden", Dlg::IDC_THICKNESS, u"0", Dlg::IDS_LENGTH_RANGE, Dlg::IDC_THICKNESS},  // hidden for a circle
      {u"Hidden", Dlg::IDC_CIRCUMFERENCE, u".", Dlg::IDS_LENGTH_RANGE, Dlg::IDC_CIRCUMFERENCE},
      {u"Hidden", Dlg::IDC_DIAMETER, u"", Dlg::IDS_LENGTH_RANGE, Dlg::IDC_DIAMETER},
      {u"Hidden", Dlg::IDC_CORNER_RADIUS, u"", Dlg::IDS_RADIUS_RANGE, Dlg::IDC_CORNER_RADIUS},
      {hundred, 0, nullptr, 0, 0},
  };
  for (unsigned button : {unsigned(plat::IDOK), Dlg::IDC_OVERWRITE}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(plat::ToUtf8(c.name) + " " + std::to_string(button));
      fs::remove(file_);
      Dlg dlg;
      dlg.name = c.name;
      tavik_test::MessageBoxes boxes(plat::IDYES);
      bool open = false;
      plat::Window* focus = nullptr;
      const auto result = Run(dlg, [&](Dlg& d) {
        // The boxes of other shapes are hidden: their values come from the caller or an earlier shape.
        if (c.edit != 0) d.SetDlgItemText(c.edit, c.typed);
        d.ClickButton(button);
        open = d.IsRunning();
        focus = plat::Window::GetFocus();
        if (c.focus != 0 && d.GetDlgItem(c.focus)->IsWindowVisible()) {
          EXPECT_EQ(focus, d.GetDlgItem(c.focus));
        }
      });
      if (c.message == 0) {
        EXPECT_EQ(result, plat::IDOK);
        EXPECT_TRUE(ReadWireShapeProfile(file_, c.name).has_value());
        continue;
      }
      EXPECT_TRUE(open);
      EXPECT_EQ(Texts(boxes).back(), Msg(c.message));
      EXPECT_FALSE(fs::exists(file_));
    }
  }
}

TEST_F(WireShapeRegDlgTest, RegisterNewCountsNewNamesAsksBeforeReplacingAndStopsAtTheLimit) {
  // A new name: the record in millimetres (0.236 inch is 5.99) and one more in the count.
  Dlg fresh;
  fresh.name = u"Feeder";
  Outcome o = Press(fresh, plat::IDOK);
  EXPECT_EQ(o.result, plat::IDOK);
  EXPECT_TRUE(o.messages.empty());
  ASSERT_TRUE(ReadWireShapeProfile(file_, u"Feeder").has_value());
  EXPECT_EQ(*ReadWireShapeProfile(file_, u"feeder"), Stored());
  EXPECT_EQ(ReadWireShapeProfile(file_, u"Feeder")->diameter, 5.99);
  EXPECT_EQ(WireShapeProfileCount(file_), 1);
  // The same name again (typed in another case): asked; No keeps the profile and the dialog.
  Dlg again;
  again.shape = 3;
  o = Press(again, plat::IDOK, plat::IDNO, u"FEEDER");
  EXPECT_TRUE(o.open);
  EXPECT_EQ(o.messages, std::vector<std::u16string>{Msg(Dlg::IDS_ASK_OVERWRITE)});
  EXPECT_EQ(*ReadWireShapeProfile(file_, u"Feeder"), Stored());
  // Yes replaces it and leaves the count.
  o = Press(again, plat::IDOK, plat::IDYES, u"FEEDER");
  EXPECT_EQ(o.result, plat::IDOK);
  EXPECT_EQ(ReadWireShapeProfile(file_, u"Feeder")->shape, 3);
  EXPECT_EQ(WireShapeProfileCount(file_), 1);
  // At 500 even an existing name is refused.
  SetEntry(500);
  Dlg full;
  o = Press(full, plat::IDOK, plat::IDYES, u"Feeder");
  EXPECT_TRUE(o.open);
  EXPECT_EQ(o.messages, std::vector<std::u16string>{Msg(Dlg::IDS_FULL)});
  EXPECT_EQ(ReadWireShapeProfile(file_, u"Feeder")->shape, 3);
}

TEST_F(WireShapeRegDlgTest, OverwriteReplacesWithoutAQuestionAndAsksForANewName) {
  ASSERT_EQ(StoreWireShapeProfile(file_, u"Feeder", Stored()), ProfileChange::Done);
  SetEntry(500);
  // An existing name is overwritten at the limit too, the count left as it is.
  Dlg dlg;
  dlg.name = u"Feeder";
  dlg.shape = 1;
  Outcome o = Press(dlg, Dlg::IDC_OVERWRITE);
  EXPECT_EQ(o.result, plat::IDOK);
  EXPECT_TRUE(o.messages.empty());
  EXPECT_EQ(ReadWireShapeProfile(file_, u"Feeder")->shape, 1);
  EXPECT_EQ(WireShapeProfileCount(file_), 500);
  // A new name: asked; No stays; Yes at the limit is refused; Yes below it counts the name.
  Dlg other;
  o = Press(other, Dlg::IDC_OVERWRITE, plat::IDNO, u"Trunk");
  EXPECT_TRUE(o.open);
  EXPECT_EQ(o.messages, std::vector<std::u16string>{Msg(Dlg::IDS_ASK_SAVE_NEW)});
  o = Press(other, Dlg::IDC_OVERWRITE, plat::IDYES, u"Trunk");
  EXPECT_TRUE(o.open);
  EXPECT_EQ(o.messages, (std::vector<std::u16string>{Msg(Dlg::IDS_ASK_SAVE_NEW), Msg(Dlg::IDS_FULL)}));
  EXPECT_FALSE(ReadWireShapeProfile(file_, u"Trunk").has_value());
  SetEntry(7);
  o = Press(other, Dlg::IDC_OVERWRITE, plat::IDYES, u"Trunk");
  EXPECT_EQ(o.result, plat::IDOK);
  EXPECT_TRUE(ReadWireShapeProfile(file_, u"Trunk").has_value());
  EXPECT_EQ(WireShapeProfileCount(file_), 8);
}

TEST_F(WireShapeRegDlgTest, DeleteAsksWithTheNameAndReturnsAnEmptyName) {
  ASSERT_EQ(StoreWireShapeProfile(file_, u"Feeder", Stored()), ProfileChange::Done);
  ASSERT_EQ(StoreWireShapeProfile(file_, u"Trunk", Stored()), ProfileChange::Done);
  Dlg dlg;
  Outcome o = Press(dlg, Dlg::IDC_DELETE);
  EXPECT_EQ(o.messages, std::vector<std::u16string>{Msg(Dlg::IDS_ENTER_NAME)});
  EXPECT_TRUE(o.open);
  o = Press(dlg, Dlg::IDC_DELETE, plat::IDYES, u"Drop");
  EXPECT_EQ(o.messages, std::vector<std::u16string>{Msg(Dlg::IDS_CANNOT_DELETE)});
  o = Press(dlg, Dlg::IDC_DELETE, plat::IDNO, u"Feeder");
  EXPECT_EQ(o.messages, std::vector<std::u16string>{u"Delete the saved file[Feeder]?"});
  EXPECT_TRUE(o.open);
  EXPECT_EQ(WireShapeProfileCount(file_), 2);
  o = Press(dlg, Dlg::IDC_DELETE, plat::IDYES, u"Feeder");
  EXPECT_EQ(o.result, plat::IDOK);
  EXPECT_EQ(dlg.name, u"");
  EXPECT_FALSE(ReadWireShapeProfile(file_, u"Feeder").has_value());
  EXPECT_EQ(ListWireShapeProfiles(file_), std::vector<std::u16string>{u"Trunk"});
  EXPECT_EQ(WireShapeProfileCount(file_), 1);
}

// A profile file that cannot be written is said, and the dialog stays with what was typed.
TEST_F(WireShapeRegDlgTest, AFailedWriteIsSaidAndTheDialogStays) {
  file_ = folder_ / "taken.ini";
  fs::create_directories(file_);  // a folder where the file should be: no write can succeed
  const std::u16string said = plat::Format(Msg(Dlg::IDS_WRITE_FAILED), file_.u16string());
  Dlg dlg;
  dlg.name = u"Feeder";
  Outcome o = Press(dlg, plat::IDOK);
  EXPECT_TRUE(o.open);
  EXPECT_EQ(o.messages, std::vector<std::u16string>{said});
  o = Press(dlg, Dlg::IDC_OVERWRITE);
  EXPECT_TRUE(o.open);
  EXPECT_EQ(o.messages.back(), said);
}

// Another program holding the file's lock past the writer's wait: the user is told which file
// and that another program holds it; the file stays byte for byte.
TEST_F(WireShapeRegDlgTest, AFileAnotherProgramHoldsIsSaidAndLeftAsItWas) {
  ASSERT_EQ(StoreWireShapeProfile(file_, u"Feeder", Stored()), ProfileChange::Done);
  const std::string before = ReadBytes(file_);
  const int held = ::open(plat::LockFileBeside(file_).c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  plat::SetLockWaitHook([](std::chrono::milliseconds) { return std::chrono::milliseconds(0); });  // no wait
  const std::u16string said = plat::Format(Msg(Dlg::IDS_FILE_HELD), file_.u16string());
  Dlg dlg;
  dlg.name = u"Trunk";
  const Outcome stored = Press(dlg, plat::IDOK);
  const Outcome deleted = Press(dlg, Dlg::IDC_DELETE, plat::IDYES, u"Feeder");
  plat::SetLockWaitHook(nullptr);
  ::close(held);
  EXPECT_TRUE(stored.open);
  EXPECT_EQ(stored.messages, std::vector<std::u16string>{said});
  EXPECT_TRUE(deleted.open);
  EXPECT_EQ(deleted.messages.back(), said);
  EXPECT_NE(said.find(file_.u16string()), std::u16string::npos);
  EXPECT_EQ(ReadBytes(file_), before);
}

// A lock file beside the profile file that is not the user's own (a link, or a file another user
// put in a folder they share): a save and a delete say so, naming that lock file, and the profile
// file and the planted file stay as they were.
TEST_F(WireShapeRegDlgTest, ALockFileNotTheUsersOwnIsNamed) {
  ASSERT_EQ(StoreWireShapeProfile(file_, u"Feeder", Stored()), ProfileChange::Done);
  const std::string before = ReadBytes(file_);
  const fs::path lockFile = plat::LockFileBeside(file_);
  const std::u16string said = plat::Format(Msg(Dlg::IDS_LOCK_REFUSED), lockFile.u16string());
  struct Case { const char* planted; bool otherUser; };
  for (const Case& c : {Case{"a link", false}, Case{"another user's file", true}}) {
    SCOPED_TRACE(c.planted);
    if (c.otherUser && ::geteuid() != 0) continue;  // only root can act as another user here
    fs::remove(lockFile);
    if (c.otherUser) {
      std::ofstream(lockFile) << "";
      ASSERT_EQ(::chown(lockFile.c_str(), 65534, 65534), 0);
    } else {
      fs::create_symlink(folder_ / "elsewhere", lockFile);
    }
    Dlg dlg;
    dlg.name = u"Trunk";
    const Outcome stored = Press(dlg, plat::IDOK);
    const Outcome deleted = Press(dlg, Dlg::IDC_DELETE, plat::IDYES, u"Feeder");
    EXPECT_TRUE(stored.open);
    EXPECT_EQ(stored.messages, std::vector<std::u16string>{said});
    EXPECT_EQ(deleted.messages.back(), said);
    EXPECT_EQ(ReadBytes(file_), before);
    EXPECT_FALSE(fs::exists(folder_ / "elsewhere"));
  }
  fs::remove(lockFile);
}

TEST_F(WireShapeRegDlgTest, CancelWritesNothing) {
  Dlg dlg;
  dlg.name = u"Feeder";
  const Outcome o = Press(dlg, plat::IDCANCEL);
  EXPECT_EQ(o.result, plat::IDCANCEL);
  EXPECT_FALSE(fs::exists(file_));
}

}  // namespace
