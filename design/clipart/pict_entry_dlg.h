#pragma once
// "Register Clipart": the group folder of the clipart folder and the file name a new outline
// symbol is saved under, with a preview of the outline; "Add Group" names a new group.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/image_list.h"

class CDrawPict;
namespace plat {
class PaintSurface;
}

class CPictEntryDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 142;
  static constexpr unsigned IDC_GROUPS = 1080, IDC_ADD_GROUP = 1092, IDC_FILE_NAME = 1101, IDC_FILES = 1112,
                            IDC_IMAGE = 1106;
  static constexpr unsigned IDB_GROUP_IMAGES = 142, IDB_FILE_IMAGES = 145;

  // Reads the clipart folder.
  explicit CPictEntryDlg(plat::Window* parent = nullptr);

  std::filesystem::path m_clipartFolder;
  const CDrawPict* m_pPict = nullptr;  // the outline to preview, set by the opener
  std::u16string m_strFileName;        // the typed name
  // The result after OK: the group's folder with a separator at its end, and the file name
  // ending in ".pcf".
  std::u16string m_chosenFolder;
  std::u16string m_chosenFile;

  bool OnInitDialog() override;
  void OnOK() override;
  const plat::CommandMap& GetCommandMap() const override;

  // The groups listed: their number, or -1 when the clipart folder cannot be listed.
  int FillGroupList();
  // The files of group `group` listed: their number, 0 for an unnamed group, -1 when its folder
  // cannot be listed.
  int FillFileList(int group);
  // Draws the outline fitted into the preview area on white, inside a dotted frame.
  void BuildPreview(plat::PaintSurface& surface) const;
  // A new group made while no group exists; false when none was made.
  bool AddGroup();

 private:
  void OnAddGroups();
  void OnSelectGroup();
  void OnDropDownGroups();
  void OnListItemChanged(plat::Notification& n);
  void OnListDblClk(plat::Notification& n);
  // Makes the group named through the Add Group dialog (proposing `proposal`) and lists it;
  // false when cancelled or failed (after its message).
  bool MakeGroup(const std::u16string& proposal);
  // Selects the first group whose folder can be listed and lists it: its index, or -1.
  int SelectFirstUsableGroup();
  std::filesystem::path GroupFolder(int group) const;
  void ClearFileName();

  std::vector<std::u16string> m_groups;
  plat::ImageList m_groupImages, m_fileImages;
};

class CPictEntAddGrp : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 145;
  static constexpr unsigned IDC_NAME = 1118;

  explicit CPictEntAddGrp(plat::Window* parent = nullptr);

  std::filesystem::path m_clipartFolder;  // where the new group goes: no group there may bear its name
  std::u16string m_strGroupName;

  bool OnInitDialog() override;
  void OnOK() override;
};
