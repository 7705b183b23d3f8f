// The barcode properties sheet: its pages by symbology, the width fitting over the working copy,
// the confirmation every page runs, and the object's side of the edit (EditProperties,
// ApplySheetSettings, OnOpen).

#include "design/barcode/bar_code_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "design/barcode/bar_code_data.h"
#include "design/barcode/draw_bar_code.h"
#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

using plat::CodeGenerator;
using plat::Rect;

namespace {

constexpr int kCoordinateLimit = 32000;

// Object width (1/100 mm) to the sheet's inches: whole thousandths of an inch as the one-decimal
// text shows them, rounded up to hundredths, at most 11.81.
double WidthToInches(double hundredthMm) {
  const double thousandths = hundredthMm * 10 / 254 * 10;
  // strtol stops at the decimal point, so the value is rounded to one decimal first and then cut:
  // 3000 gives "1181.1", read as 1181, which the next line turns into 1.19.
  const long n = std::strtol(plat::ToUtf8(plat::Format(u"%.1f", thousandths)).c_str(), nullptr, 10);
  return std::min(std::ceil(n / 10.0) / 100.0, 11.81);
}

// The sheet's inches to the object width: whole hundredths of an inch as the two-decimal text
// shows them, in 1/100 mm rounded to nearest.
double InchesToWidth(double inches) {
  // Going through text absorbs binary error before the cut to a whole number: 0.29 * 100 lies
  // slightly under 29 and a plain cast would give 28, while "29.00" reads as 29 and returns 737.
  const long h = std::strtol(plat::ToUtf8(plat::Format(u"%.2f", inches * 100)).c_str(), nullptr, 10);
  return std::round(h * 2540.0 / 100.0);
}

bool IsPdf417(int type) { return type == kBarPdf417 || type == kBarMicroPdf417; }

}  // namespace

// --- the pages' common part ---

CBarCodePropSheet* CBarCodePage::Sheet() const { return dynamic_cast<CBarCodePropSheet*>(GetParentSheet()); }

void CBarCodePage::EnableSheetButton(int button, bool enable) {
  if (CBarCodePropSheet* sheet = Sheet()) sheet->EnableButton(button, enable);
}

// Writes the choice both to the stored settings and to the application's members, which
// OnInitSheet reads for the next sheet. A missing sheet or a negative index counts as page 0,
// since the value is kept unsigned.
void CBarCodePage::RememberChoice(int barCodeType) {
  CTavikApp& app = theApp();
  const CBarCodePropSheet* sheet = Sheet();
  const int page = sheet != nullptr ? sheet->GetActiveIndex() : 0;
  app.SetRegSetting(34, std::uint32_t(barCodeType));
  app.SetRegSetting(35, std::uint32_t(std::max(page, 0)));
  app.m_lastBarCodeType = std::uint32_t(barCodeType);
  app.m_lastBarCodePage = std::uint32_t(std::max(page, 0));
}

// --- the sheet ---

CBarCodePropSheet::CBarCodePropSheet(std::u16string_view caption, plat::Window* parent, int firstPage)
    : plat::PropertySheet(caption, parent, firstPage) {}

CBarCodePropSheet::~CBarCodePropSheet() = default;

int CBarCodePropSheet::MaxSplitCount(int type) {
  return type == kBarMaxiCode ? 8 : IsPdf417(type) ? 99 : 16;
}

// FillSheet must have run, because the symbology picks the third page. SwapSettingsPage relies on
// the order here: it expects the settings page at index 2.
std::intptr_t CBarCodePropSheet::RunModal() {
  AddPage(&m_InputPage);
  AddPage(&m_TypePage);
  AddPage(IsMatrixSymbology(m_TypePage.BarCodeType) ? static_cast<plat::PropertyPage*>(&m_SetQrPage) : &m_SetBarPage);
  return DoModal();
}

void CBarCodePropSheet::OnInitSheet() {
  const int remembered = int(theApp().m_lastBarCodePage);
  if (FieldLinked != 0) {
    SetActivePage(remembered);
    return;
  }
  if (m_InputPage.BarCodeData.empty()) {
    EnableButton(plat::PSBTN_OK, false);
    return;
  }
  EnableButton(plat::PSBTN_OK, IsDataComplete(m_TypePage.BarCodeType, m_InputPage.BarCodeData, m_SetBarPage.AddOn != 0));
  SetActivePage(remembered);
}

