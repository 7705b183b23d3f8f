// Barcodes in the running program: a label file holding barcodes opens through the Open command,
// or a barcode is inserted with the Barcode command and edited after a double-click, saved and
// opened again; it prints through the print dialog, the model's store printer, its real graphics
// driver and the TCP/IP port monitor to a listener on 127.0.0.1, and the printed dots decode back.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QPoint>
#include <QTest>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/k9_program.h"
#include "design/printing/dialogs/new_sheet_dlg.h"
#include "design/printing/tests/job_dots.h"
#include "design/view/object_commands.h"
#include "design/view/tavik_view.h"
#include "design/barcode/bar_code_sheet.h"
#include "design/barcode/draw_bar_code.h"
#include "design/document/tavik_doc.h"
#include "design/printing/print_dialog.h"
#include "design/shell/tavik_app.h"
#include "platform/barcode/tests/symbol_reader.h"
#include "platform/base/path.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/tests/window_press.h"
#include "portmonitor/monitor/tests/printer_stand_in.h"

namespace {

using namespace std::chrono_literals;

// Prints the open label through the print dialog and reads the symbols of the printed dots. Two
// symbols: the label may lie turned on the printer's page, so the dots are split across the
// longer side of their extent and each half is read.
std::vector<std::string> PrintAndRead(CMainFrame& frame, qlport::testing::PrinterStandIn& listener, int symbols) {
  std::vector<std::string> read;
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
      ASSERT_NE(dynamic_cast<CTavikNewPrnDlg*>(&d), nullptr);
      d.ClickButton(plat::IDOK);
    });
    frame.SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
  }
  EXPECT_TRUE(listener.WaitForEnded(1, 20s));
  const auto connections = listener.connections();
  if (connections.size() != 1u) {
    ADD_FAILURE() << connections.size() << " print jobs";
    return read;
  }
  const ReceivedJob job = Decode(connections[0].data);
  if (job.pages.size() != 1u) {
    ADD_FAILURE() << job.pages.size() << " pages";
    return read;
  }
  const barcode_test::GrayImage page = PrintedImage(job);
  const int width = page.width;
  int x0 = width, y0 = page.height, x1 = -1, y1 = -1;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < width; ++x)
      if (page.pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] == 0)
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  if (x1 < x0) {
    ADD_FAILURE() << "nothing printed";
    return read;
  }
  if (symbols == 1) return barcode_test::ReadWithZxing(barcode_test::Crop(page, x0 - 60, y0 - 60, x1 - x0 + 120, y1 - y0 + 120));
  const bool across = x1 - x0 > y1 - y0;
  const int middle = across ? (x0 + x1) / 2 : (y0 + y1) / 2;
  for (int half = 0; half < 2; ++half) {
    const int from = half == 0 ? (across ? x0 : y0) - 60 : middle, to = half == 0 ? middle : (across ? x1 : y1) + 60;
    const auto part = across ? barcode_test::Crop(page, from, y0 - 60, to - from, y1 - y0 + 120)
                             : barcode_test::Crop(page, x0 - 60, from, x1 - x0 + 120, to - from);
    for (const std::string& t : barcode_test::ReadWithZxing(part)) read.push_back(t);
  }
  return read;
}

class BarcodeProgram : public ListenedK9Program {
 protected:
  BarcodeProgram() : ListenedK9Program("barcode_program") {}
};

