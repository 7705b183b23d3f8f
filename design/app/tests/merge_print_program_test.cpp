// The database merge in the running program, printed through the print dialog, the model's store
// printer, its real graphics driver and the TCP/IP port monitor to a listener on 127.0.0.1: a label
// with a linked image, a linked barcode and a linked text made from the record grid's columns and a
// serial number,
// linked to a data file of 50 rows. The rows marked in the grid print one label each; Database
// Auto Copy and Serial Numbering lay copies out across the tape, which print as one label. Every
// printed page holds, dot for dot, what the document draws for its row.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/k9_program.h"
#include "design/app/tests/user_input.h"
#include "design/barcode/draw_bar_code.h"
#include "design/database/csv_dlg.h"
#include "design/document/tavik_doc.h"
#include "design/mergepict/merge_image_obj.h"
#include "design/mergetext/draw_merge_text.h"
#include "design/numbering/numbering_dlg.h"
#include "design/numbering/place_copy_dlg.h"
#include "design/printing/print_confirm_dlg.h"
#include "design/printing/print_dialog.h"
#include "design/printing/print_progress_dlg.h"
#include "design/printing/tests/job_dots.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/view/tavik_view.h"
#include "design/document/group_frame.h"
#include "design/view/object_commands.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/wrap_around.h"
#include "driver/graphics/hpgl/tests/hpgl_figures.h"
#include "platform/barcode/tests/symbol_reader.h"
#include "platform/archive/archive.h"
#include "platform/archive/memory_file.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/window_press.h"
#include "platform/ui/window.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kRows = 50;
const fs::path kSource(TAVIK_SOURCE_DIR);

// Reads the print's progress window whenever the print lets messages through, as someone watching
// it would: the row texts it showed, in order, and whether the record grid took input meanwhile.
class ProgressWatcher : public plat::Window {
 public:
  explicit ProgressWatcher(CTavikView& view) : view_(view) {
    Create(nullptr, {0, 0, 10, 10}, 0);
    PostMessage(kLook);
  }
  std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
    if (message != kLook) return plat::Window::WindowProc(message, wParam, lParam);
    if (CMyPrintingDialog* progress = view_.m_pPrintingDlg) {
      const std::u16string row = progress->GetDlgItemText(CMyPrintingDialog::IDC_ROW);
      if (!row.empty() && (rows.empty() || rows.back() != row)) rows.push_back(row);
      gridEnabledWhilePrinting = gridEnabledWhilePrinting || view_.GetRecordGrid()->IsWindowEnabled();
    }
    PostMessage(kLook);
    return 0;
  }
  std::vector<std::u16string> rows;
  bool gridEnabledWhilePrinting = false;

 private:
  static constexpr unsigned kLook = plat::WM_APP + 48;
  CTavikView& view_;
};

