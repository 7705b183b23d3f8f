#pragma once
// A safety-sign template's file name says what the template is: category, symbol, arrangement,
// text position and line count in the stem, the template type and its main and sub-text line
// counts in the type part. This is the split name of the current template and the search for
// the sub-template (the variant with the answers' line counts) that gives it its outline.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::u16string_view kSafetyTemplateExtension = u".lsb";
inline constexpr std::u16string_view kSafetyTypeTag = u"[TYPE]";
inline constexpr std::u16string_view kSafetyEndTag = u"[END]";

// Category codes: 0..4 symbol signs (prohibition, mandatory, warning, safe condition, fire
// prevention), 5..8 markings (warning, prohibition, mandatory, safe condition), 9 none or all.
inline constexpr int kSafetyNoCategory = 9;

struct SafetyCategory {
  std::u16string_view prefix;
  int code;
};

// Searched in this order, which is not the order of the codes.
inline constexpr SafetyCategory kSafetyCategoryTable[] = {
    {u"[SMBL_PROH]禁止_", 0}, {u"[SMBL_MAND]指示_", 1}, {u"[SMBL_WARN]注意_", 2},
    {u"[SMBL_SAFE]安全_", 3}, {u"[SMBL_FIRE]防火_", 4}, {u"[MARK_WARN]注意_", 5},
    {u"[MARK_KOUT]禁止_", 6}, {u"[MARK_MAND]指示_", 7}, {u"[MARK_SAFE]安全_", 8},
};

// The part of `text` from the first `startTag` before the first `endTag` through that end tag.
std::u16string ExtractTaggedPart(std::u16string_view text, std::u16string_view startTag, std::u16string_view endTag);
int CategoryCodeOfName(std::u16string_view text);
// 0 symbol path, 1 marking path, 2 no category.
int WizardPathOfName(std::u16string_view text);
// "[*]_" for 9 and any code the table lacks.
std::u16string_view GetCategoryPrefix(int code);

class SafetyTemplateName {
 public:
  static constexpr std::uint32_t kMsgInvalidFileName = 2902;
  static constexpr std::u16string_view kNoVariantText = u"Failed to search file .";

  bool ResetWithFolder(std::u16string_view folder);
  bool SetSubTemplateFolder(std::u16string_view folder);
  bool ParseFileName(std::u16string_view fileName);
  // 1 when the name parses (the folder becomes the template folder); else message 2902 with the
  // name and 0, the template folder as it was.
  int SetFromFileName(std::u16string_view fileName, std::u16string_view folder);
  bool IsValid() const;
  std::u16string GetFileName() const;
  std::u16string GetPath() const;
  int GetTextLineCount() const;
  // FindSubTemplateIn the sub-template folder.
  std::u16string FindSubTemplateFile(std::u16string_view pattern) const;
  std::u16string GetSubTemplatePath() const;
  // The type part becomes that of the stem's variant with m main-text and s sub-text lines.
  bool SelectSubTemplateVariant(int mainLines, int subLines);

  const std::u16string& GetTemplateFolder() const { return m_templateFolder; }
  const std::u16string& GetSubTemplateFolder() const { return m_subTemplateFolder; }
  const std::u16string& GetStem() const { return m_stem; }
  const std::u16string& GetTypePart() const { return m_typePart; }
  const std::u16string& GetTail() const { return m_tail; }

 private:
  std::u16string m_templateFolder;
  std::u16string m_subTemplateFolder;
  std::u16string m_stem;
  std::u16string m_typePart;
  std::u16string m_tail;
  std::u16string m_extension{kSafetyTemplateExtension};
};
