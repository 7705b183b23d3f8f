#pragma once
// One DXF import: the reader with the parsed drawing, the import settings, the drawing's
// placement on the label, and the conversion of every entity kind into DXF drawing objects
// (geometry into one DXF group, texts into text objects of their own).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "design/dxf/dxf_reader.h"
#include "design/shell/tavik_app.h"
#include "platform/base/geometry.h"

class CDrawDxf;
class CFrame;
class CTavikDoc;

// Where a converter puts what it makes and how drawing coordinates reach the label. A drawing
// point p lands at document (x0 + o.x, y0 - o.y) with o = m * ((p - base) * 10): one drawing unit
// is a millimetre (10 document units) times the scales, the y axis turns downwards, and blocks
// add their insertion point, scales and turn.
struct DxfPlacement {
  // The conversion's group: every geometry object of the import, in the order made.
  std::vector<std::unique_ptr<CDrawDxf>>* group = nullptr;
  // Exact: a block's origin inside another is not rounded to whole document units, so nested
  // blocks keep their places.
  double x0 = 0.0, y0 = 0.0;
  double bx = 0.0, by = 0.0;
  std::u16string layer;  // the inherited layer (entities on "0" or BYBLOCK take its line type)
  bool filter = false;   // only entities on a selected layer
  double sx = 1.0, sy = 1.0;  // millimetres per drawing unit along the block's own axes
  double rotation = 0.0;      // degrees; the objects' angle (texts add the placement's turn)
  // o = (m[0] dx + m[1] dy, m[2] dx + m[3] dy) with (dx, dy) = (p - base) * 10.
  std::array<double, 4> m{1.0, 0.0, 0.0, 1.0};

  // The top-level placement of a drawing: scale s from (bx, by) to (x0, y0).
  static DxfPlacement Top(double x0, double y0, double bx, double by, double s);
  double OffsetX(double x, double y) const { return m[0] * ((x - bx) * 10) + m[1] * ((y - by) * 10); }
  double OffsetY(double x, double y) const { return m[2] * ((x - bx) * 10) + m[3] * ((y - by) * 10); }
  // The exact document position, and the one boxes use (offsets truncated toward zero).
  double X(double x, double y) const { return x0 + OffsetX(x, y); }
  double Y(double x, double y) const { return y0 - OffsetY(x, y); }
  plat::Point BoxPoint(double x, double y) const;
  // The drawing's turn on the label: radians counter-clockwise in the drawing.
  double Turn() const;
};

// The six line-type rows of the settings, in their stored order.
enum DxfLineTypeRow { kLineConti, kLineCenter, kLineDot, kLinePhantom, kLineDashed, kLineOther, kLineTypeRows };

struct DxfLineTypeSetting {
  std::int32_t imported = 0;
  double width = 0.2;  // millimetres
};

struct DxfImportSettings {
  std::u16string FontName;
  double FontRate = 1.0;
  std::uint16_t FontWidth = 100;
  std::int32_t AllLayers = 1;
  CStringArray2 LayerList;
  std::int32_t PolyFill = 0;
  std::int32_t GetDim = 0;
  std::int32_t GetLeader = 0;
  std::int32_t GetAddLine = 0;
  // Only continuous lines are imported until the user says otherwise.
  std::array<DxfLineTypeSetting, kLineTypeRows> lineTypes{{{1, 0.2}, {0, 0.2}, {0, 0.2}, {0, 0.2}, {0, 0.2}, {0, 0.2}}};
  std::int32_t FillBlock = 0;
};

// The registry key of the settings, under the application's key.
inline constexpr char16_t kDxfSettingsSubKey[] = u"\\DxfInport";

inline constexpr unsigned IDS_DXF_NEST_EXCEEDED = 43090;  // "The nest of the block was exceeded by %d. ..."
inline constexpr unsigned IDS_MTEXT_TOO_LONG = 43063;
inline constexpr unsigned IDS_DXF_TOO_LARGE = 43091;
inline constexpr unsigned IDS_DXF_DAMAGED = 43098;

class CDxfImportContext : public CDxfReader {
 public:
  explicit CDxfImportContext(int ansiCodePage = plat::kCodePageWestern);
  ~CDxfImportContext();

