#include "design/wizards/ghs/ghs_template_name.h"

#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/ghs/ghs_text_table.h"
#include "platform/base/path.h"
#include "platform/base/wildcard.h"
#include "platform/ui/ui_types.h"

bool GhsTemplateName::ResetWithFolder(std::u16string_view folder) {
  m_templateFolder.clear();
  m_head.clear();
  m_tail.clear();
  m_subTemplateFolder = folder;
  m_extension = kGhsTemplateExtension;
  return true;
}

bool GhsTemplateName::SetSubTemplateFolder(std::u16string_view folder) {
  m_subTemplateFolder = folder;
  return true;
}

bool GhsTemplateName::ParseFileName(std::u16string_view fileName) {
  const std::size_t marker = fileName.find(kGhsEndTag);
  if (marker == std::u16string_view::npos) return false;
  const std::size_t headEnd = marker + kGhsEndTag.size();
  m_head = fileName.substr(0, headEnd);
  const std::size_t extension = fileName.find(kGhsTemplateExtension);
  if (extension == std::u16string_view::npos) return false;
  m_tail = extension > headEnd ? fileName.substr(headEnd, extension - headEnd) : std::u16string_view{};
  return true;
}

int GhsTemplateName::SetFromFileName(std::u16string_view fileName, std::u16string_view folder) {
  if (!ParseFileName(fileName)) {
    CTavikDoc::ShowMessage(kMsgInvalidFileName, plat::MB_OK | plat::MB_ICONEXCLAMATION,
                           CTavikApp::LoadStringRes(kMsgInvalidFileName) + std::u16string(fileName));
    return 0;
  }
  m_templateFolder = folder;
  return 1;
}

bool GhsTemplateName::IsValid() const {
  return !m_templateFolder.empty() && !m_subTemplateFolder.empty() && !GetFileName().empty() && !m_head.empty();
}

std::u16string GhsTemplateName::GetFileName() const { return m_head + m_tail + m_extension; }

std::u16string GhsTemplateName::GetPath() const { return m_templateFolder + u"\\" + GetFileName(); }

std::u16string FindSubTemplateIn(std::u16string_view folder, std::u16string_view pattern) {
  const auto found = plat::FindMatchingFiles(plat::ToFileSystemPath(folder), pattern);
  if (!found) return {};
  if (found->empty()) {
    CTavikDoc::ShowMessage(0, plat::MB_OK | plat::MB_ICONEXCLAMATION, std::u16string(GhsTemplateName::kNoSubTemplateText));
    return {};
  }
  return found->front();
}

std::u16string GhsTemplateName::FindSubTemplateFile(std::u16string_view pattern) const {
  return FindSubTemplateIn(m_subTemplateFolder, pattern);
}

std::u16string GhsTemplateName::GetSubTemplatePath() const {
  return m_subTemplateFolder + u"\\" + FindSubTemplateFile(m_head + u"*" + m_extension);
}
