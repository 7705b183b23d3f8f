// The settings page of the 2-D codes: the controls of each symbology, the module size (five
// sizes, sizes above LL, or the width mode of QR codes), the size read-out, and the QR details
// dialog.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "design/barcode/bar_code_sheet.h"
#include "design/barcode/draw_bar_code.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

using plat::CodeGenerator;
using Page = CBarCodeSetQrPage;

namespace {

// Largest width the width field accepts. OnKillActive and OnApply refuse to go on above it, and
// Refit treats anything larger as having no fitting module size.
constexpr double kWidestCode = 11.81;

// Both kinds share one pitch table and keep a module size index of their own, so most size code
// asks this instead of testing a single type.
bool IsPdf417(int t) { return t == kBarPdf417 || t == kBarMicroPdf417; }

// Row of the pitch tables and of the slider lengths for the current resolution. A resolution other
// than 300, 400 or 600 uses row 0.
int DpiRow() {
  const int dpi = CurrentBarCodeDpi();
  return dpi == 300 ? 1 : dpi == 400 ? 2 : dpi == 600 ? 3 : 0;
}

// A number cut to whole hundredths as its two-decimal text shows them.
double CutToHundredths(double value) {
  // Printing to two decimals first absorbs binary error before strtol cuts at the point: a product
  // of 118.99999999999999 prints as 119.00 and stays 1.19, while 1.239 prints as 123.90 and
  // becomes 1.23.
  return std::strtol(plat::ToUtf8(plat::Format(u"%.2f", value * 100)).c_str(), nullptr, 10) / 100.0;
}

// The string goes through Format even without arguments, so a percent sign written double in the
// resource comes out as one.
std::u16string Percent(std::uint32_t id) { return plat::Format(CTavikApp::LoadStringRes(id)); }

// The controls only the QR code shows: the width mode, the read-out and the sizes above LL.
const std::vector<unsigned> kQrOnly = {2353, 1895, 1896, 2350, 2351, 2352, 1898, 1899, 2354, 2288, 2355, 2287, 1903,
                                       1892, 1893, 1894};
// The lists (and their labels) of the PDF417 codes and of DataMatrix.
const std::vector<unsigned> kPdfAndMatrixLists = {2336, 2339, 2341, 2343, 2298, 2302, 2299, 2303, 2295, 2304, 2359,
                                                  2305, 2309, 2308};

}  // namespace

CBarCodeSetQrPage::CBarCodeSetQrPage() : CBarCodePage(IDD) {}

const plat::CommandMap& CBarCodeSetQrPage::GetCommandMap() const {
  // Built once, on the first call, and chained to the base page's map. Lists with a range of a
  // single id are mapped that way because OnListChange needs the id to know which field to set.
  static const plat::CommandMap map(&plat::PropertyPage::GetCommandMap(), {
      plat::on::ControlRange(IDC_SIZE_SS, IDC_SIZE_LL, plat::BN_CLICKED, &Page::OnSizeRadio),
      plat::on::Control(IDC_SIZE_LARGER, plat::BN_CLICKED, &Page::OnLargerRadio),
      plat::on::Notify(IDC_SLIDER, plat::TB_NOTIFY_SCROLL, &Page::OnSlider),
      plat::on::Control(IDC_MODULE_MODE, plat::BN_CLICKED, &Page::OnModuleMode),
      plat::on::Control(IDC_WIDTH_MODE, plat::BN_CLICKED, &Page::OnWidthMode),
      plat::on::Control(IDC_WIDTH, plat::EN_CHANGE, &Page::OnChangeWidth),
      plat::on::Control(IDC_LEVEL, plat::CBN_SELCHANGE, &Page::OnLevel),
      plat::on::Control(IDC_START_MODE, plat::CBN_SELCHANGE, &Page::OnStartMode),
      plat::on::Control(IDC_MODEL, plat::CBN_SELCHANGE, &Page::OnModel),
      plat::on::Control(IDC_MAXI_MODE, plat::CBN_SELCHANGE, &Page::OnMaxiMode),
      plat::on::ControlRange(IDC_PDF_COLUMNS, IDC_PDF_ASPECT, plat::CBN_SELCHANGE, &Page::OnListChange),
      plat::on::ControlRange(IDC_PDF_ROW_HEIGHT, IDC_PDF_ROW_HEIGHT, plat::CBN_SELCHANGE, &Page::OnListChange),
      plat::on::ControlRange(IDC_DM_MACRO, IDC_DM_MACRO, plat::CBN_SELCHANGE, &Page::OnListChange),
      plat::on::ControlRange(IDC_PDF_KIND, IDC_PDF_KIND, plat::CBN_SELCHANGE, &Page::OnListChange),
      plat::on::ControlRange(IDC_DM_SHAPE, IDC_DM_SHAPE, plat::CBN_SELCHANGE, &Page::OnListChange),
      plat::on::ControlRange(IDC_PDF_LEVEL, IDC_PDF_LEVEL, plat::CBN_SELCHANGE, &Page::OnListChange),
      plat::on::Control(IDC_PDF_ROWS, plat::CBN_SELCHANGE, &Page::OnPdfRows),
      plat::on::ControlRange(IDC_ROT_0, IDC_ROT_270, plat::BN_CLICKED, &Page::OnRotation),
      plat::on::Control(IDC_FIX, plat::BN_CLICKED, &Page::OnFix),
      plat::on::Control(IDC_SPLIT, plat::BN_CLICKED, &Page::OnSplit),
      plat::on::Control(IDC_MERGE, plat::BN_CLICKED, &Page::OnMerge),
      plat::on::Control(IDC_SPLIT_COUNT, plat::EN_CHANGE, &Page::OnChangeSplitCount),
      plat::on::Notify(IDC_SPLIT_SPIN, plat::UDN_DELTAPOS, &Page::OnSpinSplit),
      plat::on::Control(IDC_DELETE, plat::BN_CLICKED, &Page::OnDelete),
      plat::on::ControlRange(IDC_DEL_COMMA, IDC_DEL_RETURN, plat::BN_CLICKED, &Page::OnDeleteChoice),
      plat::on::Control(IDC_DETAILS, plat::BN_CLICKED, &Page::OnDetails),
  });
  return map;
}

// Read from the sheet's type page on each call, so a type chosen there takes effect here at once.
// Without a sheet the page behaves as for a QR code.
int CBarCodeSetQrPage::Type() const { return Sheet() != nullptr ? Sheet()->m_TypePage.BarCodeType : kBarQr; }