TEST_F(BarcodeProgram, ALabelWithBarcodesOpensPrintsAndScansBack) {
  // The label file: a QR code and a CODE128 symbol, sized for the bound model's head.
  const std::filesystem::path file = store.folder() / "barcodes.lpb";
  {
    CTavikDoc label;
    label.m_outputMode = 1;
    auto qr = std::make_unique<CDrawBarCode>(plat::Rect{60, 60, 160, 160});
    qr->BarCodeType = kBarQr;
    qr->m_nOutputMode = 1;
    qr->SetData(u"Opened and printed");
    label.AddObject(std::move(qr));
    auto bars = std::make_unique<CDrawBarCode>(plat::Rect{60, 400, 160, 500});
    bars->BarCodeType = kBarCode128;
    bars->StartCode = 1;
    bars->m_nOutputMode = 1;
    bars->SetData(u"L42");
    label.AddObject(std::move(bars));
    label.SaveToFile(file);
  }
  plat::ScopedCommonDialogHooks dialogs{{.file = [&](const plat::FileDialogRequest&) {
                                           return plat::FileDialogResult{true, {plat::FromFileSystemPath(file)}, 1};
                                         },
                                         .folder = nullptr,
                                         .color = nullptr}};
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_OPEN));
  ASSERT_EQ(doc().GetPathName(), file);
  ASSERT_EQ(doc().GetObjects().size(), 2u);
  for (const auto& o : doc().GetObjects()) ASSERT_TRUE(IsObjectKind(o.get(), ObjectKind::BarCode));
  std::vector<std::string> read = PrintAndRead(frame(), listener, 2);
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, (std::vector<std::string>{"L42", "Opened and printed"}));
  EXPECT_TRUE(messages.ids.empty());
}

TEST_F(BarcodeProgram, ABarcodeInsertedAndEditedInTheProgramIsSavedReopenedAndScansBack) {
  // The Barcode command opens the sheet: QR code chosen, data typed, OK.
  std::u16string caption;
  {
    plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) {
      auto& sheet = static_cast<CBarCodePropSheet&>(s);
      caption = sheet.GetWindowText();
      ASSERT_TRUE(sheet.SetActivePage(1));
      sheet.m_TypePage.Item<plat::ListBox>(CBarCodeTypePage::IDC_LIST)->Choose(0);
      ASSERT_TRUE(sheet.SetActivePage(0));
      sheet.m_InputPage.Item<plat::Edit>(CBarCodeInputPage::IDC_DATA)->Type(u"Inserted");
      sheet.PressButton(plat::PSBTN_OK);
    });
    ASSERT_TRUE(frame().RouteCommand(ID_OBJECT_BARCODE));
  }
  EXPECT_EQ(caption, u"Barcode properties");
  ASSERT_EQ(doc().GetObjects().size(), 1u);
  const auto* inserted = dynamic_cast<const CDrawBarCode*>(doc().GetObjects().front().get());
  ASSERT_NE(inserted, nullptr);
  EXPECT_EQ(inserted->BarCodeType, kBarQr);

  // A double-click on it opens the sheet again; the data changes.
  const plat::Rect r = inserted->m_rcBase;
  const plat::Point middle = view().DocToClient(plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  {
    plat::ScopedPropertySheetHook hook([&](plat::PropertySheet& s) {
      auto& sheet = static_cast<CBarCodePropSheet&>(s);
      EXPECT_EQ(sheet.m_InputPage.BarCodeData, u"Inserted");
      ASSERT_TRUE(sheet.SetActivePage(0));
      sheet.m_InputPage.Item<plat::Edit>(CBarCodeInputPage::IDC_DATA)->Type(u"Inserted, edited, saved");
      sheet.PressButton(plat::PSBTN_OK);
    });
    plat::test::DoubleClickAt(view().widget(), QPoint(middle.x, middle.y));
  }

  // Saved, a new label, the file opened again and printed.
  const std::filesystem::path file = store.folder() / "inserted.lpb";
  plat::ScopedCommonDialogHooks dialogs{{.file = [&](const plat::FileDialogRequest&) {
                                           return plat::FileDialogResult{true, {plat::FromFileSystemPath(file)}, 1};
                                         },
                                         .folder = nullptr,
                                         .color = nullptr}};
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_SAVE_AS));
  ASSERT_TRUE(std::filesystem::exists(file));
  {
    // A new label without the label's cut frame: nothing on it.
    plat::ScopedModalDialogHook newLabel([](plat::Dialog& d) {
      d.ClickButton(CNewSheetDlg::IDC_CUT_FRAME);
      d.ClickButton(plat::IDOK);
    });
    ASSERT_TRUE(frame().RouteCommand(ID_FILE_NEW));
  }
  ASSERT_TRUE(doc().GetObjects().empty());
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_OPEN));
  ASSERT_EQ(doc().GetObjects().size(), 1u);
  EXPECT_EQ(PrintAndRead(frame(), listener, 1), std::vector<std::string>{"Inserted, edited, saved"});
  EXPECT_TRUE(messages.ids.empty());
}

}  // namespace
