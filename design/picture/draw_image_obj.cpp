// The picture: construction, its record (the file's bytes kept as they are), loading a picture
// file, placing, drawing through the image readers (turned, transparent pixels left out, the
// white silhouette), handles and rubber bands, copies and its trait entry.
#include "design/picture/draw_image_obj.h"

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "design/document/document_view.h"
#include "design/document/screen_clip.h"
#include "design/document/tavik_doc.h"
#include "design/document/tracking_dc.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/picture.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/regular_file.h"

using plat::Point;
using plat::Rect;

namespace {

[[maybe_unused]] const bool g_imageObjTraitsRegistered = (RegisterImageObjTraits(), true);

int Add(int a, int b) { return std::int32_t(std::uint32_t(a) + std::uint32_t(b)); }
int Sub(int a, int b) { return std::int32_t(std::uint32_t(a) - std::uint32_t(b)); }

// The picture turned clockwise (as seen on the page) by `quarterTurns`; an unturned one is handed
// on as it is.
plat::Picture Turned(plat::Picture p, int quarterTurns) {
  const int q = ((quarterTurns % 4) + 4) % 4;
  if (q == 0) return p;
  plat::Picture t;
  t.opaque = p.opaque;
  t.width = q % 2 ? p.height : p.width;
  t.height = q % 2 ? p.width : p.height;
  t.argb.resize(p.argb.size());
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      int tx = x, ty = y;
      if (q == 1) tx = p.height - 1 - y, ty = x;
      else if (q == 2) tx = p.width - 1 - x, ty = p.height - 1 - y;
      else tx = y, ty = p.width - 1 - x;
      t.argb[std::size_t(ty) * std::size_t(t.width) + std::size_t(tx)] =
          p.argb[std::size_t(y) * std::size_t(p.width) + std::size_t(x)];
    }
  }
  return t;
}

// Stretches a whole picture without transparency over the logical rectangle.
void StretchWhole(plat::Dc& dc, plat::Bitmap pixels, const Rect& to) {
  const int width = pixels.Width(), height = pixels.Height();
  dc.StretchBlt(to.left, to.top, Sub(to.right, to.left), Sub(to.bottom, to.top), std::move(pixels), 0, 0, width,
                height, plat::SRCCOPY);
}

// Blits the picture's pixels into the logical rectangle: a picture opaque throughout in one
// stretched copy; else each row's runs of drawn pixels apart, so that transparent pixels leave
// what lies below (plain copies reach every device, printers included). A pixel counts as drawn
// where its alpha is not 0; partial alpha is blended over white, as on a label. `white` draws
// every drawn pixel white. The pixels become the drawn colours in place and the device takes
// them over (a run's pixels each), so that a large picture is held once while it is drawn: a
// recorded page keeps what it is given.
void BlitPicture(plat::Dc& dc, plat::Picture p, const Rect& to, bool white) {
  if (p.width <= 0 || p.height <= 0) return;
  bool transparent = false;
  // An opaque picture drawn in its colours is drawn as it is: nothing to look for or change.
  if (!p.opaque || white)
    for (std::uint32_t& px : p.argb) {
      const std::uint32_t a = px >> 24;
      if (a == 0) {
        transparent = true;
      } else if (white) {
        px = 0xFFFFFFFFu;
      } else if (a != 255) {
        auto blend = [a](std::uint32_t v) { return (v * a + 255u * (255u - a) + 127u) / 255u; };
        px = 0xFF000000u | blend((px >> 16) & 0xFF) << 16 | blend((px >> 8) & 0xFF) << 8 | blend(px & 0xFF);
      }
    }
  const std::int64_t w = Sub(to.right, to.left), h = Sub(to.bottom, to.top);
  if (!transparent) {
    StretchWhole(dc, plat::Bitmap::FromPixels(p.width, p.height, std::move(p.argb)), to);
    return;
  }
  auto along = [](int origin, std::int64_t size, int at, int of) { return int(origin + size * at / of); };
  for (int y = 0; y < p.height; ++y) {
    const int top = along(to.top, h, y, p.height), bottom = along(to.top, h, y + 1, p.height);
    const std::uint32_t* row = p.argb.data() + std::size_t(y) * std::size_t(p.width);
    for (int x = 0; x < p.width;) {
      if ((row[x] >> 24) == 0) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < p.width && (row[x] >> 24) != 0) ++x;
      const int left = along(to.left, w, start, p.width), right = along(to.left, w, x, p.width);
      std::vector<std::uint32_t> run(row + start, row + x);
      dc.StretchBlt(left, top, right - left, bottom - top, plat::Bitmap::FromPixels(x - start, 1, std::move(run)), 0, 0,
                    x - start, 1, plat::SRCCOPY);
    }
  }
}

}  // namespace

