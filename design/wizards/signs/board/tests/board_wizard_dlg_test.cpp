// The construction-board wizard's windows over a program folder with its two board lists: the
// frame and its size page as a user sees them (no cut or overlapping texts, both pictures
// drawn), the page's fields refusing what they must, Enter and Escape that close nothing, the
// board placed into a label as its pieces, kept as one of the user's boards, and Cancel asking
// once the board was edited.

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>

#include "design/document/tavik_doc.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/model_flags.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/signs/board/board_name_dlgs.h"
#include "design/wizards/signs/board/board_print_layout.h"
#include "design/wizards/signs/board/board_size_page.h"
#include "design/wizards/signs/board/board_wizard_dlg.h"
#include "platform/base/codepage.h"
#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/tests/window_press.h"

namespace fs = std::filesystem;

namespace {

using Page = CBoardWizardSizePage;

class BoardWizardDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("board_wizard_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The shipped list: two boards, written in the list's own format.
    // Every character set allowed, as a model definition may say.
    ASSERT_TRUE(theApp().m_modelInfo.LoadFrom([](void* record) {
      plat::PutU32({static_cast<std::uint8_t*>(record), CModelInfo::kRecordSize}, 140, 0xFFFFFFFFu);
      return 256;
    }));
    BoardLayout road = BoardLayout::Default(u"IPAGothic");
    road.frames[0].text = u"県道拡幅工事";
    for (BoardWizardTextItem& f : road.frames) f.width = 1000;
    BoardLayout bridge = BoardLayout::Default(u"IPAGothic");
    bridge.colour = 2;
    ASSERT_TRUE(WriteUserBoard(folder_ / kBoardModelListFile, -1, bridge, u"[橋梁]標準"));
    ASSERT_TRUE(WriteUserBoard(folder_ / kBoardModelListFile, -1, road, u"[道路]標準"));
    doc_.m_pageWidth = 2000;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs the wizard; `drive` gets the frame and its size page.
  int Run(const std::function<void(CBoardWizardDlg&, Page&)>& drive) {
    CBoardWizardDlg dlg(nullptr, &doc_, folder_, Flag(ModelBit::QLPK9));
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto& frame = static_cast<CBoardWizardDlg&>(d);
      Page* page = frame.SizePage();
      ASSERT_NE(page, nullptr);
      drive(frame, *page);
    });
    return int(dlg.DoModal());
  }
  // The field left as the user leaves it.
  static void Leave(Page& page, unsigned id, std::u16string_view text) {
    page.TypeText(id, text);
    page.OnChildNotify(id, plat::EN_KILLFOCUS, nullptr);
  }

  fs::path folder_;
  CTavikDoc doc_;
};

