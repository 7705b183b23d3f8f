// The linked image: its record, the picture file read for a new object and for each record,
// the fitted drawing, the field label, copies and the trait entry.
#include "design/mergepict/merge_image_obj.h"

#include <cmath>
#include <optional>

#include "design/document/document_view.h"
#include "design/document/object_traits.h"
#include "design/document/screen_clip.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/base/path.h"
#include "platform/gdi/picture.h"
#include "platform/system/regular_file.h"
#include "platform/ui/ui_types.h"

using plat::Point;
using plat::Rect;

namespace {

// The comma expression runs the registration while the static objects are initialised. Other code
// calls the function directly as well, so it has to bear being run more than once.
[[maybe_unused]] const bool g_mergeImageTraitsRegistered = (RegisterMergeImageTraits(), true);

constexpr int kNoPictureSize = 500;
constexpr unsigned kStrNoConnected = 34246;
// The word an object without its picture or clipart shows.
constexpr char16_t kInvalid[] = u"Invalid";

// The formats a label takes from a field, by what the readers find in the bytes.
bool IsLabelPictureFormat(const std::string& format) {
  for (const char* f : {"jpeg", "jpg", "bmp", "wmf", "png", "gif", "tiff", "tif"})
    if (format == f) return true;
  return false;
}

// The rectangle (relative to the frame's centre) that the unturned rectangle (x, y, w, h) covers
// once turned clockwise on the page by quarter turns about that centre.
Rect TurnAboutCentre(int x, int y, int w, int h, int quarterTurns) {
  // Reduces whatever count a record holds to 0..3, negative ones too: -1 % 4 is -1, and adding 4
  // gives 3. One turn takes a point (x, y) to (-y, x), so the rectangle (-50, -20, 40, 40) becomes
  // left -20, top -50, right 20, bottom -10: what lay at the left now lies at the top.
  switch (((quarterTurns % 4) + 4) % 4) {
    case 1: return {-(y + h), x, -y, x + w};
    case 2: return {-(x + w), -(y + h), -x, -y};
    case 3: return {y, -(x + w), y + h, -x};
    default: return {x, y, x + w, y + h};
  }
}

}  // namespace

// DisconnectLink writes this text and HasLinkedField compares with it, so both must get it from
// here. The fixed text stands in when the resource string is empty.
std::u16string NoConnectedFieldName() {
  std::u16string text = CTavikApp::LoadStringRes(kStrNoConnected);
  return text.empty() ? u"---(No connected)---" : text;
}

void RegisterMergeImageTraits() {
  RegisterObjectTraits(CMergeImageObj::runtimeClass,
                       {.kinds = {ObjectKind::MergeImage},
                        .linkedField = [](const CFrame* f) {
                          // The cast is unchecked: it relies on the entry being used only for
                          // objects of the class it is registered under.
                          return static_cast<const CMergeImageObj*>(f)->HasLinkedField();
                        }});
}

CMergeImageObj::CMergeImageObj() { ResetAttributes(); }

// The rectangle reaches only the base class: ResetAttributes then empties m_rcBase, and
// LoadImageFile gives the object its real size.
CMergeImageObj::CMergeImageObj(const Rect& rect) : CDrawImageObj(rect) { ResetAttributes(); }

// Leaves m_pictureBytes and the other rectangles alone. Called from the constructors, it is this
// class's version that runs, even for a derived object.
void CMergeImageObj::ResetAttributes() {
  m_bCmykPrint = 0;
  m_nQuarterTurns = 0;
  m_nAlign = 0;
  m_nImageWidth = m_nImageHeight = 0;
  m_strFieldName.clear();
  m_strReserved.clear();
  m_rcBase = {0, 0, 0, 0};
}

// --- the record ---