// Module size in dots for a size index. Indexes 0 to 4 are the five sizes and 5 upwards the slider
// sizes. PDF417 has just the five, so a larger index gives its last one; MaxiCode has one pitch
// per resolution and ignores the index.
int CBarCodeSetQrPage::Cell(int index) const {
  const CTavikApp& app = theApp();
  const int row = DpiRow();
  if (IsPdf417(Type())) return app.m_pdf417Pitch[row][std::clamp(index, 0, 4)];
  if (Type() == kBarMaxiCode) return app.m_maxiCodePitch[row];
  return app.m_cellPitch[row][std::clamp(index, 0, CTavikApp::kCellPitchEntries - 1)];
}

// Number of slider positions above LL for the current resolution. Position p stands for size index
// 4 + p, so in row 0 the 31 positions cover indexes 5 to 35.
int CBarCodeSetQrPage::SliderLength() const {
  static constexpr int kLength[4] = {31, 48, 64, 97};
  return kLength[DpiRow()];
}

// Moves values between fields and controls in the direction of dx. CellSizeIndex is not exchanged
// here: the radio and the dots are derived from it, and the handlers keep them in step.
void CBarCodeSetQrPage::DoDataExchange(plat::DataExchange& dx) {
  dx.Radio(IDC_SIZE_SS, CellSizeRadio);
  dx.ComboIndex(IDC_LEVEL, ErrorCorrection);
  dx.ComboIndex(IDC_MODEL, QrModel);
  dx.ComboIndex(IDC_START_MODE, StartMode);
  dx.Radio(IDC_ROT_0, QrRotation);
  dx.Radio(IDC_MODULE_MODE, SizeMode);
  dx.Text(IDC_SPLIT_COUNT, SplitCount);
  // Checks the count just read, so it has to follow the Text line for the same field. The upper
  // limit depends on the symbology.
  dx.MinMax(SplitCount, 2, CBarCodePropSheet::MaxSplitCount(Type()));
  dx.Check(IDC_SPLIT, DataSplit);
  dx.Check(IDC_MERGE, MergeVertical);
  dx.Check(IDC_DELETE, DeleteCharacters);
  dx.Check(IDC_DEL_HYPHEN, DeleteHyphen);
  dx.Check(IDC_DEL_RETURN, DeleteReturn);
  dx.Check(IDC_DEL_COMMA, DeleteComma);
  dx.Check(IDC_DEL_PERIOD, DeletePeriod);
  dx.Check(IDC_DEL_SPACE, DeleteSpace);
  dx.Check(IDC_FIX, QrFixPosition);
  // Writing the width field raises its change notification. The flag makes OnChangeWidth ignore
  // it, which would otherwise take the page's own text for typing and fit the code again.
  settingText_ = !dx.saving();
  dx.Text(IDC_WIDTH, CodeWidth);
  settingText_ = false;
  dx.Text(IDC_DOTS, CellSizeDots);
}

// Lists the error correction levels a Micro QR version allows: one for version 1, two for 2 and 3,
// three for 4 and for 0, the automatic choice. The details dialog also calls this after its OK.
void CBarCodeSetQrPage::FillMicroQrLevels(int version) {
  auto* levels = Item<plat::ComboBox>(IDC_LEVEL);
  if (levels == nullptr) return;
  const int previous = levels->GetCurSel();
  levels->ResetContent();
  levels->AddString(Percent(149));
  if (version == 0 || version >= 2) levels->AddString(Percent(150));
  if (version == 0 || version >= 4) levels->AddString(Percent(151));
  // Keeps the earlier selection where it still exists. With the third level selected and version 3
  // chosen, index 2 drops to 1; no selection, -1, becomes 0.
  levels->SetCurSel(std::clamp(previous, 0, levels->GetCount() - 1));
}

void CBarCodeSetQrPage::ShowDots() {
  settingText_ = true;
  SetDlgItemText(IDC_DOTS, plat::Format(u"%d", CellSizeDots));
  settingText_ = false;
}

void CBarCodeSetQrPage::SetSliderTip(int dots) {
  if (plat::Control* slider = GetDlgItem(IDC_SLIDER)) slider->SetToolTip(plat::Format(u"%i", dots));
}

// Needs SizeMode and CellSizeIndex to be up to date, so handlers set them before calling it.
void CBarCodeSetQrPage::EnableSizeControls() {
  // MaxiCode counts as sized by width here because it has no choice of module size: that turns the
  // size radios and the slider off, while the width field still asks for a QR code.
  const bool byWidth = Type() == kBarMaxiCode || SizeMode == 1;
  auto enable = [this](std::initializer_list<unsigned> ids, bool on) {
    for (unsigned id : ids)
      if (plat::Control* c = GetDlgItem(id)) c->EnableWindow(on);
  };
  enable({IDC_WIDTH}, byWidth && Type() == kBarQr);
  enable({IDC_SIZE_SS, IDC_SIZE_S, IDC_SIZE_M, IDC_SIZE_L, IDC_SIZE_LL, IDC_SIZE_LARGER, IDC_DOTS, IDC_DOTS_LABEL}, !byWidth);
  enable({IDC_SLIDER, IDC_SLIDER_MIN, IDC_SLIDER_MAX}, !byWidth && CellSizeIndex >= 5);
}