class MergePrintProgram : public ListenedK9Program {
 protected:
  explicit MergePrintProgram(Mode mode = Mode::kReceive, std::size_t resetAfter = 0)
      : ListenedK9Program("merge_print", mode, resetAfter) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ListenedK9Program::SetUp());
    // 50 records: a code and a picture, the two pictures taking turns.
    const std::string halves = (kSource / "design/mergepict/tests/data/halves.png").string();
    const std::string ring = (kSource / "design/picture/tests/data/ring.png").string();
    data = store.folder() / "records.csv";
    std::ofstream out(data);
    out << "Code,Picture\n";
    for (int r = 1; r <= kRows; ++r) {
      char code[16];
      std::snprintf(code, sizeof code, "M%02d", r);
      out << code << "," << (r % 2 ? halves : ring) << "\n";
    }
    out.close();
    plat::ScopedCommonDialogHooks dialogs{{.file = [this](const plat::FileDialogRequest&) {
                                             return plat::FileDialogResult{true, {plat::FromFileSystemPath(data)}, 1};
                                           },
                                           .folder = nullptr,
                                           .color = nullptr}};
    // Connect from the ribbon's database menu.
    frame().ShowWindow(plat::SW_SHOW);
    ASSERT_TRUE(ChooseFromRibbon(frame(), ID_DB_MENU, ID_DB_CONNECT));
    app->PumpMessages();
    ASSERT_NE(grid(), nullptr);
    ASSERT_EQ(grid()->GetRecordCount(), kRows);
  }
  CCsvDlg* grid() { return view().GetRecordGrid(); }
  void SelectCells(int row, int col, int rowSel, int colSel) {
    CMSHFlexGrid& g = grid()->m_grid;
    g.SetRow(row);
    g.SetCol(col);
    g.SetRowSel(rowSel);
    g.SetColSel(colSel);
  }
  // The label: the picture column as a linked image, the code column as a linked barcode and as
  // a linked text (all from the grid's commands) and a text to number, apart from each other.
  void MakeLabel() {
    doc().m_outputMode = 1;
    SelectCells(1, 3, 1, 3);
    grid()->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_ADD_IMAGE);
    SelectCells(1, 2, 1, 2);
    grid()->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_ADD_BARCODE);
    grid()->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_ADD_TEXT);
    ASSERT_EQ(doc().GetObjects().size(), 3u);
    image = dynamic_cast<CMergeImageObj*>(doc().GetObjects()[0].get());
    code = dynamic_cast<CDrawBarCode*>(doc().GetObjects()[1].get());
    linked = dynamic_cast<CDrawMergeText*>(doc().GetObjects()[2].get());
    ASSERT_NE(image, nullptr);
    ASSERT_NE(code, nullptr);
    ASSERT_NE(linked, nullptr);
    image->SetPosition(20, 20, 260, 180);
    code->Offset(300, 20);
    linked->Offset(300, 220);
    // Upright and small: the text goes to the printer as device text, as the document draws it.
    linked->m_strFaceName = u"Liberation Sans";
    linked->UpdateRegion();
    auto text = std::make_unique<CDrawText>(plat::Rect{20, 220, 260, 300});
    text->m_strFaceName = u"Liberation Sans";
    text->m_nColorIndex = 1;
    text->SetText(u"S-001");
    serial = static_cast<CDrawText*>(doc().AddObject(std::move(text)));
    serial->m_rcText = serial->m_rcBase;
  }
  // Prints through the dialog (the marked rows when `rows`); the jobs that reached the listener.
  std::vector<ReceivedJob> Print(bool rows, std::size_t jobs) {
    const std::size_t before = listener.connections().size();
    {
      plat::ScopedModalDialogHook hook([rows](plat::Dialog& d) {
        // The picture prints in process colours on this model: the question comes first, and the
        // label goes on in one colour.
        if (dynamic_cast<CPrintConfirmDlg*>(&d) != nullptr) {
          d.ClickButton(plat::IDOK);
          return;
        }
        ASSERT_NE(dynamic_cast<CTavikNewPrnDlg*>(&d), nullptr);
        if (rows) {
          EXPECT_TRUE(d.GetDlgItem(CTavikNewPrnDlg::IDC_SELECTED_ROWS)->IsWindowEnabled());
          d.CheckRadioButton(CTavikNewPrnDlg::IDC_CURRENT_ROW, CTavikNewPrnDlg::IDC_SELECTED_ROWS,
                             CTavikNewPrnDlg::IDC_SELECTED_ROWS);
        }
        d.ClickButton(plat::IDOK);
      });
      frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
    }
    EXPECT_TRUE(listener.WaitForEnded(before + jobs, 60s));
    std::vector<ReceivedJob> received;
    const auto connections = listener.connections();
    for (std::size_t i = before; i < connections.size(); ++i) received.push_back(Decode(connections[i].data));
    return received;
  }
  void ShowRow(int row) {
    doc().m_recordRow = row;
    for (const auto& obj : doc().GetObjects()) obj->ApplyLinkData();
    for (const auto& obj : doc().GetObjects()) obj->RecalcLayout();
  }

  fs::path data;
  CMergeImageObj* image = nullptr;
  CDrawBarCode* code = nullptr;
  CDrawMergeText* linked = nullptr;
  CDrawText* serial = nullptr;
};