void DrawTurnedPicture(plat::Dc& dc, plat::Picture picture, int quarterTurns, const Rect& area, bool white) {
  BlitPicture(dc, Turned(std::move(picture), quarterTurns), area, white);
}

plat::Picture KeptPicture::Copy() const {
  plat::Picture copy = picture;
  if (const std::uint32_t* pixels = opaquePixels.Pixels())
    copy.argb.assign(pixels, pixels + std::size_t(width) * std::size_t(height));
  return copy;
}

void DrawKeptPicture(plat::Dc& dc, const KeptPicture& kept, int quarterTurns, const Rect& area, bool white) {
  if (!kept.opaquePixels.IsNull() && !white && ((quarterTurns % 4) + 4) % 4 == 0) {
    StretchWhole(dc, kept.opaquePixels, area);
    return;
  }
  DrawTurnedPicture(dc, kept.Copy(), quarterTurns, area, white);
}

namespace {

// Where a picture drawn into the unturned `r`, turned by quarter turns about its middle, lands.
Rect TurnedArea(const Rect& r, int quarterTurns) {
  if (quarterTurns % 2 == 0) return r;
  const Point c = MiddleOf(r);
  const int w = Sub(r.right, r.left), h = Sub(r.bottom, r.top);
  return {Sub(c.x, h / 2), Sub(c.y, w / 2), Add(Sub(c.x, h / 2), h), Add(Sub(c.y, w / 2), w)};
}

}  // namespace

void RegisterImageObjTraits() { RegisterObjectTraits(CDrawImageObj::runtimeClass, {.kinds = {ObjectKind::ImageObj}}); }

CDrawImageObj::CDrawImageObj() {
  m_nLineWidth = 0;
  m_nLineStyle = 1;
}

CDrawImageObj::CDrawImageObj(const Rect& rect) : CFrame(rect) {
  m_nLineWidth = 0;
  m_nLineStyle = 1;
}

// --- the record ---

void CDrawImageObj::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << std::uint8_t(m_bCmykPrint) << m_nQuarterTurns << std::uint32_t(m_pictureBytes.size());
    if (!m_pictureBytes.empty()) ar.Write(m_pictureBytes.data(), m_pictureBytes.size());
    return;
  }
  std::uint8_t cmyk = 0;
  std::uint32_t count = 0;
  ar >> cmyk >> m_nQuarterTurns >> count;
  m_bCmykPrint = cmyk;
  // The bytes are read as far as the file holds them; a count beyond its end allocates no more
  // than is there.
  m_pictureBytes.assign(std::size_t(std::min<std::uint64_t>(count, ar.BytesLeft())), 0);
  if (!m_pictureBytes.empty()) {
    const std::size_t got = ar.Read(m_pictureBytes.data(), m_pictureBytes.size());
    m_pictureBytes.resize(got);
  }
  // A label holding a picture shows as changed right after it is opened.
  SetDocumentModified();
}

// --- loading and placing ---

std::error_code CDrawImageObj::ReadPictureBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  std::string read;
  const std::error_code error = plat::ReadRegularFile(path, read, kMaxPictureFileBytes);
  bytes.assign(read.begin(), read.end());
  return error;
}