// Fits the template to the symbology, then turns the stored size index into radio, slider and
// dots. The lists must be filled before the stored indexes are shown in them, or there would be no
// items to select.
bool CBarCodeSetQrPage::OnInitDialog() {
  // The lists the template starts with.
  if (auto* model = Item<plat::ComboBox>(IDC_MODEL))
    for (const char16_t* item : {u"MODEL1", u"MODEL2"}) model->AddString(item);
  if (auto* levels = Item<plat::ComboBox>(IDC_LEVEL))
    for (const char16_t* item : {u"7%", u"15%", u"25%", u"30%"}) levels->AddString(item);
  if (auto* start = Item<plat::ComboBox>(IDC_START_MODE))
    for (std::uint32_t id : {43168u, 43169u}) start->AddString(CTavikApp::LoadStringRes(id));
  const int t = Type();
  const int maxSplit = CBarCodePropSheet::MaxSplitCount(t);
  // Ids without a control on the page are skipped, so one list of ids can serve several
  // symbologies.
  auto show = [this](const std::vector<unsigned>& ids, bool on) {
    for (unsigned id : ids)
      if (plat::Control* c = GetDlgItem(id)) c->ShowWindow(on ? plat::SW_SHOW : plat::SW_HIDE);
  };
  auto disable = [this](std::initializer_list<unsigned> ids) {
    for (unsigned id : ids)
      if (plat::Control* c = GetDlgItem(id)) c->EnableWindow(false);
  };
  // Also shows the combo box. The cases below first hide all the PDF417 and DataMatrix lists, and
  // filling one brings it back.
  auto fill = [this](unsigned id, const std::vector<std::u16string>& items, int selected) {
    auto* combo = Item<plat::ComboBox>(id);
    if (combo == nullptr) return;
    combo->ResetContent();
    for (const auto& item : items) combo->AddString(item);
    combo->SetCurSel(selected);
    combo->ShowWindow(plat::SW_SHOW);
  };
  // Builds a list of numbers, with the automatic entry in front if asked. Any factor above 0
  // switches to powers of two: from 1 to 9 gives 2, 4, 8 and so on up to 512.
  auto numbers = [](int from, int to, bool automatic, int factor = 0) {
    std::vector<std::u16string> items;
    if (automatic) items.push_back(CTavikApp::LoadStringRes(43167));
    for (int n = from; n <= to; ++n) items.push_back(plat::Format(u"%d", factor > 0 ? 1 << n : n));
    return items;
  };
  if (auto* spin = Item<plat::SpinButton>(IDC_SPLIT_SPIN)) spin->SetRange(2, maxSplit);
  // For symbologies without the width mode and the slider: a page left in width mode goes back to
  // size M, and a slider size falls to LL, so index 12 becomes 4.
  auto fixSizeMode = [this] {
    if (SizeMode == 1) {
      SizeMode = 0;
      CellSizeIndex = 2;
    } else if (CellSizeIndex > 4) {
      CellSizeIndex = 4;
    }
  };
  switch (t) {
    case kBarQr:
      show(kPdfAndMatrixLists, false);
      break;
    case kBarMicroQr:
      show(kQrOnly, false);
      show(kPdfAndMatrixLists, false);
      disable({IDC_WIDTH, IDC_SIZE_LARGER, IDC_SLIDER, IDC_SLIDER_MIN, IDC_SLIDER_MAX});
      // Uses the stored version, so the list holds the right levels before ErrorCorrection selects
      // one of them.
      FillMicroQrLevels(SymbolVersion);
      fill(IDC_MODEL, {CTavikApp::LoadStringRes(133)}, 0);
      disable({IDC_MODEL});
      fixSizeMode();
      // Split codes are not offered here. Clearing the field as well as hiding the controls keeps
      // a choice made for another symbology from staying in force.
      DataSplit = 0;
      show({2361, IDC_WIDTH_MODE, IDC_SPLIT, IDC_SPLIT_SPIN, IDC_SPLIT_LABEL, IDC_SPLIT_COUNT, IDC_MERGE}, false);
      disable({2361, IDC_WIDTH_MODE, IDC_SPLIT, IDC_SPLIT_SPIN, IDC_SPLIT_LABEL, IDC_SPLIT_COUNT, IDC_MERGE});
      break;
    case kBarPdf417:
    case kBarMicroPdf417: {
      show(kQrOnly, false);
      show(kPdfAndMatrixLists, false);
      show({IDC_MODEL, IDC_LEVEL}, false);
      disable({IDC_WIDTH, IDC_SLIDER, IDC_SLIDER_MIN, IDC_SLIDER_MAX, IDC_LEVEL});
      const bool micro = t == kBarMicroPdf417;
      // The micro list ends at 4 columns. A choice of 20 made for the full PDF417 would otherwise
      // select an entry that is not there.
      if (micro) Pdf417Columns = std::min(Pdf417Columns, 4);
      fill(IDC_PDF_COLUMNS, numbers(1, micro ? 4 : 30, true), Pdf417Columns);
      fill(IDC_PDF_LEVEL, numbers(1, 9, true, 1), Pdf417ErrorCorrection);
      // No automatic entry here, so index 0 stands for a height of 3 and index 7 for 10.
      fill(IDC_PDF_ROW_HEIGHT, numbers(3, 10, false), Pdf417RowHeight);
      if (micro) {
        fill(IDC_PDF_KIND, {CTavikApp::LoadStringRes(133)}, 0);
        fill(IDC_PDF_ROWS, {CTavikApp::LoadStringRes(43167)}, 0);
        disable({IDC_PDF_KIND, IDC_PDF_ROWS});
      } else {
        fill(IDC_PDF_KIND, {CTavikApp::LoadStringRes(136), CTavikApp::LoadStringRes(137)}, Pdf417Kind);
        fill(IDC_PDF_ROWS, numbers(3, 90, true), Pdf417RowsIndex);
        // Each entry after the automatic one carries its row count, since the list starts at 3:
        // entry 1 holds 3 and entry 88 holds 90. OnPdfRows reads the count back from here.
        if (auto* rows = Item<plat::ComboBox>(IDC_PDF_ROWS))
          for (int i = 1; i < rows->GetCount(); ++i) rows->SetItemData(i, std::uintptr_t(i + 2));
      }
      show({2298, 2295, 2359, 2306}, true);
      // While the page is shown for PDF417, CellSizeIndex holds the PDF417 size and
      // SavedCellSizeIndex keeps the one of the other codes. pdfIndexIn_ records that the exchange
      // is in force; doing it twice would overwrite the saved index with the PDF417 one.
      // OnKillActive undoes it.
      SavedCellSizeIndex = CellSizeIndex;
      CellSizeIndex = Pdf417CellSizeIndex;
      pdfIndexIn_ = true;
      // Must come after the exchange above, so that size M goes to the PDF417 index and the saved
      // one stays as it was.
      if (SizeMode == 1) {
        SizeMode = 0;
        CellSizeIndex = 2;
      }
      break;
    }
    case kBarDataMatrix:
      show(kQrOnly, false);
      show(kPdfAndMatrixLists, false);
      show({IDC_MODEL}, false);
      disable({IDC_WIDTH, IDC_SLIDER, IDC_SLIDER_MIN, IDC_SLIDER_MAX});
      fill(IDC_DM_SHAPE, {CTavikApp::LoadStringRes(138), CTavikApp::LoadStringRes(139)}, DataMatrixShape);
      fill(IDC_DM_MACRO, {CTavikApp::LoadStringRes(148), CTavikApp::LoadStringRes(134), CTavikApp::LoadStringRes(135),
                          CTavikApp::LoadStringRes(147)}, DataMatrixMacro);
      show({2309}, true);
      fixSizeMode();
      break;
    case kBarMaxiCode: {
      show(kQrOnly, false);
      show(kPdfAndMatrixLists, false);
      show({2306, IDC_LEVEL, IDC_MODEL}, false);
      disable({IDC_WIDTH, IDC_LEVEL, IDC_SLIDER, IDC_SLIDER_MIN, IDC_SLIDER_MAX, IDC_MODULE_MODE});
      std::vector<std::u16string> modes;
      // The list starts at mode 2, so MaxiCodeMode is an index, not the mode: index 0 is mode 2
      // and index 3 is mode 5.
      for (int mode = 2; mode <= 5; ++mode) modes.push_back(plat::Format(CTavikApp::LoadStringRes(132), mode));
      fill(IDC_MAXI_MODE, modes, MaxiCodeMode);
      break;
    }
    default: break;
  }
  if (DataSplit == 0) disable({IDC_SPLIT_LABEL, IDC_SPLIT_COUNT, IDC_MERGE, IDC_SPLIT_SPIN});
  if (DeleteCharacters == 0) disable({IDC_DEL_COMMA, IDC_DEL_SPACE, IDC_DEL_PERIOD, IDC_DEL_HYPHEN, IDC_DEL_RETURN});
  // Characters are deleted from the data of QR, Micro QR and DataMatrix codes. For the others the
  // main switch is cleared along with hiding the controls, so a setting the user can no longer see
  // has no effect.
  if (t != kBarQr && t != kBarMicroQr && t != kBarDataMatrix) {
    DeleteCharacters = 0;
    show({2289, IDC_DELETE, IDC_DEL_COMMA, IDC_DEL_SPACE, IDC_DEL_PERIOD, IDC_DEL_HYPHEN, IDC_DEL_RETURN}, false);
  }
  // The module size: one of the five sizes, a size above LL on the slider, or the width mode.
  const CTavikApp& app = theApp();
  const auto& cells = app.m_cellPitch[DpiRow()];
  if (auto* slider = Item<plat::Slider>(IDC_SLIDER)) {
    slider->SetRange(1, SliderLength());
    slider->SetTicFreq(10);
  }
  // The end labels count one dot per slider position: the left one is the first size above LL, the
  // right one LL plus the number of positions.
  SetDlgItemText(IDC_SLIDER_MAX, plat::Format(u"%d", cells[4] + SliderLength()));
  SetDlgItemText(IDC_SLIDER_MIN, plat::Format(u"%d", cells[5]));
  int position = 1;
  // In width mode the radios merely show M, which is also the size the page returns to.
  // CellSizeIndex is left alone, as it holds the fitted size.
  if (SizeMode == 1) {
    CellSizeRadio = 2;
    CellSizeDots = Cell(2);
  } else {
    CellSizeRadio = std::min(CellSizeIndex, 5);
    // Inverse of index = 4 + position: index 5 is position 1 and index 12 is position 8. The five
    // fixed sizes leave the slider at 1.
    if (CellSizeIndex >= 5) position = CellSizeIndex - 4;
    CellSizeDots = Cell(CellSizeIndex);
  }
  if (auto* slider = Item<plat::Slider>(IDC_SLIDER)) slider->SetPos(position);
  SetSliderTip(CellSizeIndex >= 5 ? cells[5] + (CellSizeIndex - 5) : cells[5]);
  plat::PropertyPage::OnInitDialog();
  // Writes the width with exactly two decimals, with the flag set so that OnChangeWidth does not
  // react.
  settingText_ = true;
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", CodeWidth));
  settingText_ = false;
  EnableSizeControls();
  // Split codes need their quiet zones, so the two settings exclude each other: here the split box
  // is off without a quiet zone, and the details dialog turns its quiet zone box off while the
  // data is split.
  if (plat::Control* split = GetDlgItem(IDC_SPLIT)) split->EnableWindow(NoQuietZone == 0 && t != kBarMicroQr);
  UpdateCodeSize();
  SetDlgItemText(IDC_TYPE_NAME, BarCodeTypeName(t));
  return true;
}

