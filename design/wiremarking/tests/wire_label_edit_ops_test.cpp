// Both wire labels, every kind in every turn, under the editing operations that act on a label as a
// whole, alone and as members of groups: mirrored and scaled they move whole (body, cut lines and
// texts together) and keep their size; colours the model cannot print leave the label and its
// children; the colour-zero pass draws only what its colours share; the size cursors turn with them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "design/document/document_view.h"
#include "design/document/group_frame.h"
#include "design/document/tests/app_environment.h"
#include "design/shell/tavik_app.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/wrap_around.h"
#include "platform/gdi/dc.h"

namespace {

using plat::Rect;

constexpr int kWrapKinds[] = {0, 1, 5, 6};
constexpr int kFlagKinds[] = {2, 3, 4};

// One label of `kind` in marker turn `turn` at (1000, 2000), laid out.
std::unique_ptr<CWireLabel> Label(int kind, int turn) {
  std::unique_ptr<CWireLabel> label;
  if (kind == 0 || kind == 1 || kind == 5 || kind == 6) {
    auto w = std::make_unique<CWrapAround>(Rect{1000, 2000, 1100, 2100}, kind);
    w->repeatCode = 2;
    w->textBox->SetText(u"W12");
    label = std::move(w);
  } else {
    auto f = std::make_unique<CFlagTypeP>(Rect{1000, 2000, 1100, 2100}, kind);
    f->sameAsText1 = 0;
    f->text1Box->SetText(u"F12");
    f->text2Box->SetText(u"back");
    label = std::move(f);
  }
  label->kind = kind;
  label->rotation = turn;
  label->m_nOutputMode = 4;
  for (CDrawText* t : label->Texts()) t->m_strFaceName = u"Liberation Sans";
  label->fontName = u"Liberation Sans";
  label->EndTrack(nullptr, 0);
  return label;
}

// Each label in each turn, named for the trace.
void ForEveryLabel(const std::function<void(int kind, int turn)>& test) {
  for (int turn = 0; turn < 4; ++turn) {
    for (int kind : kWrapKinds) {
      SCOPED_TRACE("wrap-around kind " + std::to_string(kind) + " turn " + std::to_string(turn));
      test(kind, turn);
    }
    for (int kind : kFlagKinds) {
      SCOPED_TRACE("flag kind " + std::to_string(kind) + " turn " + std::to_string(turn));
      test(kind, turn);
    }
  }
}

// Where the label and each of its parts lie.
std::vector<Rect> Parts(const CWireLabel& l) {
  std::vector<Rect> parts{l.m_rcPosition.Normalized(), l.labelBody->m_rcPosition.Normalized(),
                          l.cutLines->m_rcPosition.Normalized()};
  for (const CDrawText* t : l.Texts()) parts.push_back(t->m_rcPosition.Normalized());
  return parts;
}

// `parts` moved by (dx, dy).
std::vector<Rect> Moved(std::vector<Rect> parts, int dx, int dy) {
  for (Rect& r : parts) r.Offset(dx, dy);
  return parts;
}

// A plain member that widens a group beyond its label.
std::unique_ptr<CFrame> Block(const Rect& r) {
  auto f = std::make_unique<CFrame>(r);
  f->m_nAngle = f->m_nTrackAngle = 0;
  return f;
}

class WireLabelEditing : public testing::Test {
 protected:
  void SetUp() override { PrepareTestApplication("wire_label_editing_"); }
};

TEST_F(WireLabelEditing, MirroredAloneOrInAGroupTheWholeLabelMovesToItsMirroredPlace) {
  const Rect box{0, 0, 5000, 5000};
  ForEveryLabel([&](int kind, int turn) {
    for (bool grouped : {false, true}) {
      SCOPED_TRACE(grouped ? "in a group" : "alone");
      std::unique_ptr<CWireLabel> owned = Label(kind, turn);
      CWireLabel* label = owned.get();
      const std::vector<Rect> before = Parts(*label);
      const int angle = label->m_nAngle;
      // The base, which the turn is made about, is reflected inside the box.
      const Rect b = label->m_rcBase.Normalized();
      const int dx = box.left + box.right - b.right - b.left;
      if (grouped) {
        CGroupFrame group;
        group.AddMember(std::move(owned));
        group.AddMember(Block({300, 300, 400, 400}));
        group.Mirror(box);
        EXPECT_EQ(Parts(*label), Moved(before, dx, 0));
        EXPECT_EQ(label->m_nAngle, angle);
        continue;
      }
      label->Mirror(box);
      EXPECT_EQ(Parts(*label), Moved(before, dx, 0));
      EXPECT_EQ(label->m_nAngle, angle) << "the text still reads";
    }
  });
}

TEST_F(WireLabelEditing, AScaledGroupMovesItsLabelsAnchorAndTheLabelKeepsItsSize) {
  ForEveryLabel([&](int kind, int turn) {
    for (int depth : {1, 2}) {
      SCOPED_TRACE(depth == 1 ? "in a group" : "in a nested group");
      std::unique_ptr<CWireLabel> owned = Label(kind, turn);
      CWireLabel* label = owned.get();
      const std::vector<Rect> before = Parts(*label);
      auto inner = std::make_unique<CGroupFrame>();
      inner->AddMember(std::move(owned));
      inner->AddMember(Block({500, 1500, 600, 1600}));
      std::unique_ptr<CGroupFrame> outer = std::move(inner);
      if (depth == 2) {
        auto nesting = std::make_unique<CGroupFrame>();
        nesting->AddMember(std::move(outer));
        nesting->AddMember(Block({400, 1400, 450, 1450}));
        outer = std::move(nesting);
      }
      // Twice as large from the group's top-left: the label's top-left goes twice as far from it.
      const Rect o = outer->m_rcPosition.Normalized();
      const Rect n{o.left, o.top, o.left + 2 * (o.right - o.left), o.top + 2 * (o.bottom - o.top)};
      outer->ScaleToRect(nullptr, n, o);
      const Rect& p = before[0];
      const int x = o.left + 2 * (p.left - o.left), y = o.top + 2 * (p.top - o.top);
      EXPECT_EQ(Parts(*label), Moved(before, x - p.left, y - p.top));
    }
  });
}

TEST_F(WireLabelEditing, ScaledAloneTheLabelMovesToTheNewRectangleAtItsSize) {
  ForEveryLabel([&](int kind, int turn) {
    std::unique_ptr<CWireLabel> label = Label(kind, turn);
    const std::vector<Rect> before = Parts(*label);
    const Rect o = before[0];
    const Rect n{3000, 500, 3000 + 3 * (o.right - o.left), 500 + 3 * (o.bottom - o.top)};
    EXPECT_TRUE(label->ScaleToRect(nullptr, n, o));
    EXPECT_EQ(Parts(*label), Moved(before, n.left - o.left, n.top - o.top));
    EXPECT_FALSE(label->ScaleToRect(nullptr, n, n)) << "the same rectangle changes nothing";
  });
}

// Colours a model cannot print and what replaces them, on a model without custom colours or full
// colour printing (the label colour of the non-laminated wrap-arounds is 27, of the others 4 for
// wrap-arounds and 27 for flags; text colour 1).
TEST_F(WireLabelEditing, ColoursTheModelCannotPrintLeaveTheLabelAndItsChildren) {
  struct Case {
    const char* name;
    ModelFlags model;
    int keep, label, text;
    bool labelOut, textOut;
  };
  const ModelFlags plain = Flag(ModelBit::QLPA1), custom = Flag(ModelBit::QLPA7X), w1 = Flag(ModelBit::QLPW1),
                   y4 = Flag(ModelBit::QLPY4), cmyk = Flag(ModelBit::QLPK9);
  const Case cases[] = {
      {"spot colours 28-37 and the custom 38-40", plain, 1, 30, 38, true, true},
      {"kept by the caller yet refused by the model", plain, 30, 30, 2, true, false},
      {"kept by the caller", plain, 38, 38, 39, false, true},
      {"printable", plain, 1, 4, 1, false, false},
      {"a custom-colour model refuses 5, 6, 9 and the process colours", custom, 1, 6, 12, true, true},
      {"a custom-colour model prints 38-40", custom, 1, 40, 3, false, false},
      {"the last custom colour, 40, on a model without them", plain, 1, 40, 1, true, false},
      {"bit 16 refuses 5 and 9", w1, 1, 9, 5, true, true},
      {"bit 25 refuses 6, 9, 10 and 28-37", y4, 1, 10, 33, true, true},
      {"a full-colour model prints 28-37", cmyk, 1, 30, 37, false, false},
  };
  const ModelFlags program = theApp().m_modelFlags;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    theApp().m_modelFlags = c.model;
    ForEveryLabel([&](int kind, int turn) {
      std::unique_ptr<CWireLabel> label = Label(kind, turn);
      label->labelColor = label->labelBody->m_nColorIndex = c.label;
      label->textColor = c.text;
      for (CDrawText* t : label->Texts()) t->m_nColorIndex = c.text;
      auto* flag = dynamic_cast<CFlagTypeP*>(label.get());
      if (flag != nullptr) flag->labelBody->markingLineColor = c.text;
      // Grouped: the group hands the call to its members.
      CGroupFrame group;
      CWireLabel* member = label.get();
      group.AddMember(std::move(label));
      EXPECT_EQ(group.AdjustColorIndexForModel(c.keep, c.model), c.labelOut || c.textOut);
      const int replacement = kind == 0 || kind == 5 || flag != nullptr ? 27 : 4;
      const int labelColor = c.labelOut ? replacement : c.label, textColor = c.textOut ? 1 : c.text;
      EXPECT_EQ(member->labelColor, labelColor);
      EXPECT_EQ(member->labelBody->m_nColorIndex, labelColor);
      EXPECT_EQ(member->textColor, textColor);
      for (const CDrawText* t : member->Texts()) EXPECT_EQ(t->m_nColorIndex, textColor);
      if (flag != nullptr) {
        EXPECT_EQ(flag->labelBody->markingLineColor, textColor);
      }
    });
  }
  theApp().m_modelFlags = program;
}