std::u16string CDrawImageObj::PictureRefusalText(const std::filesystem::path& path, const std::error_code& error) {
  return u"The picture file cannot be read.\n" + plat::FromFileSystemPath(path) + u"\n" +
         plat::FromUtf8(plat::ReadRefusalReason(error));
}

int CDrawImageObj::LoadImageFile(const std::filesystem::path& path, std::error_code* error) {
  if (!m_pictureBytes.empty()) return 0;
  std::vector<std::uint8_t> bytes;
  if (const std::error_code ec = ReadPictureBytes(path, bytes)) {
    if (error != nullptr) *error = ec;
    return 0;
  }
  m_pictureBytes = std::move(bytes);
  const KeptPicture* picture = DecodedPicture();
  const int w = picture != nullptr ? picture->width : 0, h = picture != nullptr ? picture->height : 0;
  m_rcBase = {0, 0, w, h};
  m_ptCorners = CornersOf(m_rcBase);
  m_ptCenter = m_ptTrackCenter = MiddleOf(m_rcBase);
  m_rcPosition = m_rcTrackPosition = m_rcBase;
  m_nFixPosition = 0;
  m_bCmykPrint = IsCmykModel(theApp().m_modelFlags) ? 1 : 0;
  PlacePicture(w, h);
  return 1;
}

void CDrawImageObj::PlacePicture(int w, int h) { ApplySizeAndRotation(w, h, 90 * m_nQuarterTurns); }

// --- drawing ---

const KeptPicture* CDrawImageObj::DecodedPicture() const {
  const std::size_t hash = std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(m_pictureBytes.data()), m_pictureBytes.size()));
  if (!m_decoding.done || m_decoding.size != m_pictureBytes.size() || m_decoding.hash != hash) {
    std::shared_ptr<KeptPicture> kept;
    if (std::optional<plat::Picture> picture = plat::DecodePicture(m_pictureBytes)) {
      kept = std::make_shared<KeptPicture>();
      kept->width = picture->width;
      kept->height = picture->height;
      if (picture->opaque) {
        kept->opaquePixels = plat::Bitmap::FromPixels(picture->width, picture->height, std::move(picture->argb));
        kept->opaquePixels.Freeze();
        picture->argb = {};
      }
      kept->picture = std::move(*picture);
    }
    m_decoding = {true, m_pictureBytes.size(), hash, std::move(kept)};
  }
  return m_decoding.picture.get();
}

void CDrawImageObj::DrawImage(plat::Dc& dc, int left, int top, int right, int bottom) {
  const KeptPicture* picture = DecodedPicture();
  if (picture == nullptr) return;
  DrawKeptPicture(dc, *picture, m_nQuarterTurns, TurnedArea({left, top, right, bottom}, m_nQuarterTurns), false);
}

void CDrawImageObj::DrawWhiteSilhouette(plat::Dc& dc) {
  const KeptPicture* picture = DecodedPicture();
  if (picture == nullptr) return;
  DrawKeptPicture(dc, *picture, m_nQuarterTurns, TurnedArea(m_rcBase, m_nQuarterTurns), true);
}

void CDrawImageObj::Draw(plat::Dc& dc) {
  if (m_nOutputMode == 2) return;
  if (!dc.IsPrinting()) {
    if (OutsideScreenClip(dc, m_rcPosition)) return;
    DrawImage(dc, m_rcBase.left, m_rcBase.top, m_rcBase.right, m_rcBase.bottom);
    return;
  }
  if ((theApp().GetColorRgb(m_nColorIndex) & 0xFFFFFF) == 0xFFFFFF) {
    DrawWhiteSilhouette(dc);
  } else {
    DrawImage(dc, m_rcBase.left, m_rcBase.top, m_rcBase.right, m_rcBase.bottom);
  }
}

void CDrawImageObj::DrawInColorZero(plat::Dc& dc, std::int32_t) {
  std::unique_ptr<CFrame> clone = CloneForUndo();
  clone->m_nColorIndex = 0;  // SetColorIndex takes no colour from outside the dialog
  clone->Draw(dc);
}