// The old settings page goes first so that the new one lands at index 2. Rotation and fixed
// position are then copied from the page of the other family, so the choice survives a change
// between linear and 2-D codes; the added page's own two values are overwritten.
void CBarCodePropSheet::SwapSettingsPage() {
  if (GetPageCount() > 2) RemovePage(2);
  if (IsMatrixSymbology(m_TypePage.BarCodeType)) {
    AddPage(&m_SetQrPage);
    m_SetQrPage.QrRotation = m_SetBarPage.BarRotation;
    m_SetQrPage.QrFixPosition = m_SetBarPage.BarFixPosition;
  } else {
    AddPage(&m_SetBarPage);
    m_SetBarPage.BarRotation = m_SetQrPage.QrRotation;
    m_SetBarPage.BarFixPosition = m_SetQrPage.QrFixPosition;
  }
}

std::u16string CBarCodePropSheet::DataWithoutDeleted(const std::u16string& data) const {
  const CBarCodeSetQrPage& q = m_SetQrPage;
  std::u16string left = data;
  if (q.DeleteCharacters == 0) return left;
  const std::pair<std::int32_t, char16_t> chars[] = {
      {q.DeleteComma, u','}, {q.DeleteSpace, u' '}, {q.DeletePeriod, u'.'}, {q.DeleteHyphen, u'-'}};
  // Single characters go before the line breaks, so a pair that this step brings together is
  // removed as well: with commas and returns chosen, CR, comma, LF becomes CR LF and then nothing.
  for (const auto& [on, ch] : chars)
    if (on != 0) std::erase(left, ch);
  // Only the pair counts, as real characters or as the typed token; a lone CR or LF stays.
  if (q.DeleteReturn != 0)
    for (std::u16string_view token : {std::u16string_view(u"\r\n"), std::u16string_view(u"<CR><LF>")})
      for (auto at = left.find(token); at != std::u16string::npos; at = left.find(token, at)) left.erase(at, token.size());
  return left;
}

// For EAN and UPC only the length is judged, without the check digit; an add-on brings 2 or 5 more
// digits, so EAN-13 takes 12, or 14 and 17 with the add-on.
bool CBarCodePropSheet::IsDataComplete(int type, const std::u16string& data, bool addOn) const {
  const std::size_t n = data.size();
  auto isLetter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
  switch (type) {
    case kBarQr: case kBarMicroQr: case kBarDataMatrix: return !DataWithoutDeleted(data).empty();
    case kBarEan13: return addOn ? n == 14 || n == 17 : n == 12;
    case kBarEan8: return addOn ? n == 9 || n == 12 : n == 7;
    case kBarUpcA: return addOn ? n == 13 || n == 16 : n == 11;
    case kBarUpcE: return addOn ? n == 8 || n == 11 : n == 6;
    case kBarCodabar:
      if (n == 0) return false;
      // Letters at the ends are start and stop characters and no data by themselves: "A" and "AB"
      // are incomplete, "7" and "A1" are complete.
      if (n == 1) return !isLetter(data[0]);
      if (n == 2) return !(isLetter(data[0]) && isLetter(data[1]));
      return true;
    case kBarEan128: {
      std::u16string left = data;
      if (m_SetBarPage.ExcludeBrackets != 0) {
        std::erase(left, u'(');
        std::erase(left, u')');
      }
      return !left.empty();
    }
    default: return n != 0;
  }
}

// Later steps overwrite earlier ones: the edited object's attributes, then the working copy, then
// the two values TakeSheetSettings does not take in this mode, and last the caller's module index.
// Without an edited object the new barcode's defaults stand in for the first step.
std::unique_ptr<CDrawBarCode> CBarCodePropSheet::MakeTrialCode(int moduleIndex) const {
  auto code = std::make_unique<CDrawBarCode>();
  if (m_pBarCode != nullptr) {
    m_pBarCode->CopyAttributes(code.get(), m_pBarCode);
    code->m_rcBase = m_pBarCode->m_rcBase;
  }
  code->TakeSheetSettings(*this, false);
  code->Pdf417Rows = static_cast<std::int16_t>(m_SetQrPage.Pdf417Rows);
  code->FieldLinked = FieldLinked;
  if (moduleIndex >= 0) code->ModuleSizeIndex = static_cast<std::int16_t>(moduleIndex);
  return code;
}