// The rows marked in the grid (its Print Selected Row command, and the mark column) print one
// label each, showing that row's picture and code; the label stays on the last printed row.
TEST_F(MergePrintProgram, MarkedRowsPrintALabelEachAsTheDocumentDrawsThem) {
  MakeLabel();
  grid()->MarkRow(false, 0);
  SelectCells(3, 2, 6, 3);
  grid()->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_PRINT_ROW);
  SelectCells(41, 1, 41, 1);
  g_bMarkClickPending = true;
  grid()->OnMouseUpGrid(1, 0, 0, 0);
  ASSERT_EQ(grid()->CountMarkedRows(), 5);
  const std::vector<int> marked = {3, 4, 5, 6, 41};

  const std::vector<ReceivedJob> jobs = Print(true, marked.size());
  ASSERT_EQ(jobs.size(), marked.size());
  EXPECT_EQ(doc().m_recordRow, 41);
  EXPECT_EQ(grid()->m_grid.GetRow(), 41);
  for (std::size_t k = 0; k < marked.size(); ++k) {
    SCOPED_TRACE(marked[k]);
    ShowRow(marked[k]);
    char expected[16];
    std::snprintf(expected, sizeof expected, "M%02d", marked[k]);
    EXPECT_EQ(code->BarCodeData, plat::FromUtf8(expected));
    EXPECT_EQ(linked->m_strText, plat::FromUtf8(expected));
    EXPECT_EQ(image->m_nImageWidth, marked[k] % 2 ? 40 : 120);
    ExpectDrawnDots(jobs[k]);
  }
  // Without the rows the current one prints once.
  EXPECT_EQ(Print(false, 1).size(), 1u);
}

// The progress window names the row printing of the rows chosen, while the record grid takes no
// input; the grid takes it again after the print, also after a print that failed at its first row.
TEST_F(MergePrintProgram, ProgressWindowCountsTheRowsAndTheGridComesBack) {
  MakeLabel();
  grid()->MarkRow(false, 0);
  for (int r : {7, 8, 20}) grid()->MarkRow(true, r);
  {
    ProgressWatcher watcher(view());
    ASSERT_EQ(Print(true, 3).size(), 3u);
    EXPECT_EQ(watcher.rows, (std::vector<std::u16string>{u"Row : 1 / 3", u"Row : 2 / 3", u"Row : 3 / 3"}));
    EXPECT_FALSE(watcher.gridEnabledWhilePrinting);
  }
  EXPECT_TRUE(grid()->IsWindowEnabled());
  EXPECT_EQ(view().m_pPrintingDlg, nullptr) << "the progress window goes with the print";

  // The spooler cannot keep a job now (its folder lies below a file): the first row's job does
  // not start, which is told and ends the print.
  const fs::path blocked = store.folder() / "not-a-folder";
  std::ofstream(blocked) << "x";
  ::setenv("TAVIK_SPOOL_DIR", (blocked / "spool").c_str(), 1);
  std::vector<std::u16string> failures, rowsShown;
  bool gridEnabledWhileTold = true;
  plat::ScopedMessageBoxHook told([&](const plat::MessageBoxRequest& box) {
    failures.push_back(box.text);
    if (CMyPrintingDialog* progress = view().m_pPrintingDlg)
      rowsShown.push_back(progress->GetDlgItemText(CMyPrintingDialog::IDC_ROW));
    gridEnabledWhileTold = grid()->IsWindowEnabled();
    return plat::IDOK;
  });
  const std::size_t before = listener.connections().size();
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      if (dynamic_cast<CTavikNewPrnDlg*>(&d) != nullptr)
        d.CheckRadioButton(CTavikNewPrnDlg::IDC_CURRENT_ROW, CTavikNewPrnDlg::IDC_SELECTED_ROWS,
                           CTavikNewPrnDlg::IDC_SELECTED_ROWS);
      d.ClickButton(plat::IDOK);
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
  }
  EXPECT_EQ(listener.connections().size(), before);
  EXPECT_EQ(failures, std::vector<std::u16string>{u"Could not start print job."}) << "one failure ends the print";
  EXPECT_EQ(rowsShown, std::vector<std::u16string>{u"Row : 1 / 3"});
  EXPECT_FALSE(gridEnabledWhileTold);
  EXPECT_EQ(view().m_pPrintingDlg, nullptr);
  EXPECT_TRUE(grid()->IsWindowEnabled());
  EXPECT_EQ(doc().m_recordRow, 7);
}

