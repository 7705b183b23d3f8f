// The scan document: pictures, threshold, tilt, Make Outline, the symbol record and the edits.
#include "scan/editor/scan_doc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"

namespace scan {

namespace {

// Keeps three pictures in a chain, the source, a working copy on a larger canvas and a 1-bit
// version, together with an outline. A new picture or symbol runs BuildWorkingPicture,
// ThresholdPicture and UpdatePictureInfo in that order, each using the result of the one before.
// MakeOutline traces the 1-bit picture in pixels and BuildSymbolData turns the outline into tenths
// of a millimetre and fills the symbol record. Edits push an undo step, change the editor's points
// and store them back to the outline, or call Undo when they fail.
void PutText(std::uint8_t* field, std::size_t size, const char* text) {
  std::memset(field, 0, size);
  std::strncpy(reinterpret_cast<char*>(field), text, size - 1);
}

// Writes the least byte first on any machine, so 254 becomes FE 00 00 00. Going through the
// unsigned type keeps the shifts well defined for negative values.
void Put32(std::uint8_t* at, std::int32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

std::int32_t Get32(const std::uint8_t* at) {
  // The top byte is widened to unsigned before its shift, so a set sign bit does not overflow an
  // int; the final cast brings back negative values.
  return std::int32_t(at[0] | (at[1] << 8) | (at[2] << 16) | (std::uint32_t(at[3]) << 24));
}

// Width and height of a point set: |smallest| + largest, the largest taken as at least 0.
plat::Size SymbolExtent(std::span<const TAG_SymbolPoint> points) {
  if (points.empty()) return {0, 0};
  // Sums are made in 64 bits because the absolute value of the smallest int does not fit an int.
  // Points from x 10 to 100 give 110, which leaves the same gap of 10 on both sides; points from
  // -50 to -20 give 50, as the largest starts at 0.
  std::int64_t minX = points[0].x, minY = points[0].y, maxX = 0, maxY = 0;
  for (const TAG_SymbolPoint& p : points) {
    minX = std::min<std::int64_t>(minX, p.x), minY = std::min<std::int64_t>(minY, p.y);
    maxX = std::max<std::int64_t>(maxX, p.x), maxY = std::max<std::int64_t>(maxY, p.y);
  }
  auto clamp = [](std::int64_t v) { return int(std::min<std::int64_t>(v, std::numeric_limits<std::int32_t>::max())); };
  return {clamp(std::llabs(minX) + maxX), clamp(std::llabs(minY) + maxY)};
}

}  // namespace

CTavikScanDoc::CTavikScanDoc() { editor.SetDocument(this); }

CTavikScanDoc::~CTavikScanDoc() {
  ClearAll();
  undo.Clear();
}

void CTavikScanDoc::FreePictures() {
  IKFreeMemory(sourcePicture);
  IKFreeMemory(workPicture);
  IKFreeMemory(monoPicture);
}

// Leaves the undo steps, the threshold and the symbol record alone. SetPicture and SetSymbol clear
// the undo steps themselves, while TiltPicture still needs them after this call.
void CTavikScanDoc::ClearAll() {
  FreePictures();
  tilted = 0;
  ClearOutline();
  pictureModified = outlineModified = 0;
}

void CTavikScanDoc::ClearOutline() {
  outline.clear();
  editor.m_points.clear();
  editor.m_shown.clear();
  editor.m_chain.clear();
  // The points are gone, so an index kept from before would refer to nothing; -1 stands for no
  // current point.
  editor.SetCurrentPoint(-1);
}

void CTavikScanDoc::FreeSymbolArrays() {
  symbolPoints.clear();
  symbolTypes.clear();
  // Attaching again after the clear sets the record's pointers to null instead of leaving them on
  // the old storage.
  AttachSymbolArrays();
}

// The record only borrows the storage of the two vectors. Growing a vector can move that storage,
// so this must run after every change to them and before the record is read.
void CTavikScanDoc::AttachSymbolArrays() {
  symbol.count = std::int32_t(symbolPoints.size());
  symbol.points = symbolPoints.empty() ? nullptr : symbolPoints.data();
  symbol.codes = symbolTypes.empty() ? nullptr : symbolTypes.data();
}

bool CTavikScanDoc::EditorPictureInfo(IKImageInfo* info) const { return IKGetImageType(monoPicture.get(), info) == 1; }

void CTavikScanDoc::EditorRebuildSymbolData() {
  BuildSymbolData();
  UpdateViews();
}

bool CTavikScanDoc::IsSourceMultiLevel() const {
  IKImageInfo info;
  return IKGetImageType(sourcePicture.get(), &info) == 1 && info.bitsPerPixel != 1;
}

// Accepts any index, including -1 for no point, and answers false outside the array.
bool CTavikScanDoc::IsPointSelected(int index) const {
  return index >= 0 && std::size_t(index) < editor.m_points.size() && (editor.m_points[std::size_t(index)].type & kSelected);
}

// Replaces workPicture only when the new one is complete; on failure the old one stays, though the
// margins have already been set to 0.
int CTavikScanDoc::BuildWorkingPicture(bool withMargin) {
  marginX = marginY = 0;
  IKImageInfo info;
  if (IKGetImageType(sourcePicture.get(), &info) != 1) return 0;
  PictureHandle result;
  if (withMargin) {
    // An unknown resolution counts as 400 dpi here, which only affects the smallest canvas size.
    const int rx = info.xDpi > 0 ? int(info.xDpi) : 400, ry = info.yDpi > 0 ? int(info.yDpi) : 400;
    const int w = int(info.width), h = int(info.height);
    // The canvas is a tenth larger than the picture and at least one inch each way. A picture of
    // 1000 x 500 pixels at 400 dpi gets 1008 * 11 / 10 = 1108 by 550.
    const int canvasW = std::max((w + 8) * 11 / 10, rx), canvasH = std::max(h * 11 / 10, ry);
    PictureHandle canvas = IKCreateImage(canvasW, canvasH, info.bitsPerPixel, 255, 255, 255);
    result = CenterPictureOnCanvas(canvas.get(), sourcePicture.get(), canvasW / 2, canvasH / 2);
    IKImageInfo placed;
    // The centred result may come back at another depth. It is returned to the source's depth,
    // because ThresholdPicture chooses its path by the depth of the working picture.
    if (result && IKGetImageType(result.get(), &placed) == 1 && placed.bitsPerPixel != info.bitsPerPixel) {
      PictureHandle converted = IKConvertColor(result.get(), info.bitsPerPixel, 128);
      IKFreeMemory(result);
      result = std::move(converted);
    }
    if (result) {
      // A resolution below 72 dpi is stored as 0, meaning unknown.
      IKSetDpi(result.get(), info.xDpi < 72 ? 0 : int(info.xDpi), info.yDpi < 72 ? 0 : int(info.yDpi));
      // The margin is a twentieth of the canvas, in tenths of a millimetre: a canvas 1108 pixels
      // wide gives 55 pixels, about 3.5 mm at 400 dpi. SetSymbol later shifts the points by it.
      marginX = PixelsToTenthMm(int(canvasW * 0.1 * 0.5), dpi, 100);
      marginY = PixelsToTenthMm(int(canvasH * 0.1 * 0.5), dpi, 100);
    }
  } else {
    // Without a margin the result is an empty white picture of the source's size and depth; no
    // source pixels are copied.
    result = IKCreateImage(int(info.width), int(info.height), info.bitsPerPixel, 255, 255, 255);
    if (result) IKSetDpi(result.get(), int(info.xDpi), int(info.yDpi));
  }
  if (!result) return 0;
  workPicture = std::move(result);
  return 1;
}

// Starts from workPicture each time and not from the last 1-bit result, so the threshold can be
// raised and lowered repeatedly without losing detail.
int CTavikScanDoc::ThresholdPicture() {
  IKImageInfo info;
  if (IKGetImageType(workPicture.get(), &info) != 1) return 0;
  PictureHandle mono;
  if (info.bitsPerPixel == 1) {
    // A picture that is already 1-bit is copied as it is, so the threshold has no effect on it.
    mono = IKCopyImage(workPicture.get());
    pictureModified = 0;
  } else {
    mono = IKConvertColor(workPicture.get(), 1, threshold);
    pictureModified = 1;
  }
  if (mono) {
    monoPicture = std::move(mono);
    IKSetDpi(monoPicture.get(), int(info.xDpi), int(info.yDpi));
  }
  return 1;
}

void CTavikScanDoc::UpdatePictureInfo() {
  dpi = 400;
  IKImageInfo info;
  if (monoPicture && IKGetImageType(monoPicture.get(), &info) == 1) {
    // Takes the horizontal resolution, else the vertical one, else 400. The conversions between
    // pixels and tenths of a millimetre in this class use this value, so it must be up to date
    // before they run.
    dpi = std::uint16_t(info.xDpi ? info.xDpi : info.yDpi ? info.yDpi : 400);
    monoWidth = std::int32_t(info.width);
    monoHeight = std::int32_t(info.height);
  }
}

int CTavikScanDoc::TakeWorkingPictures(std::u16string_view title, bool showBackground) {
  if (!BuildWorkingPicture(true) || !ThresholdPicture()) return 0;
  tilted = 0;
  if (view_) {
    view_->ResetView();
    view_->SetEditTool();
    // FitZoom measures monoPicture, so the pictures must be built before the view is set up.
    view_->SetZoomAndRebuild(FitZoom(view_->ClientRect()));
  }
  title_ = std::u16string(title);
  UpdatePictureInfo();
  UpdateViews();
  hasSourcePicture = showBackground ? 1 : 0;
  outlineModified = 0;
  if (showBackground && view_) view_->ShowBackground(true);
  return 1;
}

// The argument must not be one of this document's own pictures, because ClearAll frees those
// before the copy is made.
int CTavikScanDoc::SetPicture(const IKImage* picture, std::u16string_view title) {
  ClearAll();
  undo.Clear();
  sourcePicture = IKCopyImage(picture);
  if (sourcePicture && TakeWorkingPictures(title, true)) return 1;
  // On failure the view is reset and the document ends up empty, not with the previous picture.
  if (view_) view_->ResetView();
  UpdateViews();
  ClearAll();
  return 0;
}

int CTavikScanDoc::OpenPicture(const IKImage* picture, std::u16string_view title) {
  if (!SetPicture(picture, title)) return 0;
  // Set after SetPicture, since ThresholdPicture would have cleared the flag for a 1-bit picture.
  pictureModified = 1;
  return 1;
}

int CTavikScanDoc::CreateSymbolPicture(std::u16string_view title) {
  std::int32_t width = Get32(symbol.header.bytes + tvsymbolrw::kHeaderWidthOffset);
  std::int32_t height = Get32(symbol.header.bytes + tvsymbolrw::kHeaderHeightOffset);
  // A missing size is worked out from symbolPoints and written back into the header, so the points
  // must be in place before this call.
  if (width == 0 || height == 0) {
    const plat::Size extent = SymbolExtent(symbolPoints);
    width = extent.cx, height = extent.cy;
    Put32(symbol.header.bytes + tvsymbolrw::kHeaderWidthOffset, width);
    Put32(symbol.header.bytes + tvsymbolrw::kHeaderHeightOffset, height);
  }
  FreePictures();
  // The extra pixel gives a point on the far edge a place inside the picture: 254 tenths of a
  // millimetre at 400 dpi are 400 pixels, so the picture is 401 wide.
  sourcePicture = IKCreateImage(TenthMmToPixels(width, dpi, 100) + 1, TenthMmToPixels(height, dpi, 100) + 1, 1, 255, 255, 255);
  if (!sourcePicture) return 0;
  return TakeWorkingPictures(title, false);
}

int CTavikScanDoc::CreateBlankPicture() {
  const std::int32_t width = Get32(symbol.header.bytes + tvsymbolrw::kHeaderWidthOffset);
  const std::int32_t height = Get32(symbol.header.bytes + tvsymbolrw::kHeaderHeightOffset);
  FreePictures();
  sourcePicture = IKCreateImage(TenthMmToPixels(width, dpi, 100) + 1, TenthMmToPixels(height, dpi, 100) + 1, 1, 255, 255, 255);
  // Built without a margin, so the margins are 0 and the picture has exactly the size from the
  // header.
  if (!sourcePicture || !BuildWorkingPicture(false) || !ThresholdPicture()) return 0;
  tilted = 0;
  if (view_) {
    view_->ResetView();
    view_->SetEditTool();
    view_->SetZoomAndRebuild(FitZoom(view_->ClientRect()));
  }
  title_.clear();
  UpdatePictureInfo();
  UpdateViews();
  hasSourcePicture = 0;
  outlineModified = 0;
  return 1;
}

// The record must not be this document's own, as the symbol arrays are emptied before it is read.
// Points are taken over only when there is a title; otherwise the header alone is kept and a blank
// picture of its size is made.
int CTavikScanDoc::SetSymbol(const TAG_SymbolData& record, std::optional<std::u16string_view> title) {
  ClearAll();
  undo.Clear();
  FreeSymbolArrays();
  ClearOutline();
  std::memcpy(symbol.header.bytes, record.header.bytes, sizeof symbol.header.bytes);
  // A count without both arrays is treated as a record without points, so neither pointer is
  // followed.
  const bool withPoints = record.count > 0 && record.points && record.codes;
  // A record without a size takes it from its points before the inch rule, so that the picture
  // holds them.
  if (withPoints && (Get32(symbol.header.bytes + tvsymbolrw::kHeaderWidthOffset) == 0 ||
                     Get32(symbol.header.bytes + tvsymbolrw::kHeaderHeightOffset) == 0)) {
    const plat::Size extent = SymbolExtent(std::span(record.points, std::size_t(record.count)));
    Put32(symbol.header.bytes + tvsymbolrw::kHeaderWidthOffset, extent.cx);
    Put32(symbol.header.bytes + tvsymbolrw::kHeaderHeightOffset, extent.cy);
  }
  // Every symbol is at least an inch each way.
  for (int offset : {tvsymbolrw::kHeaderWidthOffset, tvsymbolrw::kHeaderHeightOffset})
    Put32(symbol.header.bytes + offset, std::max(Get32(symbol.header.bytes + offset), 254));
  // Must come before the picture is made, because its size in pixels is worked out from this
  // value: the minimum of 254 becomes 400 pixels.
  dpi = 400;
  int ok = 0;
  if (title && withPoints) {
    symbolPoints.assign(record.points, record.points + record.count);
    symbolTypes.assign(record.codes, record.codes + record.count);
    AttachSymbolArrays();
    ok = CreateSymbolPicture(*title);
    // The margins are known only after CreateSymbolPicture has run. Adding them moves the points
    // to where the symbol lies on the larger canvas, while symbolPoints keeps the values of the
    // record.
    if (ok) {
      for (std::size_t i = 0; i < symbolPoints.size(); ++i)
        outline.push_back({symbolPoints[i].x + marginX, symbolPoints[i].y + marginY, symbolTypes[i]});
      LoadEditor();
    }
  } else {
    AttachSymbolArrays();
    ok = CreateBlankPicture();
  }
  // Making the pictures may have set these flags, yet a symbol just loaded counts as unchanged.
  pictureModified = outlineModified = 0;
  if (!ok) {
    FreeSymbolArrays();
    ClearOutline();
    return 0;
  }
  return 1;
}

int CTavikScanDoc::SetThreshold(std::uint8_t level) {
  const std::uint8_t old = threshold;
  // ThresholdPicture reads the member, so the new level is stored first and put back if there is
  // no picture to convert.
  threshold = level;
  const int result = ThresholdPicture();
  if (!result) threshold = old;
  return result;
}

int CTavikScanDoc::TiltPicture(int angle) {
  if (!PushUndo()) return 0;
  // The source itself is replaced by the turned picture, and the working and 1-bit pictures are
  // then rebuilt from it. The old value of `tilted` is passed in, so the flag may be set only
  // afterwards.
  RotatePicture(&sourcePicture, angle, 0, 0, tilted);
  tilted = 1;
  if (!BuildWorkingPicture(true) || !ThresholdPicture()) {
    ClearAll();
    Undo();
    return 0;
  }
  pictureModified = 1;
  UpdatePictureInfo();
  if (view_) view_->RebuildDisplayPicture();
  UpdateViews();
  return 1;
}

// Replaces the outline with a fresh trace of the 1-bit picture. The old outline is cleared before
// the trace, so each failure after that point goes through Undo to bring it back.
int CTavikScanDoc::MakeOutline() {
  if (!PushUndo()) return 0;
  FreeSymbolArrays();
  ClearOutline();
  IKImageInfo info;
  if (IKGetImageType(monoPicture.get(), &info) != 1) {
    Undo();
    return 0;
  }
  // The bitmap over the 1-bit picture's rows, the full padded row wide: rows lie bottom first,
  // so the tracer's y runs down the picture.
  const auto header = plat::ReadDibHeader(monoPicture->packed);
  const std::size_t bitsAt = plat::DibBitsOffset(*header);
  const std::span<const std::uint8_t> bits(monoPicture->packed.data() + bitsAt, monoPicture->packed.size() - bitsAt);
  // The width given is the whole stored row: 100 pixels at 1 bit take 16 bytes, so the tracer sees
  // 128 columns.
  const trace::TraceBitmap bitmap{int(info.bytesPerRow * 8), int(info.height), int(info.bytesPerRow), 1,
                                  int(info.bitsPerPixel), bits};
  // Traced points are already measured from the corner of the working picture, so no shift applies
  // to them.
  marginX = marginY = 0;
  // One thousandth of the shorter side in pixels, held between 0.4 and 1.2: 300 pixels give 0.4,
  // 800 give 0.8 and 3000 give 1.2.
  const double tolerance = std::clamp(std::min(bitmap.width, bitmap.height) * 0.001, 0.4, 1.2);
  if (trace::TraceBitmapOutline(bitmap, &outline, tolerance) != 1) {
    Undo();
    return 0;
  }
  // The first loop runs around the white margin of the working picture.
  const auto firstClose = std::find_if(outline.begin(), outline.end(), [](const TAG_BezierArray& p) { return p.type & kTypeClose; });
  // Removes everything up to and including the first closing point. If no loop closes, the whole
  // outline goes; stepping one past the end iterator must be avoided.
  outline.erase(outline.begin(), firstClose == outline.end() ? outline.end() : firstClose + 1);
  BuildSymbolData();
  if (view_) view_->SetEditTool();
  UpdateViews();
  outlineModified = 1;
  return 1;
}

// Expects the outline in pixels and rewrites it in place, so a second call on the same points
// would scale them again. The header is rebuilt from zeros, with its size taken from the converted
// points.
void CTavikScanDoc::BuildSymbolData() {
  std::memset(symbol.header.bytes, 0, sizeof symbol.header.bytes);
  PutText(symbol.header.bytes, 64, tvsymbolrw::kSymbolMagic);
  PutText(symbol.header.bytes + 64, 16, tvsymbolrw::kSymbolVersion);
  symbolPoints.clear();
  symbolTypes.clear();
  for (TAG_BezierArray& p : outline) {
    // At 400 dpi, 400 pixels become 254 tenths of a millimetre.
    p.x = PixelsToTenthMm(p.x, dpi, 100);
    p.y = PixelsToTenthMm(p.y, dpi, 100);
    symbolPoints.push_back({p.x, p.y});
    // The record holds one byte a point, so flags above the low byte of the type are dropped.
    symbolTypes.push_back(std::uint8_t(p.type & 0xFF));
  }
  AttachSymbolArrays();
  const plat::Size extent = SymbolExtent(symbolPoints);
  Put32(symbol.header.bytes + tvsymbolrw::kHeaderWidthOffset, extent.cx);
  Put32(symbol.header.bytes + tvsymbolrw::kHeaderHeightOffset, extent.cy);
}

// Copies an outline that is already in tenths of a millimetre, so unlike BuildSymbolData it
// converts nothing and leaves the header alone.
void CTavikScanDoc::SyncSymbolPoints() {
  symbolPoints.clear();
  symbolTypes.clear();
  for (const TAG_BezierArray& p : outline) {
    symbolPoints.push_back({p.x, p.y});
    symbolTypes.push_back(std::uint8_t(p.type & 0xFF));
  }
  AttachSymbolArrays();
}

plat::Size CTavikScanDoc::GetPictureSize(bool inPixels, int zoom) const {
  if (!monoPicture) return {0, 0};
  // Zoom is in percent and adding 50 rounds to the nearest pixel: 333 pixels at 50 percent give
  // 16700 / 100 = 167.
  if (inPixels) return {(monoWidth * zoom + 50) / 100, (monoHeight * zoom + 50) / 100};
  return {PixelsToTenthMm(monoWidth, dpi, zoom), PixelsToTenthMm(monoHeight, dpi, zoom)};
}

plat::Rect CTavikScanDoc::GetSelectionRect(bool inPixels, int zoom) const {
  const plat::Rect r = editor.GetMoveBounds();
  // The editor's bounds are in tenths of a millimetre, so pixels need the resolution as well as
  // the zoom; the other branch only scales.
  if (inPixels) return ConvertRect(r.left, r.top, r.right, r.bottom, true, dpi, zoom);
  auto scale = [zoom](int c) { return (c * zoom + 50) / 100; };
  return {scale(r.left), scale(r.top), scale(r.right), scale(r.bottom)};
}

plat::Rect CTavikScanDoc::GetOutlineBounds() const {
  // All sides at -1 mean that there is no outline, which differs from an outline of one point at
  // the origin.
  if (outline.empty()) return {-1, -1, -1, -1};
  plat::Rect r{outline[0].x, outline[0].y, outline[0].x, outline[0].y};
  for (const TAG_BezierArray& p : outline) {
    r.left = std::min(r.left, p.x), r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x), r.bottom = std::max(r.bottom, p.y);
  }
  return r;
}

int CTavikScanDoc::FindNearestPoint(int x, int y, int zoom) const {
  // Half the side of the search box in outline units. It shrinks as the zoom grows, so that the
  // reach on the screen stays of similar size; a zoom not listed gets the widest box.
  int n = 24;
  switch (zoom) {
    case 10: n = 24; break;
    case 20: n = 16; break;
    case 30: n = 12; break;
    case 40: n = 8; break;
    case 50: n = 6; break;
    case 60: n = 5; break;
    case 70: n = 4; break;
    case 80: case 90: n = 3; break;
    case 100: case 150: case 200: n = 2; break;
    case 400: case 800: n = 1; break;
    default: n = 24;
  }
  int best = -1;
  float bestDistance = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const std::int64_t dx = std::int64_t(outline[i].x) - x, dy = std::int64_t(outline[i].y) - y;
    // Tested in 64 bits before the square root, which both avoids overflow and skips distant
    // points cheaply.
    if (std::llabs(dx) > n || std::llabs(dy) > n) continue;
    const float distance = std::sqrt(float(dx * dx + dy * dy));
    // On equal distances the later point wins. Each accepted point also narrows the box by one,
    // down to 1, so at zoom 100 a second candidate must lie within 1 unit each way and not 2.
    if (best < 0 || distance <= bestDistance) {
      best = int(i);
      bestDistance = distance;
      if (n > 1) --n;
    }
  }
  return best;
}

