// The select printer dialog: the printers discovery listed for the current model, sorted, the
// bound one preselected by its exact name, and the choice handed back after OK.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemView>

#include "design/printing/dialogs/select_printer_dlg.h"
#include "design/printing/printer_models.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/tests/window_press.h"

namespace {

constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }

void ListPrinters(int bit, const std::vector<std::u16string>& names) {
  auto& list = theApp().PRINTER_LIST_TABLE[DiscoveryModelOf(bit).list];
  list.clear();
  for (const auto& name : names) list.push_back({name, 4000});
}

std::vector<std::string> Items(plat::ComboBox* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->GetCount(); ++i) items.push_back(plat::ToUtf8(list->GetLBText(i)));
  return items;
}

template <class Drive>
std::u16string RunAsPrintDialog(const std::u16string& bound, Drive drive) {
  CSelectPrinterDlg dlg;
  dlg.m_strType = u"QLP-K9";
  dlg.m_strPrinterName = bound;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<CSelectPrinterDlg&>(d)); });
  return dlg.DoModal() == plat::IDOK ? dlg.m_strPrinterName : bound;
}

TEST(SelectPrinterDlgTest, ListsTheModelsPrintersAndPreselectsTheBoundOne) {
  theApp().m_modelFlags = Bit(23);
  ListPrinters(23, {u"K9 shop", u"K9 office", u"k9 office"});
  ListPrinters(22, {u"A9 elsewhere"});
  const auto chosen = RunAsPrintDialog(u"K9 office", [](CSelectPrinterDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Select Printer");
    EXPECT_EQ(d.GetDlgItemText(CSelectPrinterDlg::IDC_TYPE), u"QLP-K9");
    auto* list = d.Item<plat::ComboBox>(CSelectPrinterDlg::IDC_PRINTER);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"K9 office", "k9 office", "K9 shop"}));  // sorted ignoring case
    ASSERT_GE(list->GetCurSel(), 0);
    EXPECT_EQ(list->GetLBText(list->GetCurSel()), u"K9 office");  // the exact name, not k9 office
    tavik_test::SaveScreen(d, "select_printer_dlg");
    plat::test::PressRowAt(plat::test::DropListAt(list->widget()), 2);
    plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
  });
  EXPECT_EQ(chosen, u"K9 shop");
}

// A name longer than the box shows whole in the dropped list, which is as wide as it needs.
TEST(SelectPrinterDlgTest, TheDroppedListShowsTheLongestNameWhole) {
  theApp().m_modelFlags = Bit(23);
  const std::u16string longName = u"K9 label printer of the shipping office beside the north loading door";
  ListPrinters(23, {u"K9 shop", longName});
  const auto chosen = RunAsPrintDialog(u"K9 shop", [&](CSelectPrinterDlg& d) {
    auto* list = d.Item<plat::ComboBox>(CSelectPrinterDlg::IDC_PRINTER);
    ASSERT_GT(list->GetTextWidth(longName), list->widget()->width()) << "the name is longer than the box";
    QAbstractItemView* view = plat::test::DropListAt(list->widget());
    const int at = list->FindStringExact(-1, longName);
    EXPECT_GE(view->visualRect(view->model()->index(at, 0)).width(), view->sizeHintForIndex(view->model()->index(at, 0)).width())
        << "the whole name has room";
    EXPECT_LE(view->visualRect(view->model()->index(at, 0)).right(), view->viewport()->width());
    plat::test::PressRowAt(view, at);
    plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
  });
  EXPECT_EQ(chosen, longName);
}

TEST(SelectPrinterDlgTest, AGonePrinterIsNotSelectedAndCancelKeepsIt) {
  theApp().m_modelFlags = Bit(23);
  ListPrinters(23, {u"K9 shop", u"K9 yard"});
  EXPECT_EQ(RunAsPrintDialog(u"Removed", [](CSelectPrinterDlg& d) {
              EXPECT_EQ(d.Item<plat::ComboBox>(CSelectPrinterDlg::IDC_PRINTER)->GetCurSel(), -1);
              plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
            }),
            u"Removed");
  EXPECT_EQ(RunAsPrintDialog(u"K9 shop",
                             [](CSelectPrinterDlg& d) {
                               plat::test::PressRowAt(plat::test::DropListAt(d.GetDlgItem(CSelectPrinterDlg::IDC_PRINTER)->widget()), 1);
                               plat::test::PressAt(d.GetDlgItem(plat::IDCANCEL)->widget());
                             }),
            u"K9 shop");
}

TEST(SelectPrinterDlgTest, AModelWithoutAChoiceListsNothing) {
  theApp().m_modelFlags = Bit(0);
  ListPrinters(23, {u"K9 shop"});
  RunAsPrintDialog(u"", [](CSelectPrinterDlg& d) {
    EXPECT_EQ(d.Item<plat::ComboBox>(CSelectPrinterDlg::IDC_PRINTER)->GetCount(), 0);
    d.ClickButton(plat::IDCANCEL);
  });
}

// Only the models with a choice of printers list theirs; a word of several models takes the first
// of the fixed order (16 before 13).
TEST(SelectPrinterDlgTest, WhichModelsListTheirPrinters) {
  const std::set<int> choosing = {16, 13, 17, 21, 12, 18, 20, 8, 9, 10, 15, 14, 23, 24, 25, 28, 27, 29, 35, 32, 34, 31};
  const auto listed = [](ModelFlags model) {
    theApp().m_modelFlags = model;
    std::vector<std::string> items;
    RunAsPrintDialog(u"", [&](CSelectPrinterDlg& d) {
      items = Items(d.Item<plat::ComboBox>(CSelectPrinterDlg::IDC_PRINTER));
      d.ClickButton(plat::IDCANCEL);
    });
    return items;
  };
  for (auto& list : theApp().PRINTER_LIST_TABLE) list.clear();
  for (int bit = 0; bit < 36; ++bit) {
    if (DiscoveryModelOf(bit).list == kNoList) {
      EXPECT_FALSE(choosing.count(bit)) << "model " << bit << " has a choice but no list";
      continue;
    }
    ListPrinters(bit, {u"printer " + plat::FromUtf8(std::to_string(bit))});
    EXPECT_EQ(listed(Bit(bit)).size(), choosing.count(bit)) << "model " << bit;
    ListPrinters(bit, {});
  }
  ListPrinters(13, {u"of 13"});
  ListPrinters(16, {u"of 16"});
  EXPECT_EQ(listed(Bit(13) | Bit(16)), (std::vector<std::string>{"of 16"}));
  ListPrinters(16, {});
  EXPECT_TRUE(listed(Bit(13) | Bit(16)).empty()) << "the first model of the order decides, even with no printers";
  ListPrinters(13, {});
}

}  // namespace