// Database Auto Copy of the linked image for the marked rows and Serial Numbering of the text lay
// their copies out across the tape from the page's corner; the label prints as drawn.
TEST_F(MergePrintProgram, RecordCopiesAndSerialNumbersPrintTheirLayout) {
  MakeLabel();
  grid()->MarkRow(false, 0);
  for (int r : {2, 5, 9}) grid()->MarkRow(true, r);
  view().Select(image, false, true);
  const int row = doc().m_recordRow;
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      ASSERT_NE(dynamic_cast<CPlaceCsvRecordDlg*>(&d), nullptr);
      d.CheckRadioButton(CPlaceCsvRecordDlg::IDC_ALL_ROWS, CPlaceCsvRecordDlg::IDC_MARKED_ROWS,
                         CPlaceCsvRecordDlg::IDC_MARKED_ROWS);
      d.ClickButton(plat::IDOK);
    });
    view().SendMessage(plat::WM_COMMAND, 32916, 0);
  }
  std::vector<CMergeImageObj*> copies;
  for (const auto& obj : doc().GetObjects())
    if (auto* m = dynamic_cast<CMergeImageObj*>(obj.get())) copies.push_back(m);
  ASSERT_EQ(copies.size(), 3u);
  // Each copy keeps its row's picture and no longer follows the database; 20-unit gaps.
  EXPECT_EQ(copies[0]->m_nImageWidth, 120);
  EXPECT_EQ(copies[1]->m_nImageWidth, 40);
  EXPECT_EQ(copies[2]->m_nImageWidth, 40);
  EXPECT_EQ(copies[0]->m_rcPosition.left, 0);
  EXPECT_EQ(copies[0]->m_rcPosition.top, 0);
  const plat::Rect a = copies[0]->m_rcPosition, b = copies[1]->m_rcPosition;
  EXPECT_TRUE((b.left == a.right + 20 && b.top == a.top) || (b.top == a.bottom + 20 && b.left == a.left))
      << b.left << "," << b.top;
  for (CMergeImageObj* c : copies) EXPECT_EQ(c->m_strFieldName, u"---(No connected)---");
  EXPECT_EQ(doc().m_recordRow, row) << "the label shows the record it showed before";
  doc().OnEditUndo();
  EXPECT_EQ(doc().GetObjects().size(), 4u) << "one undo step brings the linked image back";
  doc().OnEditRedo();

  // Serial numbering: three values of the text's number.
  view().Select(serial, false, true);
  {
    plat::ScopedModalDialogHook hook([this](plat::Dialog& d) {
      CNumbering2Dlg* settings = NumberFirstSelectable(static_cast<CNumberingDlg&>(d));
      ASSERT_NE(settings, nullptr);
      settings->SetDlgItemText(CNumbering2Dlg::IDC_COUNT, u"3");
      settings->ClickButton(plat::IDOK);
      app->PumpMessages();
    });
    view().SendMessage(plat::WM_COMMAND, 32907, 0);
  }
  std::vector<std::u16string> texts;
  for (const auto& obj : doc().GetObjects())
    if (auto* t = dynamic_cast<CDrawText*>(obj.get())) texts.push_back(t->m_strText);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"S-001", u"S-002", u"S-003"}));

  const std::vector<ReceivedJob> jobs = Print(false, 1);
  ASSERT_EQ(jobs.size(), 1u);
  ExpectDrawnDots(jobs[0]);
}