// Runs each time the page comes to the front. Type or data may have changed on another page
// meanwhile, so stored values are first brought into the limits of the current type, then the size
// is measured and the controls filled.
bool CBarCodeSetQrPage::OnSetActive() {
  const int t = Type();
  const int maxSplit = CBarCodePropSheet::MaxSplitCount(t);
  int versionLimit = 40, highestLevel = 3;
  if (t == kBarMicroQr) {
    // Highest level index matching the lists of FillMicroQrLevels: 0 for version 1, 1 for versions
    // 2 and 3, otherwise 2. A version kept from a QR code, such as 7, is brought down to 4.
    if (SymbolVersion == 1) highestLevel = 0;
    else {
      versionLimit = 4;
      highestLevel = SymbolVersion == 2 || SymbolVersion == 3 ? 1 : 2;
    }
  }
  SymbolVersion = std::min(SymbolVersion, versionLimit);
  ErrorCorrection = std::min(ErrorCorrection, highestLevel);
  SplitCount = std::min(SplitCount, maxSplit);
  if (auto* spin = Item<plat::SpinButton>(IDC_SPLIT_SPIN)) spin->SetRange(2, maxSplit);
  // A PDF417 page shown again edits its own size index once more.
  if (IsPdf417(t) && !pdfIndexIn_) {
    SavedCellSizeIndex = CellSizeIndex;
    CellSizeIndex = Pdf417CellSizeIndex;
    pdfIndexIn_ = true;
  }
  auto enable = [this](std::initializer_list<unsigned> ids, bool on) {
    for (unsigned id : ids)
      if (plat::Control* c = GetDlgItem(id)) c->EnableWindow(on);
  };
  // Micro QR is left out because OnInitDialog disabled its split controls for good.
  if (t != kBarMicroQr) enable({IDC_SPLIT_LABEL, IDC_SPLIT_COUNT, IDC_MERGE, IDC_SPLIT_SPIN}, DataSplit != 0);
  enable({IDC_DEL_COMMA, IDC_DEL_SPACE, IDC_DEL_PERIOD, IDC_DEL_HYPHEN, IDC_DEL_RETURN}, DeleteCharacters != 0);
  // The width is fitted anew because the data may have changed. The checks of Refit are skipped:
  // they look at the text of the width field, which is rewritten further down.
  if (SizeMode == 1) Refit(false);
  UpdateCodeSize();
  UpdateData(false);
  settingText_ = true;
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", CodeWidth));
  settingText_ = false;
  return true;
}

double CBarCodeSetQrPage::ReadWidthText() const { return plat::ParseDouble(GetDlgItemText(IDC_WIDTH)); }

// Returning false keeps the page in front. The width is tested before the exchange, so a refused
// width leaves the fields as they were.
bool CBarCodeSetQrPage::OnKillActive() {
  CBarCodePropSheet* sheet = Sheet();
  if (SizeMode == 1 && ReadWidthText() > kWidestCode) {
    plat::MessageBox(this, plat::Format(CTavikApp::LoadStringRes(43174), kWidestCode));
    GotoDlgCtrl(IDC_WIDTH);
    return false;
  }
  if (!UpdateData(true)) return false;
  if (sheet != nullptr) {
    // Rotation and fixed position are handed to the other settings page, so both pages carry the
    // same values.
    sheet->m_SetBarPage.BarRotation = QrRotation;
    sheet->m_SetBarPage.BarFixPosition = QrFixPosition;
  }
  // Stores the edited size as the PDF417 one and gives the shared index back, so the other
  // symbologies do not take over a PDF417 size.
  if (IsPdf417(Type()) && pdfIndexIn_) {
    Pdf417CellSizeIndex = CellSizeIndex;
    CellSizeIndex = SavedCellSizeIndex;
    pdfIndexIn_ = false;
  }
  // Must follow UpdateData, which stores the width as typed. Cutting it here makes the stored
  // value agree with its two-decimal text: 2.349 becomes 2.34.
  CodeWidth = CutToHundredths(ReadWidthText());
  return true;
}

