#pragma once
// The GHS template search: the file-name patterns of the search page's answers and the scan of a
// template folder that lists the templates matching a pattern (and a keyword's tokens).

#include <string>
#include <string_view>
#include <vector>

// Answers of the signal-word, supplier and product-identifier questions.
enum GhsTagChoice : int { kGhsTagAll = 0, kGhsTagYes = 1, kGhsTagNone = 2 };

// One found template: its row number, file name and folder (full path: folder "\" file).
struct GhsTemplateRow {
  std::u16string m_number;
  std::u16string m_file;
  std::u16string m_dir;
  bool operator==(const GhsTemplateRow&) const = default;
};

// Appends one pattern per pictogram count from the count choice up to 9 (templates with at least
// that many positions); a choice outside 0..9 gives one pattern without a count. An answer
// outside All/Yes/None adds nothing for its tag.
void BuildSearchPatterns(int countChoice, int signalWord, int supplier, int identifier,
                         std::vector<std::u16string>* patterns);

// Appends the files of `folder` matching `pattern` in name order (folders left out) and returns
// how many. Token count -2 lists every match, 0 none, a positive count those that pass the
// keyword token filter. A folder that cannot be read adds nothing.
int ScanTemplateFolder(std::u16string_view folder, std::u16string_view pattern, std::u16string_view tokens,
                       int tokenCount, std::vector<GhsTemplateRow>* rows);