// A wire marker grouped with a linked text is no linked object: Database Auto Copy gives each
// marked row's copy the row's text and the marker as it was, record for record where it lies.
TEST_F(MergePrintProgram, DatabaseAutoCopyCopiesAWireMarkerUnchanged) {
  MakeLabel();
  auto made = std::make_unique<CWrapAround>(plat::Rect{0, 0, 100, 100}, 0);
  made->fontName = made->textBox->m_strFaceName = u"Liberation Sans";
  made->textBox->SetText(u"W-7");
  CWrapAround* marker = made.get();
  doc().AddObject(std::move(made));
  marker->EndTrack(&view(), 0);
  marker->Offset(600 - marker->m_rcPosition.Normalized().left, 220 - marker->m_rcPosition.Normalized().top);
  auto record = [](const CFrame& f, plat::Point moveBy) {
    auto copy = f.CloneForUndo();
    copy->Offset(moveBy.x, moveBy.y);
    plat::MemoryFile file;
    plat::Archive ar(file, plat::Archive::Mode::store);
    copy->Serialize(ar);
    return file.Detach();
  };
  view().Select(linked, false, true);
  view().Select(marker, true, true);
  ASSERT_TRUE(frame().RouteCommand(ID_OBJECT_GROUP));
  // The marker as the group holds it.
  std::vector<std::uint8_t> original;
  plat::Point at;
  for (const auto& obj : doc().GetObjects())
    if (auto* group = dynamic_cast<CGroupFrame*>(obj.get()))
      for (const auto& m : group->Members())
        if (auto* w = dynamic_cast<CWrapAround*>(m.get())) {
          original = record(*w, {0, 0});
          at = w->m_rcPosition.Normalized().TopLeft();
        }
  ASSERT_FALSE(original.empty());
  grid()->MarkRow(false, 0);
  for (int r : {3, 8}) grid()->MarkRow(true, r);
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      d.CheckRadioButton(CPlaceCsvRecordDlg::IDC_ALL_ROWS, CPlaceCsvRecordDlg::IDC_MARKED_ROWS,
                         CPlaceCsvRecordDlg::IDC_MARKED_ROWS);
      d.ClickButton(plat::IDOK);
    });
    view().SendMessage(plat::WM_COMMAND, 32916, 0);
  }
  std::vector<std::u16string> texts;
  int markers = 0;
  for (const auto& obj : doc().GetObjects()) {
    auto* group = dynamic_cast<CGroupFrame*>(obj.get());
    if (group == nullptr) continue;
    for (const auto& m : group->Members()) {
      if (auto* t = dynamic_cast<CDrawMergeText*>(m.get())) texts.push_back(t->m_strText);
      if (auto* w = dynamic_cast<CWrapAround*>(m.get())) {
        ++markers;
        const plat::Point now = w->m_rcPosition.Normalized().TopLeft();
        EXPECT_EQ(record(*w, {at.x - now.x, at.y - now.y}), original);
      }
    }
  }
  EXPECT_EQ(markers, 2);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0], texts[1]) << "each copy shows its own row";
}