// Takes the controls into the fields, passes the rotation on and remembers the settings for this
// type. OnApply ends by calling it, after the sheet has confirmed the code.
void CBarCodeSetQrPage::OnOK() {
  CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr) return;
  UpdateData(true);
  sheet->m_SetBarPage.BarRotation = QrRotation;
  RememberChoice(Type());
}

// Goes from the width limit to the exchange, then to the sheet's trial, and stores the choice
// last. A false on the way leaves the choice unremembered.
bool CBarCodeSetQrPage::OnApply() {
  CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr) return false;
  if (SizeMode == 1 && ReadWidthText() > kWidestCode) {
    plat::MessageBox(this, plat::Format(CTavikApp::LoadStringRes(43174), kWidestCode));
    GotoDlgCtrl(IDC_WIDTH);
    return false;
  }
  if (!UpdateData(true)) return false;
  CodeWidth = CutToHundredths(ReadWidthText());
  CBarCodePropSheet::Trial trial;
  trial.checkData = false;
  trial.rotation = QrRotation;
  if (!sheet->ConfirmPage(*this, trial)) return false;
  // The page stays on screen after applying, so the PDF417 size has to be in CellSizeIndex again
  // if OnKillActive has taken it out. SavedCellSizeIndex needs no new value then, because
  // OnKillActive copied from it without changing it.
  if (IsPdf417(Type()) && sheet->GetActivePage() == this) {
    CellSizeIndex = Pdf417CellSizeIndex;
    pdfIndexIn_ = true;
  }
  OnOK();
  return true;
}

// --- the read-out and the buttons ---

void CBarCodeSetQrPage::UpdateCodeSize() {
  CBarCodePropSheet* sheet = Sheet();
  auto unknown = [this] {
    SetDlgItemText(IDC_READ_WIDTH, u"--");
    SetDlgItemText(IDC_READ_HEIGHT, u"--");
  };
  if (sheet == nullptr) return unknown();
  const int t = Type();
  const bool split = DataSplit != 0 && t != kBarMicroQr;
  // In width mode an index of 0 is how Refit says that no module size fits. A split count can be
  // out of range for a moment while it is being typed.
  if ((SizeMode == 1 && CellSizeIndex < 1) ||
      (DataSplit != 0 && (SplitCount < 2 || SplitCount > CBarCodePropSheet::MaxSplitCount(t))))
    return unknown();
  // With a linked field the data comes from elsewhere, so empty input is accepted. Otherwise
  // something must remain after the characters to delete are taken out.
  if (sheet->FieldLinked == 0 && sheet->DataWithoutDeleted(sheet->m_InputPage.BarCodeData).empty()) return unknown();
  // While the PDF417 index is not in CellSizeIndex, it has to be taken from its own field, or the
  // code would be measured at the size of another symbology.
  auto code = sheet->MakeTrialCode(pdfIndexIn_ || !IsPdf417(t) ? CellSizeIndex : Pdf417CellSizeIndex);
  code->Rotation = 0;  // measured upright; the read-out turns with the code
  CBarCodeDlg host;
  CQRmakerPro& g = host.m_QRmakerPro;
  code->PushSettings(g, {CurrentBarCodeDpi(), -1, false});
  g.SetProperty(CodeGenerator::kQuietZone, 0);
  g.Refresh();
  const int n = split ? SplitCount : 1;
  int error = g.ErrorCode();
  // The first Refresh has tested the code as set up; the loop goes through the remaining parts and
  // stops at the first error. One part that cannot be drawn makes the whole read-out unknown.
  for (int k = 2; k <= n && error == 0; ++k) {
    g.SetProperty(CodeGenerator::kSplitNumber, k);
    g.Refresh();
    error = g.ErrorCode();
  }
  if (error != 0) return unknown();
  auto measure = [&](std::vector<int>& w, std::vector<int>& h) {
    for (int k = 1; k <= n; ++k) {
      g.SetProperty(CodeGenerator::kSplitNumber, k);
      g.Refresh();
      const auto pic = g.Picture();
      const bool metafile = pic && pic->type == plat::CodePicture::kMetafile;
      // A picture that is missing or not a metafile counts as 0, and a total width of 0 ends as
      // unknown below.
      w.push_back(metafile ? pic->Width() : 0);
      h.push_back(metafile ? pic->Height() : 0);
    }
  };
  std::vector<int> w, h, w2, h2;
  measure(w, h);
  const bool stacked = MergeVertical != 0;
  const CTavikApp& app = theApp();
  std::uint32_t quiet = app.m_qrQuietZone;
  switch (t) {
    case kBarMicroQr: quiet = app.m_microQrQuietZone; break;
    case kBarPdf417: quiet = app.m_pdf417QuietZone; break;
    case kBarMicroPdf417: quiet = app.m_microPdf417QuietZone; break;
    case kBarDataMatrix: quiet = app.m_dataMatrixQuietZone; break;
    case kBarMaxiCode: quiet = app.m_maxiCodeQuietZone; break;
    default: break;
  }
  // Without a quiet zone the second measurement equals the first, so all the growth below is 0.
  g.SetProperty(CodeGenerator::kQuietZone, NoQuietZone != 0 ? 0 : std::int32_t(quiet));
  g.Refresh();
  measure(w2, h2);
  long long width = 0, height = 0;
  for (int k = 0; k < n; ++k) {
    // Between split codes the quiet zones stay; at the outer ends only half of them counts.
    const bool end = k == 0 || k == n - 1;
    // Example with codes 100 wide, 116 with quiet zone: three side by side give 108 + 116 + 108 =
    // 332, which is three codes and two gaps of 16. A single code gets no growth, so its read-out
    // leaves the quiet zone out.
    const int growW = n > 1 && !stacked ? (end ? (w2[k] - w[k]) / 2 : w2[k] - w[k]) : 0;
    const int growH = n > 1 && stacked ? (end ? (h2[k] - h[k]) / 2 : h2[k] - h[k]) : 0;
    // Along the direction of joining the sizes add up; across it the largest part counts.
    if (stacked) {
      width = std::max<long long>(width, w[k]);
      height += h[k] + growH;
    } else {
      width += w[k] + growW;
      height = std::max<long long>(height, h[k]);
    }
  }
  if (width == 0) return unknown();
  // Divides by 25.4 and rounds up to whole hundredths: 2540 gives 1.00 and 2541 gives 1.01. The
  // rounding is done in integers, before the change to double.
  const std::u16string across = plat::Format(u"%.2f", double((width * 10 + 253) / 254) / 100);
  const std::u16string down = plat::Format(u"%.2f", double((height * 10 + 253) / 254) / 100);
  // A quarter turn either way swaps the two figures, since the code was measured upright.
  const bool turned = QrRotation == 1 || QrRotation == 3;
  SetDlgItemText(IDC_READ_WIDTH, turned ? down : across);
  SetDlgItemText(IDC_READ_HEIGHT, turned ? across : down);
}

