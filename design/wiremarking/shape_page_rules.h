#pragma once
// What the two shape pages compute from the values they hold, apart from their windows: the
// circumference the finished wrap-around label shows, its segment lengths, the automatic and the
// limited corner radii, the label widths that divide the tape into whole rows, and a stored profile
// taken onto the page. The pages hold inches; the rules work in 1/10 mm as the labels do.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "design/shell/model_flags.h"
#include "platform/base/geometry.h"
#include "design/wiremarking/wire_shape_profile.h"

// The cross-section as both pages hold it (inches).
struct ShapePageSection {
  int shape = 0;  // 0 Circle, 1 Oval, 2 Rectangle, 3 Others
  double diameter = 0.236;
  double thickness = 0.157;
  double width = 0.236;
  float cornerRadius = 0;
  double circumference = 0.709;

  // The profile's shape (or `shape` when given) and only that shape's sizes, each as its box shows
  // it: the sizes at three decimals, the corner radius at two.
  void TakeProfile(const WireShapeProfile& profile, int shapeToUse);
  void TakeProfile(const WireShapeProfile& profile) { TakeProfile(profile, profile.shape); }

  // Into a label (1/10 mm): the shape, and each size only when it is at least 1.0 (the corner
  // radius 0); a label keeps what the page has no good value for.
  template <class Label>
  void ApplySectionTo(Label& label) const {
    label.shape = shape;
    KeepSection(diameter, label.diameter);
    KeepSection(thickness, label.thickness);
    KeepSection(width, label.width);
    KeepSection(circumference, label.circumference);
    KeepPair(cornerRadius, label.cornerRadius, 0);
  }
  // From a label (1/10 mm) as the boxes show it: the sizes at three decimals, the corner radius
  // at two and no larger than half the smaller side.
  template <class Label>
  void TakeSectionFrom(const Label& label) {
    shape = label.shape;
    diameter = SectionInches(label.diameter);
    thickness = SectionInches(label.thickness);
    width = SectionInches(label.width);
    circumference = SectionInches(label.circumference);
    TakeCornerRadius(label.cornerRadius.cx);
  }
  static double SectionInches(double tenthMm);
  void TakeCornerRadius(int tenthMm);
  static void KeepSection(double inches, double& to);
  // Inches into whole 1/10 mm, kept when at least `least`.
  static void KeepTenthMm(float inches, std::int32_t& to, int least);
  // The same into both halves of a pair.
  static void KeepPair(float inches, plat::Size& to, int least);
};

// The label widths a shape page offers: one text per width ("3row(1.27inch)"), in order, repeats
// kept (the page adds each text once). `first` and `step` are the tape lost to the first row and
// to each further one, `sides` 2 for a label that takes its width twice, `gap` the tape between
// rows; `row` is the word of the texts.
struct TapeRows {
  int first, step, sides, gap;
};
std::vector<std::u16string> BuildTapeWidthList(ModelFlags flags, TapeRows rows, std::u16string_view row);
// The inches in a list text: the number between the first "(" and the first "inch)".
double ParseTapeWidthItem(std::u16string_view text);

// The wrap-around shape page's values.
struct WrapAroundShapeFields : ShapePageSection {
  int kind = 0;  // the label's: 0, 1, 5, 6 (the preview kinds 7, 8, 12, 13 count as those)
  float tapeWidth = 0.79f;
  std::u16string tapeWidthText;
  float overlapLength = 0;
  int overlapPercent = 25;
  float laminateLength = 0;
  int laminatePercent = 100;
  float tackLength = 0.12f;
  int tackPercent = 0;
  float visibleCircumference = 0.709f;
  float labelCornerRadius = 0;
  int autoLabelCornerRadius = 0;
  int labelColor = 1;
  int cmykPrint = 0;
  int fixPosition = 0;
  int rotation = 0;

  // One turn as it shows from outside, in inches (three decimals): the printed segment.
  float CalcVisibleCircumference() const;
  // Printed, overlap, laminate and tack segments in whole 1/10 mm, rounded up; what the kind does
  // not define is left as the caller had it.
  void CalcSegmentLengths(int* printed, int* overlap, int* laminate, int* tack) const;
  // With "Auto" on, the 4-R the label's segments allow; true when it changed.
  bool ApplyAutoRadius();
  // With "Auto" off, a 4-R larger than the label allows lowered to that.
  void ClampManualRadius();
  std::vector<std::u16string> BuildTapeWidthList(ModelFlags flags, std::u16string_view row) const;

 private:
  // The widths in 1/10 mm: W across the tape and P, O, Lm, Tk.
  struct Lengths {
    int W, P, O, Lm, Tk;
  };
  Lengths Measure() const;
};

// The flag shape page's values.
struct FlagShapeFields : ShapePageSection {
  int kind = 2;  // the label's: 2 I, 3 P, 4 T
  float bandWidth = 0.2f;
  float tapeWidth = 0.79f;
  std::u16string tapeWidthText;
  float flagLength = 1.97f;
  float distance = 0.2f;
  float overlapLength = 0.2f;
  float labelCornerRadius = 0;
  int autoLabelCornerRadius = 0;
  float jointRadius = 0;
  int autoJointRadius = 0;
  int upsideDown = 0;
  int labelColor = 1;
  int cmykPrint = 0;
  int fixPosition = 0;
  int rotation = 0;

  // Which radius boxes to write again after `UpdateAutoCornerRadius`.
  static constexpr unsigned kJointRadiusChanged = 1, kLabelCornerRadiusChanged = 2;
  // The automatic radii that are on (which: 0 both, 1 only R', 2 only 4-R), each limited by the
  // label's spans.
  unsigned UpdateAutoCornerRadius(int which);
  // At start-up: radii typed larger than the label allows lowered to that.
  void ClampCornerRadius();
  std::vector<std::u16string> BuildTapeWidthList(ModelFlags flags, std::u16string_view row) const;
};