// A print-and-cut label of 10 records, as a user makes one: a linked text and a linked barcode
// added from the record grid, a wrap-around wire label and a P flag label, all in black. Printed
// over the marked rows, every row sends its print job (its own record's text and code, dot for
// dot as the document draws that row) and then its cut plot.
class PrintAndCutMergeProgram : public ListenedK9Program {
 protected:
  static constexpr int kRecords = 10;
  PrintAndCutMergeProgram() : ListenedK9Program("merge_print_cut") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ListenedK9Program::SetUp());
    data = store.folder() / "serials.csv";
    std::ofstream out(data);
    out << "Serial\n";
    for (int r = 1; r <= kRecords; ++r) out << Serial(r) << "\n";
    out.close();
    plat::ScopedCommonDialogHooks dialogs{{.file = [this](const plat::FileDialogRequest&) {
                                             return plat::FileDialogResult{true, {plat::FromFileSystemPath(data)}, 1};
                                           },
                                           .folder = nullptr,
                                           .color = nullptr}};
    frame().ShowWindow(plat::SW_SHOW);
    ASSERT_TRUE(ChooseFromRibbon(frame(), ID_DB_MENU, ID_DB_CONNECT));
    app->PumpMessages();
    ASSERT_NE(grid(), nullptr);
    ASSERT_EQ(grid()->GetRecordCount(), kRecords);

    doc().m_outputMode = 4;
    CMSHFlexGrid& g = grid()->m_grid;
    g.SetRow(1);
    g.SetCol(2);
    g.SetRowSel(1);
    g.SetColSel(2);
    grid()->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_ADD_TEXT);
    grid()->SendMessage(plat::WM_COMMAND, CCsvDlg::ID_ADD_BARCODE);
    ASSERT_EQ(doc().GetObjects().size(), 2u);
    linked = dynamic_cast<CDrawMergeText*>(doc().GetObjects()[0].get());
    code = dynamic_cast<CDrawBarCode*>(doc().GetObjects()[1].get());
    ASSERT_NE(linked, nullptr);
    ASSERT_NE(code, nullptr);
    linked->m_strFaceName = u"Liberation Sans";
    linked->UpdateRegion();
    linked->Offset(40 - linked->m_rcPosition.Normalized().left, 40 - linked->m_rcPosition.Normalized().top);
    code->Offset(40 - code->m_rcPosition.Normalized().left, 200 - code->m_rcPosition.Normalized().top);
    auto wrap = std::make_unique<CWrapAround>(plat::Rect{0, 0, 100, 100}, 0);
    wrap->fontName = wrap->textBox->m_strFaceName = u"Liberation Sans";
    wrap->textBox->SetText(u"W-1");
    CWrapAround* wire = wrap.get();
    doc().AddObject(std::move(wrap));
    wire->EndTrack(&view(), 0);
    wire->Offset(900 - wire->m_rcPosition.Normalized().left, 40 - wire->m_rcPosition.Normalized().top);
    auto made = std::make_unique<CFlagTypeP>(plat::Rect{0, 0, 100, 100}, 3);
    made->fontName = made->text1Box->m_strFaceName = made->text2Box->m_strFaceName = u"Liberation Sans";
    made->text1Box->SetText(u"F-1");
    CFlagTypeP* flag = made.get();
    doc().AddObject(std::move(made));
    flag->EndTrack(&view(), 0);
    flag->Offset(wire->m_rcPosition.Normalized().right + 100 - flag->m_rcPosition.Normalized().left,
                 40 - flag->m_rcPosition.Normalized().top);
    ASSERT_EQ(linked->m_strText, u"SN-1001");
  }
  static std::string Serial(int row) { return "SN-" + std::to_string(1000 + row); }
  CCsvDlg* grid() { return view().GetRecordGrid(); }
  void ShowRow(int row) {
    doc().m_recordRow = row;
    for (const auto& obj : doc().GetObjects()) obj->ApplyLinkData();
    for (const auto& obj : doc().GetObjects()) obj->RecalcLayout();
  }
  // The view as the screen shows it now.
  QImage Shown() {
    app->PumpMessages(5);
    return view().widget()->grab().toImage();
  }
  // Ctrl+P in the layout view, "Selected Rows" and `copies` in the print dialog, OK: the print
  // dialog is the only window that comes up (no question about colours: the label has one ink).
  std::vector<std::vector<std::uint8_t>> PrintMarkedRows(int copies, std::size_t jobs) {
    const std::size_t before = listener.connections().size();
    std::vector<unsigned> shown;
    {
      plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
        shown.push_back(d.templateId());
        if (dynamic_cast<CTavikNewPrnDlg*>(&d) == nullptr) {
          d.EndDialog(plat::IDCANCEL);
          return;
        }
        QWidget* rows = d.GetDlgItem(CTavikNewPrnDlg::IDC_SELECTED_ROWS)->widget();
        ASSERT_TRUE(rows->isEnabled());
        plat::test::PressAt(rows);
        EXPECT_EQ(d.IsDlgButtonChecked(CTavikNewPrnDlg::IDC_SELECTED_ROWS), 1);
        QWidget* count = d.GetDlgItem(CTavikNewPrnDlg::IDC_COPIES)->widget();
        count->setFocus();
        ClickKey(count, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(count, QString::number(copies));
        EXPECT_EQ(d.GetDlgItemText(CTavikNewPrnDlg::IDC_COPIES), plat::FromUtf8(std::to_string(copies)));
        plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
      });
      QApplication::setActiveWindow(frame().widget());
      view().widget()->setFocus();
      ClickKey(view().widget(), Qt::Key_P, Qt::ControlModifier);
      app->PumpMessages(5);
    }
    EXPECT_EQ(shown, std::vector<unsigned>{CTavikNewPrnDlg::IDD});
    EXPECT_TRUE(listener.WaitForEnded(before + jobs, 60s));
    std::vector<std::vector<std::uint8_t>> received;
    const auto connections = listener.connections();
    for (std::size_t i = before; i < connections.size(); ++i) received.push_back(connections[i].data);
    return received;
  }

  fs::path data;
  CDrawMergeText* linked = nullptr;
  CDrawBarCode* code = nullptr;
};