// Takes the check boxes into the fields ahead of an exchange. Before the window exists the fields
// keep their values, as they do for a box the page lacks.
void CBarCodeSetQrPage::ReadDeleteChoices() {
  if (!IsWindow()) return;
  const std::pair<unsigned, std::int32_t*> boxes[] = {
      {IDC_DELETE, &DeleteCharacters}, {IDC_DEL_COMMA, &DeleteComma},   {IDC_DEL_SPACE, &DeleteSpace},
      {IDC_DEL_PERIOD, &DeletePeriod}, {IDC_DEL_HYPHEN, &DeleteHyphen}, {IDC_DEL_RETURN, &DeleteReturn}};
  for (auto [id, field] : boxes)
    if (GetDlgItem(id) != nullptr) *field = IsDlgButtonChecked(id) != 0;
}

// Apply needs either a linked field or data that is not empty once the chosen characters are
// deleted.
void CBarCodeSetQrPage::UpdateApplyButton() {
  const CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr) return;
  ReadDeleteChoices();
  EnableSheetButton(plat::PSBTN_APPLYNOW,
                    sheet->FieldLinked != 0 || !sheet->DataWithoutDeleted(sheet->m_InputPage.BarCodeData).empty());
}

// With a linked field the OK button is left as it is, because the typed data says nothing about
// the content of the code.
void CBarCodeSetQrPage::UpdateOkButton() {
  const CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr || sheet->FieldLinked != 0) return;
  ReadDeleteChoices();
  EnableSheetButton(plat::PSBTN_OK, !sheet->DataWithoutDeleted(sheet->m_InputPage.BarCodeData).empty());
}

// Finds the module size for the wanted width and stores it in CellSizeIndex. Outside the width
// mode it does nothing, so handlers can call it without asking. It must run before Refresh, whose
// read-out uses the index.
void CBarCodeSetQrPage::Refit(bool checked) {
  if (SizeMode != 1) return;
  CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr) return;
  if (checked && (GetDlgItemText(IDC_WIDTH).empty() ||
                  (DataSplit != 0 && (SplitCount < 2 || SplitCount > CBarCodePropSheet::MaxSplitCount(Type()))) ||
                  CodeWidth < 0.01 || CodeWidth > kWidestCode)) {
    // 0 marks that no size fits; UpdateCodeSize then shows dashes.
    CellSizeIndex = 0;
    return;
  }
  double smallest = 0;
  const int r = sheet->FitCodeToWidth(CodeWidth, &smallest);
  // A result below 4 counts as not fitting: 3 turns into 0, while 6 is kept as the index.
  CellSizeIndex = r >= 4 ? r : 0;
}

void CBarCodeSetQrPage::CheckSize(unsigned id) {
  // The size radios' ids do not form a range of their own: each is set by itself.
  for (unsigned radio : {IDC_SIZE_SS, IDC_SIZE_S, IDC_SIZE_M, IDC_SIZE_L, IDC_SIZE_LL, IDC_SIZE_LARGER})
    CheckDlgButton(radio, radio == id ? 1 : 0);
}

// Last step of most handlers, once the new setting is in its field and the width has been fitted
// again.
void CBarCodeSetQrPage::Refresh() {
  UpdateCodeSize();
  UpdateApplyButton();
}

// --- the module size ---

void CBarCodeSetQrPage::OnSizeRadio(unsigned id) {
  // A notification for a button that is not selected changes nothing.
  if (IsDlgButtonChecked(id) == 0) return;
  const int i = id == IDC_SIZE_SS ? 0 : id == IDC_SIZE_S ? 1 : id == IDC_SIZE_M ? 2 : id == IDC_SIZE_L ? 3 : 4;
  // The message is for information; the smallest size is set all the same.
  if (i == 0 && theApp().m_modelFlags == (ModelFlags{1} << 6)) plat::MessageBoxById(34245, plat::MB_OK, this);
  for (unsigned c : {IDC_SLIDER, IDC_SLIDER_MIN, IDC_SLIDER_MAX})
    if (plat::Control* control = GetDlgItem(c)) control->EnableWindow(false);
  CellSizeRadio = CellSizeIndex = i;
  CellSizeDots = Cell(i);
  ShowDots();
  // The slider goes back to its start, so choosing a larger size later begins at the first one
  // above LL.
  if (auto* slider = Item<plat::Slider>(IDC_SLIDER)) slider->SetPos(1);
  const CTavikApp& app = theApp();
  const int t = Type();
  SetSliderTip(IsPdf417(t) ? app.m_pdf417Pitch[DpiRow()][4] : t == kBarMaxiCode ? app.m_maxiCodePitch[DpiRow()]
                                                                               : app.m_cellPitch[DpiRow()][5]);
  Refresh();
}

void CBarCodeSetQrPage::OnLargerRadio() {
  if (IsDlgButtonChecked(IDC_SIZE_LARGER) == 0) return;
  for (unsigned c : {IDC_SLIDER, IDC_SLIDER_MIN, IDC_SLIDER_MAX})
    if (plat::Control* control = GetDlgItem(c)) control->EnableWindow(true);
  CellSizeRadio = 5;
  const auto* slider = Item<plat::Slider>(IDC_SLIDER);
  // Position 3 gives index 7. Without a slider the first size above LL is taken.
  CellSizeIndex = 4 + (slider != nullptr ? slider->GetPos() : 1);
  // The index is held to the end of the pitch table for this lookup.
  CellSizeDots = theApp().m_cellPitch[DpiRow()][std::min(CellSizeIndex, CTavikApp::kCellPitchEntries - 1)];
  ShowDots();
  Refresh();
}

void CBarCodeSetQrPage::OnSlider(plat::Notification& note) {
  auto* slider = Item<plat::Slider>(IDC_SLIDER);
  const int p = note.pos;
  // Positions count as sizes when the larger-size radio is chosen; with another radio the index
  // stays that of the radio.
  const int index = CellSizeRadio == 5 ? 4 + p : CellSizeRadio;
  // Several notifications may come for one position. Leaving early saves drawing and measuring the
  // code again.
  if (CellSizeRadio == 5 && index == CellSizeIndex) return;
  CellSizeIndex = index;
  if (p > SliderLength()) {
    if (slider != nullptr) slider->SetPos(SliderLength());
    return;
  }
  const auto& cells = theApp().m_cellPitch[DpiRow()];
  CellSizeDots = cells[std::clamp(CellSizeIndex, 0, CTavikApp::kCellPitchEntries - 1)];
  ShowDots();
  UpdateCodeSize();
  // The tip counts dots as the end labels do: position 1 shows the first size above LL, and each
  // step adds one.
  SetSliderTip(p - 1 + cells[5]);
  UpdateApplyButton();
}