int CBarCodePropSheet::FitCodeToWidth(double inches, double* smallest) {
  const CBarCodeSetQrPage& q = m_SetQrPage;
  const int type = m_TypePage.BarCodeType;
  if (q.DataSplit != 0 && (q.SplitCount < 2 || q.SplitCount > MaxSplitCount(type))) return 0;
  if (FieldLinked == 0 && DataWithoutDeleted(m_InputPage.BarCodeData).empty()) return 0;
  auto code = MakeTrialCode();
  int widestAt4 = 0;
  const int m = code->FitToWidth(inches, CTavikApp::InchToHundredthMm(float(inches)), &widestAt4);
  // The smallest width is reported only when the fit returned 0 and a width at 4 dots was
  // measured; otherwise the caller's variable keeps its value. Rounding goes up so that the
  // proposed width leaves enough room: 1.183 becomes 1.19.
  if (m == 0 && widestAt4 > 0 && smallest != nullptr)
    *smallest = std::ceil(double(CTavikApp::HundredthMmToInch(widestAt4)) * 100 - 1e-9) / 100;
  return m;
}

void CBarCodePropSheet::ShowGeneratorError(int code, bool matrixText, plat::Window* owner) {
  switch (code) {
    case -1: plat::MessageBoxById(34233, plat::MB_OK, owner); return;
    case -2: plat::MessageBoxById(matrixText ? 34234 : 34235, plat::MB_OK, owner); return;
    case -3: plat::MessageBoxById(34236, plat::MB_OK, owner); return;
    case -4: plat::MessageBoxById(34237, plat::MB_OK, owner); return;
    default: break;
  }
  // Codes -5 to -7 are printed as they are, everything else as -8: -6 shows -6, -20 shows -8.
  const int shown = code >= -7 && code <= -5 ? code : -8;
  plat::MessageBox(owner, plat::Format(CTavikApp::LoadStringRes(34238), shown));
}

