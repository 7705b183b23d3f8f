#pragma once
// "Insert Multi-Color Clipart": the groups of the colour clipart folder, the clipart files of the
// chosen group (label files of one picture at the origin), and a grid of their previews, five
// across and four down, scrolled by rows. After OK the folder names the chosen file.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/image_list.h"

namespace plat {
class PaintSurface;
}

class CVnSymbolInsertDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 148;
  static constexpr unsigned IDC_CURRENT_FILE = 1116, IDC_GROUPS = 1122, IDC_FILES = 1125, IDC_PREVIEW_AREA = 1139,
                            IDC_SCROLL = 1460, IDC_FIRST_CELL = 1461;  // cells 1461..1480, row by row
  static constexpr unsigned IDB_GROUP_IMAGES = 142, IDB_FILE_IMAGES = 145;
  static constexpr int kCells = 20, kColumns = 5, kRows = 4;

  explicit CVnSymbolInsertDlg(plat::Window* parent = nullptr);
  CVnSymbolInsertDlg(unsigned templateId, plat::Window* parent);

  void SetFolder(std::u16string_view folder);

  // On entry the colour clipart folder; after OK the chosen file's full path.
  std::u16string m_strFolder;
  std::u16string m_strGroup;
  int m_nCurrentKind = 0;          // 0 a ".lcb" file, 1 a ".lpb" file
  std::u16string m_strCurrentFile;  // without extension until OK
  int m_nSelectedCell = 0;          // 1..20, 0 for none
  int m_nScrollMax = 0;             // (rows of files - 4) x 100, or 0
  int m_nTopRow = 0;                // 1-based file row in the grid's first row; 0 for no files

  bool OnInitDialog() override;
  void OnOK() override;
  void OnLButtonDown(unsigned flags, plat::Point point) override;
  void OnLButtonDblClk(unsigned flags, plat::Point point) override;
  const plat::CommandMap& GetCommandMap() const override;

  // The groups listed: their number, -1 when the folder cannot be listed (after its message).
  int FillFolderList();
  // The files of `group` listed: their number, -1 for an unnamed group or one that cannot be listed.
  int FillFileList(int group);
  // Draws cell 1..20 with the picture of the file `name` (without extension) of the selected group.
  virtual void LoadPreview(int cell, const std::u16string& name, plat::PaintSurface& surface);
  void ShowThumbnailPage();
  bool HitTestCell(plat::Point point, int* cell) const;
  void UpdateScrollPos();

 protected:
  // The group and file pictures, the file list's column and the preview cells' drawing.
  void PrepareLists();
  // The chosen file's full path into the folder member; false (nothing changed) without a chosen
  // file or group.
  bool TakeChosenFile();

 private:
  void OnGroupSelected();
  void OnGroupDropDown();
  void OnFileChanged(plat::Notification& n);
  void OnFileDblClick(plat::Notification& n);
  void OnScroll(plat::Notification& n);
  void SelectCell(int cell);
  void ShowCurrentFile();
  std::filesystem::path GroupFolder(int group) const;

  plat::ImageList m_groupImages, m_fileImages;
  bool m_bRefreshing = false;
};
