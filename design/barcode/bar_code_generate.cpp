// Generating the code picture: the common body that pushes the object's settings and data into
// the generator, GenerateCode, GenerateForDraw, the width fitting and SetData.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "design/barcode/bar_code_data.h"
#include "design/barcode/draw_bar_code.h"
#include "design/shell/tavik_app.h"
#include "platform/base/codepage.h"
#include "platform/base/text.h"

using plat::CodeGenerator;
using plat::Rect;

namespace {

// The row order 203, 300, 400, 600 dpi is shared by the pitch tables of the application and the
// options dialog. A resolution not listed uses the 203 dpi row.
int DpiRow(int dpi) { return dpi == 300 ? 1 : dpi == 400 ? 2 : dpi == 600 ? 3 : 0; }

// Picture extents in 1/100 mm to document units, rounded to nearest.
int ToDoc(int hundredths) { return hundredths >= 0 ? (hundredths + 5) / 10 : -((-hundredths + 5) / 10); }

// Pads and never cuts: "12" to three places gives "012", while a longer text stays as it is.
std::u16string PadLeft(const std::u16string& s, std::size_t n) {
  return s.size() >= n ? s : std::u16string(n - s.size(), u'0') + s;
}

// Each complete "<NUL>" of a 2-D code's bytes becomes one 0 byte.
bool ReplaceNul(std::string& bytes) {
  bool found = false;
  // The search goes on one byte after the hit because the five-byte token has shrunk to a single
  // byte there. "A<NUL>B" goes from seven bytes to three.
  for (std::size_t at = bytes.find("<NUL>"); at != std::string::npos; at = bytes.find("<NUL>", at + 1)) {
    bytes.replace(at, 5, 1, '\0');
    found = true;
  }
  return found;
}

// Copies by length, so zero bytes inside the data and at its end survive.
std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

bool CDrawBarCode::IsSplitCode() const {
  return DataSplit != 0 && (BarCodeType == kBarQr || BarCodeType == kBarMaxiCode || BarCodeType == kBarPdf417 ||
                            BarCodeType == kBarMicroPdf417 || BarCodeType == kBarDataMatrix);
}

// The result is in printer dots, and 0 stands for an index outside the table. In size mode 1 a 2-D
// code's index is itself the dot count, stored there by GenerateCode, and no table is read.
int CDrawBarCode::ModuleDots(int dpi) const {
  const CTavikApp& app = theApp();
  const int row = DpiRow(dpi);
  const int i = ModuleSizeIndex;
  if (!IsMatrix()) return i >= 0 && i < 5 ? app.m_barPitch[row][i] : 0;
  if (SizeMode == 1) return i;
  if (BarCodeType == kBarPdf417 || BarCodeType == kBarMicroPdf417) return i >= 0 && i < 5 ? app.m_pdf417Pitch[row][i] : 0;
  if (BarCodeType == kBarMaxiCode) return app.m_maxiCodePitch[row];
  return i >= 0 && i < CTavikApp::kCellPitchEntries ? app.m_cellPitch[row][i] : 0;
}

// Builds the text to encode without touching BarCodeData. Tokens are expanded first, so the
// prefixes added afterwards are not searched for them.
std::u16string CDrawBarCode::PrepareData() const {
  std::u16string t = ExpandBarCodeTokens(BarCodeType, BarCodeData);
  if (BarCodeType == kBarMaxiCode && (MaxiCodeMode == 0 || MaxiCodeMode == 1)) {
    // Mode 0 pads the postal code to nine places, mode 1 to six. Postal code "12345", country
    // "840" and service "1" put "000012345,840,001," in front of the data.
    t = PadLeft(PostalCode, MaxiCodeMode == 0 ? 9 : 6) + u"," + PadLeft(CountryCode, 3) + u"," +
        PadLeft(ServiceCode, 3) + u"," + t;
  }
  if (BarCodeType == kBarDataMatrix && DataMatrixMacro >= 1 && DataMatrixMacro <= 3)
    t = (DataMatrixMacro == 1 ? u"@1" : DataMatrixMacro == 2 ? u"@5" : u"@6") + t;
  if ((BarCodeType == kBarQr || BarCodeType == kBarMicroQr || BarCodeType == kBarDataMatrix) && DeleteCharacters != 0) {
    const char16_t chars[4] = {u',', u' ', u'.', u'-'};
    // Bit n of the mask stands for the n-th character of the list. Mask 5 removes commas and
    // points, so "a, b.c" becomes "a bc".
    for (int bit = 0; bit < 4; ++bit)
      if ((DeleteMask & (1u << bit)) != 0) std::erase(t, chars[bit]);
    // Takes out CR LF pairs; a CR or LF standing alone stays in the data.
    if ((DeleteMask & 0x10) != 0)
      for (std::size_t at = t.find(u"\r\n"); at != std::u16string::npos; at = t.find(u"\r\n", at)) t.erase(at, 2);
  }
  // For linked data a matching check digit is dropped from this copy. The status is ignored here
  // because GenerateForDraw makes the same check beforehand and reports it.
  if (FieldLinked != 0) CheckEanUpcData(BarCodeType, AddOn != 0, t);
  if (BarCodeType == kBarItf && IsDigitText(t)) {
    // ITF encodes digits in pairs, so the total must be even, the generated check digit included.
    // Without one "123" becomes "0123"; with one "1234" becomes "01234", and the check digit makes
    // six.
    const bool odd = t.size() % 2 == 1;
    if ((CheckDigit == 0 && odd) || (CheckDigit != 0 && !odd)) t = u"0" + t;
  }
  if (BarCodeType == kBarEan128 && ExcludeBrackets != 0) {
    std::erase(t, u'(');
    std::erase(t, u')');
  }
  return t;
}

// The one place where object and application settings reach the generator, shared by drawing,
// measuring and fitting. A negative `module` means the object's own size. `bare` drops quiet zone
// and rotation, so that a measured width is that of the modules alone. The data goes in last.
void CDrawBarCode::PushSettings(CQRmakerPro& g, const PushOptions& o) const {
  const CTavikApp& app = theApp();
  // The micro forms have no symbology number of their own here. They travel as QR and PDF417, and
  // kModel 3 or kPdf417Kind 3 further down tells them apart.
  const int type = BarCodeType == kBarMicroQr ? kBarQr : BarCodeType == kBarMicroPdf417 ? kBarPdf417 : BarCodeType;
  g.SetProperty(CodeGenerator::kSymbology, type);
  g.SetProperty(CodeGenerator::kResolution, o.dpi);
  g.SetProperty(CodeGenerator::kModuleSize, o.module >= 0 ? o.module : ModuleDots(o.dpi));
  g.SetProperty(CodeGenerator::kModuleAdjust, app.m_cellAdjust);
  if (!IsMatrix()) {
    if (!o.bare) {
      const int r = g.GetProperty(CodeGenerator::kResolution), m = g.GetProperty(CodeGenerator::kModuleSize);
      // With a margin, the dots in 6.9 mm divided by the module size, in whole modules: at 203 dpi
      // and 3 dots, 14007 / 762 gives 18. The test for m > 0 prevents a division by zero.
      g.SetProperty(CodeGenerator::kQuietZone, AddMargin != 0 && m > 0 ? (r * 69) / (m * 254) : 1);
      g.SetProperty(CodeGenerator::kBarHeight, std::int32_t{BarHeight});
      g.SetProperty(CodeGenerator::kReadableText, DisplayCharacters);
      g.SetProperty(CodeGenerator::kCheckDigit, CheckDigit);
      // The stored choices 0, 1 and 2 mean ratios of 2.0, 2.5 and 3.0. Any other value leaves the
      // generator's setting alone.
      if (BarRatio >= 0 && BarRatio <= 2) g.SetProperty(CodeGenerator::kRatio, 2.0 + 0.5 * BarRatio);
      g.SetProperty(CodeGenerator::kAddOn, AddOn);
      g.SetProperty(CodeGenerator::kBearerBar, BearerBar);
      g.SetProperty(CodeGenerator::kStartCode, StartCode);
      g.SetProperty(CodeGenerator::kCharacterGap, static_cast<std::int32_t>(app.m_barChrGap));
    }
  } else {
    std::uint32_t quiet = app.m_qrQuietZone;
    switch (BarCodeType) {
      case kBarMicroQr: quiet = app.m_microQrQuietZone; break;
      case kBarPdf417: quiet = app.m_pdf417QuietZone; break;
      case kBarMicroPdf417: quiet = app.m_microPdf417QuietZone; break;
      case kBarDataMatrix: quiet = app.m_dataMatrixQuietZone; break;
      case kBarMaxiCode: quiet = app.m_maxiCodeQuietZone; break;
      default: break;
    }
    g.SetProperty(CodeGenerator::kQuietZone, o.bare || NoQuietZone != 0 ? 0 : static_cast<std::int32_t>(quiet));
    // Starts at the first part, whatever part was asked for last; the loops in the callers move on
    // from there.
    g.SetProperty(CodeGenerator::kSplitNumber, 1);
    g.SetProperty(CodeGenerator::kSplitCount, DataSplit != 0 ? std::int32_t{SplitCount} : 1);
    // Several choices are stored from 0 while the generator counts from 1, hence the + 1 here and
    // below. The PDF417 row height starts at 3.
    if (BarCodeType == kBarMaxiCode) g.SetProperty(CodeGenerator::kMaxiCodeMode, MaxiCodeMode + 1);
    if (BarCodeType == kBarDataMatrix) g.SetProperty(CodeGenerator::kDataMatrixShape, DataMatrixShape + 1);
    if (BarCodeType == kBarPdf417 || BarCodeType == kBarMicroPdf417) {
      g.SetProperty(CodeGenerator::kPdf417Columns, std::int32_t{Pdf417Columns});
      g.SetProperty(CodeGenerator::kPdf417ErrorCorrection, std::int32_t{Pdf417ErrorCorrection});
      g.SetProperty(CodeGenerator::kPdf417Aspect, Pdf417AspectRatio + 1);
      g.SetProperty(CodeGenerator::kPdf417Rows, std::int32_t{Pdf417Rows});
      g.SetProperty(CodeGenerator::kPdf417RowHeight, Pdf417RowHeight + 3);
      g.SetProperty(CodeGenerator::kPdf417Kind, BarCodeType == kBarMicroPdf417 ? 3 : Pdf417Kind + 1);
    }
    if (BarCodeType == kBarMicroQr) g.SetProperty(CodeGenerator::kModel, 3);
    if (BarCodeType == kBarQr) g.SetProperty(CodeGenerator::kModel, QrModel);
    g.SetProperty(CodeGenerator::kErrorCorrection, ErrorCorrection);
    g.SetProperty(CodeGenerator::kGapAdjust, static_cast<std::int32_t>(app.m_gapAdjust));
    g.SetProperty(CodeGenerator::kVersion, SymbolVersion);
  }
  g.SetProperty(CodeGenerator::kRotation, o.bare ? 0 : Rotation);

  // The data hand-over.
  const std::u16string t = PrepareData();
  const bool md6 = app.m_modelInfo.GetMD6() != 0;
  // Control characters make 2-D data go over as bytes instead of text when GetMD6 is set.
  bool c = md6 && IsMatrix() &&
           std::any_of(t.begin(), t.end(), [](char16_t ch) { return ch < 0x20 || ch == 0x7F; });
  if (t.empty()) {
    g.SetProperty(CodeGenerator::kText, t);
    return;
  }
  std::string ansi = plat::EncodeCodePage(t, app.m_ansiCodePage).bytes;
  std::string utf8 = plat::ToUtf8(t);
  // The terminating zero byte is added to the UTF-8 form alone; the ANSI bytes go without one.
  utf8.push_back('\0');
  if (IsMatrix()) {
    ReplaceNul(ansi);
    // The replacement stands first in the condition so that it runs whether or not md6 is set.
    if (ReplaceNul(utf8) && md6) c = true;
  }
  if (!IsMatrix()) g.SetProperty(CodeGenerator::kAnsiBytes, Bytes(ansi));
  else if (md6) {
    if (c || StartMode == 1) g.SetProperty(CodeGenerator::kUtf8Bytes, Bytes(utf8));
    else g.SetProperty(CodeGenerator::kText, t);
  } else {
    if (StartMode == 1) g.SetProperty(CodeGenerator::kUtf8Bytes, Bytes(utf8));
    else g.SetProperty(CodeGenerator::kAnsiBytes, Bytes(ansi));
  }
}

// The result is in 1/100 mm. With an `error` pointer the first failing part stops the search and
// gives 0; without one, parts that yield no picture are passed over. `*error` is not written on
// success, so callers set it to 0 first. The generator is left at the last part.
int CDrawBarCode::WidestPart(CQRmakerPro& g, int parts, int* error) {
  int widest = 0;
  for (int k = 1; k <= parts; ++k) {
    g.SetProperty(CodeGenerator::kSplitNumber, k);
    g.Refresh();
    if (error != nullptr && g.ErrorCode() != 0) {
      *error = g.ErrorCode();
      return 0;
    }
    if (const auto pic = g.Picture()) widest = std::max(widest, pic->Width());
  }
  return widest;
}

// The result is in document units. For split codes the generator is left at the last part, so a
// caller that goes on using it must select a part again, as Draw does.
plat::Size CDrawBarCode::MeasureCode(CQRmakerPro& g, const plat::CodePicture& first) const {
  int w = ToDoc(first.Width()), h = ToDoc(first.Height());
  if (!IsSplitCode()) return {w, h};
  // Split codes: the largest part, stacked or side by side by the turn and the arrangement.
  const bool square = BarCodeType == kBarQr || BarCodeType == kBarMaxiCode;
  int widest = first.Width(), tallest = first.Height(), sumW = 0, sumH = 0;
  for (int k = 1; k <= SplitCount; ++k) {
    g.SetProperty(CodeGenerator::kSplitNumber, k);
    g.Refresh();
    if (const auto p = g.Picture()) {
      widest = std::max(widest, p->Width());
      tallest = std::max(tallest, p->Height());
      // Each part is rounded before adding, as Draw does when it steps from part to part. Two
      // parts of 1004 give 100 + 100 = 200, not the 201 of their rounded sum.
      sumW += ToDoc(p->Width());
      sumH += ToDoc(square ? p->Width() : p->Height());
    }
  }
  w = ToDoc(widest);
  h = square ? w : ToDoc(tallest);
  // A quarter turn and a vertical merge each swap the direction of the row, and both together
  // cancel out. Unturned and not merged vertically, the widths add up.
  if ((Rotation == 1 || Rotation == 3) != (MergeVertical != 0)) h = sumH;
  else w = sumW;
  return {w, h};
}

// Computes the rectangle the symbol needs, growing right and down from the top left of m_rcBase,
// and leaves it to the caller to adopt it through TakeSize. For a QR code fitted to a width it
// also updates the module size. Errors give a square of 155 units; a missing picture gives the old
// rectangle.
void CDrawBarCode::GenerateCode(Rect* out) {
  const Rect base = m_rcBase;
  const Rect fallback{base.left, base.top, base.left + 155, base.top + 155};
  if (BarCodeType == kBarQr && SizeMode == 1) {
    double smallest = 0;
    int m = FitModuleSize(CodeWidth / 100, &smallest);
    // Fewer than 4 dots, negative error results included, is stored as 0, which GenerateForDraw
    // later reports as -1.
    if (m < 4) m = 0;
    ModuleSizeIndex = SavedModuleSizeIndex = static_cast<std::int16_t>(m);
    if (m == 0) {
      *out = fallback;
      return;
    }
  }
  CBarCodeDlg host;
  CQRmakerPro& g = host.m_QRmakerPro;
  PushSettings(g, {CurrentBarCodeDpi(), -1, false});
  *out = base;
  if (IsMatrix()) {
    int e = g.ErrorCode();
    if (e == 0 && IsSplitCode()) {
      // Every part has to succeed, so the later ones are tried too, and the generator is put back
      // to the first part before it is measured.
      for (int k = 2; k <= SplitCount && e == 0; ++k) {
        g.SetProperty(CodeGenerator::kSplitNumber, k);
        g.Refresh();
        e = g.ErrorCode();
      }
      g.SetProperty(CodeGenerator::kSplitNumber, 1);
    }
    if (e != 0) {
      *out = fallback;
      return;
    }
  }
  g.Refresh();
  auto pic = g.Picture();
  if (!pic || pic->type != plat::CodePicture::kMetafile) return;
  const plat::Size size = MeasureCode(g, *pic);
  const int w = size.cx, h = size.cy;
  *out = Rect{base.left, base.top, base.left + w, base.top + h};
}

// Cheap checks of the data come first, then the generator's own errors. The result is 0 for
// success, 1 for no data or no host, and otherwise an error code for Draw. Unlike GenerateCode it
// does not refit the module size. On success `host` stays loaded for drawing.
std::int16_t CDrawBarCode::GenerateForDraw(CBarCodeDlg* host, Rect* out) {
  *out = m_rcBase;
  if (host == nullptr || BarCodeData.empty()) return 1;
  if (BarCodeType == kBarQr && SizeMode == 1 && ModuleSizeIndex <= 0) return -1;
  // CheckEanUpcData may strip the check digit from its argument, so it gets a copy and the stored
  // data stays as entered.
  std::u16string checked = BarCodeData;
  if (BarCodeType == kBarItf && !IsDigitText(ExpandBarCodeTokens(BarCodeType, BarCodeData))) return -12;
  if (const std::int16_t s = CheckEanUpcData(BarCodeType, AddOn != 0, checked); s != 0) return s;
  if (CheckCode128Ascii(BarCodeType, ExpandBarCodeTokens(BarCodeType, BarCodeData)) != 0) return -12;
  CQRmakerPro& g = host->m_QRmakerPro;
  PushSettings(g, {CurrentBarCodeDpi(), -1, false});
  g.Refresh();
  if (const std::int16_t e = g.ErrorCode(); e != 0) return e;
  if (IsSplitCode()) {
    // Tries all parts before anything is drawn, so a failure in a later one yields the message and
    // not half a symbol.
    for (int k = 2; k <= SplitCount; ++k) {
      g.SetProperty(CodeGenerator::kSplitNumber, k);
      g.Refresh();
      if (const std::int16_t e = g.ErrorCode(); e != 0) return e;
    }
    g.SetProperty(CodeGenerator::kSplitNumber, 1);
    g.Refresh();
  }
  const Rect saved = m_rcBase;
  auto pic = g.Picture();
  if (!pic || pic->type != plat::CodePicture::kMetafile) return 0;
  const plat::Size size = MeasureCode(g, *pic);
  const int w = size.cx, h = size.cy;
  *out = Rect{saved.left, saved.top, saved.left + w, saved.top + h};
  return 0;
}

// `target` is in millimetres. Returns the largest module size in dots that fits, 0 if not even 4
// dots do, or an error code. `*smallest` is written just in the 0 case, so callers preset it.
int CDrawBarCode::FitModuleSize(double target, double* smallest) {
  // The target as the dialogs show it, in whole hundredths of a millimetre.
  const long limit = std::strtol(plat::ToUtf8(plat::Format(u"%.2f", target * 100)).c_str(), nullptr, 10);
  int widestAt4 = 0;
  const int m = FitToWidth(target / 25.4, limit, &widestAt4);
  // Rounds the width at 4 dots up to the next tenth of a millimetre: 1234 hundredths become 123.4,
  // then 124, then 12.4 mm.
  if (m == 0 && widestAt4 > 0) *smallest = std::ceil(widestAt4 / 10.0) / 10.0;
  return m;
}

// Works in three steps: measure the symbol at a known module size, deduce its version and so its
// modules per side, then start from the module size this suggests and step down until the measured
// width is within `limit`.
int CDrawBarCode::FitToWidth(double inches, long limit, int* widestAt4) {
  CBarCodeDlg host;
  CQRmakerPro& g = host.m_QRmakerPro;
  const int dpi = CurrentBarCodeDpi();
  const CTavikApp& app = theApp();
  const int row = dpi == 300 ? 1 : dpi == 400 ? 2 : dpi == 600 ? 3 : 0;
  const int first = BarCodeType == kBarPdf417 || BarCodeType == kBarMicroPdf417 ? app.m_pdf417Pitch[row][2]
                    : BarCodeType == kBarMaxiCode                                ? app.m_maxiCodePitch[row]
                                                                                 : app.m_cellPitch[row][2];
  PushSettings(g, {dpi, first, true});
  const int parts = IsSplitCode() ? SplitCount : 1;
  int error = 0;
  const int widest = WidestPart(g, parts, &error);
  if (error != 0) return error;
  const double moduleTenths = first * 254.0 / dpi;
  // Width over module size gives the modules per side, and a QR symbol of version v has 4v + 17.
  // Rounding down can land one version low: 25 modules of 4 dots at 203 dpi measure 125 units, 125
  // / 5.005 gives 24, and v becomes 1 instead of 2. The loop below climbs to the right one.
  const int n = static_cast<int>(std::floor(ToDoc(widest) / moduleTenths));
  int v = static_cast<int>(std::floor((n - 17) * 0.25));
  if (v == 0) v = 1;
  // QR model 2 goes up to version 40, model 1 up to 14.
  const int maxVersion = QrModel == 2 ? 40 : 14;
  if (v <= maxVersion) {
    int found = 0;
    for (int ver = v; ver <= maxVersion; ++ver) {
      g.SetProperty(CodeGenerator::kVersion, ver);
      g.Refresh();
      const int e = g.ErrorCode();
      if (e == 0) {
        found = ver;
        break;
      }
      // Error -1 means trying the next larger version; any other error ends the fitting.
      if (e != -1) return e;
    }
    // The trial versions served the arithmetic alone. The object's own version setting has to be
    // back before widths are measured.
    g.SetProperty(CodeGenerator::kVersion, SymbolVersion);
    g.Refresh();
    if (found == 0) return -1;
    v = found;
  } else {
    g.SetProperty(CodeGenerator::kVersion, SymbolVersion);
    g.Refresh();
  }
  // Rounded up, so the search starts at or above the answer. For one inch at 203 dpi and version
  // 2, 203 / 25 gives 9; nine dots measure about 2815 against a limit of 2540, eight about 2502,
  // and 8 is returned.
  int m = static_cast<int>(std::ceil(dpi * inches / (4 * v + 17)));
  for (; m >= 4; --m) {
    g.SetProperty(CodeGenerator::kModuleSize, m);
    if (WidestPart(g, parts, nullptr) <= limit) return m;
  }
  // Nothing fitted, so the width at the smallest size allowed is handed back for the caller to
  // offer.
  g.SetProperty(CodeGenerator::kModuleSize, 4);
  *widestAt4 = WidestPart(g, parts, nullptr);
  return 0;
}

void CDrawBarCode::TakeSize(const Rect& r) {
  TakeRect(Rect{m_rcBase.left, m_rcBase.top, m_rcBase.left + r.Width(), m_rcBase.top + r.Height()});
}

// Base, position, tracking rectangles, corners and centres all describe the same place and must
// change together.
void CDrawBarCode::TakeRect(const Rect& b) {
  m_rcBase = b;
  m_ptCorners = CornersOf(b);
  m_ptCenter = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  m_rcPosition = m_rcTrackPosition = m_rcTrackBase = b;
  m_ptTrackCenter = m_ptCenter;
}

// Equal text returns early and saves a generator run. Otherwise the data is stored first, because
// GenerateCode reads it from the object.
void CDrawBarCode::SetData(const std::u16string& text) {
  if (text == BarCodeData) return;
  BarCodeData = text;
  Rect r;
  GenerateCode(&r);
  TakeSize(r);
}