TEST_F(WireLabelEditing, TheSizeCursorsTurnWithTheLabel) {
  // Handles 1 to 8 of an unturned label; a quarter turn swaps across and along.
  const int upright[] = {kCursorSizeNWSE, kCursorSizeNS, kCursorSizeNESW, kCursorSizeWE};
  ForEveryLabel([&](int kind, int turn) {
    std::unique_ptr<CWireLabel> label = Label(kind, turn);
    // Turn t stands at (4 - t) quarter turns: handles move on two places a quarter.
    for (int h = 1; h <= 8; ++h)
      EXPECT_EQ(label->GetHandleCursor(h), upright[std::size_t((h - 1 + 2 * turn) % 4)]) << "handle " << h;
    EXPECT_EQ(label->GetHandleCursor(RotationHandle), kCursorRotation);
    EXPECT_EQ(label->GetHandleCursor(0), kCursorCross);
    EXPECT_EQ(label->GetHandleCursor(CornerHandle), kCursorCross);
  });
}

// The label drawn as a printer draws it, on a raster of the label's area: the pixels not white.
struct Printed {
  std::vector<bool> inked;
  bool Any() const { return std::find(inked.begin(), inked.end(), true) != inked.end(); }
};
Printed Print(const CWireLabel& label, const std::function<void(plat::Dc&)>& draw,
              COLORREF background = RGB(255, 255, 255)) {
  const Rect r = label.m_rcPosition.Normalized();
  const int w = r.right - r.left + 20, h = r.bottom - r.top + 20;
  plat::Dc dc = plat::Dc::CreateRaster(w, h, 254);
  plat::DeviceCaps caps = dc.Caps();
  caps.technology = plat::DT_RASPRINTER;
  dc.SetDeviceCaps(caps);
  dc.FillSolidRect(Rect{0, 0, w, h}, background);
  dc.SetWindowOrg(r.left - 10, r.top - 10);
  draw(dc);
  dc.SetWindowOrg(0, 0);
  Printed p;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.inked.push_back(dc.GetPixel(x, y) != RGB(255, 255, 255));
  return p;
}