// Returns false after a message as soon as one test fails, and the selected barcodes are touched
// only after the last test. The order is width fit, text rules, trial generation of each part,
// then the place in the document. A linked barcode skips the fit, the text rules and the place
// test, and generator errors do not stop it.
bool CBarCodePropSheet::ConfirmPage(CBarCodePage& page, const Trial& trial) {
  const int type = m_TypePage.BarCodeType;
  const bool linked = FieldLinked != 0;
  const bool matrix = IsMatrixSymbology(type);
  CBarCodeSetQrPage& q = m_SetQrPage;
  const std::u16string& data = m_InputPage.BarCodeData;
  // In width mode the size index holds the module size in dots, not a position in the pitch table.
  // A result below 4 is stored as 0, so an earlier fit does not linger in the working copy.
  if (trial.fit && matrix && q.SizeMode == 1 && !linked) {
    double smallest = 0;
    const int r = FitCodeToWidth(q.CodeWidth, &smallest);
    (IsPdf417(type) ? q.Pdf417CellSizeIndex : q.CellSizeIndex) = r >= 4 ? r : 0;
    if (r < 4) {
      if (r < 0) ShowGeneratorError(r, true, &page);
      else plat::MessageBox(&page, plat::Format(CTavikApp::LoadStringRes(43170), smallest));
      return false;
    }
  }
  if (trial.checkData && !linked) {
    // CODABAR letters may stand only at the two ends, so the range leaves out the first and last
    // character: "A12B" passes, "A1B2" is refused. The size test keeps that range valid.
    if (type == kBarCodabar && data.size() > 2 &&
        std::any_of(data.begin() + 1, data.end() - 1, [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); })) {
      plat::MessageBoxById(34242, plat::MB_OK, &page);
      return false;
    }
    if ((type == kBarCode128 || type == kBarEan128) &&
        (data.find(u"<SHIFT><SHIFT>") != std::u16string::npos || data.find(u"@S@S") != std::u16string::npos)) {
      plat::MessageBoxById(34243, plat::MB_OK, &page);
      return false;
    }
  }
  const int fitted = matrix && q.SizeMode == 1 ? (IsPdf417(type) ? q.Pdf417CellSizeIndex : q.CellSizeIndex) : -1;
  auto code = MakeTrialCode(fitted);
  CBarCodeDlg host;
  CQRmakerPro& g = host.m_QRmakerPro;
  code->PushSettings(g, {CurrentBarCodeDpi(), -1, false});
  g.Refresh();
  if ((type == kBarCode128 || type == kBarEan128) && !linked &&
      CheckCode128Ascii(type, ExpandBarCodeTokens(type, data)) != 0) {
    plat::MessageBoxById(34235, plat::MB_OK, &page);
    return false;
  }
  int error = g.ErrorCode();
  // Part 1 was generated by the first Refresh, so the loop starts at 2; it ends at the first part
  // that fails.
  if (error == 0 && code->IsSplitCode())
    for (int k = 2; k <= code->SplitCount && error == 0; ++k) {
      g.SetProperty(CodeGenerator::kSplitNumber, k);
      g.Refresh();
      error = g.ErrorCode();
    }
  if (error != 0 && !linked) {
    ShowGeneratorError(error, trial.matrixErrorText && matrix, &page);
    return false;
  }
  g.SetProperty(CodeGenerator::kSplitNumber, 1);
  g.Refresh();
  // Size assumed when there is no metafile to measure, as can happen with a linked barcode whose
  // generation failed.
  plat::Size size{155, 155};
  if (const auto pic = g.Picture(); pic && pic->type == plat::CodePicture::kMetafile) size = code->MeasureCode(g, *pic);
  const Rect base = m_pBarCode != nullptr ? m_pBarCode->m_rcBase : Rect{};
  Rect r{base.left, base.top, base.left + size.cx, base.top + size.cy};
  r.Offset(-std::max(0, r.right - kCoordinateLimit), -std::max(0, r.bottom - kCoordinateLimit));
  // Quarter turns count against the angle, so rotation 1 is tested as 270 degrees and rotation 0
  // as 360.
  if (m_pBarCode != nullptr && !linked &&
      !m_pBarCode->IsInCoordinateRange(r, (r.left + r.right) / 2, (r.top + r.bottom) / 2, (4 - trial.rotation) * 90)) {
    plat::MessageBoxById(43173, plat::MB_OK, &page);
    return false;
  }
  // Only the active page hands the settings over; if each confirmed page did, the selection would
  // be regenerated and given undo steps once per page. Each selected barcode takes the whole
  // working copy, its data included.
  if (GetActivePage() == &page && page.m_pView != nullptr)
    for (CFrame* obj : page.m_pView->GetSelection())
      if (auto* barcode = dynamic_cast<CDrawBarCode*>(obj)) barcode->ApplySheetSettings(this, page.m_pView);
  return true;
}

// --- the object's side ---