void CMergeImageObj::Serialize(plat::Archive& ar) {
  // The frame's own part comes first, straight from CFrame, not through CDrawImageObj. The fields
  // after it have no tags, so storing and loading must keep the same order and widths; the CMYK
  // flag takes one byte.
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << std::uint8_t(m_bCmykPrint) << m_nQuarterTurns << m_nAlign << m_nImageWidth << m_nImageHeight
       << std::uint32_t(m_pictureBytes.size());
    if (!m_pictureBytes.empty()) ar.Write(m_pictureBytes.data(), m_pictureBytes.size());
    ar << m_strFieldName << m_strReserved;
    return;
  }
  std::uint8_t cmyk = 0;
  std::uint32_t count = 0;
  ar >> cmyk >> m_nQuarterTurns >> m_nAlign >> m_nImageWidth >> m_nImageHeight >> count;
  m_bCmykPrint = cmyk;
  // A count beyond the record's end is a damaged file: refused before anything is allocated.
  if (count > ar.BytesLeft()) throw plat::ArchiveException(plat::ArchiveCause::endOfFile);
  m_pictureBytes.assign(count, 0);
  if (count != 0 && ar.Read(m_pictureBytes.data(), count) != count)
    throw plat::ArchiveException(plat::ArchiveCause::endOfFile);
  SetDocumentModified();
  ar >> m_strFieldName >> m_strReserved;
}

// --- reading picture files ---

CMergeImageObj::Read CMergeImageObj::ReadPictureFile(const std::filesystem::path& path) {
  // The outcomes leave different states: an unreadable file returns before m_pictureBytes is
  // touched, a refused one leaves it empty. The callers clear it for both. The picture size
  // changes only when a picture is taken.
  std::vector<std::uint8_t> bytes;
  if (const std::error_code error = ReadPictureBytes(path, bytes)) {
    // A name that is no picture file is told once for each name in turn, not at every record
    // that names it again; a missing file shows as the field label, as it always did.
    if (plat::IsReadRefusal(error) && path != m_refusedFile) {
      // Only the last refused name is remembered: refusals of A, A, B, A show three messages, for
      // A, B and A again.
      m_refusedFile = path;
      CTavikDoc::ShowMessage(0, plat::MB_OK | plat::MB_ICONEXCLAMATION, PictureRefusalText(path, error));
    }
    return Read::unreadable;
  }
  m_pictureBytes.clear();
  if (!IsLabelPictureFormat(plat::PictureFormatOf(bytes))) return Read::refused;
  // The bytes go into the object before decoding because DecodedPicture takes no argument and
  // works from what the object holds; if it fails they are dropped again.
  m_pictureBytes = std::move(bytes);
  const KeptPicture* picture = DecodedPicture();
  if (picture == nullptr) {
    m_pictureBytes.clear();
    return Read::refused;
  }
  m_nImageWidth = picture->width;
  m_nImageHeight = picture->height;
  return Read::taken;
}

bool CMergeImageObj::LoadImageFile(const std::filesystem::path& path) {
  if (ReadPictureFile(path) != Read::taken) {
    m_pictureBytes.clear();
    m_nImageWidth = m_nImageHeight = kNoPictureSize;
  }
  // The object takes the picture's size at the page origin, whatever it was made on.
  m_rcBase = {0, 0, std::max(m_nImageWidth, 1), std::max(m_nImageHeight, 1)};
  // Every rectangle, corner and centre must agree with the new m_rcBase. Its left and top are 0,
  // so half of right and bottom is the centre: a 640 x 480 picture gives (320, 240), a missing one
  // (250, 250).
  m_ptCorners = CornersOf(m_rcBase);
  m_rcPosition = m_rcTrackPosition = m_rcTrackBase = m_rcBase;
  m_ptCenter = m_ptTrackCenter = {m_rcBase.right / 2, m_rcBase.bottom / 2};
  m_nAngle = m_nTrackAngle = 0;
  m_nFixPosition = 0;
  m_bCmykPrint = IsCmykModel(theApp().m_modelFlags) ? 1 : 0;
  return true;
}

bool CMergeImageObj::ReloadImageFile(const std::filesystem::path& path) {
  const Read read = ReadPictureFile(path);
  // The frame is left as it is, so the next picture is fitted into the same place. A refused
  // format still returns true.
  if (read != Read::taken) m_pictureBytes.clear();
  return read != Read::unreadable;
}

// --- the link ---

bool CMergeImageObj::HasLinkedField() const {
  if (m_strFieldName.empty() || m_strFieldName == NoConnectedFieldName() || m_pDocument == nullptr) return false;
  int found = 0;
  const std::u16string value = m_pDocument->GetLinkDataValue(m_strFieldName, &found);
  return found != 0 && !value.empty();
}

