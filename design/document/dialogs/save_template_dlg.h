#pragma once
// "Save a New User Template": the group (a new one may be created), the template's file name,
// and for a linked label the file type and encoding of the data written beside it. The dialog
// only chooses; the command writes.

#include <filesystem>
#include <string>
#include <vector>

#include "design/document/tavik_doc.h"
#include "platform/ui/dialog.h"

class CSaveTemplateDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 111;
  static constexpr unsigned IDC_FOLDER = 1119;
  static constexpr unsigned IDC_GROUPS = 1872;
  static constexpr unsigned IDC_FILES = 1871;
  static constexpr unsigned IDC_FILE_NAME = 1203;
  static constexpr unsigned IDC_ENCODING = 1866;
  static constexpr unsigned IDC_FILE_TYPE = 1867;
  static constexpr unsigned IDC_CREATE_FOLDER = 1868;

  explicit CSaveTemplateDlg(plat::Window* parent = nullptr);

  std::filesystem::path m_folder;      // set by the caller; may become the fallback folder
  std::filesystem::path m_resultPath;  // after OK: folder, group, file name
  std::u16string m_fileName;
  int m_encodingIndex = -1;  // Unicode, Unicode big endian, UTF-8, Shift-JIS
  int m_fileTypeIndex = -1;  // .csv, .txt, .xls, .xlsx
  CTavikDoc* m_pDocument = nullptr;
  // What the record grid of the caller's view offers: whether it is open, its encoding and data
  // file, and whether it can write spreadsheet files.
  bool m_hasRecordGrid = false;
  int m_gridEncoding = 0;
  std::u16string m_gridDataFile;
  bool m_excelAvailable = false;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  const plat::CommandMap& GetCommandMap() const override;

  int FillFolderCombo();
  void FillFileList(int group);
  // Asks for a new group's name and creates it; true when it was created and selected.
  bool CreateFolder(bool offerNewGroupName);
  void OnCreateFolder() { CreateFolder(true); }
  void OnFolderSelect();
  void OnFileSelect(plat::Notification& n);
  void OnFileTypeChange();

 private:
  std::vector<std::u16string> m_groups;
};