// Prepares the dragging of selected loops: the bounds are gathered in tenths of a millimetre, the
// region in pixels at the current zoom. Returns 1 even when nothing is selected, with the move
// data just reset.
int CTavikScanDoc::PrepareLoopMove() {
  if (editor.m_points.empty()) return 0;
  CMoveCloseLoop& move = editor.m_moveLoop;
  move.Reset();
  const int zoom = view_ ? view_->Zoom() : 100;
  // A memory device context is enough, as it only records the path and draws nothing on the
  // screen.
  plat::Dc dc = plat::Dc::CreateCompatibleDc(nullptr);
  dc.BeginPath();
  bool any = false;
  const auto& points = editor.m_points;
  const int n = int(points.size());
  auto px = [&](const TAG_BezierArrayEx& p) {
    return plat::Point{TenthMmToPixels(p.x, dpi, zoom), TenthMmToPixels(p.y, dpi, zoom)};
  };
  for (int i = 0; i < n; ++i) {
    if ((points[std::size_t(i)].type & kSelected) == 0) continue;
    // The end is held within the array, since it is used as an index below.
    const int end = std::min(editor.FindLoopEnd(i), n - 1);
    dc.MoveTo(px(points[std::size_t(i)]));
    for (int j = i; j <= end; ++j) {
      const TAG_BezierArrayEx& p = points[std::size_t(j)];
      if (!any) move.rect = {p.x, p.y, p.x, p.y};
      any = true;
      move.rect.left = std::min(move.rect.left, p.x), move.rect.top = std::min(move.rect.top, p.y);
      move.rect.right = std::max(move.rect.right, p.x), move.rect.bottom = std::max(move.rect.bottom, p.y);
      if (j == i) continue;
      // The mask drops bit 0 and everything above the low byte, so flags kept there do not hide a
      // curve. Without two more points before the loop's end, the point is drawn as a line.
      if ((p.type & 0xFE) == kTypeBezier && j + 2 <= end) {
        const plat::Point curve[3] = {px(p), px(points[std::size_t(j + 1)]), px(points[std::size_t(j + 2)])};
        // The control points count towards the bounds too; a Bezier curve stays within the hull of
        // its points, so the rectangle surely holds it.
        for (int k = 1; k <= 2; ++k) {
          const TAG_BezierArrayEx& q = points[std::size_t(j + k)];
          move.rect.left = std::min(move.rect.left, q.x), move.rect.top = std::min(move.rect.top, q.y);
          move.rect.right = std::max(move.rect.right, q.x), move.rect.bottom = std::max(move.rect.bottom, q.y);
        }
        dc.PolyBezierTo(curve);
        // Steps over the two points already used; the loop's own increment then reaches the next
        // segment.
        j += 2;
      } else {
        dc.LineTo(px(p));
      }
    }
    dc.CloseFigure();
    // Continues after this loop, so that its other selected points do not add it again.
    i = end;
  }
  dc.EndPath();
  // The path must be ended before it can become a region, and with nothing selected there is no
  // path to convert.
  if (any) move.region = dc.PathToRegion();
  return 1;
}

