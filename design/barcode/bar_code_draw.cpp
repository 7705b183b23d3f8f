// Drawing a barcode: the symbol regenerated at every draw, played from its picture on the screen
// and drawn dot for dot by the generator on the printer; the readable line of CODE39, CODE128 and
// EAN-128, the message of a symbol that cannot be made and the name of a linked field.
#include <algorithm>

#include "design/barcode/bar_code_data.h"
#include "design/barcode/draw_bar_code.h"
#include "design/document/document_view.h"
#include "design/shell/tavik_app.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"

using plat::CodeGenerator;
using plat::Dc;
using plat::Point;
using plat::Rect;

namespace {

// Stands for two things here: the background behind bars and text, and the colour that makes Draw
// print a filled rectangle instead of bars.
constexpr COLORREF kWhite = RGB(255, 255, 255);

Rect Normalized(const Rect& r) { return r.Normalized(); }

// The comparisons are strict, so rectangles that share just an edge do not meet, and neither does
// one without width at the other's border. Draw widens both rectangles before asking.
bool Meet(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Turns quarter turns clockwise into GDI's tenths of a degree counter-clockwise: one turn gives
// 2700, three give 900. The mask keeps a value outside 0 to 3 from reading past the table.
int Escapement(int rotation) {
  static constexpr int kEscapement[4] = {0, 2700, 1800, 900};
  return kEscapement[rotation & 3];
}

// The two models whose printers take barcodes as the screen's bitmap.
bool PrintsBarcodeBitmaps() {
  return (theApp().m_modelFlags & (Flag(ModelBit::VN8A) | Flag(ModelBit::VN6B))) != 0;
}

// The escapement goes into the orientation too, so that the letters turn together with their
// baseline. A width of 0 leaves the natural proportions of the face; DrawReadableText passes
// another width to squeeze a long line.
std::shared_ptr<const plat::Font> ArialFont(int height, int escapement, int charSet, int width = 0) {
  plat::LogFont lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = lf.lfOrientation = escapement;
  lf.lfOutPrecision = plat::OUT_TT_PRECIS;
  lf.lfClipPrecision = plat::CLIP_LH_ANGLES | plat::CLIP_CHARACTER_PRECIS;
  lf.lfCharSet = charSet;
  lf.SetFaceName(u"Arial");
  return plat::Font::Create(lf);
}

// A text placed in a rectangle: centred when it fits, else from the left (or top, when turned).
void PlaceText(Dc& dc, const Rect& r, const std::u16string& text, int escapement, const std::u16string& measured) {
  // The extent comes from `measured`, not from the text drawn, so a caller can demand free space
  // around it. DrawLinkedFieldName measures the name with a blank at both ends.
  const plat::Size extent = dc.GetTextExtent(measured);
  const bool across = escapement == 900 || escapement == 2700;
  const int length = across ? r.Height() : r.Width();
  const Point mid{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  Point at = mid;
  dc.SetTextAlign(plat::TA_CENTER | plat::TA_BASELINE);
  if (extent.cx > length) {
    dc.SetTextAlign(plat::TA_LEFT | plat::TA_BASELINE);
    at = across ? Point{mid.x, escapement == 2700 ? r.top : r.bottom} : Point{r.left, mid.y};
  }
  dc.ExtTextOut(at.x, at.y, plat::ETO_OPAQUE | plat::ETO_CLIPPED, &r, text);
}

}  // namespace

// Nothing is reused between draws: GenerateForDraw checks the data and loads a fresh generator,
// then the loop asks that same generator for one part after another and places each. The readable
// line and the field name follow last, because they go over the finished symbol.
void CDrawBarCode::Draw(Dc& dc) {
  const bool printing = dc.IsPrinting();
  const Rect position = Normalized(m_rcPosition);
  if (!printing) {
    Rect clip;
    dc.GetClipBox(&clip);
    // Both rectangles grow before the test, so a symbol that just touches the clip is still drawn.
    // With a right edge at 100 and a clip starting at 102, the test compares 100 with 101 and the
    // two meet.
    const Rect wideClip{clip.left - 2, clip.top - 2, clip.right + 2, clip.bottom + 2};
    const Rect widePos{position.left - 1, position.top - 1, position.right + 1, position.bottom + 1};
    if (!Meet(wideClip, widePos)) return;
  }
  const COLORREF color = theApp().GetColorRgb(m_nColorIndex);
  // White bars on paper need no symbol, just its area cleared. GenerateCode supplies that area
  // from the current data, and the extra unit covers the right and bottom edges, which a fill
  // leaves out.
  if (printing && color == kWhite) {
    Rect r;
    GenerateCode(&r);
    r = Normalized(r);
    dc.FillSolidRect(Rect{r.left, r.top, r.right + 1, r.bottom + 1}, kWhite);
    return;
  }
  // Output mode 2 ends here, before the background is cleared. DrawSilhouette skips the same mode.
  if (m_nOutputMode == 2) return;
  const Rect base = Normalized(m_rcBase);
  dc.FillSolidRect(Rect{base.left, base.top, base.right + 1, base.bottom + 1}, kWhite);

  // The host owns the generator that the loop below keeps using, so it has to live until the last
  // part is drawn.
  CBarCodeDlg host;
  Rect r;
  const std::int16_t status = GenerateForDraw(&host, &r);
  // The field name is an aid for editing: it needs a linked field and an open database, and it is
  // never printed. When the symbol fails, it takes the place of the error message.
  const bool showField = !printing && FieldLinked != 0 && BarCodeLinkSource().IsDatabaseOpen(m_pDocument);
  if (status != 0) {
    if (showField) DrawLinkedFieldName(dc, m_rcBase);
    else DrawMessage(dc, m_rcBase, CTavikApp::LoadStringRes(status == -13 ? 34231 : 34232));
    return;
  }
  CQRmakerPro& g = host.m_QRmakerPro;
  const int n = IsMatrix() && DataSplit != 0 ? SplitCount : 1;
  const bool placed = IsSplitCode();
  // For these two symbologies the height is taken from the width, here as in MeasureCode. The two
  // must agree, or the parts would not fill the measured rectangle.
  const bool square = BarCodeType == kBarQr || BarCodeType == kBarMaxiCode;
  const int W = r.Width(), H = r.Height();
  int dx = 0, dy = 0;
  for (int k = 1; k <= n; ++k) {
    // GenerateForDraw has already pushed settings and data, so changing the part number and
    // refreshing is enough to get the next picture.
    g.SetProperty(CodeGenerator::kSplitNumber, k);
    g.Refresh();
    const auto pic = g.Picture();
    CachedPicture.reset();
    int w = 0, h = 0;
    if (pic && pic->type == plat::CodePicture::kMetafile) {
      CachedPicture = pic;
      // From 1/100 mm to document units of 1/10 mm, rounded to nearest: 1256 gives 126.
      w = (pic->Width() + 5) / 10;
      h = square ? w : (pic->Height() + 5) / 10;
      if (placed) {
        // PictureFrame still holds the previous part at this point. Steps to the right or
        // downwards advance by that part's size, steps to the left or upwards by the size of the
        // current one.
        const int pw = (PictureFrame.Width() + 5) / 10;
        const int ph = square ? pw : (PictureFrame.Height() + 5) / 10;
        // The first part sits where the turned reading starts: top left unturned, top right after
        // one quarter turn, bottom right after two, bottom left after three.
        if (k == 1) {
          dx = Rotation == 1 || Rotation == 2 ? W - w : 0;
          dy = Rotation == 2 || Rotation == 3 ? H - h : 0;
        } else if (MergeVertical == 0) {
          // Parts follow each other along the turned reading direction. Unturned, parts 300 and
          // 280 wide start at 0 and 300; after two quarter turns in a total width of 580 they
          // start at 280 and 0.
          switch (Rotation) {
            case 0: dx += pw; break;
            case 1: dx = W - w, dy += ph; break;
            case 2: dx -= w, dy = H - h; break;
            default: dy -= h; break;
          }
        } else {
          // The same walk at right angles to the reading direction, so one quarter turn makes the
          // parts run from right to left.
          switch (Rotation) {
            case 0: dy += ph; break;
            case 1: dx -= w; break;
            case 2: dx = W - w, dy -= h; break;
            default: dx += pw, dy = H - h; break;
          }
        }
      }
      // Stored after the placement above, which needs the old frame, and before
      // RenderPictureBitmap, which takes its pixel size from the new one.
      PictureFrame = Rect{0, 0, pic->Width(), pic->Height()};
    }
    const Rect target{r.left + dx, r.top + dy, r.left + dx + w, r.top + dy + h};
    if (printing && g_nPrintKind != 9 && !PrintsBarcodeBitmaps()) {
      // The generator draws in device units from the viewport origin: the corner's device point
      // is taken without it.
      const int saved = dc.SaveDC();
      const Point org = dc.GetViewportOrg();
      dc.OffsetViewportOrg(-org.x, -org.y);
      const Point device = dc.LPtoDP(Point{target.left, target.top});
      dc.RestoreDC(saved);
      if (pic) pic->DrawAtDevice(dc, device, color);
    } else if (CachedPicture) {
      if (printing && g_nPrintKind == 9) {
        // Print kind 9 gets the bitmap rendered at 96 dpi instead of the printer's resolution;
        // StretchBlt then scales it to the target.
        Dc screen = Dc::CreateRaster(1, 1, 96);
        RenderPictureBitmap(screen);
      } else {
        RenderPictureBitmap(dc);
      }
      if (CachedBitmap) {
        Dc memory = Dc::CreateCompatibleDc(&dc);
        memory.SelectObject(*CachedBitmap);
        dc.StretchBlt(target.left, target.top, target.Width(), target.Height(), &memory, 0, 0,
                      CachedBitmap->Width(), CachedBitmap->Height(), plat::SRCCOPY);
      }
    }
  }
  if (DisplayCharacters != 0) {
    std::u16string text;
    if (BarCodeType == kBarCode39) {
      // Linked data is stored as the field delivers it, so its letters are raised here for
      // display. DisconnectLink makes the same change permanent when the link is cut.
      text = FieldLinked != 0 ? ToUpperLetters(BarCodeData) : BarCodeData;
      if (CheckDigit != 0) {
        const std::u16string check = CalcCode39CheckChar(BarCodeType, text);
        // The check character belongs inside the closing asterisk. For "AB" the values 10 and 11
        // add up to 21, which is "L", and the line becomes "*ABL*" once the asterisks below are
        // added.
        if (!text.empty() && text.back() == u'*') text.insert(text.size() - 1, check);
        else text += check;
      }
      if (text.empty() || text.front() != u'*') text.insert(0, u"*");
      // The length test keeps a lone "*" from counting as both start and stop, so empty data gives
      // "**".
      if (text.size() < 2 || text.back() != u'*') text += u'*';
    } else if (BarCodeType == kBarCode128 || BarCodeType == kBarEan128) {
      text = BuildCode128ReadableText(ExpandBarCodeTokens(BarCodeType, BarCodeData), BarCodeType, StartCode);
    }
    if (BarCodeType == kBarCode39 || BarCodeType == kBarCode128 || BarCodeType == kBarEan128)
      DrawReadableText(dc, r, text);
  }
  if (showField) DrawLinkedFieldName(dc, r);
}

// Works on a clone, so neither the colour index nor the cached picture and bitmap of this object
// change.
void CDrawBarCode::DrawInColorZero(Dc& dc, std::int32_t) {
  std::unique_ptr<CFrame> copy = CloneForUndo();
  copy->m_nColorIndex = 0;
  copy->Draw(dc);
}

void CDrawBarCode::RenderPictureBitmap(Dc& dc) {
  CachedBitmap.reset();
  if (!CachedPicture) return;
  // The frame is in 1/100 mm and an inch has 2540 of them, so a 2540 wide picture gives 96 pixels
  // at 96 dpi. A result of 0 leaves no bitmap, and Draw then skips the part.
  const int bw = PictureFrame.Width() * dc.GetDeviceCaps(plat::LOGPIXELSX) / 2540;
  const int bh = PictureFrame.Height() * dc.GetDeviceCaps(plat::LOGPIXELSY) / 2540;
  if (bw <= 0 || bh <= 0) return;
  CachedBitmap = std::make_unique<plat::Bitmap>(CachedPicture->PlayedBitmap(dc, bw, bh, theApp().GetColorRgb(m_nColorIndex)));
}

// The bars take the first BarHeight * 10 units of the symbol, and the rest of the turned rectangle
// is the band for the text. The band is cleared first, even when the text is empty.
void CDrawBarCode::DrawReadableText(Dc& dc, const Rect& code, const std::u16string& text) {
  const int b = BarHeight * 10;
  Rect band = code;
  Point at;
  // Each turn cuts the bars off a different side. The anchor is the middle of the edge facing the
  // bars, where the top of the turned text lies, in keeping with TA_TOP below.
  switch (Rotation & 3) {
    case 0: band.top = code.top + b; at = {(band.left + band.right) / 2, band.top}; break;
    case 1: band.right = code.right - b; at = {band.right, (band.top + band.bottom) / 2}; break;
    case 2: band.bottom = code.bottom - b; at = {(band.left + band.right) / 2, band.bottom}; break;
    default: band.left = code.left + b; at = {band.left, (band.top + band.bottom) / 2}; break;
  }
  const Rect fill{band.left, band.top, band.right + 1, band.bottom + 1};
  dc.FillSolidRect(fill, kWhite);
  const bool across = (Rotation & 1) != 0;
  const int height = across ? band.Width() : band.Height();
  const int length = across ? band.Height() : band.Width();
  if (height <= 0 || text.empty()) return;
  const int escapement = Escapement(Rotation);
  const int saved = dc.SaveDC();
  dc.SelectObject(ArialFont(height, escapement, 0));
  // The room kept free at the ends is 127 units (12.7 mm) with a margin and 20 units (2 mm)
  // without.
  const int available = length - (AddMargin != 0 ? 127 : 20);
  const int textWidth = dc.GetTextExtent(text).cx;
  if (textWidth > available && textWidth > 0 && available > 0) {
    plat::TextMetrics tm{};
    dc.GetTextMetrics(&tm);
    // Scales the average character width by the ratio of room to text, rounded: width 20, room 300
    // and text 400 give (6000 + 200) / 400 = 15. The product is formed in 64 bits so that it
    // cannot overflow.
    const int width = static_cast<int>((static_cast<long long>(tm.tmAveCharWidth) * available + textWidth / 2) / textWidth);
    // At least 1, because a font width of 0 would bring back the natural width and undo the
    // squeeze.
    dc.SelectObject(ArialFont(height, escapement, 0, std::max(1, width)));
  }
  dc.SetTextColor(theApp().GetColorRgb(m_nColorIndex));
  dc.SetBkColor(kWhite);
  dc.SetTextAlign(plat::TA_CENTER | plat::TA_TOP);
  dc.ExtTextOut(at.x, at.y, plat::ETO_OPAQUE | plat::ETO_CLIPPED, &band, text);
  dc.RestoreDC(saved);
}

void CDrawBarCode::DrawMessage(Dc& dc, const Rect& rect, const std::u16string& text) {
  const Rect r = Normalized(rect);
  const int saved = dc.SaveDC();
  const Point corner = dc.LPtoDP(Point{r.left, r.top});
  // The origin follows the object's corner within the 8-pixel pattern, so the hatching stays in
  // step with the object when the view scrolls. Adding 8 handles negative corners: -3 % 8 is -3 in
  // C++, and the result is 5.
  dc.SetBrushOrg(((corner.x % 8) + 8) % 8, ((corner.y % 8) + 8) % 8);
  dc.FillRect(r, plat::Brush::Hatched(plat::HS_FDIAGONAL, RGB(0, 0, 0)));
  const int escapement = Escapement(Rotation);
  dc.SelectObject(ArialFont(30, escapement, theApp().m_modelInfo.GetMD6() != 0 ? 0 : 128));
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkColor(kWhite);
  PlaceText(dc, r, text, escapement, text);
  dc.RestoreDC(saved);
}

void CDrawBarCode::DrawLinkedFieldName(Dc& dc, const Rect& rect) {
  const Rect r = Normalized(rect);
  const int saved = dc.SaveDC();
  const int escapement = Escapement(Rotation);
  dc.SelectObject(ArialFont(30, escapement, theApp().m_modelInfo.GetMD6() != 0 ? 0 : 128));
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkColor(kWhite);
  PlaceText(dc, r, LinkFieldName, escapement, u" " + LinkFieldName + u" ");
  dc.SelectObject(plat::Pen::Create(plat::PS_DOT, 0, RGB(0, 0, 0)));
  // Without the null brush the polygon would be filled as well, over the name just drawn.
  dc.SelectStockObject(plat::NULL_BRUSH);
  dc.SetROP2(plat::R2_NOTXORPEN);
  const Point corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  dc.Polygon(corners);
  dc.RestoreDC(saved);
}