void CDrawImageObj::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t, std::int32_t, std::int32_t) {
  const Rect b = m_rcBase.Normalized();
  DrawImage(dc, Sub(b.left, dx), Sub(b.top, dy), Sub(b.right, dx), Sub(b.bottom, dy));
}

// The ink changes through the properties dialog only.
bool CDrawImageObj::SetColorIndex(int) { return false; }

// --- copies and turning ---

void CDrawImageObj::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawImageObj*>(dst);
  const auto* s = dynamic_cast<const CDrawImageObj*>(src);
  if (d == nullptr || s == nullptr) return;
  d->m_bCmykPrint = s->m_bCmykPrint;
  d->m_nQuarterTurns = s->m_nQuarterTurns;
  d->m_pictureBytes = s->m_pictureBytes;
  d->m_decoding = s->m_decoding;
}

CFrame* CDrawImageObj::Clone(CTavikDoc* doc) { return CloneAs<CDrawImageObj>(doc); }
std::unique_ptr<CFrame> CDrawImageObj::CloneForUndo() const { return CopyOf<CDrawImageObj>(); }

bool CDrawImageObj::Rotate90(const Rect& bounds) {
  m_nQuarterTurns = m_nQuarterTurns >= 3 ? 0 : m_nQuarterTurns + 1;
  return CFrame::Rotate90(bounds);
}

// --- handles ---

int CDrawImageObj::GetHandleCursor(int handle) const {
  if (handle >= 1 && handle <= 8) return TurnedSizeCursor(handle);
  if (handle == 9) return kCursorRotation;
  return kCursorCross;
}

void CDrawImageObj::MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) {
  TrackResize(TurnedHandleRect(handle, {x, y}, flags), view);
}

namespace {

// The grey outline of the bands: a polygon when turned, else a rectangle; drawn twice it goes.
void Band(plat::Dc* dc, const std::array<Point, 4>& corners) {
  if (dc == nullptr) return;
  const Point pts[5] = {corners[0], corners[1], corners[2], corners[3], corners[0]};
  dc->Polyline(pts);
}

}  // namespace

void CDrawImageObj::TrackResize(const Rect& rect, CDocumentView* view) {
  if (rect == m_rcTrackBase || !IsInCoordinateRange(rect, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  const TrackingDc trackingDc(view, &PrepareTrackingDc);
  const std::unique_ptr<plat::Dc>& dc = trackingDc.dc;
  std::array<Point, 4> old = CornersOf(m_rcTrackBase);
  if (m_nAngle != 0) RotatePoints(old.data(), 4, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  if (dc && !view->GetTrackingFlag()) Band(dc.get(), old);
  m_rcTrackBase = rect;
  m_nTrackAngle = m_nAngle;
  m_ptCorners = CornersOf(rect);
  if (m_nAngle != 0) RotatePoints(m_ptCorners.data(), 4, m_ptCenter.x, m_ptCenter.y, m_nAngle);
  m_rcTrackPosition = m_nAngle == 0 ? rect : CornersBox(m_ptCorners, rect.Normalized());
  Band(dc.get(), m_ptCorners);
  SetDocumentModified();
}

void CDrawImageObj::TrackRect(const Rect& rect, CDocumentView* view) {
  if (rect == m_rcTrackBase || !IsInCoordinateRange(rect, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  const TrackingDc trackingDc(view, &PrepareTrackingDc);
  const std::unique_ptr<plat::Dc>& dc = trackingDc.dc;
  std::array<Point, 4> old = CornersOf(m_rcTrackBase.Normalized());
  if (m_nAngle != 0) RotatePoints(old.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, m_nAngle);
  if (dc && !view->GetTrackingFlag()) Band(dc.get(), old);
  m_rcTrackBase = rect;
  const Rect n = rect.Normalized();
  m_ptTrackCenter = MiddleOf(n);
  m_ptCorners = CornersOf(n);
  if (m_nAngle != 0) RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, m_nAngle);
  m_rcTrackPosition = m_nAngle == 0 ? n : PointsBox(m_ptCorners.data(), 4);
  Band(dc.get(), m_ptCorners);
  SetDocumentModified();
}
