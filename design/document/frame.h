#pragma once
// The base of every drawing object on a label: the geometry all objects share (an unrotated base
// rectangle, an angle and centre, the rotated corners and their bounding box, and a tracking copy
// of these that the view moves while the user drags), the common attributes, the common object
// record that starts every object in label files and on the clipboard, and the table of virtual
// operations through which the document, the view and the printing code handle any object.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/document/object_traits.h"
#include "design/shell/model_flags.h"
#include "platform/archive/archive.h"
#include "platform/archive/object.h"
#include "platform/base/geometry.h"

namespace plat {
class Dc;
}
class CTavikDoc;
class CDocumentView;
class CFrame;

// Cursor ids that GetHandleCursor answers: the system's standard cursors by their usual numbers,
// and the application's rotation cursor by its resource id.
inline constexpr int kCursorArrow = 32512;
inline constexpr int kCursorCross = 32515;
inline constexpr int kCursorSizeNWSE = 32642;
inline constexpr int kCursorSizeNESW = 32643;
inline constexpr int kCursorSizeWE = 32644;
inline constexpr int kCursorSizeNS = 32645;
inline constexpr int kCursorRotation = 118;

inline constexpr int RotationHandle = 9;
inline constexpr int CornerHandle = 10;

// The size of the object record in its three forms.
inline constexpr std::size_t kFrameRecordSize = 170;          // with the extended fields, code >= 2000
inline constexpr std::size_t kFrameRecordSizeExtended = 166;  // with the fixed-position flag only
inline constexpr std::size_t kFrameRecordSizeOld = 164;       // files of codes 1 to 6

// The used-colour record the view collects before a print run: one value, then a flag per ink.
struct UsedColorRecord {
  std::int32_t reserved = 0;
  std::array<std::int32_t, 16> flags{};
};

class CFrame : public plat::Object {
  PLAT_SERIAL(CFrame, plat::Object, 0)

 public:
  CFrame();
  explicit CFrame(const plat::Rect& rect);
  // The base ignores `unused1` and `unused2`; the corners are not turned for the angle.
  CFrame(const plat::Rect& rect, int angle, std::int32_t unused1, std::int32_t unused2, std::uint16_t lineWidth,
         int colorIndex, int outputMode, double groupFraction);
  ~CFrame() override;