TEST_F(PrintAndCutMergeProgram, EveryMarkedRowPrintsItsRecordThenItsCutPlot) {
  ASSERT_EQ(grid()->CountMarkedRows(), kRecords) << "a loaded database has every row marked";
  const QImage firstRow = Shown();
  for (const int copies : {1, 2}) {
    SCOPED_TRACE(std::to_string(copies) + " copies");
    const auto jobs = PrintMarkedRows(copies, 2 * kRecords);
    ASSERT_EQ(jobs.size(), std::size_t(2 * kRecords));
    // The page shows the row the grid names: the last printed one.
    EXPECT_EQ(doc().m_recordRow, kRecords);
    EXPECT_EQ(grid()->m_grid.GetRow(), kRecords);
    EXPECT_EQ(grid()->GetWindowText(), u"CSV/TXT/XLSX Database  -  10 / 10");
    EXPECT_EQ(linked->m_strText, u"SN-1010");
    const QImage afterPrint = Shown();
    view().InvalidateAll();
    EXPECT_TRUE(afterPrint == Shown()) << "the screen shows the label's current row";
    EXPECT_FALSE(afterPrint == firstRow);
    std::vector<hpgltest::PlotFigure> firstCut;
    for (int row = 1; row <= kRecords; ++row) {
      SCOPED_TRACE("row " + std::to_string(row));
      const ReceivedJob printed = Decode(jobs[std::size_t(2 * row - 2)]), cut = Decode(jobs[std::size_t(2 * row - 1)]);
      // Each job is of its kind before its dots or its plot are read: a raster of one page without a
      // cut, then a cut plot.
      ASSERT_EQ(printed.pages.size(), 1u);
      ASSERT_FALSE(printed.pages[0].rows.empty()) << "the print job is a raster";
      ASSERT_EQ(hpgltest::ReadPlotFigures(printed.pcl, HPGL_FIGURES_SCRIPT).plots, 0) << "no cut in the print job";
      ASSERT_TRUE(printed.pjl.contains("COPYNUM") && printed.pjl.contains("PRINTWIDTH") && cut.pjl.contains("COPYNUM"));
      EXPECT_EQ(printed.pjl.at("COPYNUM"), std::to_string(copies));
      EXPECT_EQ(cut.pjl.at("COPYNUM"), std::to_string(copies));
      // The print job: the row's record, as the document draws that row.
      ShowRow(row);
      EXPECT_EQ(linked->m_strText, plat::FromUtf8(Serial(row)));
      EXPECT_EQ(barcode_test::ReadWithZxing(PrintedImage(printed)), std::vector<std::string>{Serial(row)});
      ExpectDrawnDots(printed);
      // Then the cut plot: the wire labels' cut lines, and no raster.
      for (const auto& p : cut.pages) EXPECT_TRUE(p.rows.empty()) << "no raster in the cut plot";
      const hpgltest::PlotReading reading = hpgltest::ReadPlotFigures(cut.pcl, HPGL_FIGURES_SCRIPT);
      ASSERT_EQ(reading.plots, 1) << reading.error;
      ASSERT_FALSE(reading.figures.empty());
      if (row == 1) firstCut = reading.figures;
      EXPECT_EQ(reading.figures.size(), firstCut.size());
    }
    ShowRow(1);
    grid()->GoToRow(1);
  }
  EXPECT_TRUE(messages.ids.empty()) << messages.ids.front();
}

