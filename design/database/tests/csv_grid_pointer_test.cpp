// The linked objects the record grid's field drag offers: the linked texts of the selected fields,
// then (unless the label is cut only) their linked barcodes and images, then their linked symbols,
// each kind stacked from the top in column order, with the first record's values.

#include "design/barcode/draw_bar_code.h"
#include "design/database/tests/database_fixture.h"
#include "design/mergepict/merge_image_obj.h"
#include "design/mergepict/merge_symbol_obj.h"
#include "design/mergetext/draw_merge_text.h"

namespace {

// Checks the objects made for a field drag under three combinations of output mode and current
// colour. The view below stands in for the grid's owner and reports whatever colour the test sets,
// so one loaded selection can be dragged again in each case.
class ColorView : public GridOwnerView {
 public:
  int color = 1;
  int GetCurColor() const override { return color; }
};

class FieldObjects : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    colorView_.doc = &doc_;
    grid_.m_pView = &colorView_;
    ASSERT_TRUE(grid_.LoadDatabaseFile(Write("people.csv", "Name,City,Zip\nAnn,,0150\nBo,Rome,0200\n")));
    // Selects both records and all three fields: row 0 holds the field names, and data starts at
    // column 2, after the row label and Print columns. Two selected records still give one object
    // per kind and field, filled from Ann's row.
    grid_.m_grid.GridSelect(1, 2, 2, 4);
  }
  ColorView colorView_;
};

TEST_F(FieldObjects, EveryKindPerFieldInColumnOrder) {
  struct Case {
    int outputMode, color;
    bool prints;
    int cmyk;
  } cases[] = {{1, 1, true, 0}, {4, 12, true, 1}, {2, 3, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outputMode);
    doc_.m_outputMode = c.outputMode;
    colorView_.color = c.color;
    const auto objects = grid_.MakeFieldObjects();
    // Three fields times four kinds give 12; a cut only label leaves out barcodes and images,
    // giving 6.
    ASSERT_EQ(objects.size(), c.prints ? 12u : 6u);
    const char16_t* fields[] = {u"Name", u"City", u"Zip"};
    const char16_t* values[] = {u"Ann", u" ", u"0150"};
    int barcodeTop = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      // With 12 objects, i = 7 gives n = 1 and kind = 2, the City image; with 6, i = 4 gives n = 1
      // and kind = 1, the City symbol.
      const std::size_t n = i % 3;
      const std::size_t kind = i / 3;  // texts, barcodes, images, symbols; cut only: texts, symbols
      if (kind == 0) {
        const auto* t = dynamic_cast<const CDrawMergeText*>(objects[i].get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->m_strFieldName, fields[n]);
        EXPECT_EQ(t->m_strText, values[n]) << "an empty cell gives one space";
        // The blank City text therefore counts one character, not zero.
        EXPECT_EQ(t->m_nCharCount, t->m_strText.size());
        EXPECT_EQ(t->m_rcBase.top, int(60 * n));
        EXPECT_EQ(t->m_rcBase.Height(), 60);
        EXPECT_EQ(t->m_nColorIndex, c.color);
        EXPECT_EQ(t->m_bCmykPrint, c.cmyk);
      } else if (!c.prints || kind == 3) {
        const auto* s = dynamic_cast<const CMergeSymbolObj*>(objects[i].get());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->m_strFieldName, fields[n]);
      } else if (kind == 2) {
        const auto* m = dynamic_cast<const CMergeImageObj*>(objects[i].get());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->m_strFieldName, fields[n]);
      } else {
        const auto* b = dynamic_cast<const CDrawBarCode*>(objects[i].get());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->LinkFieldName, fields[n]);
        EXPECT_EQ(b->FieldLinked, 1);
        // Unlike the texts, barcodes keep colour 1 even when the view reports 12.
        EXPECT_EQ(b->m_nColorIndex, 1);
        EXPECT_EQ(b->BarCodeData, n == 1 ? u"" : values[n]) << "the barcode keeps an empty cell empty";
        EXPECT_EQ(b->m_rcBase.top, barcodeTop) << "stacked without gaps";
        EXPECT_EQ(b->m_rcPosition, b->m_rcBase);
        // Barcode heights are not fixed here, so each bottom edge becomes the top expected of the
        // next.
        barcodeTop = b->m_rcBase.bottom;
      }
    }
  }
}

}  // namespace
