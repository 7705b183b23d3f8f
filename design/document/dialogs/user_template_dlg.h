#pragma once
// "User Template": the user's own templates, one level of group folders below the user template
// folder; the label files of the chosen group and a preview of the selected one as it would
// print on the current tape and model.

#include <filesystem>
#include <string>
#include <vector>

#include "design/document/tavik_doc.h"
#include "platform/ui/dialog.h"
#include "platform/ui/paint_surface.h"

class CUserTemplateDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 110;
  static constexpr unsigned IDC_FOLDER = 1119;
  static constexpr unsigned IDC_GROUPS = 1865;
  static constexpr unsigned IDC_FILE_NAME = 1113;
  static constexpr unsigned IDC_FILES = 1863;
  static constexpr unsigned IDC_PREVIEW = 1864;
  static constexpr unsigned IDC_HSCROLL = 1196;  // along the page of an upright preview
  static constexpr unsigned IDC_VSCROLL = 1215;  // along the page of a turned one

  explicit CUserTemplateDlg(plat::Window* parent = nullptr);

  std::filesystem::path m_folder;     // set by the caller; may become the fallback folder
  std::u16string m_fileName;          // the result, without folder
  std::filesystem::path m_groupPath;  // the chosen group's folder (the caller opens the file there)
  CTavikDoc* m_pDocument = nullptr;   // the current document: its tape width is the preview's
  bool m_previewValid = true;

  bool OnInitDialog() override;
  void OnOK() override;
  const plat::CommandMap& GetCommandMap() const override;

  // The number of groups; -1 when the folder cannot be read.
  int FillFolderCombo();
  void FillFileList(int group);
  // Draws the selected file; false when nothing could be drawn.
  bool LoadPreview(plat::PaintSurface& surface);
  void OnGroupSelected();
  void OnFileSelected(plat::Notification& n);
  void OnFileDoubleClicked(plat::Notification& n);
  void OnPreviewScroll(plat::Notification& n);

 private:
  void RedrawPreview();
  // Both bars back to 0..0 at 0, hidden.
  void ResetScrollBars();
  // The range along the page for one bar (the other gets none); a bar with a range shows.
  void SetScrollRanges(int range, bool upright);
  std::vector<std::u16string> m_groups;
};