int CTavikScanDoc::FitZoom(const plat::Rect& rect) const {
  IKImageInfo info;
  const long long w = IKGetImageType(monoPicture.get(), &info) == 1 ? info.width : 0;
  const long long h = IKGetImageType(monoPicture.get(), &info) == 1 ? info.height : 0;
  // Tries the levels from the back of the table and takes the first that is strictly smaller than
  // the rectangle both ways. A picture 1000 wide at 60 percent is 600, which does not fit a width
  // of 600. Without a picture the size is 0, so the first level tried fits any rectangle that is
  // not empty.
  for (auto level = std::rbegin(kZoomLevels); level != std::rend(kZoomLevels); ++level) {
    if (w * *level / 100 < rect.Width() && h * *level / 100 < rect.Height()) return *level;
  }
  return 10;
}

// The common frame of an edit: take an undo step, run the edit on the editor's points, then store
// them. A result of 0 or less means that the edit failed; Undo restores the state and the result
// goes back to the caller unchanged.
template <class Edit>
int CTavikScanDoc::RunEdit(Edit edit, bool updateViews) {
  if (!PushUndo()) return 0;
  const int result = edit();
  if (result <= 0) {
    Undo();
    return result;
  }
  // Storing comes before the views are updated, so that they draw the new outline.
  CommitEdit();
  if (updateViews) UpdateViews();
  return 1;
}