// A printer that restarts in the middle of a print of marked rows: it takes the first labels'
// jobs whole and resets the connection of the next. The print stops there, and the user learns
// which printer reset the connection, at which row, and how many labels reached it before.
class MergePrintOnARestartingPrinter : public MergePrintProgram {
 protected:
  static constexpr std::size_t kResetAfter = 200 * 1024;
  MergePrintOnARestartingPrinter() : MergePrintProgram(Mode::kResetOnce, kResetAfter) {}
};

TEST_F(MergePrintOnARestartingPrinter, TellsHowManyLabelsReachedThePrinterBeforeTheReset) {
  MakeLabel();
  grid()->MarkRow(false, 0);
  std::vector<int> marked;
  // Not every row: the message names the grid's row, not the label's number in the print.
  for (int r = 1; r <= kRows; ++r) {
    if (r % 3 == 0) continue;
    grid()->MarkRow(true, r);
    marked.push_back(r);
  }
  std::vector<std::u16string> told;
  plat::ScopedMessageBoxHook hook([&](const plat::MessageBoxRequest& box) {
    told.push_back(box.text);
    return plat::IDOK;
  });
  {
    plat::ScopedModalDialogHook dialogs([](plat::Dialog& d) {
      if (dynamic_cast<CTavikNewPrnDlg*>(&d) != nullptr)
        d.CheckRadioButton(CTavikNewPrnDlg::IDC_CURRENT_ROW, CTavikNewPrnDlg::IDC_SELECTED_ROWS,
                           CTavikNewPrnDlg::IDC_SELECTED_ROWS);
      d.ClickButton(plat::IDOK);
    });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
  }
  EXPECT_TRUE(grid()->IsWindowEnabled());
  // The printer's side: whole jobs, then the one it reset, and no job after it.
  const auto connections = listener.connections();
  ASSERT_FALSE(connections.empty());
  std::size_t whole = 0;
  while (whole < connections.size() && !connections[whole].reset) ++whole;
  ASSERT_EQ(whole + 1, connections.size()) << "the print stops at the reset";
  ASSERT_GT(whole, 1u);
  ASSERT_LT(whole, marked.size());
  const int row = marked[whole];
  EXPECT_EQ(doc().m_recordRow, row) << "the label stays on the row whose job was reset";
  char expected[200];
  std::snprintf(expected, sizeof expected,
                "The printer Label printer reset the connection while the label of row %d was being sent: %zu of the "
                "%zu labels reached it before the reset.",
                row, whole, marked.size());
  EXPECT_EQ(told, std::vector<std::u16string>{plat::FromUtf8(expected)});
  // Each label the printer took whole is its row's, dot for dot.
  for (std::size_t k = 0; k < whole; ++k) {
    SCOPED_TRACE(k);
    ShowRow(marked[k]);
    ExpectDrawnDots(Decode(connections[k].data));
  }
}

}  // namespace