TEST_F(BoardWizardDlgTest, OpensOnTheFirstStoredBoardWithBothPictures) {
  tavik_test::MessageBoxes boxes;
  EXPECT_EQ(Run([&](CBoardWizardDlg& d, Page& page) {
              EXPECT_EQ(d.GetWindowText(), u"Tavik 工事黒板ウィザード");
              EXPECT_EQ(d.m_lists.userCount, 0) << "only the shipped list is there";
              auto* boards = page.Item<plat::ComboBox>(Page::IDC_BOARD);
              ASSERT_EQ(boards->GetCount(), 2);
              EXPECT_EQ(boards->GetLBText(0), u"[道路]標準");
              EXPECT_EQ(boards->GetCurSel(), 0);
              EXPECT_EQ(page.GetDlgItemText(Page::IDC_TEXT), u"県道拡幅工事");
              EXPECT_EQ(page.GetDlgItemText(Page::IDC_FRAME_COUNT), u"4");
              // Four frames: every row fits, rows 5 and 6 are hidden and the bar is off.
              EXPECT_TRUE(page.GetDlgItem(Page::IDC_TEXT + 3)->IsWindowVisible());
              EXPECT_FALSE(page.GetDlgItem(Page::IDC_TEXT + 4)->IsWindowVisible());
              EXPECT_FALSE(page.GetDlgItem(Page::IDC_ROW_SCROLL)->IsWindowEnabled());
              EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{});
              EXPECT_EQ(tavik_test::LayoutFaults(page), std::vector<std::string>{});
              tavik_test::SaveScreen(d, "board_wizard_dlg");
              // The print image shows the pieces on the frame's light grey; the board image the
              // board's dark green.
              const plat::Rect print = d.GetDlgItem(CBoardWizardDlg::IDC_PRINT_IMAGE)->GetClientRect();
              const plat::Rect board = d.GetDlgItem(CBoardWizardDlg::IDC_BOARD_IMAGE)->GetClientRect();
              EXPECT_NE(print.Width(), 0);
              int notGrey = 0;
              for (int x = 0; x < print.Width(); x += 4)
                notGrey += d.GetDlgItem(CBoardWizardDlg::IDC_PRINT_IMAGE)->GetPaintedPixel({x, print.Height() / 2}) !=
                           CBoardWizardDlg::kLight;
              EXPECT_GT(notGrey, 0) << "the print image draws the pieces";
              EXPECT_NE(d.GetDlgItem(CBoardWizardDlg::IDC_BOARD_IMAGE)->GetPaintedPixel({board.Width() / 2, board.Height() / 2}),
                        CBoardWizardDlg::kLight);
              // Enter and Escape, in the frame and in a page's field, close nothing.
              QTest::keyClick(d.widget(), Qt::Key_Escape);
              QTest::keyClick(d.widget(), Qt::Key_Return);
              QTest::keyClick(page.GetDlgItem(Page::IDC_FRAME_COUNT)->widget(), Qt::Key_Escape);
              QTest::keyClick(page.GetDlgItem(Page::IDC_FRAME_COUNT)->widget(), Qt::Key_Return);
              EXPECT_TRUE(d.IsRunning());
              d.ClickButton(plat::IDCANCEL);
              EXPECT_FALSE(d.IsRunning()) << "an unedited board cancels without a question";
            }),
            plat::IDCANCEL);
  for (const auto& b : boxes.shown) ADD_FAILURE() << plat::ToUtf8(b.text);
}

