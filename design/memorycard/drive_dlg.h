#pragma once
// "Save in CF Card": the removable volumes as a folder tree, the card files of the chosen folder,
// folders created, renamed and deleted on the card, and on Save the place and file name checked
// and the path handed to the application. The dialog writes no job file itself. "Folder
// Settings" is the name entry of Create and Rename.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/ui/dialog.h"
#include "platform/ui/image_list.h"
#include "platform/ui/tree_view.h"

class CFolderDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 158;
  static constexpr unsigned IDC_FOLDER_NAME = 1221;

  explicit CFolderDlg(plat::Window* parent = nullptr);
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;

  std::u16string m_strFolderName;
  std::u16string m_strCaption;
};

// The layout's stored rectangles: "%d,%d,%d,%d" (left, top, right, bottom); nullopt unless all four
// numbers are there.
std::optional<plat::Rect> ReadLayoutRect(std::u16string_view text);
std::u16string WriteLayoutRect(const plat::Rect& rect);
// The list's columns from its width: a third, three quarters of that, and the rest.
std::array<int, 3> FileColumnWidths(int listWidth);

class CDriveDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 157;
  static constexpr unsigned IDC_FOLDERS = 1195, IDC_SPLITTER = 1197, IDC_FILES = 1199, IDC_FILE_LABEL = 1201,
                            IDC_FILE_NAME = 1204, IDC_HINT = 1207, IDC_CREATE = 1210, IDC_DELETE = 1213,
                            IDC_RENAME = 1216, IDC_REFRESH = 1218;

  // The first two are not used; the folder is kept only when it lies on a removable volume.
  CDriveDlg(int unused1, int unused2, std::u16string_view fileName, std::u16string_view folder,
            plat::Window* parent = nullptr);
  ~CDriveDlg() override;

  // The controls 1195, 1197 and 1199, bound on initialisation.
  plat::TreeView* m_treeFolders = nullptr;
  plat::Control* m_wndSplitter = nullptr;
  plat::ListView* m_listFiles = nullptr;
  std::u16string m_strFileName;
  std::u16string m_strExtension = u".bxr";
  std::u16string m_strOutputPath;
  std::u16string m_strFolder;
  // The layout (resizing and the separator between tree and list).
  plat::Size m_sizeLastClient{0, 0};
  plat::Size m_sizeMinWindow{0, 0};
  plat::Size m_sizeMinClient{0, 0};
  bool m_bDragging = false;
  plat::Point m_ptDragStart{0, 0};
  plat::Rect m_rcSplitterStart;
  plat::Rect m_rcDrag;
  int m_nDragMin = 0;
  int m_nDragMax = 0;
  // The desktop's icons the tree shows for volumes and folders.
  plat::ImageList m_imlSystem;
  bool m_bBusy = false;
  bool m_bJustRefreshed = false;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;
  const plat::CommandMap& GetCommandMap() const override;
  void OnSize(int cx, int cy) override;
  void OnLButtonDown(unsigned flags, plat::Point point) override;
  void OnMouseMove(unsigned flags, plat::Point point) override;
  void OnLButtonUp(unsigned flags, plat::Point point) override;
  // The west-east sizing cursor over the separator.
  std::optional<plat::Cursor> OnSetCursor(plat::Point point) override;

  void OnCreateFolder();
  void OnDeleteFolder();
  void OnRenameFolder();
  void OnRefresh();
  void OnItemExpandingFolders(plat::Notification& note);
  void OnSelChangingFolders(plat::Notification& note);
  void OnSelChangedFolders(plat::Notification& note);
  void OnItemChangedFiles(plat::Notification& note);

  void RefreshDrives(bool first);
  void SelectPath(const std::u16string& path, bool select);
  void OnFolderChanged(const std::u16string& path);
  void FillFileList();
  std::u16string GetItemPath(plat::TreeItem item) const;

 private:
  plat::TreeItem InsertPathItem(plat::TreeItem parent, const std::u16string& path);
  void AddExpandMarker(plat::TreeItem item);
  plat::TreeItem FindChildItem(plat::TreeItem first, std::u16string_view name) const;
  int DeleteChildItems(plat::TreeItem item);
  int FillFolderItems(plat::TreeItem item, const std::u16string& path);
  void SyncExpandMarker(plat::TreeItem item, const std::u16string& path);
  plat::TreeItem DriveItemOf(plat::TreeItem item) const;
  bool WaitForMedia(const std::u16string& path);
  std::u16string VolumeOf(const std::u16string& path) const;
  // A name for a folder from the name entry: empty when the user stopped.
  std::u16string AskFolderName(std::u16string_view caption, std::u16string name, const std::u16string& parent,
                               bool renaming, const std::u16string& old);
  void LoadLayout();
  void SaveLayout();
  void InitFileColumns();
  void DrawDragFrame(const plat::Rect& rect);

  std::vector<std::u16string> m_volumes;
};

// The texts of the dialog's messages, their numbers in the string table.
namespace cardmsg {
inline constexpr unsigned kCannotAccess = 45110, kNoRootFolder = 45111, kRootExists = 45112, kCreateFailed = 45113,
                          kRootCreated = 45114, kInputFolderName = 45115, kFolderNameRule = 45116,
                          kFolderExists = 45117, kFolderNotFound = 45118, kRenameFailed = 45119,
                          kDeleteQuestion = 45120, kDeleteFailed = 45121, kWrongPlace = 45122,
                          kInputFileName = 45123, kFileNameRule = 45124, kOverwrite = 45125, kOverwriteFailed = 45126,
                          kAddFolderCaption = 45127, kRenameCaption = 45128, kNewFolder = 45129, kColumnName = 45130,
                          kColumnSize = 45131, kColumnTime = 45132;
}  // namespace cardmsg