void CBarCodeSetQrPage::OnWidthMode() {
  if (IsDlgButtonChecked(IDC_WIDTH_MODE) == 0) return;
  // Set first, because EnableSizeControls and Refit both go by it.
  SizeMode = 1;
  CellSizeRadio = 2;
  CheckSize(IDC_SIZE_M);
  // A starting value; Refit below replaces it with the fitted size, or with 0 if none fits.
  CellSizeIndex = 2;
  CellSizeDots = theApp().m_cellPitch[DpiRow()][2];
  ShowDots();
  if (auto* slider = Item<plat::Slider>(IDC_SLIDER)) slider->SetPos(1);
  SetSliderTip(theApp().m_cellPitch[DpiRow()][5]);
  EnableSizeControls();
  Refit();
  Refresh();
}

void CBarCodeSetQrPage::OnModuleMode() {
  // Clicking the mode already in use must not reset the size, so the rest runs when coming from
  // the width mode.
  if (IsDlgButtonChecked(IDC_MODULE_MODE) == 0 || SizeMode != 1) return;
  CodeWidth = 1.19;
  // SizeMode is still 1 at this point, so the flag alone keeps OnChangeWidth from fitting the code
  // to the restored width.
  settingText_ = true;
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", CodeWidth));
  settingText_ = false;
  SizeMode = 0;
  CellSizeIndex = 2;
  CellSizeRadio = 2;
  CheckSize(IDC_SIZE_M);
  EnableSizeControls();
  Refresh();
}

void CBarCodeSetQrPage::OnChangeWidth() {
  // Skips text the page writes itself and, in module mode, any change. What passes is typing by
  // the user, cut to hundredths before fitting.
  if (settingText_ || SizeMode != 1) return;
  CodeWidth = CutToHundredths(ReadWidthText());
  Refit();
  Refresh();
}

// --- the other settings ---

void CBarCodeSetQrPage::OnLevel() {
  if (const auto* c = Item<plat::ComboBox>(IDC_LEVEL)) ErrorCorrection = c->GetCurSel();
  // The level influences how many modules the symbol needs, so in width mode the module size has
  // to be found again.
  Refit();
  Refresh();
}

void CBarCodeSetQrPage::OnStartMode() {
  if (const auto* c = Item<plat::ComboBox>(IDC_START_MODE)) StartMode = c->GetCurSel();
  Refit();
  Refresh();
}

void CBarCodeSetQrPage::OnModel() {
  if (const auto* c = Item<plat::ComboBox>(IDC_MODEL)) QrModel = c->GetCurSel();
  // Model 1 symbols end at version 14, so version 20 becomes 14. The details dialog ends its list
  // there for this model too.
  if (QrModel == 0 && SymbolVersion >= 15) SymbolVersion = 14;
  Refit();
  Refresh();
}

void CBarCodeSetQrPage::OnMaxiMode() {
  if (const auto* c = Item<plat::ComboBox>(IDC_MAXI_MODE)) MaxiCodeMode = c->GetCurSel();
  // Index 2 and above are modes 4 and 5, which have no postal fields, so entries made for modes 2
  // and 3 are cleared.
  if (CBarCodePropSheet* sheet = Sheet(); sheet != nullptr && MaxiCodeMode >= 2) {
    sheet->m_InputPage.PostalCode.clear();
    sheet->m_InputPage.CountryCode.clear();
    sheet->m_InputPage.ServiceCode.clear();
  }
  Refresh();
}

// Serves the PDF417 and DataMatrix lists. No Refit is needed, as OnInitDialog takes both
// symbologies out of the width mode.
void CBarCodeSetQrPage::OnListChange(unsigned id) {
  const auto* c = Item<plat::ComboBox>(id);
  const int selected = c != nullptr ? c->GetCurSel() : 0;
  switch (id) {
    case IDC_PDF_KIND: Pdf417Kind = selected; break;
    case IDC_PDF_LEVEL: Pdf417ErrorCorrection = selected; break;
    case IDC_DM_MACRO: DataMatrixMacro = selected; break;
    case IDC_DM_SHAPE: DataMatrixShape = selected; break;
    case IDC_PDF_COLUMNS: Pdf417Columns = selected; break;
    case IDC_PDF_ASPECT: Pdf417AspectRatio = selected; break;
    case IDC_PDF_ROW_HEIGHT: Pdf417RowHeight = selected; break;
    default: break;
  }
  Refresh();
}

void CBarCodeSetQrPage::OnPdfRows() {
  if (const auto* c = Item<plat::ComboBox>(IDC_PDF_ROWS)) {
    Pdf417RowsIndex = c->GetCurSel();
    // Index 0 is automatic and stored as 0 rows. Other entries give the count attached in
    // OnInitDialog, so index 1 means 3 rows.
    Pdf417Rows = Pdf417RowsIndex > 0 ? int(c->GetItemData(Pdf417RowsIndex)) : 0;
  }
  Refresh();
}

void CBarCodeSetQrPage::OnRotation(unsigned id) {
  if (IsDlgButtonChecked(id) == 0) return;
  // Rotation is kept as quarter turns: 0, 1, 2 and 3 for 0, 90, 180 and 270 degrees.
  QrRotation = id == IDC_ROT_0 ? 0 : id == IDC_ROT_90 ? 1 : id == IDC_ROT_180 ? 2 : 3;
  Refresh();
}

void CBarCodeSetQrPage::OnFix() {
  QrFixPosition = IsDlgButtonChecked(IDC_FIX) != 0;
  // The position has no influence on the size, so the code is not measured again.
  UpdateApplyButton();
}

void CBarCodeSetQrPage::OnSplit() {
  const bool on = IsDlgButtonChecked(IDC_SPLIT) != 0;
  DataSplit = on;
  if (!on) {
    // The count is brought into range before its field is disabled. The exchange still checks it,
    // and a bad number in a field the user cannot edit would block leaving the page.
    const int count = std::clamp(plat::ParseInt(GetDlgItemText(IDC_SPLIT_COUNT)), 2, CBarCodePropSheet::MaxSplitCount(Type()));
    SetDlgItemText(IDC_SPLIT_COUNT, plat::Format(u"%d", count));
  }
  for (unsigned id : {IDC_SPLIT_LABEL, IDC_SPLIT_COUNT, IDC_MERGE, IDC_SPLIT_SPIN})
    if (plat::Control* c = GetDlgItem(id)) c->EnableWindow(on);
  Refit();
  Refresh();
}