void CDrawBarCode::TakeSheetSettings(const CBarCodePropSheet& sheet, bool afterOk) {
  // afterOk is false for trial codes and for applying to the selection, true for the edited object
  // once the sheet has closed with OK.
  const CBarCodeInputPage& in = sheet.m_InputPage;
  const CBarCodeSetBarPage& bar = sheet.m_SetBarPage;
  const CBarCodeSetQrPage& qr = sheet.m_SetQrPage;
  BarCodeType = sheet.m_TypePage.BarCodeType;
  const bool matrix = IsMatrix();
  BarCodeData = in.BarCodeData;
  PostalCode = in.PostalCode;
  CountryCode = in.CountryCode;
  ServiceCode = in.ServiceCode;
  const int index = !matrix ? bar.BarWidthIndex : IsPdf417(BarCodeType) ? qr.Pdf417CellSizeIndex : qr.CellSizeIndex;
  // Both indexes are set because EndTrack copies the saved one back, and FitToSize does not update
  // it in width mode; an old saved value would replace the new size after the next drag.
  ModuleSizeIndex = SavedModuleSizeIndex = static_cast<std::int16_t>(index);
  BarHeight = !matrix ? static_cast<std::int16_t>(std::lround(CTavikApp::InchToTenthMm(bar.BarHeight) / 10.0)) : 15;
  BarRatio = bar.BarRatio;
  StartCode = bar.StartCode;
  DisplayCharacters = bar.DisplayCharacters;
  ExcludeBrackets = bar.ExcludeBrackets;
  AddMargin = bar.AddMargin;
  StartMode = qr.StartMode;
  CheckDigit = bar.CheckDigit != 0;
  AddOn = bar.AddOn != 0;
  BearerBar = bar.BearerBar != 0;
  Rotation = bar.BarRotation;
  m_nFixPosition = matrix ? qr.QrFixPosition : bar.BarFixPosition;
  ExtraWord = matrix ? qr.m_extraWord : bar.m_extraWord;
  QrModel = qr.QrModel + 1;
  ErrorCorrection = qr.ErrorCorrection;
  SplitCount = static_cast<std::int16_t>(qr.SplitCount);
  DataSplit = qr.DataSplit;
  MergeVertical = qr.MergeVertical;
  DeleteCharacters = qr.DeleteCharacters;
  // Packs the five boxes into bits that FillSheet unpacks with the same masks: comma and hyphen
  // give 1 + 8 = 9.
  DeleteMask = static_cast<std::uint16_t>((qr.DeleteComma != 0 ? 1 : 0) | (qr.DeleteSpace != 0 ? 2 : 0) |
                                          (qr.DeletePeriod != 0 ? 4 : 0) | (qr.DeleteHyphen != 0 ? 8 : 0) |
                                          (qr.DeleteReturn != 0 ? 16 : 0));
  // Trial and apply keep the 2-D values even for a linear code; after OK a linear code gets them
  // reset, with a width of 3000 (30 mm).
  const bool keep2D = !afterOk || matrix;
  SizeMode = keep2D ? qr.SizeMode : 0;
  SymbolVersion = keep2D ? qr.SymbolVersion : 0;
  NoQuietZone = keep2D ? qr.NoQuietZone : 0;
  CodeWidth = keep2D ? InchesToWidth(qr.CodeWidth) : 3000.0;
  Pdf417Columns = static_cast<std::int16_t>(qr.Pdf417Columns);
  Pdf417AspectRatio = static_cast<std::int16_t>(qr.Pdf417AspectRatio);
  Pdf417RowsIndex = static_cast<std::int16_t>(qr.Pdf417RowsIndex);
  Pdf417RowHeight = static_cast<std::int16_t>(qr.Pdf417RowHeight);
  Pdf417Kind = static_cast<std::int16_t>(qr.Pdf417Kind);
  Pdf417ErrorCorrection = static_cast<std::int16_t>(qr.Pdf417ErrorCorrection);
  MaxiCodeMode = static_cast<std::int16_t>(qr.MaxiCodeMode);
  DataMatrixShape = static_cast<std::int16_t>(qr.DataMatrixShape);
  DataMatrixMacro = static_cast<std::int16_t>(qr.DataMatrixMacro);
  if (afterOk) Pdf417Rows = static_cast<std::int16_t>(qr.Pdf417Rows);
}

