#pragma once
// "Create Folder": the name of a new user template group, checked against the name rules and
// the groups that already exist in the parent folder.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/ui/dialog.h"

class CNewFolderDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 113;
  static constexpr unsigned IDC_NAME = 1221;

  explicit CNewFolderDlg(plat::Window* parent = nullptr);

  std::filesystem::path m_parentFolder;
  std::u16string m_name;     // preset by the caller; valid and unused after OK
  std::u16string m_caption;  // replaces the dialog's caption when not empty

  bool OnInitDialog() override;
  void OnOK() override;
};

// Asks for a new group's name in `parent` (`proposal` first) and makes the folder: the name made,
// or nothing when the user cancelled or the folder could not be made (34023 said).
std::optional<std::u16string> CreateGroupFolder(plat::Window* owner, const std::filesystem::path& parent,
                                                const std::u16string& proposal);