int CMergeImageObj::ApplyLinkData() {
  if (m_pDocument == nullptr) return 0;
  int found = 0;
  const std::u16string value = m_pDocument->GetLinkDataValue(m_strFieldName, &found);
  // An unknown field keeps the present picture. A field that is found but empty is still passed on
  // as a path, though HasLinkedField would call it unlinked. The result is 0 on every path and
  // tells nothing of success.
  if (found == 0) return 0;
  ReloadImageFile(plat::ToFileSystemPath(value));
  m_pDocument->UpdateAllViews(nullptr, 0);
  return 0;
}

void CMergeImageObj::DisconnectLink() { m_strFieldName = NoConnectedFieldName(); }

// --- drawing ---

void CMergeImageObj::Draw(plat::Dc& dc) {
  if (m_nOutputMode == 2) return;
  const bool printing = dc.IsPrinting();
  if (OutsideScreenClip(dc, m_rcPosition)) return;
  // White ink in print skips the virtual DrawImage and both labels, so without a picture it prints
  // nothing, not even "Invalid". The mask drops the top byte of the colour before the comparison.
  if (printing && (theApp().GetColorRgb(m_nColorIndex) & 0xFFFFFF) == 0xFFFFFF) {
    DrawFitted(dc, m_rcBase, true);
    return;
  }
  if (!m_pictureBytes.empty()) DrawImage(dc, m_rcBase.left, m_rcBase.top, m_rcBase.right, m_rcBase.bottom);
  else DrawFieldLabel(dc, m_rcBase, kInvalid);
  if (!printing && theApp().m_bFieldNameDisplay) DrawFieldLabel(dc, m_rcBase, m_strFieldName);
}

void CMergeImageObj::DrawImage(plat::Dc& dc, int left, int top, int right, int bottom) {
  DrawFitted(dc, {left, top, right, bottom}, false);
}

void CMergeImageObj::DrawFitted(plat::Dc& dc, const Rect& frame, bool white) {
  // Guards the divisions below. The proportions come from these stored sizes, not from the decoded
  // picture, so they must be kept in step with the bytes.
  if (m_nImageWidth <= 0 || m_nImageHeight <= 0) return;
  const KeptPicture* picture = DecodedPicture();
  if (picture == nullptr) return;
  const int W = frame.right - frame.left, H = frame.bottom - frame.top;
  const Point c{frame.left + W / 2, frame.top + H / 2};
  const double sx = double(W) / m_nImageWidth, sy = double(H) / m_nImageHeight;
  int x = 0, y = 0, w = 0, h = 0;
  // A 400 x 200 frame and a 100 x 100 picture give sx 4 and sy 2: the height limits, w and h are
  // 200, y is -100, and x is -200, -100 or 0 by alignment. Equal scales take the other branch,
  // where either formula gives the same size.
  if (sx / sy > 1.0) {
    // The height limits: the picture fills it and sits left, centred or right.
    w = int(m_nImageWidth * sy), h = H, y = -(H / 2);
    x = m_nAlign == 0 ? -(W / 2) : m_nAlign == 1 ? int(-(m_nImageWidth * sy) * 0.5) : int(W * 0.5 - m_nImageWidth * sy);
  } else {
    w = W, h = int(m_nImageHeight * sx), x = -(W / 2);
    y = m_nAlign == 0 ? -(H / 2) : m_nAlign == 1 ? int(-(m_nImageHeight * sx) * 0.5) : int(H * 0.5 - m_nImageHeight * sx);
  }
  // Fit and alignment are worked out before the turn, so one quarter turn brings a left-aligned
  // picture to the top, and the area may reach outside an oblong frame. DrawKeptPicture gets the
  // area already turned, together with the turns.
  Rect area = TurnAboutCentre(x, y, w, h, m_nQuarterTurns);
  area.Offset(c.x, c.y);
  DrawKeptPicture(dc, *picture, m_nQuarterTurns, area, white);
}