int CTavikScanDoc::AddCircle(const plat::Rect& rect) {
  return RunEdit([&] { return editor.AddCircle(rect.left, rect.top, rect.right, rect.bottom); }, false);
}

int CTavikScanDoc::AddPolygon(std::span<const plat::Point> points) {
  // Tested before RunEdit, so that an empty polygon does not cost an undo step.
  if (points.empty()) return 0;
  return RunEdit([&] { return editor.AddPolygon(points); }, false);
}

int CTavikScanDoc::AddPoint(int x, int y, int pickDiameter) {
  return RunEdit([&] { return editor.AddPointAt(x, y, pickDiameter); }, true);
}

int CTavikScanDoc::ToggleStraightCurve() {
  return RunEdit([&] { return editor.ToggleStraightCurved(); }, true);
}

int CTavikScanDoc::DeletePoints() {
  return RunEdit([&] { return editor.DeleteCurrentPoint(); }, true);
}

int CTavikScanDoc::DeleteSelectedLoops() {
  // With nothing selected there is nothing to delete, so no undo step is taken.
  if (!editor.HasSelection()) return 0;
  return RunEdit([&] { return editor.DeleteSelectedPoints(); }, false);
}

int CTavikScanDoc::DeleteHiddenLines() {
  if (!editor.HasSelection()) return 0;
  return RunEdit([&] { return editor.DeleteHiddenLines(); }, false);
}

