#pragma once
// The database's Save dialog: the platform's file-save dialog with a list of text encodings added,
// inactive while the name is a workbook's.

#include <filesystem>
#include <string>

#include "platform/ui/common_dialogs.h"

class CCsvFileSaveDlg {
 public:
  static constexpr unsigned IDC_ENCODING_GROUP = 1760;
  static constexpr unsigned IDC_ENCODING = 1759;

  CCsvFileSaveDlg(bool openDialog, int encoding, std::u16string defaultExtension, std::u16string fileName,
                  std::u16string filter, plat::Window* parent);
  // IDOK or IDCANCEL.
  int DoModal();
  std::filesystem::path GetPathName() const { return m_path; }
  int GetFilterIndex() const { return m_filterIndex; }

  // The dialog's notifications: an encoding picked; whether the list takes a choice for a name;
  // a name confirmed (false keeps the dialog open).
  void OnItemSelected(int item) { m_nEncoding = item; }
  static bool IsEncodingActive(std::u16string_view fileName);
  bool OnFileNameOK(std::u16string_view fileName);

  plat::FileDialogRequest m_request;
  int m_nEncoding;

 private:
  std::filesystem::path m_path;
  int m_filterIndex = 1;
};