void DrawLinkedFieldLabel(plat::Dc& dc, const Rect& rect, const std::u16string& text, const CFrame& obj,
                          plat::ColorRef color, int rop) {
  Rect r = rect.Normalized();
  const int saved = dc.SaveDC();
  plat::LogFont lf;
  lf.lfHeight = 30;
  lf.lfCharSet = theApp().IsNonJapaneseUi() ? 0 : 128;
  lf.lfOutPrecision = plat::OUT_TT_PRECIS;
  lf.lfClipPrecision = 0x11;
  lf.lfQuality = 0;
  lf.lfPitchAndFamily = 0;
  // A LOGFONT face name holds 32 characters with its terminator, hence the cut at 31.
  lf.SetFaceName(CTavikApp::LoadStringRes(34050).substr(0, 31));
  dc.SelectObject(plat::Font::Create(lf));
  dc.SetTextColor(color);
  dc.DrawText(u" " + text + u" ", r, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
  dc.SelectObject(plat::Pen::Create(plat::PS_DOT, 0, color));
  dc.SelectStockObject(plat::NULL_BRUSH);
  // Set after the text is drawn, so the raster operation affects the outline only. The text stays
  // level in `rect`, while the outline follows the object's own rectangle and angle.
  dc.SetROP2(rop);
  const Rect& b = obj.m_rcBase;
  Point corners[4] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
  if (obj.m_nAngle != 0) obj.RotatePoints(corners, 4, obj.m_ptCenter.x, obj.m_ptCenter.y, obj.m_nAngle);
  dc.Polygon(corners);
  dc.RestoreDC(saved);
}

void CMergeImageObj::DrawFieldLabel(plat::Dc& dc, const Rect& rect, const std::u16string& text) {
  DrawLinkedFieldLabel(dc, rect, text, *this, RGB(0, 0, 0), plat::R2_NOTXORPEN);
}

void CMergeImageObj::DrawInColorZero(plat::Dc& dc, std::int32_t) {
  // A copy is recoloured so that the object keeps its own index; Draw then makes its white ink
  // test with colour 0.
  std::unique_ptr<CFrame> clone = CloneForUndo();
  clone->m_nColorIndex = 0;
  clone->Draw(dc);
}

void CMergeImageObj::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t, std::int32_t, std::int32_t) {
  DrawFrameSilhouette(*this, dc, dx, dy);
}

void CMergeImageObj::DrawFrameSilhouette(CFrame& frame, plat::Dc& dc, int dx, int dy) {
  if (frame.m_rcBase.IsEmpty() || frame.m_nOutputMode == 2) return;
  // The normalised rectangle is written back, so the caller's frame may be changed by this call.
  frame.m_rcBase = frame.m_rcBase.Normalized();
  const int saved = dc.SaveDC();
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(0, 0, 0)));
  dc.SelectObject(plat::Brush::Solid(RGB(0, 0, 0)));
  dc.SetROP2(plat::R2_COPYPEN);
  std::array<Point, 4> corners = CornersOf(frame.m_rcBase);
  const Point c = frame.m_ptCenter;
  if (frame.m_nAngle != 0) frame.RotatePoints(corners.data(), 4, c.x, c.y, frame.m_nAngle);
  // The shift comes after the turn because m_ptCenter is in unshifted coordinates. With dx 100 and
  // dy 50 a corner at (120, 80) lands at (20, 30).
  for (Point& p : corners) p = {p.x - dx, p.y - dy};
  dc.Polygon(corners);
  dc.RestoreDC(saved);
}

// --- copies ---

void CMergeImageObj::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CDrawImageObj::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CMergeImageObj*>(dst);
  const auto* s = dynamic_cast<const CMergeImageObj*>(src);
  // Works on the two arguments, not on this object; if either is of another class, only the base's
  // attributes are copied. m_refusedFile is not among the fields handed over here.
  if (d == nullptr || s == nullptr) return;
  d->m_nAlign = s->m_nAlign;
  d->m_nImageWidth = s->m_nImageWidth;
  d->m_nImageHeight = s->m_nImageHeight;
  d->m_strFieldName = s->m_strFieldName;
  d->m_strReserved = s->m_strReserved;
}

CFrame* CMergeImageObj::Clone(CTavikDoc* doc) { return CloneAs<CMergeImageObj>(doc); }
// DrawInColorZero draws through this copy, so whatever Draw reads has to be carried over by it.
std::unique_ptr<CFrame> CMergeImageObj::CloneForUndo() const { return CopyOf<CMergeImageObj>(); }