int CTavikScanDoc::MoveSelectedLoops(int dx, int dy) {
  return RunEdit([&] { return editor.MoveSelectedLoops(dx, dy); }, false);
}

int CTavikScanDoc::PasteClipboard(int x, int y) {
  // The paste is limited by the picture's size in tenths of a millimetre, the unit of the outline.
  const plat::Size limit = GetPictureSize(false, 100);
  return RunEdit([&] { return editor.PasteLoops(x, y, limit.cx, limit.cy); }, false);
}

// Does not use RunEdit, because a failure must also clear the selection and refresh the views
// before Undo restores the points.
int CTavikScanDoc::InsertMidpoint() {
  if (!PushUndo()) return 0;
  const int result = editor.AddPointAfterCurrent();
  if (result <= 0) {
    editor.ClearSelection();
    UpdateViews();
    Undo();
    return result;
  }
  CommitEdit();
  UpdateViews();
  return 1;
}

// Carries the editor's points into the outline only; the symbol arrays are not touched here.
void CTavikScanDoc::CommitEdit() {
  editor.StoreToOutline(outline);
  outlineModified = 1;
}

void CTavikScanDoc::LoadEditor() { editor.LoadFromOutline(outline); }

bool CTavikScanDoc::PushUndo() { return undo.Push(*this); }