// Loads the working copy, the reverse of TakeSheetSettings. It must precede RunModal, and it gives
// each page the view through which ConfirmPage finds the selection.
void CDrawBarCode::FillSheet(CBarCodePropSheet& sheet, CDocumentView* view) {
  CBarCodeInputPage& in = sheet.m_InputPage;
  CBarCodeSetBarPage& bar = sheet.m_SetBarPage;
  CBarCodeSetQrPage& qr = sheet.m_SetQrPage;
  const bool matrix = IsMatrix();
  sheet.m_pBarCode = this;
  sheet.FieldLinked = FieldLinked;
  for (CBarCodePage* page : std::initializer_list<CBarCodePage*>{&in, &sheet.m_TypePage, &bar, &qr}) page->m_pView = view;
  sheet.m_TypePage.BarCodeType = BarCodeType;
  in.BarCodeData = BarCodeData;
  in.LinkFieldName = LinkFieldName;
  in.PostalCode = PostalCode;
  in.CountryCode = CountryCode;
  in.ServiceCode = ServiceCode;
  bar.BarWidthIndex = matrix ? 2 : ModuleSizeIndex;
  qr.CellSizeIndex = matrix ? ModuleSizeIndex : 2;
  if (IsPdf417(BarCodeType)) qr.Pdf417CellSizeIndex = ModuleSizeIndex;
  // Radio 5 stands for all larger sizes, so index 12 selects 5 while index 3 selects 3; in width
  // mode the radio rests on 2.
  qr.CellSizeRadio = matrix ? (SizeMode == 1 ? 2 : std::min<int>(ModuleSizeIndex, 5)) : 2;
  bar.BarHeight = CTavikApp::TenthMmToInch(matrix ? 150 : BarHeight * 10);
  bar.BarRatio = BarRatio;
  bar.StartCode = StartCode;
  bar.DisplayCharacters = DisplayCharacters;
  bar.ExcludeBrackets = ExcludeBrackets;
  bar.AddMargin = AddMargin;
  qr.StartMode = StartMode;
  bar.CheckDigit = CheckDigit != 0;
  bar.AddOn = AddOn != 0;
  bar.BearerBar = BearerBar != 0;
  bar.BarRotation = qr.QrRotation = Rotation;
  bar.BarFixPosition = qr.QrFixPosition = m_nFixPosition;
  bar.m_extraWord = qr.m_extraWord = ExtraWord;
  qr.QrModel = QrModel - 1;
  qr.ErrorCorrection = ErrorCorrection;
  qr.SplitCount = SplitCount;
  qr.DataSplit = DataSplit;
  qr.MergeVertical = MergeVertical;
  qr.DeleteCharacters = DeleteCharacters;
  qr.DeleteComma = (DeleteMask & 1) != 0;
  qr.DeleteSpace = (DeleteMask & 2) != 0;
  qr.DeletePeriod = (DeleteMask & 4) != 0;
  qr.DeleteHyphen = (DeleteMask & 8) != 0;
  qr.DeleteReturn = (DeleteMask & 16) != 0;
  const bool qrCode = BarCodeType == kBarQr;
  qr.SizeMode = qrCode ? SizeMode : 0;
  qr.SymbolVersion = qrCode ? SymbolVersion : 0;
  qr.NoQuietZone = qrCode ? NoQuietZone : 0;
  qr.CodeWidth = WidthToInches(qrCode ? CodeWidth : 3000.0);
  qr.Pdf417Columns = Pdf417Columns;
  qr.Pdf417AspectRatio = Pdf417AspectRatio;
  qr.Pdf417RowsIndex = Pdf417RowsIndex;
  qr.Pdf417RowHeight = Pdf417RowHeight;
  qr.Pdf417Kind = Pdf417Kind;
  qr.Pdf417ErrorCorrection = Pdf417ErrorCorrection;
  qr.MaxiCodeMode = MaxiCodeMode;
  qr.DataMatrixShape = DataMatrixShape;
  qr.DataMatrixMacro = DataMatrixMacro;
}

void CDrawBarCode::EditProperties(CDocumentView* view, bool* result) {
  CBarCodePropSheet sheet(CTavikApp::LoadStringRes(34220), nullptr, 0);
  FillSheet(sheet, view);
  const std::intptr_t answer = sheet.RunModal();
  if (answer != plat::IDOK) {
    if (result != nullptr) *result = false;
    return;
  }
  // ApplySheetSettings ends by beginning an undo step for a further change; the sheet is closed
  // now, so that step is dropped.
  if (view != nullptr) view->DiscardUndoStep();
  TakeSheetSettings(sheet, true);
  if (result != nullptr) *result = true;
}

// With a null sheet the barcode is regenerated from the settings it already has. The size is taken
// before the coordinate limit is applied, because the shift depends on it.
void CDrawBarCode::ApplySheetSettings(CBarCodePropSheet* sheet, CDocumentView* view) {
  if (sheet != nullptr) TakeSheetSettings(*sheet, false);
  Rect r;
  GenerateCode(&r);
  TakeSize(r);
  const int dx = std::max(0, m_rcPosition.right - kCoordinateLimit);
  const int dy = std::max(0, m_rcPosition.bottom - kCoordinateLimit);
  if (dx > 0 || dy > 0) Offset(-dx, -dy);
  if (m_pDocument != nullptr) m_pDocument->SetModifiedFlag(true);
  if (view != nullptr) {
    view->InvalidateAll();
    // Ending the step here and beginning another lets each applied change be undone by itself.
    view->EndUndoStep(true);
    view->BeginUndoStep();
  }
}

void CDrawBarCode::OnOpen(CDocumentView* view) {
  if (view != nullptr) {
    // The undo step must be open before the sheet applies anything, since ApplySheetSettings ends
    // one. Selecting this barcode matters too: ConfirmPage hands the settings to the selection,
    // not to the object that opened the sheet.
    view->BeginUndoStep();
    view->Select(this, false, true);
  }
  bool ok = false;
  EditProperties(view, &ok);
}
