#pragma once
// "Templates": the product-label templates, one folder per group below the templates folder. The
// selected template is previewed on the current tape; only templates that keep the product-label
// rules (objects only on a label sheet, its cut frames the label outline) may be chosen.

#include <filesystem>
#include <string>
#include <vector>

#include "design/document/dialogs/template_preview.h"
#include "design/document/tavik_doc.h"
#include "platform/ui/dialog.h"
#include "platform/ui/image_list.h"
#include "platform/ui/paint_surface.h"

class CHayawazaDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 143;
  static constexpr unsigned IDC_FOLDER_CAPTION = 1119;
  static constexpr unsigned IDC_GROUPS = 1093;
  static constexpr unsigned IDC_FILE_NAME = 1113;
  static constexpr unsigned IDC_TEMPLATES = 1076;
  static constexpr unsigned IDC_PREVIEW = 1198;
  static constexpr unsigned IDC_HSCROLL = 1196;  // hidden: the preview shows the whole page
  static constexpr unsigned IDC_VSCROLL = 1215;
  static constexpr unsigned IDB_GROUP_IMAGES = 142;
  static constexpr unsigned IDB_FILE_IMAGES = 145;

  explicit CHayawazaDlg(plat::Window* parent = nullptr);

  // Set by the caller.
  std::filesystem::path m_rootFolder;
  std::u16string m_folderCaption;
  CTavikDoc* m_pDocument = nullptr;  // its tape width and output mode are the preview's
  // The result: the template's file name and the folder of its group.
  std::u16string m_selectedFile;
  std::filesystem::path m_groupPath;
  // 0 after the selected template was refused: a double click does not confirm it.
  int m_accepted = 1;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const plat::CommandMap& GetCommandMap() const override;

  // False when no group folder is found.
  bool FillGroupList();
  void FillTemplateList(int group);
  // Draws the selected template; false when nothing could be shown (none selected, unreadable,
  // refused).
  bool ShowTemplatePreview(plat::PaintSurface& surface);
  // Whether a template keeps the product-label rules; `labelCutFrame` tells whether one of its
  // top-level objects is the label's cut frame.
  static bool IsProductLabelTemplate(const CTavikDoc& t, bool* labelCutFrame = nullptr);

 private:
  // The label sheet of sheetW x sheetL with rounded corners, in the label colour, where it fits the
  // tape.
  static void DrawLabelSheet(plat::Dc& dc, const template_preview::Page& page, int sheetW, int sheetL, int corner);
  void OnGroupSelected();
  void OnTemplateChanged(plat::Notification& n);
  void OnTemplateDblClick(plat::Notification& n);
  void RedrawPreview();
  void HideScrollBars();
  bool EnterGroup(int group);
  std::vector<std::u16string> m_groups;
  plat::ImageList m_groupImages, m_fileImages;
};