TEST_F(BoardWizardDlgTest, FieldsRefuseWhatIsOutsideTheirLimits) {
  tavik_test::MessageBoxes boxes(plat::IDCANCEL);
  Run([&](CBoardWizardDlg& d, Page& page) {
    struct Case {
      unsigned id;
      const char16_t* text;
      const char16_t* message;  // empty: accepted
    };
    const Case cases[] = {
        {Page::IDC_FRAME_COUNT, u"31", u"Input a number from 1 to 30"},
        {Page::IDC_FRAME_COUNT, u"0", u"Input a number from 1 to 30"},
        {Page::IDC_HEIGHT, u"191", u"Input a number from 10 to 190"},
        {Page::IDC_HEIGHT, u"9", u"Input a number from 10 to 190"},
        {Page::IDC_WIDTH, u"2001", u"Input a number from 10 to 2000"},
        {Page::IDC_CHAR_SIZE, u"390.5", u"Input a number from 1 to 390"},
        {Page::IDC_WIDTH + 1, u"2000", u""},
        {Page::IDC_CHAR_SIZE, u"12.34", u""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(plat::ToUtf8(c.text));
      boxes.shown.clear();
      Leave(page, c.id, c.text);
      if (*c.message == 0) {
        EXPECT_TRUE(boxes.shown.empty());
      } else {
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.message);
      }
    }
    EXPECT_EQ(d.m_workingBoard.frames[1].width, 20000);
    EXPECT_EQ(d.m_workingBoard.largestCharacterSize, 123);
    EXPECT_EQ(page.GetDlgItemText(Page::IDC_CHAR_SIZE), u"12.3");
    // "12x" keeps the size typed before.
    Leave(page, Page::IDC_CHAR_SIZE, u"12x");
    EXPECT_EQ(d.m_workingBoard.largestCharacterSize, 123);

    // A tall printed row asks first; Cancel drops it.
    boxes.shown.clear();
    const int height = d.m_workingBoard.frames[1].height;
    Leave(page, Page::IDC_HEIGHT + 1, u"150");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, CTavikApp::LoadStringRes(Page::kMsgTallRow));
    EXPECT_EQ(boxes.shown[0].text.find(u'%'), std::u16string::npos) << "a placeholder shown as it is";
    EXPECT_NE(boxes.shown[0].text.find(u"100 mm"), std::u16string::npos) << "the height it asks about";
    EXPECT_EQ(d.m_workingBoard.frames[1].height, height);

    // More frames: new ones with the first frame's size and numbered captions; the rows scroll.
    boxes.shown.clear();
    Leave(page, Page::IDC_FRAME_COUNT, u"8");
    for (const auto& b : boxes.shown) ADD_FAILURE() << plat::ToUtf8(b.text);
    ASSERT_EQ(d.m_workingBoard.frames.size(), 8u);
    EXPECT_EQ(d.m_workingBoard.frames[7].height, d.m_workingBoard.frames[0].height);
    EXPECT_TRUE(page.GetDlgItem(Page::IDC_ROW_SCROLL)->IsWindowEnabled());
    EXPECT_EQ(page.GetDlgItemText(Page::IDC_CAPTION + 4), u"「項目1」");
    page.Item<plat::ScrollBar>(Page::IDC_ROW_SCROLL)->Scroll(plat::SB_BOTTOM);
    EXPECT_EQ(page.m_topRow, 2);
    EXPECT_EQ(page.GetDlgItemText(Page::IDC_CAPTION + 5), u"「項目4」");

    // A display text longer than 1000 characters is refused.
    boxes.shown.clear();
    page.TypeText(Page::IDC_TEXT, std::u16string(1001, u'字'));
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown[0].text, u"Exceeds the standard number of characters");
    EXPECT_NE(d.m_workingBoard.frames[0].text.size(), 1001u);
    d.EndDialog(plat::IDCANCEL);
  });
}

TEST_F(BoardWizardDlgTest, PlacingAppendsThePiecesAndEndsTheWizard) {
  tavik_test::MessageBoxes boxes(plat::IDOK);
  BoardLayout placed;
  EXPECT_EQ(Run([&](CBoardWizardDlg& d, Page& page) {
              page.TypeText(Page::IDC_TEXT + 1, u"東京都千代田区");
              placed = d.m_workingBoard;
              d.ClickButton(CBoardWizardDlg::IDC_PLACE);
            }),
            plat::IDOK);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, CTavikApp::LoadStringRes(43338u));
  EXPECT_EQ(placed.frames[1].text, u"東京都千代田区");
  // The document holds what placing the working board makes, piece for piece.
  CTavikDoc expected;
  ASSERT_TRUE(PlaceBoardPieces(expected, placed, 2000));
  ASSERT_EQ(doc_.GetObjects().size(), expected.GetObjects().size());
  EXPECT_EQ(doc_.m_orientation, 2);
}