  // The settings from the registry (defaults for what is missing); the block nesting depth
  // starts again from 0.
  void LoadDxfImportSettings();
  void SaveDxfImportSettings() const;

  // Fits the drawing onto the label and converts it inside one undo step: the texts, then one
  // DXF group of all geometry, are added to the document. A drawing beyond the import's limits
  // adds nothing and says so; returns false then.
  bool ConvertDrawing();
  void ConvertEntitySet(const CDxfEntitySet& set, const DxfPlacement& placement, double extraTextRotation);

  // Whether the entity is imported, with its pen width (0.1 mm) and line-type code.
  bool GetEntityPen(const std::u16string& inheritedLayer, const CDxfEntity& entity, int* penWidth,
                    int* lineType) const;

  // The converters.
  void ConvertLine(const CLine& r, const DxfPlacement& p);
  void ConvertRay(const CRay& r, const DxfPlacement& p);
  void ConvertXLine(const CXLine& r, const DxfPlacement& p);
  void ConvertPolyline(const CPolyLine& r, const DxfPlacement& p);
  void ConvertLeader(const CLeader& r, const DxfPlacement& p);
  void ConvertSolid(const CSolid& r, const DxfPlacement& p);
  void ConvertTrace(const CHLine& r, const DxfPlacement& p);
  void ConvertPoint(const CTen& r, const DxfPlacement& p);
  void ConvertArc(const CArc& r, const DxfPlacement& p);
  void ConvertCircle(const CCircle& r, const DxfPlacement& p);
  void ConvertEllipse(const CEllipse& r, const DxfPlacement& p);
  void ConvertSpline(const CSpline& r, const DxfPlacement& p);
  void ConvertMLine(const CMLine& r, const DxfPlacement& p);
  void ConvertInsert(const CInsert& r, const DxfPlacement& p);
  void ConvertDimension(const CDimension& r, const DxfPlacement& p);
  void ConvertText(const CText& r, const DxfPlacement& p);
  void ConvertMText(const CMText& r, const DxfPlacement& p);

  // The text lines of an MTEXT, formatting codes removed.
  static void SplitMTextLines(const CMText& r, std::vector<std::u16string>& lines);
  // The extent in pixels of a text in the import face at a height (logical units).
  plat::Size MeasureTextExtent(std::u16string_view text, double height) const;
  // The number after "AC" of a version text, or -1.
  static std::int32_t GetDxfVersionNumber(std::u16string_view version);

  DxfImportSettings m_settings;
  // Minimum x, maximum x, maximum y, minimum y of the drawing, in drawing units.
  std::array<double, 4> m_extents{0.0, 297.0, 210.0, 0.0};
  CTavikDoc* m_pDocument = nullptr;
  // The colour index of the active view, which texts and the group take.
  int m_currentColor = 1;
  // Shows a message to the user (the nesting and MTEXT messages); none: not shown.
  std::function<void(const std::u16string&)> m_showMessage;

  // Limits of one import: path points of all objects, and block expansions. A drawing that
  // needs more is refused as a whole.
  std::int64_t m_pointBudget = 8'000'000;
  std::int64_t m_expansionBudget = 1'000'000;

  // Blocks being expanded now; an expansion starts only below five.
  static std::int32_t BlockNestingDepth;

 private:
  struct TooLarge {};
  // Adds a finished geometry object to the conversion's group, within the point budget.
  void AddGeometry(const DxfPlacement& p, std::unique_ptr<CDrawDxf> object);
  void TakePoints(std::size_t count);
  // Expands a block at a placement; false when the nesting limit refused it.
  void ExpandBlock(const CBlock& block, DxfPlacement placement, double extraTextRotation);
  void ShowMessage(unsigned id, std::u16string text);
  // The gates every converter applies first.
  bool PassesGates(const CDxfEntity& e, const DxfPlacement& p) const;
  void AddText(std::unique_ptr<CFrame> text);
  const DxfLineTypeSetting& LineTypeOf(const std::u16string& name, int* code) const;

  std::vector<std::unique_ptr<CFrame>> m_texts;  // texts of this import, in order
  bool m_nestingReported = false;
};
