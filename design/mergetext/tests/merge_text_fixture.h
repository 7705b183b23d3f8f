#pragma once
// What the linked text tests share: the text tests' application, record helpers and test shapes,
// a view whose record grid holds a few records, and linked texts ready to lay out.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/mergetext/draw_merge_text.h"
#include "design/text/tests/text_fixture.h"

namespace merge_text_test {

using text_test::Read;
using text_test::ReadData;
using text_test::Write;

// A layout view whose record grid has the fields of `header` and the records of `rows` (row 1 on).
class GridView : public CDocumentView {
 public:
  std::vector<std::u16string> header = {u"Name", u"City", u"Blank"};
  std::vector<std::vector<std::u16string>> rows = {{u"Ann", u"Oslo", u""}, {u"Bo", u"Rome", u""}};
  bool gridOpen = true;
  CTavikDoc* doc = nullptr;
  CFrame* selected = nullptr;
  int undoSteps = 0, syncs = 0, invalidations = 0;

  CTavikDoc* GetDocument() const override { return doc; }
  std::optional<std::u16string> GetRecordFieldValue(int row, std::u16string_view field, int* found) const override {
    if (!gridOpen) return std::nullopt;
    if (row < 1 || row > int(rows.size())) return std::u16string();
    for (std::size_t c = 0; c < header.size(); ++c)
      if (header[c] == field) {
        *found = 1;
        return rows[std::size_t(row - 1)][c];
      }
    return std::u16string();
  }
  std::u16string GetRecordFieldNameList() const override {
    if (!gridOpen) return {};
    std::u16string list;
    for (const auto& h : header) list += h + u"\t";
    return list;
  }
  void Select(CFrame* obj, bool, bool) override { selected = obj; }
  void BeginUndoStep() override { ++undoSteps; }
  void EndUndoStep(bool) override { ++undoSteps; }
  void SyncTextToolState() override { ++syncs; }
  void InvalidateAll() override { ++invalidations; }
};

class MergeTextTest : public text_test::TextTest {
 protected:
  void SetUp() override {
    text_test::TextTest::SetUp();
    text_test::RegisterTestShapes();
    RegisterMergeTextTraits();
    view.doc = &doc;
    doc.AddView(&view);
    doc.m_recordRow = 1;
  }
  void TearDown() override {
    doc.RemoveView(&view);
    text_test::UnregisterTestShapes();
  }
  // A linked text on `r` in the document showing `text`, linked to `field`.
  CDrawMergeText* Add(const std::u16string& text, const plat::Rect& r, const std::u16string& field = u"",
                      const std::u16string& face = u"Liberation Mono") {
    auto t = std::make_unique<CDrawMergeText>(r);
    t->m_strFaceName = face;
    t->m_strFieldName = field;
    t->m_strText = text;
    t->m_nCharCount = std::uint16_t(text.size());
    t->m_nCharHeight = r.Height();
    t->m_rcLayout = r;
    return static_cast<CDrawMergeText*>(doc.AddObject(std::move(t)));
  }

  CTavikDoc doc;
  GridView view;
};

}  // namespace merge_text_test