// The colour-zero pass of a colour print: pass 0 draws only the colours the full-colour pages
// share (28 to 36, and 1 to 10 and 38 to 40 of a label printed in full colour), any other pass
// the rest; a body of colour 27 never, nor the cut lines; a label that only cuts draws nothing, one
// that only prints draws as one that also cuts.
TEST_F(WireLabelEditing, TheColourZeroPassDrawsOnlyTheColoursItShares) {
  g_nPrintKind = 0;
  g_nPrintPass = 1;
  // Colour 0 prints white, as a print run sets it.
  auto& table = theApp().m_colorTable;
  const auto program = table;
  table[0] = RGB(255, 255, 255);
  ForEveryLabel([&](int kind, int turn) {
    std::unique_ptr<CWireLabel> label = Label(kind, turn);
    label->labelColor = label->labelBody->m_nColorIndex = 4;
    label->textColor = 1;
    for (CDrawText* t : label->Texts()) t->m_nColorIndex = 1;
    const Printed drawn = Print(*label, [&](plat::Dc& dc) { label->Draw(dc); });
    ASSERT_TRUE(drawn.Any());
    EXPECT_FALSE(Print(*label, [&](plat::Dc& dc) { label->DrawInColorZero(dc, 0); }).Any())
        << "blue and black are not the full-colour pages'";
    EXPECT_EQ(Print(*label, [&](plat::Dc& dc) { label->DrawInColorZero(dc, 3); }).inked, drawn.inked);
    label->cmykPrint = 1;
    EXPECT_EQ(Print(*label, [&](plat::Dc& dc) { label->DrawInColorZero(dc, 0); }).inked, drawn.inked)
        << "printed in full colour, they are";
    EXPECT_FALSE(Print(*label, [&](plat::Dc& dc) { label->DrawInColorZero(dc, 3); }).Any());
    label->cmykPrint = 0;
    // Without a body only the texts (and a flag's marking line) are left.
    label->labelColor = label->labelBody->m_nColorIndex = 27;
    const Printed texts = Print(*label, [&](plat::Dc& dc) { label->Draw(dc); });
    EXPECT_EQ(Print(*label, [&](plat::Dc& dc) { label->DrawInColorZero(dc, 3); }).inked, texts.inked);
    // Nor does it blank what lies under it: on an inked ground the full-colour pass of a label
    // printed in full colour leaves every dot inked.
    label->cmykPrint = 1;
    const Printed ground = Print(*label, [&](plat::Dc& dc) { label->DrawInColorZero(dc, 0); }, RGB(0, 0, 0));
    EXPECT_EQ(std::count(ground.inked.begin(), ground.inked.end(), false), 0);
    // The pages share 28 to 36, not 37: the texts (1) are not theirs either.
    label->cmykPrint = 0;
    for (const int k : {28, 36, 37}) {
      label->labelColor = label->labelBody->m_nColorIndex = k;
      EXPECT_EQ(Print(*label, [&](plat::Dc& dc) { label->DrawInColorZero(dc, 0); }).Any(), k != 37) << "colour " << k;
    }
    // A label that only prints draws in the pass as one that prints and cuts.
    label->labelColor = label->labelBody->m_nColorIndex = 4;
    label->m_nOutputMode = 1;
    EXPECT_EQ(Print(*label, [&](plat::Dc& dc) { label->DrawInColorZero(dc, 3); }).inked, drawn.inked);
    label->m_nOutputMode = 2;
    EXPECT_FALSE(Print(*label, [&](plat::Dc& dc) { label->DrawInColorZero(dc, 3); }).Any());
  });
  table = program;
}

}  // namespace
