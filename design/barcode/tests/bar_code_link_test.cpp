// A barcode linked to a field of the open records: which links count, taking a record's value
// and turning the copy into a plain barcode.
#include <gtest/gtest.h>

#include "design/barcode/bar_code_data.h"
#include "design/barcode/tests/bar_code_fixture.h"
#include "design/document/document_view.h"
#include "design/document/object_traits.h"
#include "design/document/tavik_doc.h"

namespace bar_code_test {
namespace {

using plat::Rect;

// A record grid with the fields Code and Name; the document's row picks the record.
class RecordView : public CDocumentView {
 public:
  std::vector<std::vector<std::u16string>> rows = {{u"ab12", u"Ann"}, {u"ab12", u"Bo"}, {u"cd34", u"Cy"}};
  std::optional<std::u16string> GetRecordFieldValue(int row, std::u16string_view field, int* found) const override {
    const int column = field == u"Code" ? 0 : field == u"Name" ? 1 : -1;
    if (column < 0 || row < 1 || row > int(rows.size())) return std::u16string();
    *found = 1;
    return rows[std::size_t(row - 1)][std::size_t(column)];
  }
};

class BarCodeLink : public BarCodeTest {
 protected:
  void SetUp() override {
    BarCodeTest::SetUp();
    doc.AddView(&view);
    doc.m_recordRow = 1;
  }
  void TearDown() override {
    doc.RemoveView(&view);
    BarCodeTest::TearDown();
  }
  CDrawBarCode* Add(int type, const std::u16string& data, bool linked, const std::u16string& field) {
    auto b = Make(type, data);
    b->FieldLinked = linked ? 1 : 0;
    b->LinkFieldName = field;
    return static_cast<CDrawBarCode*>(doc.AddObject(std::move(b)));
  }
  CTavikDoc doc;
  RecordView view;
};

// Only a link to a field the records hold is a linked field, and so makes the document's
// labels linked ones (the print dialog's record rows, the auto copy, the save check ask it).
TEST_F(BarCodeLink, OnlyALinkToAFieldTheRecordsHoldCounts) {
  const struct {
    bool linked;
    std::u16string field;
    bool answer;
  } cases[] = {{true, u"Code", true}, {true, u"Missing", false}, {false, u"Code", false}, {true, u"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field.begin(), c.field.end()) + (c.linked ? " linked" : " unlinked"));
    CDrawBarCode* b = Add(kBarCode128, u"X1", c.linked, c.field);
    EXPECT_EQ(b->HasLinkedField(), c.answer);
    EXPECT_EQ(HasLinkedField(b), c.answer) << "the registry answers as the object";
    EXPECT_EQ(doc.HasLinkedObjects(), c.answer);
    doc.RemoveObjects({b});
  }
}

// A record's value is taken once: the same value again changes nothing, a new one regenerates
// the code at the same corner; a missing field leaves the barcode as it is.
TEST_F(BarCodeLink, ARecordsValueIsTakenOnlyWhenItChanges) {
  CDrawBarCode* b = Add(kBarCode128, u"DESIGNED", true, u"Code");
  const plat::Point corner = b->m_rcBase.TopLeft();
  EXPECT_EQ(b->ApplyLinkData(), 1);
  EXPECT_EQ(b->BarCodeData, u"ab12");
  EXPECT_EQ(b->m_rcBase.TopLeft(), corner);
  Rect code;
  b->GenerateCode(&code);
  EXPECT_EQ(b->m_rcBase, code) << "the size of the new code";
  b->m_rcBase = Rect{corner.x, corner.y, corner.x + 7, corner.y + 7};
  doc.m_recordRow = 2;
  EXPECT_EQ(b->ApplyLinkData(), 0) << "record 2 holds the same code";
  EXPECT_EQ(b->m_rcBase.Width(), 7) << "and the code is not made again";
  doc.m_recordRow = 3;
  EXPECT_EQ(b->ApplyLinkData(), 1);
  EXPECT_EQ(b->BarCodeData, u"cd34");
  b->LinkFieldName = u"Missing";
  EXPECT_EQ(b->ApplyLinkData(), 0);
  EXPECT_EQ(b->BarCodeData, u"cd34");
}

// A linked copy turned plain keeps its value made valid for its symbology; a plain one keeps
// its data whatever it holds.
TEST_F(BarCodeLink, DisconnectingKeepsTheValueMadeValid) {
  const struct {
    int type;
    bool linked;
    std::u16string data, kept;
  } cases[] = {
      {kBarCode39, true, u"ab-1.z", u"AB-1.Z"},
      {kBarCodabar, true, u"a123b", u"A123B"},
      {kBarCodabar, false, u"a123b", u"a123b"},
      {kBarCode128, true, u"ab", u"ab"},
      {kBarEan13, true, u"4006381333931", u"400638133393"},  // its correct check digit goes
      {kBarEan13, true, u"4006381333932", u"4006381333932"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    CDrawBarCode* b = Add(c.type, u"0", c.linked, u"Code");
    b->BarCodeData = c.data;
    b->DisconnectLink();
    EXPECT_EQ(b->BarCodeData, c.kept);
    EXPECT_EQ(b->FieldLinked, 0);
    EXPECT_EQ(b->LinkFieldName, u"");
    EXPECT_FALSE(doc.HasLinkedObjects());
    doc.RemoveObjects({b});
  }
}

}  // namespace
}  // namespace bar_code_test
