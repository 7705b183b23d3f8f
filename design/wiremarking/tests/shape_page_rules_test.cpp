// The shape pages' rules: the worked wrap-around label on a 0.79 inch tape, the segment lengths of
// each kind from the cable's turns, the 4-R limits, the label width lists of every tape, the flag
// label's automatic radii and a stored profile taken onto a page.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "design/document/tests/app_environment.h"
#include "design/wiremarking/shape_page_rules.h"
#include "platform/base/text.h"

namespace {

constexpr ModelFlags kStandardTape = 0;
constexpr ModelFlags kTape2005 = ModelFlags{1} << 16;
constexpr ModelFlags kTape2745 = ModelFlags{1} << 25;

class ShapePageRules : public testing::Test {
 protected:
  void SetUp() override { PrepareTestApplication("shape_page_rules_"); }
};

// The worked label: a round cable of 0.236 inch (59.9 tenth-mm), a quarter turn of overlap.
WrapAroundShapeFields WorkedLabel(int kind) {
  WrapAroundShapeFields f;
  f.kind = kind;
  f.shape = 0;
  f.diameter = 0.236;
  f.overlapPercent = 25;
  f.tapeWidth = 0.79f;
  return f;
}

// Turn i round the worked cable.
double Turn(int i) { return (59.9f + 2.0 * i) * std::numbers::pi; }
int Up(double v) { return int(std::ceil(v)); }

std::string Text2(float v) { return plat::ToUtf8(plat::Format(u"%.2f", double(v))); }

TEST_F(ShapePageRules, TheWorkedLabelShowsItsCircumferenceAndGetsItsCornerRadius) {
  // Non-laminate: 196.04 rounded up to 197, that is 0.776 inch; self-laminate: one turn, 0.768.
  EXPECT_FLOAT_EQ(WorkedLabel(0).CalcVisibleCircumference(), 0.776f);
  EXPECT_FLOAT_EQ(WorkedLabel(1).CalcVisibleCircumference(), 0.768f);
  // The preview copies' kinds count as the label's.
  EXPECT_FLOAT_EQ(WorkedLabel(7).CalcVisibleCircumference(), 0.776f);
  EXPECT_FLOAT_EQ(WorkedLabel(8).CalcVisibleCircumference(), 0.768f);

  WrapAroundShapeFields f = WorkedLabel(0);
  int P = 0, O = 0, Lm = -1, Tk = -1;
  f.CalcSegmentLengths(&P, &O, &Lm, &Tk);
  EXPECT_EQ(P, 197);
  EXPECT_EQ(O, 49);
  EXPECT_EQ(Lm, -1) << "a kind's unused segment is left as the caller had it";
  EXPECT_EQ(Tk, -1);

  // "Auto" off changes nothing; on, the 4-R of spans 201 and 197 is 15 tenth-mm, shown "0.06".
  f.labelCornerRadius = 0.5f;
  EXPECT_FALSE(f.ApplyAutoRadius());
  EXPECT_EQ(f.labelCornerRadius, 0.5f);
  f.autoLabelCornerRadius = 1;
  EXPECT_TRUE(f.ApplyAutoRadius());
  EXPECT_EQ(Text2(f.labelCornerRadius), "0.06");
  EXPECT_FALSE(f.ApplyAutoRadius()) << "the same radius again is no change";
}

TEST_F(ShapePageRules, SegmentLengthsOfEachKindComeFromThePagesInches) {
  // Lengths typed in inches reach the rules as whole tenth-mm: 0.12 inch is 30, 0.2 inch is 51.
  const double w1 = Turn(1), w2 = Turn(2), w3 = Turn(3), w4 = Turn(4);
  struct Case {
    const char* what;
    int kind;
    float overlapLength;
    int overlapPercent;
    float laminateLength;
    int laminatePercent;
    float tackLength;
    int P, O, Lm, Tk;  // -1: not the kind's
  };
  const double o = 0.25 * w1, t = 30;  // a quarter overlap, 0.12 inch of tack
  const double hi = std::max(o, t), lo = std::min(o, t);
  const Case cases[] = {
      {"overlap as a length", 0, 0.2f, 0, 0, 100, 0.12f, Up(w1 - 51 + 51 * w2 / w1), 51, -1, -1},
      {"laminate one and a half turns", 1, 0, 25, 0, 150, 0.12f, Up(w1), -1, Up(w2 + 0.5 * w3), -1},
      {"laminate as a length", 1, 0, 25, 0.3f, 0, 0.12f, Up(w1), -1, 76, -1},
      {"rotatable, tack under the overlap", 5, 0, 25, 0, 100, 0.12f,
       Up((w1 - hi) + (hi - lo) * w2 / w1 + lo * w3 / w1), Up(t * w2 / w1 + (o - t)), -1, 30},
      {"rotatable laminated, one turn of laminate", 6, 0, 25, 0, 100, 0.12f,
       Up((w1 - hi) + (hi - lo) * w2 / w1 + lo * w3 / w1), Up(t * w2 / w1 + (o - t)),
       Up(((w1 - hi) * w2 + (hi - lo) * w3 + lo * w4) / w1), 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WrapAroundShapeFields f = WorkedLabel(c.kind);
    f.overlapLength = c.overlapLength;
    f.overlapPercent = c.overlapPercent;
    f.laminateLength = c.laminateLength;
    f.laminatePercent = c.laminatePercent;
    f.tackLength = c.tackLength;
    int P = -1, O = -1, Lm = -1, Tk = -1;
    f.CalcSegmentLengths(&P, &O, &Lm, &Tk);
    EXPECT_EQ(P, c.P);
    EXPECT_EQ(O, c.O);
    EXPECT_EQ(Lm, c.Lm);
    EXPECT_EQ(Tk, c.Tk);
    // The read-out is the printed segment in inches.
    EXPECT_FLOAT_EQ(f.CalcVisibleCircumference(), CTavikApp::HundredthMmToInch(10 * c.P));
  }
}

TEST_F(ShapePageRules, OtherSectionsReachTheRulesWithOneDecimal) {
  // An oval 0.157 x 0.236 inch is 39.9 x 59.9; a rectangle of those sides with a corner of 0.05
  // inch (13); a cable of 0.709 inch round (180.1).
  struct Case {
    int shape;
    double w1;
  };
  const double pi = std::numbers::pi;
  const double s = 39.9f, S = 59.9f, r = 13, C = 180.1f;
  const Case cases[] = {{1, (s + 2) * pi + 2 * S - 2 * s},
                        {2, (r + 1) * 2 * pi + 2 * (S - 2 * r) + 2 * (s - 2 * r)},
                        {3, C + 2 * pi}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    WrapAroundShapeFields f = WorkedLabel(1);
    f.shape = c.shape;
    f.cornerRadius = 0.05f;
    int P = 0, O = 0, Lm = 0, Tk = 0;
    f.CalcSegmentLengths(&P, &O, &Lm, &Tk);
    EXPECT_EQ(P, Up(c.w1));
  }
}

TEST_F(ShapePageRules, TheCornerRadiusStaysWithinWhatEachKindAllows) {
  // The worked cable on 0.79 inch (201): P 197, O 49 (non-laminate); laminate one turn; tack 30.
  struct Case {
    const char* what;
    int kind;
    float tapeWidth;
    const char* automatic;  // "Auto" on
    const char* lowered;    // "Auto" off, 1.00 typed
    double diameter = 0.236;
  };
  const Case cases[] = {
      {"non-laminate: half the width", 0, 0.79f, "0.06", "0.39"},
      {"non-laminate, narrow: half of 0.20 inch (51)", 0, 0.20f, "0.04", "0.10"},
      {"self-laminate: half the width", 1, 0.79f, "0.06", "0.39"},
      {"rotatable: the tack", 5, 0.79f, "0.06", "0.12"},
      {"rotatable laminated: the tack", 6, 0.79f, "0.06", "0.12"},
      // A cable of 0.04 inch: half its printed part and overlap, 0.10, below half the width; no
      // automatic radius on so short a strip.
      {"non-laminate, short: half the printed part and overlap", 0, 0.79f, "0.00", "0.10", 0.04},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WrapAroundShapeFields f = WorkedLabel(c.kind);
    f.tapeWidth = c.tapeWidth;
    f.diameter = c.diameter;
    f.autoLabelCornerRadius = 1;
    f.ApplyAutoRadius();
    EXPECT_EQ(Text2(f.labelCornerRadius), c.automatic);
    f.labelCornerRadius = 1.0f;
    f.ClampManualRadius();
    EXPECT_EQ(f.labelCornerRadius, 1.0f) << "an automatic radius is not limited again";
    f.autoLabelCornerRadius = 0;
    f.ClampManualRadius();
    EXPECT_EQ(Text2(f.labelCornerRadius), c.lowered);
    f.labelCornerRadius = 0.01f;
    f.ClampManualRadius();
    EXPECT_EQ(f.labelCornerRadius, 0.01f) << "a radius within the limit stays";
  }
  WrapAroundShapeFields other = WorkedLabel(3);
  other.autoLabelCornerRadius = 1;
  other.labelCornerRadius = 0.5f;
  EXPECT_FALSE(other.ApplyAutoRadius()) << "a kind of no wrap-around page keeps its radius";
  EXPECT_EQ(other.labelCornerRadius, 0.5f);
}

struct ListCase {
  const char* what;
  int kind;  // < 2 or 5, 6: wrap-around; 2 to 4: flag
  ModelFlags model;
  std::size_t count;
  const char* first;
  const char* last;
};

std::vector<std::string> WidthList(int kind, ModelFlags model) {
  std::vector<std::u16string> list;
  if (kind >= 2 && kind <= 4) {
    FlagShapeFields f;
    f.kind = kind;
    list = f.BuildTapeWidthList(model, u"row");
  } else {
    WrapAroundShapeFields f;
    f.kind = kind;
    list = f.BuildTapeWidthList(model, u"row");
  }
  std::vector<std::string> out;
  for (const auto& s : list) out.push_back(plat::ToUtf8(s));
  return out;
}

TEST_F(ShapePageRules, LabelWidthListsDivideEachTapeIntoRows) {
  const ListCase cases[] = {
      {"wrap-around, standard tape", 0, kStandardTape, 16, "1row(3.91inch)", "16row(0.20inch)"},
      {"self-laminate, standard tape", 1, kStandardTape, 16, "1row(3.91inch)", "16row(0.20inch)"},
      {"rotatable, standard tape", 5, kStandardTape, 9, "1row(1.96inch)", "9row(0.20inch)"},
      {"rotatable laminated, standard tape", 6, kStandardTape, 9, "1row(1.96inch)", "9row(0.20inch)"},
      {"wrap-around, 200 mm tape", 0, kTape2005, 32, "1row(7.85inch)", "32row(0.20inch)"},
      {"rotatable, 200 mm tape", 5, kTape2005, 18, nullptr, nullptr},
      {"wrap-around, 274.5 mm tape", 0, kTape2745, 45, "1row(10.76inch)", nullptr},
      {"rotatable, 274.5 mm tape", 6, kTape2745, 25, nullptr, nullptr},
      {"flag I, standard tape", 2, kStandardTape, 16, "1row(3.91inch)", "16row(0.20inch)"},
      {"flag T, standard tape", 4, kStandardTape, 16, "1row(3.91inch)", "16row(0.20inch)"},
      {"flag P, standard tape", 3, kStandardTape, 9, "1row(1.95inch)", "9row(0.19inch)"},
      {"flag I, 274.5 mm tape", 2, kTape2745, 45, "1row(10.76inch)", nullptr},
      {"a preview kind offers none", 7, kStandardTape, 0, nullptr, nullptr},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> list = WidthList(c.kind, c.model);
    ASSERT_EQ(list.size(), c.count);
    if (c.first != nullptr) {
      EXPECT_EQ(list.front(), c.first);
    }
    if (c.last != nullptr) {
      EXPECT_EQ(list.back(), c.last);
    }
  }
}

TEST_F(ShapePageRules, RowCountsComeFromTheCutWidthSoTextsRepeat) {
  // The flag's I and T lists on the standard tape, item for item.
  EXPECT_EQ(WidthList(2, kStandardTape),
            (std::vector<std::string>{"1row(3.91inch)", "2row(1.93inch)", "3row(1.27inch)", "4row(0.94inch)",
                                      "5row(0.74inch)", "6row(0.61inch)", "7row(0.51inch)", "8row(0.44inch)",
                                      "9row(0.39inch)", "10row(0.35inch)", "11row(0.31inch)", "12row(0.28inch)",
                                      "13row(0.25inch)", "14row(0.23inch)", "15row(0.22inch)", "16row(0.20inch)"}));
  EXPECT_EQ(WidthList(3, kStandardTape),
            (std::vector<std::string>{"1row(1.95inch)", "2row(0.96inch)", "3row(0.63inch)", "4row(0.47inch)",
                                      "5row(0.37inch)", "6row(0.30inch)", "7row(0.25inch)", "8row(0.22inch)",
                                      "9row(0.19inch)"}));
  // 274.5 mm: 45 widths, 42 texts; the 37th and 38th both 38row(0.24inch).
  const std::vector<std::string> wide = WidthList(2, kTape2745);
  EXPECT_EQ(std::set<std::string>(wide.begin(), wide.end()).size(), 42u);
  EXPECT_EQ(wide[36], "38row(0.24inch)");
  EXPECT_EQ(wide[37], "38row(0.24inch)");
  // 200 mm wrap-around: the 28th entry counts 29 rows, and the last two texts are one.
  const std::vector<std::string> w2005 = WidthList(0, kTape2005);
  EXPECT_EQ(w2005[27], "29row(0.23inch)");
  EXPECT_EQ(w2005[30], "32row(0.20inch)");
}

TEST_F(ShapePageRules, AListTextGivesItsInches) {
  const struct {
    const char16_t* text;
    double inches;
  } cases[] = {
      {u"3row(1.27inch)", 1.27}, {u"1row(10.76inch)", 10.76}, {u"abc", 0},
      {u"(2.5", 0},              {u"x(0.5inch)(3inch)", 0.5}, {u"0.7inch)", 0.7},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseTapeWidthItem(c.text), c.inches) << plat::ToUtf8(c.text);
}

TEST_F(ShapePageRules, FlagRadiiFollowTheirSpans) {
  // I-type, 0.79 x 1.97 inch: spans 201 and 500 give 20 tenth-mm, 0.08 inch.
  FlagShapeFields i;
  i.kind = 2;
  i.autoLabelCornerRadius = 1;
  EXPECT_EQ(i.UpdateAutoCornerRadius(0), FlagShapeFields::kLabelCornerRadiusChanged);
  EXPECT_EQ(Text2(i.labelCornerRadius), "0.08");
  EXPECT_EQ(i.UpdateAutoCornerRadius(0), 0u) << "unchanged the second time";

  // P-type with band and distance 0.2 inch: R' of spans 51 and 75 is 10 (a quarter of 201 - 51 is
  // 37), 0.04 inch; 4-R within that quarter: 0.08.
  FlagShapeFields p;
  p.kind = 3;
  p.autoJointRadius = 1;
  p.autoLabelCornerRadius = 1;
  EXPECT_EQ(p.UpdateAutoCornerRadius(1), FlagShapeFields::kJointRadiusChanged) << "only R' when asked";
  EXPECT_EQ(Text2(p.jointRadius), "0.04");
  EXPECT_EQ(p.labelCornerRadius, 0.0f);
  EXPECT_EQ(p.UpdateAutoCornerRadius(2), FlagShapeFields::kLabelCornerRadiusChanged);
  EXPECT_EQ(Text2(p.labelCornerRadius), "0.08");

  // A band as wide as the tape leaves no room for either radius.
  p.bandWidth = 0.79f;
  EXPECT_EQ(p.UpdateAutoCornerRadius(0),
            FlagShapeFields::kJointRadiusChanged | FlagShapeFields::kLabelCornerRadiusChanged);
  EXPECT_EQ(p.jointRadius, 0.0f);
  EXPECT_EQ(p.labelCornerRadius, 0.0f);
}

TEST_F(ShapePageRules, TypedFlagRadiiAreLoweredToTheLabelAtStartUp) {
  struct Case {
    const char* what;
    int kind;
    float distance;
    const char* joint;
    const char* corner;
  };
  // Tape 0.79 (201), band 0.2 (51): a quarter of the rest is 37 (0.15 inch); length 1.97 (500).
  const Case cases[] = {
      {"I: half the tape", 2, 0.2f, "1.00", "0.39"},
      {"P: a quarter of the tape beside the band", 3, 0.2f, "0.15", "0.15"},
      {"T: the distance when smaller", 4, 0.05f, "0.05", "0.15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlagShapeFields f;
    f.kind = c.kind;
    f.distance = c.distance;
    f.jointRadius = 1.0f;
    f.labelCornerRadius = 1.0f;
    f.ClampCornerRadius();
    EXPECT_EQ(Text2(f.jointRadius), c.joint);
    EXPECT_EQ(Text2(f.labelCornerRadius), c.corner);
  }
  FlagShapeFields automatic;
  automatic.kind = 3;
  automatic.autoJointRadius = automatic.autoLabelCornerRadius = 1;
  automatic.jointRadius = automatic.labelCornerRadius = 1.0f;
  automatic.ClampCornerRadius();
  EXPECT_EQ(automatic.jointRadius, 1.0f);
  EXPECT_EQ(automatic.labelCornerRadius, 1.0f);
}

TEST_F(ShapePageRules, AProfileReplacesOnlyItsShapesSizes) {
  // An oval of 3.99 x 5.99 mm: the page shows 0.157 x 0.236 inch and keeps its other sizes.
  FlagShapeFields f;
  f.diameter = 1.5;
  f.cornerRadius = 0.25f;
  f.circumference = 2.5;
  WireShapeProfile oval;
  oval.shape = 1;
  oval.thickness = 3.99;
  oval.width = 5.99;
  oval.diameter = 9;
  oval.cornerRadius = 2;
  oval.circumference = 9;
  f.TakeProfile(oval);
  EXPECT_EQ(f.shape, 1);
  EXPECT_EQ(f.thickness, 0.157);
  EXPECT_EQ(f.width, 0.236);
  EXPECT_EQ(f.diameter, 1.5);
  EXPECT_EQ(f.cornerRadius, 0.25f);
  EXPECT_EQ(f.circumference, 2.5);

  // A rectangle's corner radius at two decimals; the editor's shape may stand for the record's.
  WireShapeProfile rect = WireShapeProfile::FromInches(2, 0.3, 0.2, 0.4, 0.05f, 1);
  WrapAroundShapeFields w;
  w.TakeProfile(rect);
  EXPECT_EQ(w.shape, 2);
  EXPECT_EQ(w.thickness, 0.2);
  EXPECT_EQ(w.width, 0.4);
  EXPECT_EQ(w.cornerRadius, 0.05f);
  EXPECT_EQ(w.diameter, 0.236);
  w.TakeProfile(rect, 0);
  EXPECT_EQ(w.shape, 0);
  EXPECT_EQ(w.diameter, 0.3);
}

}  // namespace