void CBarCodeSetQrPage::OnMerge() {
  MergeVertical = IsDlgButtonChecked(IDC_MERGE) != 0;
  Refresh();
}

void CBarCodeSetQrPage::OnChangeSplitCount() {
  // Text written while the page is not yet visible is ignored; it comes from filling the controls.
  if (!IsWindowVisible()) return;
  // Not clamped, so that typing is not disturbed. On the way to 12 the count is 1 for a moment,
  // and the read-out shows dashes.
  SplitCount = plat::ParseInt(GetDlgItemText(IDC_SPLIT_COUNT));
  Refit();
  Refresh();
}

void CBarCodeSetQrPage::OnSpinSplit(plat::Notification& note) {
  // Works from the text rather than the field, so a number just typed counts, and clamps the
  // result: stepping down from 2 stays at 2.
  const int count = std::clamp(plat::ParseInt(GetDlgItemText(IDC_SPLIT_COUNT)) + note.delta, 2,
                               CBarCodePropSheet::MaxSplitCount(Type()));
  SetDlgItemText(IDC_SPLIT_COUNT, plat::Format(u"%d", count));
  SplitCount = count;
  Refit();
  Refresh();
  // Zero lets the spin button carry out the move.
  note.result = 0;
}

void CBarCodeSetQrPage::OnDelete() {
  DeleteCharacters = IsDlgButtonChecked(IDC_DELETE) != 0;
  for (unsigned id : {IDC_DEL_COMMA, IDC_DEL_SPACE, IDC_DEL_PERIOD, IDC_DEL_HYPHEN, IDC_DEL_RETURN})
    if (plat::Control* c = GetDlgItem(id)) c->EnableWindow(DeleteCharacters != 0);
  const CBarCodePropSheet* sheet = Sheet();
  // With a linked field there is no typed data to test or to fit, so the new state is just stored.
  if (sheet == nullptr || sheet->FieldLinked != 0) return;
  UpdateOkButton();
  Refit();
  Refresh();
}

void CBarCodeSetQrPage::OnDeleteChoice(unsigned id) {
  const bool on = IsDlgButtonChecked(id) != 0;
  switch (id) {
    case IDC_DEL_COMMA: DeleteComma = on; break;
    case IDC_DEL_SPACE: DeleteSpace = on; break;
    case IDC_DEL_PERIOD: DeletePeriod = on; break;
    case IDC_DEL_HYPHEN: DeleteHyphen = on; break;
    case IDC_DEL_RETURN: DeleteReturn = on; break;
    default: return;
  }
  // Deleting characters can empty or shorten the data, so the OK button, the fitted size and the
  // read-out all depend on it.
  UpdateOkButton();
  Refit();
  Refresh();
}

// The dialog edits copies, which come back after OK, so cancelling leaves the page as it was.
void CBarCodeSetQrPage::OnDetails() {
  CBarCodePropSheet* sheet = Sheet();
  CBarCodeQROptDlg dlg(sheet);
  dlg.m_pSheet = sheet;
  dlg.SymbolVersion = SymbolVersion;
  dlg.NoQuietZone = NoQuietZone;
  // Set for MODEL2; the dialog then lists 40 versions instead of 14.
  dlg.ModelLimit = QrModel == 1;
  dlg.DataSplit = DataSplit;
  if (dlg.DoModal() != plat::IDOK) return;
  SymbolVersion = dlg.SymbolVersion;
  NoQuietZone = dlg.NoQuietZone;
  // A code without quiet zone cannot be split, so the box follows the new choice at once.
  if (plat::Control* split = GetDlgItem(IDC_SPLIT)) split->EnableWindow(NoQuietZone == 0);
  Refit();
  Refresh();
}

// --- the details dialog ---

CBarCodeQROptDlg::CBarCodeQROptDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CBarCodeQROptDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_NO_QUIET, plat::BN_CLICKED, &CBarCodeQROptDlg::OnNoQuietZone),
  });
  return map;
}

// The version is not exchanged here; OnOK reads it from the list.
void CBarCodeQROptDlg::DoDataExchange(plat::DataExchange& dx) { dx.Check(IDC_NO_QUIET, NoQuietZone); }

bool CBarCodeQROptDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  const int t = m_pSheet != nullptr ? m_pSheet->m_TypePage.BarCodeType : kBarQr;
  if (t == kBarMaxiCode || t == kBarDataMatrix || IsPdf417(t))
    for (unsigned id : {IDC_VERSION_LABEL, IDC_VERSION})
      if (plat::Control* c = GetDlgItem(id)) c->ShowWindow(plat::SW_HIDE);
  if (auto* versions = Item<plat::ComboBox>(IDC_VERSION)) {
    // The automatic entry comes first, so the list index equals the version, with 0 for automatic.
    versions->ResetContent();
    versions->AddString(CTavikApp::LoadStringRes(43167));
    const std::u16string format = CTavikApp::LoadStringRes(43166);
    if (t == kBarMicroQr) {
      // The side grows by two modules per version, from 11 for version 1 to 17 for version 4.
      for (int v = 1; v <= 4; ++v) versions->AddString(plat::Format(format, v, 9 + 2 * v, 9 + 2 * v));
    } else {
      const int last = ModelLimit != 0 ? 40 : 14;
      // The side grows by four modules per version: 21 for version 1, 73 for version 14 and 177
      // for version 40.
      for (int v = 1; v <= last; ++v) versions->AddString(plat::Format(format, v, 21 + 4 * (v - 1), 21 + 4 * (v - 1)));
    }
    versions->SetCurSel(SymbolVersion);
  }
  if (plat::Control* c = GetDlgItem(IDC_NO_QUIET)) c->EnableWindow(DataSplit == 0);
  return true;
}

// Tells the user about the choice when the box is ticked, and leaves it ticked.
void CBarCodeQROptDlg::OnNoQuietZone() {
  if (IsDlgButtonChecked(IDC_NO_QUIET) != 0) plat::MessageBoxById(43172, plat::MB_OK, this);
}

void CBarCodeQROptDlg::OnOK() {
  if (!UpdateData(true)) return;
  // No selection reads as -1 and is taken as automatic.
  if (const auto* versions = Item<plat::ComboBox>(IDC_VERSION)) SymbolVersion = std::max(versions->GetCurSel(), 0);
  // For Micro QR the levels on offer depend on the version, so the page behind the dialog gets its
  // list renewed before the dialog closes.
  if (m_pSheet != nullptr && m_pSheet->m_TypePage.BarCodeType == kBarMicroQr)
    m_pSheet->m_SetQrPage.FillMicroQrLevels(SymbolVersion);
  EndDialog(plat::IDOK);
}