void CTavikScanDoc::Undo() {
  if (!undo.CanUndo()) return;
  // Must be read before Pop removes the step it asks about.
  const bool withPictures = undo.TopHasPictures();
  // The current pictures are set aside so that Pop works on empty handles. They are dropped if the
  // step brought pictures of its own and put back if it did not.
  savedSource = std::move(sourcePicture);
  savedWork = std::move(workPicture);
  savedMono = std::move(monoPicture);
  tilted = 0;
  ClearOutline();
  undo.Pop(*this);
  if (withPictures) {
    IKFreeMemory(savedSource);
    IKFreeMemory(savedWork);
    IKFreeMemory(savedMono);
    // Restored pictures may have another resolution or size, so the values kept from them are read
    // again.
    UpdatePictureInfo();
  } else {
    // Clears the handles before the saved pictures move back in, so the pictures from before the
    // call remain.
    IKFreeMemory(sourcePicture);
    IKFreeMemory(workPicture);
    IKFreeMemory(monoPicture);
    sourcePicture = std::move(savedSource);
    workPicture = std::move(savedWork);
    monoPicture = std::move(savedMono);
  }
  // The symbol arrays and the editor both derive from the outline, so they are refreshed only
  // after Pop, whichever branch was taken.
  SyncSymbolPoints();
  LoadEditor();
}

}  // namespace scan