  // --- the virtual operations, in their fixed order (the first three come from the root) ---
  void Serialize(plat::Archive& ar) override;
  virtual void ResetAttributes();
  virtual bool IsValidSize() const;
  virtual bool IsValidSize(int left, int top, int right, int bottom) const;
  virtual bool ScaleRotatedToRect(CDocumentView* view, const plat::Rect& newRect, const plat::Rect& oldRect);
  virtual bool SetRotatedPosition(const plat::Rect& rect);
  virtual bool CommitTrackedMove(int dx, int dy);
  virtual bool ScaleToRect(CDocumentView* view, const plat::Rect& newRect, const plat::Rect& oldRect);
  virtual bool SetPosition(int left, int top, int right, int bottom);
  virtual bool Offset(int dx, int dy);
  // A cursor id of the resources; 0 is the arrow.
  virtual int GetHandleCursor(int handle) const;
  virtual bool IsInCoordinateRange(const plat::Rect& rect, int cx, int cy, int angle) const;
  virtual void Draw(plat::Dc& dc);
  virtual void AddCellOutline(plat::Dc& dc);
  virtual void AddCellOutlineOffset(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c);
  virtual void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags);
  virtual void TrackRect(const plat::Rect& rect, CDocumentView* view);
  virtual void EndTrack(CDocumentView* view, int dragKind);
  virtual bool AlwaysTrue(std::int32_t value) const;
  virtual bool Intersects(const plat::Rect& rect) const;
  virtual int HitTest(int x, int y, CDocumentView* view, bool selected) const;
  virtual int GetHandleCount() const;
  virtual void GetHandleRect(plat::Rect* out, int handle, CDocumentView* view) const;
  virtual void GetHandle(plat::Point* out, int handle, CDocumentView* view) const;
  virtual void DrawTracker(plat::Dc& dc, CDocumentView* view, int state);
  virtual void DrawRectangle(plat::Dc& dc, CDocumentView* view, int left, int top, int right, int bottom,
                             std::uint32_t penColor, std::uint32_t brushColor, int rop2) const;
  // A sizing handle: white in a black frame, drawn over what lies there (inverted, a handle broke
  // into pieces where the object's own lines ran under it).
  void DrawSizingHandle(plat::Dc& dc, CDocumentView* view, const plat::Rect& r) const;
  // The turn that undoes `angle`, taken modulo 360 first: a damaged record's INT_MIN has no
  // negation as an int, and a whole number of turns changes nothing.
  static int OppositeAngle(int angle) { return -(angle % 360); }
  virtual void RotatePoints(plat::Point* points, int count, int cx, int cy, int angle) const;
  virtual void DrawPath(plat::Dc& dc, const plat::Point* points, const std::uint8_t* types, int count) const;
  virtual void RotatePoints(plat::Point* points, unsigned count, int cx, int cy, int angle) const;
  virtual void DrawPath(plat::Dc& dc, const plat::Point* points, const std::uint8_t* types, unsigned count) const;
  virtual void OnOpen(CDocumentView* view);
  // With a document the copy is handed to it (the document owns it); without one the caller does.
  virtual CFrame* Clone(CTavikDoc* doc);
  virtual void CopyAttributes(CFrame* dst, const CFrame* src) const;
  virtual bool Mirror(const plat::Rect& bounds);
  virtual bool Rotate90(const plat::Rect& bounds);
  // An outline picture ("CDrawPict"), a bordering line and a cut line ("CDrawCutFuchidore") made
  // from the object; the caller owns them. Null when none can be made.
  virtual std::unique_ptr<CFrame> CreatePictObject();
  virtual std::unique_ptr<CFrame> CreateBorderingShape();
  virtual std::unique_ptr<CFrame> CreateCutShape();
  virtual int ApplyLinkData();
  virtual void RecalcLayout();
  virtual void DisconnectLink();
  virtual void SetOutputMode(int mode);
  virtual bool AdjustColorIndexForModel(int replacement, ModelFlags flags);
  virtual bool SetColorIndex(int index);
  virtual bool IsTilted() const;
  virtual bool IsRotated() const;
  virtual void MarkUsedColor(UsedColorRecord* used) const;
  // -1: the class has no full-colour print flag.
  virtual int IsCmykPrint() const;
  virtual void SetCmykPrint(int flag);
  virtual void DrawInColorZero(plat::Dc& dc, std::int32_t pass);
  virtual void SetFontName(int kind, int value, int value2, const std::u16string& text);
  virtual void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c);
  virtual std::unique_ptr<CFrame> CloneForUndo() const;

  // --- non-virtual ---
  // The whole degrees the rotation handle reads at (x, y) about the centre, snapped to 15 with
  // flag 4 (Shift).
  int RotationFromPoint(int x, int y, std::uint32_t flags) const;
  // What a cut shape made from this object carries of it: the owner document, corners, angle,
  // centre, their tracking copies and the group transform.
  void CarryPlacementTo(CFrame& shape) const;
  // Whether the object is placed as the program keeps objects: at an angle of 0 to 359, its
  // turned corners and its position within the coordinate range. A record read from a file is
  // refused otherwise, so that drawing, measuring and moving it cannot run past the integers.
  bool IsPlaced() const;
  // Asks the owner document to redraw this object's area.
  void Invalidate();
  void SetDocumentModified();

  CTavikDoc* m_pDocument = nullptr;
  plat::Rect m_rcPosition;
  std::array<plat::Point, 4> m_ptCorners{};
  plat::Rect m_rcBase;
  std::int32_t m_nAngle = 0;
  plat::Point m_ptCenter;
  plat::Rect m_rcTrackPosition;
  plat::Rect m_rcTrackBase;
  std::int32_t m_nTrackAngle = 0;
  plat::Point m_ptTrackCenter;
  std::uint16_t m_nLineWidth = 0;
  std::int32_t m_nLineStyle = 0;
  std::int32_t m_nOutputMode = 2;
  std::int32_t m_nColorIndex = 1;
  double m_dGroupLeft = 0.0;
  double m_dGroupTop = 0.0;
  double m_dGroupRight = 1.0;
  double m_dGroupBottom = 1.0;
  std::int32_t m_nFixPosition = 0;
  std::int32_t m_nExtra = 0;

 protected:
  // The base defaults, applied by every constructor whatever the class (the default constructor
  // starts with them as the members' initial values).
  void ResetBaseAttributes();
  // The corners of m_rcBase, turned by m_nAngle about m_ptCenter when it is not 0.
  void RebuildCorners();
  // Mirror's and Rotate90's common steps: reflect the base inside `bounds` unless the position is
  // `bounds`, then rebuild corners and position from the tracking angle.
  void RebuildInBounds(const plat::Rect& bounds);
  // Bounding box of four turned corners of `turned` (the rectangle before turning).
  static plat::Rect CornersBox(const std::array<plat::Point, 4>& corners, const plat::Rect& turned);
  // The size cursor of handle 1 to 8 as the handle lies once the object is turned by the
  // tracking angle.
  int TurnedSizeCursor(int handle) const;
  // What every Clone does once its copy is made: the source's tracking values go back to its
  // position, and the copy goes to the document (which then owns it) or else to the caller.
  CFrame* HandOverClone(std::unique_ptr<CFrame> copy, CTavikDoc* doc);
  // The copy a class's CloneForUndo makes: a new `T` on the tracking position with this object's
  // attributes; CloneAs is its Clone (the copy handed over as HandOverClone says).
  template <typename T>
  std::unique_ptr<CFrame> CopyOf() const {
    auto copy = std::make_unique<T>(m_rcTrackPosition);
    CopyAttributes(copy.get(), this);
    return copy;
  }
  template <typename T>
  CFrame* CloneAs(CTavikDoc* doc) {
    std::unique_ptr<CFrame> copy = CopyOf<T>();
    RebuildCorners();
    return HandOverClone(std::move(copy), doc);
  }
  // Settles the geometry once the corners hold a w x h rectangle turned by m_nAngle (about
  // any point): the centre between corners 0 and 2, the base rectangle of w x h whose top-left
  // turns onto corner 0 (the unit square at corner 0 when both sizes are 0), the centre, the
  // position (the corners' box when turned) and every tracking copy.
  void PlaceTurnedCorners(int w, int h);
  // The frame of a text that gave the base rectangle another right edge, `r`, while the turned
  // top-left corner stays where it is on paper: corners 1 and 2 go to r's right edge turned
  // about the centre, the base of r's size is the one whose top-left turns back onto corner 0
  // about the new centre, and the centre, position and tracking copies follow. A base of neither
  // width nor height becomes the unit square at `emptyAt`: corner 0 or that top-left. Answers the
  // new base.
  enum class EmptyFrameAt { Corner, TopLeft };
  plat::Rect FollowTextFrame(const plat::Rect& r, EmptyFrameAt emptyAt);
  // A new size and angle from the properties dialogs: the base keeps its top-left and takes
  // w x h, its corners turn by `angle` about the current centre, and the geometry settles as
  // PlaceTurnedCorners says (the object grows from its visible first corner).
  void ApplySizeAndRotation(int w, int h, int angle);
  // The rubber-band pen and raster operation the drags draw with.
  static void PrepareTrackingDc(plat::Dc& dc);
  static std::array<plat::Point, 4> CornersOf(const plat::Rect& r);
  // The new base rectangle for dragging `handle` to (x, y), after the base rule; the rectangle
  // object adjusts the anchor and aspect before it.
  struct HandleDrag {
    plat::Point anchor;
    bool symmetric = false;
    bool keepAspect = false;
    double ratio = 1.0;
    bool verticalOnly = false;
    bool horizontalOnly = false;
  };
  HandleDrag BaseHandleDrag(int handle, std::uint32_t flags) const;
  plat::Rect HandleDragRect(int handle, int x, int y, const HandleDrag& drag) const;
  // The two halves of a handle drag that every object shares: the absolute drag extent (doubled
  // about the middle when symmetric) and the rectangle of a chosen size at the anchor or middle.
  void HandleDragExtent(int x, int y, const HandleDrag& drag, int& adx, int& ady) const;
  plat::Rect PlaceHandleDragRect(int handle, int x, int y, const HandleDrag& drag, int width, int height) const;
  // The resize rule of objects whose handles turn with them (text boxes, line texts): the point
  // turned back about the centre, the anchor's corner kept; flag 4 keeps the aspect of the corner
  // handles, flag 8 resizes about the centre. `squareFromEmpty`: a frame of neither width nor
  // height keeps the aspect 1 under flag 4 (the line text's rule; others drag it freely).
  plat::Rect TurnedHandleRect(int handle, plat::Point point, std::uint32_t flags, bool squareFromEmpty = false) const;
};

// Colour indices 11 to 26 are the process (CMYK) colours.
inline bool IsProcessColor(int index) { return index >= 11 && index <= 26; }

// The shape-like objects (bordered text boxes, symbols, pictures, tables, figures), which a
// label outline search passes over.
bool IsShapeKindObject(const CFrame* obj);
// Rectangle helpers shared by the objects: union as the group takes it, and middles that do
// not overflow.
plat::Rect UnionOfRects(const plat::Rect& a, const plat::Rect& b);
// The smallest rectangle holding the points (count >= 1), its edges on the outermost points.
plat::Rect PointsBox(const plat::Point* points, int count);
plat::Point MiddleOf(const plat::Rect& r);
// The outline picture or the bordering or cut line (`kind`) holding `points` and `types` made from
// `source`: on its position rectangle, or for a cut line (`cut`) on its base rectangle with the
// points made relative to it, carrying `mirror` and the source's placement (the points are then
// neither mirrored nor turned). A picture may be empty; a line without points is none.
std::unique_ptr<CFrame> MakeShapeOfOutline(const CFrame& source, ObjectKind kind, bool cut,
                                           std::vector<plat::Point> points, std::vector<std::uint8_t> types,
                                           int mirror);
