#pragma once
// Where the current GHS template lies, its file name split at the end tag, and the search for the
// sub-template of its layout group (the first template of the template folder with the same head).

#include <string>
#include <string_view>

// The first file of `folder` (in name order) that matches the wildcard pattern; empty when the
// folder cannot be read (silently) or nothing matches (with a message). The process's current
// folder is neither used nor changed. The GHS and safety-sign templates find their sub-templates so.
std::u16string FindSubTemplateIn(std::u16string_view folder, std::u16string_view pattern);

class GhsTemplateName {
 public:
  static constexpr std::uint32_t kMsgInvalidFileName = 44001;
  static constexpr std::u16string_view kNoSubTemplateText = u"Failed to find SubTemplate file.";

  bool ResetWithFolder(std::u16string_view folder);
  bool SetSubTemplateFolder(std::u16string_view folder);
  // Splits the name at the first "[END]" and the first ".lgb" (both case-sensitive).
  bool ParseFileName(std::u16string_view fileName);
  // 1 when the name parses (the folder becomes the template folder); else the invalid-name message
  // with the name, 0, and the template folder as it was.
  int SetFromFileName(std::u16string_view fileName, std::u16string_view folder);
  bool IsValid() const;
  std::u16string GetFileName() const;
  std::u16string GetPath() const;
  // FindSubTemplateIn the sub-template folder.
  std::u16string FindSubTemplateFile(std::u16string_view pattern) const;
  // The folder, a backslash and the sub-template's name; the folder and backslash alone when there
  // is none.
  std::u16string GetSubTemplatePath() const;

  const std::u16string& GetTemplateFolder() const { return m_templateFolder; }
  const std::u16string& GetSubTemplateFolder() const { return m_subTemplateFolder; }
  const std::u16string& GetHead() const { return m_head; }
  const std::u16string& GetTail() const { return m_tail; }
  const std::u16string& GetExtension() const { return m_extension; }

 private:
  std::u16string m_templateFolder;
  std::u16string m_subTemplateFolder;
  std::u16string m_head;
  std::u16string m_tail;
  std::u16string m_extension{u".lgb"};
};
