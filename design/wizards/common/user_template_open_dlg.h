#pragma once
// "Load User Template File": a wizard's user template store by group, the templates of the chosen
// group under their users' names, the selected one previewed as the bound model prints it, and
// the store moved to another folder. One class over the store's parameter set; the GHS and the
// safety-sign wizards each name theirs.

#include <filesystem>
#include <string>
#include <vector>

#include "design/document/tavik_doc.h"
#include "design/wizards/common/user_templates.h"
#include "platform/ui/dialog.h"
#include "platform/ui/paint_surface.h"

class CWizardTemplateOpenDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDC_FILE_NAME = 1113;
  static constexpr unsigned IDC_ROOT = 1119;
  static constexpr unsigned IDC_HSCROLL = 1196;
  static constexpr unsigned IDC_VSCROLL = 1215;

  CWizardTemplateOpenDlg(const UserTemplateStoreKind& kind, plat::Window* parent);

  const UserTemplateStoreKind& m_kind;
  std::filesystem::path m_rootFolder;  // set by the caller; may change (fallback, location button)
  std::u16string m_selectedGroup;      // after OK: the group, empty when none was selected
  std::u16string m_selectedFileName;   // the selected template's whole file name
  CTavikDoc* m_pWorkDocument = nullptr;  // its tape width is the preview's
  bool m_previewValid = true;

  bool OnInitDialog() override;
  void OnOK() override;
  const plat::CommandMap& GetCommandMap() const override { return m_commands; }

  // The number of groups; -1 when the root cannot be entered.
  int FillFolderList();
  void FillFileList(int group);
  // Draws the selected file; false when nothing was drawn.
  bool LoadTemplatePreview(plat::PaintSurface& surface);
  void OnFolderSelected();
  void OnSpecifyLocation();
  void OnListDblClk(plat::Notification& n);
  void OnListItemChanged(plat::Notification& n);
  void OnPreviewScroll(plat::Notification& n);

 private:
  void ShowSelection();
  void ResetScrollBars();
  std::filesystem::path GroupPath() const;

  plat::CommandMap m_commands;
  std::vector<std::u16string> m_groups;
};

class CGhsWizardTemplateOpenDlg : public CWizardTemplateOpenDlg {
 public:
  explicit CGhsWizardTemplateOpenDlg(plat::Window* parent = nullptr) : CWizardTemplateOpenDlg(kGhsUserTemplates, parent) {}
};