TEST_F(BoardWizardDlgTest, RegisteringKeepsTheBoardAsTheUsersFirst) {
  tavik_test::MessageBoxes boxes(plat::IDOK);
  Run([&](CBoardWizardDlg& d, Page& page) {
    page.TypeText(Page::IDC_TEXT, u"新しい現場");
    plat::ScopedModalDialogHook names([](plat::Dialog& n) {
      n.Item<plat::ComboBox>(2716)->SetWindowText(u"私の黒板");
      n.ClickButton(plat::IDOK);
    });
    d.ClickButton(CBoardWizardDlg::IDC_REGISTER);
    auto* boards = page.Item<plat::ComboBox>(Page::IDC_BOARD);
    ASSERT_EQ(boards->GetCount(), 3);
    EXPECT_EQ(boards->GetLBText(0), u"私の黒板");
    EXPECT_EQ(boards->GetCurSel(), 0);
    // Edited, the board asks before Cancel ends the wizard; No keeps it open.
    page.TypeText(Page::IDC_TEXT + 2, u"変更");
    boxes.shown.clear();
    {
      tavik_test::MessageBoxes no(plat::IDNO);
      d.ClickButton(plat::IDCANCEL);
      ASSERT_EQ(no.shown.size(), 1u);
      EXPECT_EQ(no.shown[0].text, CTavikApp::LoadStringRes(43341u));
      EXPECT_TRUE(d.IsRunning());
    }
    d.EndDialog(plat::IDCANCEL);
  });
  const auto lists = LoadBoardModelLists(folder_, UserBoardListPath(folder_));
  ASSERT_TRUE(lists);
  ASSERT_EQ(lists->boards.size(), 3u);
  EXPECT_EQ(lists->boards[0].name, u"私の黒板");
  EXPECT_EQ(lists->boards[0].frames[0].text, u"新しい現場");
  EXPECT_EQ(fs::status(UserBoardListPath(folder_)).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// A user list of `names` (one good board each) with a line no reader takes at `brokenAt`.
void WriteUserList(const fs::path& file, const std::vector<std::u16string>& names, std::size_t brokenAt) {
  std::string bytes;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i == brokenAt) bytes += "broken line\r\n";
    BoardLayout b = BoardLayout::Default(u"IPAGothic");
    b.frames[0].text = names[i];
    bytes += plat::EncodeCodePage(FormatBoardLine(b, names[i]), kBoardListCodePage).bytes + "\r\n";
  }
  std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<std::u16string> Names(int count) {
  std::vector<std::u16string> names;
  for (int i = 1; i <= count; ++i) names.push_back(u"U" + plat::FromUtf8(std::to_string(i)));
  return names;
}

TEST_F(BoardWizardDlgTest, AFullListOffersTheUsersBoardsAndFreesTheChosenOnesLine) {
  // 100 lines, one of them no board: the delete dialog offers the 99 boards.
  const fs::path user = UserBoardListPath(folder_);
  const std::vector<std::u16string> names = Names(99);
  WriteUserList(user, names, 49);
  tavik_test::MessageBoxes boxes(plat::IDOK);
  std::vector<std::u16string> offered;
  Run([&](CBoardWizardDlg& d, Page& page) {
    plat::ScopedModalDialogHook dialogs([&](plat::Dialog& n) {
      if (auto* save = dynamic_cast<CBoardWizardSaveNameDlg*>(&n)) {
        save->Item<plat::ComboBox>(CBoardWizardSaveNameDlg::IDC_NAME)->SetWindowText(u"新しい黒板");
        save->ClickButton(plat::IDOK);
        return;
      }
      auto* list = n.Item<plat::ComboBox>(CBoardWizardDelNameDlg::IDC_NAME);
      ASSERT_NE(list, nullptr);
      for (int i = 0; i < list->GetCount(); ++i) offered.push_back(list->GetLBText(i));
      QTest::keyClick(list->widget(), Qt::Key_End);
      plat::test::PressAt(n.GetDlgItem(plat::IDOK)->widget());
    });
    boxes.shown.clear();
    plat::test::PressAt(d.GetDlgItem(CBoardWizardDlg::IDC_REGISTER)->widget());
    auto* boards = page.Item<plat::ComboBox>(Page::IDC_BOARD);
    EXPECT_EQ(boards->GetLBText(0), u"新しい黒板");
    EXPECT_EQ(boards->GetCurSel(), 0);
    d.EndDialog(plat::IDCANCEL);
  });
  EXPECT_EQ(offered, names);
  // The list was full: said with its limit before the dialog.
  bool toldFull = false;
  for (const auto& box : boxes.shown) toldFull = toldFull || box.text.starts_with(u"マイ黒板は100件まで");
  EXPECT_TRUE(toldFull);
  // U99 went, the new board took the top, the line no reader takes kept its place among the others.
  const std::vector<std::u16string> lines = ReadBoardListLines(user);
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(BoardLineName(lines[0]), u"新しい黒板");
  EXPECT_EQ(lines[50], u"broken line");
  for (std::size_t i = 0; i < 98; ++i) EXPECT_EQ(BoardLineName(lines[i < 49 ? i + 1 : i + 2]), names[i]);
  EXPECT_EQ(FindUserBoardLine(user, u"U99"), -1);
}

TEST_F(BoardWizardDlgTest, OverwritingSelectsTheBoardItWrote) {
  // A line no reader takes comes first, so the boards' places and the file's lines differ by one.
  const fs::path user = UserBoardListPath(folder_);
  WriteUserList(user, Names(6), 0);
  tavik_test::MessageBoxes boxes(plat::IDOK);
  Run([&](CBoardWizardDlg& d, Page& page) {
    plat::ScopedModalDialogHook dialogs([&](plat::Dialog& n) {
      n.Item<plat::ComboBox>(CBoardWizardSaveNameDlg::IDC_NAME)->SetWindowText(u"U5");
      n.ClickButton(plat::IDOK);
    });
    boxes.shown.clear();
    plat::test::PressAt(d.GetDlgItem(CBoardWizardDlg::IDC_REGISTER)->widget());
    // Overwrite asked and answered OK; U5 is shown and chosen, in its place.
    EXPECT_FALSE(boxes.shown.empty());
    auto* boards = page.Item<plat::ComboBox>(Page::IDC_BOARD);
    EXPECT_EQ(boards->GetCurSel(), 4);
    EXPECT_EQ(boards->GetLBText(boards->GetCurSel()), u"U5");
    ASSERT_NE(d.SelectedBoard(), nullptr);
    EXPECT_EQ(d.SelectedBoard()->name, u"U5");
    d.EndDialog(plat::IDCANCEL);
  });
  EXPECT_EQ(FindUserBoardLine(user, u"U5"), 5);
  EXPECT_EQ(ReadBoardListLines(user).size(), 7u);
}

TEST_F(BoardWizardDlgTest, AListThatCannotBeReadIsSaidAndTheOtherShown) {
  // The shipped list's place taken by a folder; the user's list holds one board.
  WriteUserList(UserBoardListPath(folder_), Names(1), 1);
  fs::remove(folder_ / kBoardModelListFile);
  fs::create_directory(folder_ / kBoardModelListFile);
  tavik_test::MessageBoxes boxes;
  int listed = 0;
  Run([&](CBoardWizardDlg& d, Page& page) {
    listed = page.Item<plat::ComboBox>(Page::IDC_BOARD)->GetCount();
    d.EndDialog(plat::IDCANCEL);
  });
  EXPECT_EQ(listed, 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find(plat::FromFileSystemPath(folder_ / kBoardModelListFile)), std::u16string::npos);
  EXPECT_NE(boxes.shown[0].text.find(u"読み込めませんでした"), std::u16string::npos);
}

TEST_F(BoardWizardDlgTest, ThePagesPlaceQuestionEndsTheWizardOnNoOnly) {
  EXPECT_EQ(Run([&](CBoardWizardDlg& d, Page& page) {
              for (int answer : {plat::IDYES, plat::IDCANCEL}) {
                tavik_test::MessageBoxes boxes(answer);
                page.OnPlaceInLayout();
                ASSERT_EQ(boxes.shown.size(), 1u);
                EXPECT_EQ(boxes.shown[0].text, CTavikApp::LoadStringRes(CBoardWizardPageBase::kMsgPlaceQuestion));
                EXPECT_TRUE(d.IsRunning()) << answer;
              }
              tavik_test::MessageBoxes no(plat::IDNO);
              page.OnPlaceInLayout();
              EXPECT_FALSE(d.IsRunning());
            }),
            plat::IDOK);
  EXPECT_TRUE(doc_.GetObjects().empty()) << "the page's question places nothing itself";
}

TEST_F(BoardWizardDlgTest, WithoutAnyListTheWizardSaysSoAndCancels) {
  fs::remove(folder_ / kBoardModelListFile);
  tavik_test::MessageBoxes boxes;
  CBoardWizardDlg dlg(nullptr, &doc_, folder_, Flag(ModelBit::QLPK9));
  EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, u"Cannot open this file.");
}

}  // namespace
