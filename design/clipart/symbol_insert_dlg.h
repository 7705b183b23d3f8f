#pragma once
// "Insert/Delete Clipart": the outline clipart of one group shown as a grid of thumbnails, five
// across and four down with a scroll bar by rows; the chosen file is inserted as print or cut data,
// and clipart files or whole groups are moved to the user's trash.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "design/document/object_traits.h"
#include "platform/ui/dialog.h"
#include "platform/ui/image_list.h"

namespace plat {
class PaintSurface;
}

class CSymbolInsertDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 170;
  static constexpr unsigned IDC_FILE_NAME = 1174, IDC_GROUPS = 1171, IDC_FILES = 1172, IDC_IMAGE = 1175,
                            IDC_SCROLL = 1457;
  static constexpr unsigned IDC_DELETE_CLIPART = 3, IDC_DELETE_GROUP = 4, IDC_INSERT_AS_CUT = 5;
  static constexpr unsigned IDB_GROUP_IMAGES = 142, IDB_FILE_IMAGES = 145;
  static constexpr int kMarginX = 5, kMarginY = 5;

  explicit CSymbolInsertDlg(plat::Window* parent = nullptr);

  std::filesystem::path m_clipartFolder;  // set by the caller
  // The caller's permission for "Insert as Cut-shape": a cutter model on a page of one strip.
  bool m_bCutPermission = false;
  // The result after OK: the group's folder, the file name with ".pcf", and how to insert it
  // (1 print data, 2 cut data).
  std::filesystem::path m_groupFolder;
  std::u16string m_strCurrentFile;
  int m_nResult = 0;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnLButtonDown(unsigned flags, plat::Point point) override;
  void OnLButtonDblClk(unsigned flags, plat::Point point) override;
  const plat::CommandMap& GetCommandMap() const override;

  void FillGroupList();
  void FillFileList();
  // Reads the group's symbols for the grid and sets the scroll range by rows.
  void BuildThumbnails();
  void DrawThumbnails(plat::PaintSurface& surface) const;
  // The cell (column, row of the visible grid) under a point of the dialog's client area.
  bool HitTestCell(plat::Point point, int* column, int* row) const;

  int m_nRows = 4, m_nColumns = 5;
  int m_nSelectedColumn = -1, m_nSelectedRow = -1;
  int m_nScrollMax = 0;

 private:
  void OnGroupChanged();
  void OnFileChanged(plat::Notification& n);
  void OnFileKeyDown(plat::Notification& n);
  void OnFileDblClick(plat::Notification& n);
  void OnScroll(plat::Notification& n);
  void OnInsertAsCutShape();
  void OnDeleteClipart();
  void OnDeleteGroup();
  // Ends with `result` when a file is chosen; else the file list takes the focus.
  void Insert(int result);
  void SelectCellItem(int column, int row);
  void UpdateButtons();
  void Redraw();
  int ScrollPos() const;
  std::u16string SelectedGroup() const;

  struct Thumbnail {
    OutlineFields outline;  // the points moved to the origin, extents their largest coordinates
  };
  std::vector<std::optional<Thumbnail>> m_thumbnails;
  std::vector<std::u16string> m_groups;
  plat::ImageList m_groupImages, m_fileImages;
};
