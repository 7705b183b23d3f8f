#pragma once
// What the linked objects' tests share: a view that answers the record grid's lookups from a
// table of rows, and a document that shows it.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"

// Row r (from 1) of `rows` holds the values of the fields named in `fields`.
class FakeGridView : public CDocumentView {
 public:
  std::vector<std::u16string> fields;
  std::vector<std::vector<std::u16string>> rows;
  CTavikDoc* doc = nullptr;
  int updates = 0;

  CTavikDoc* GetDocument() const override { return doc; }
  bool IsRecordGridOpen() const override { return true; }
  std::optional<std::u16string> GetRecordFieldValue(int row, std::u16string_view field, int* found) const override {
    if (row < 1 || std::size_t(row) > rows.size()) return std::u16string();
    for (std::size_t c = 0; c < fields.size(); ++c) {
      if (fields[c] == field) {
        *found = 1;
        return rows[std::size_t(row - 1)][c];
      }
    }
    return std::u16string();
  }
  void OnUpdate(CDocumentView*, int, CFrame*) override { ++updates; }
};
