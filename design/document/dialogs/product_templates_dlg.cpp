// The product-label templates dialog: groups and templates on disk, the product-label rules a
// template must keep, and its preview on the current tape.

#include "design/document/dialogs/product_templates_dlg.h"

#include <algorithm>
#include <system_error>

#include "design/document/dialogs/template_folders.h"
#include "design/document/dialogs/template_preview.h"
#include "design/document/document_view.h"
#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/object_traits.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kMsgNoGroupFolder = 34030;
constexpr unsigned kMsgGroupUnusable = 34143;
constexpr unsigned kMsgNoTemplateGroup = 34144;
constexpr unsigned ID_FILE_NEW = 57600;
constexpr COLORREF kPreviewBack = RGB(0, 125, 197);

CDocumentView* ActiveView() {
  CDocumentFrame* frame = CTavikDoc::GetMainFrame();
  return frame != nullptr ? frame->GetActiveView() : nullptr;
}


}  // namespace

CHayawazaDlg::CHayawazaDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CHayawazaDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_GROUPS, plat::CBN_SELCHANGE, &CHayawazaDlg::OnGroupSelected),
      plat::on::Notify(IDC_TEMPLATES, plat::LVN_ITEMCHANGED, &CHayawazaDlg::OnTemplateChanged),
      plat::on::Notify(IDC_TEMPLATES, plat::NM_DBLCLK, &CHayawazaDlg::OnTemplateDblClick),
  });
  return map;
}

bool CHayawazaDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  std::error_code ec;
  if (!fs::is_directory(m_rootFolder, ec) || !template_folders::IsReadableFolder(m_rootFolder)) {
    if (!ec) ec = std::make_error_code(fs::exists(m_rootFolder) ? std::errc::permission_denied : std::errc::no_such_file_or_directory);
    plat::MessageBox(this, plat::FromUtf8(ec.message()), u"Error", plat::MB_OK | plat::MB_ICONINFORMATION);
    EndDialog(plat::IDCANCEL);
    return false;
  }
  m_fileImages = plat::ImageList::FromResource(IDB_FILE_IMAGES, 16, RGB(255, 255, 255));
  m_groupImages = plat::ImageList::FromResource(IDB_GROUP_IMAGES, 16, RGB(255, 255, 255));
  if (!FillGroupList()) {
    plat::MessageBoxById(kMsgNoGroupFolder, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    EndDialog(plat::IDCANCEL);
    return false;
  }
  if (auto* list = Item<plat::ListView>(IDC_TEMPLATES))
    list->InsertColumn(0, u"", std::max(list->GetClientRect().Width() - 4, 10));
  Item<plat::ComboBox>(IDC_GROUPS)->SetCurSel(0);
  FillTemplateList(0);
  SetDlgItemText(IDC_FILE_NAME, m_selectedFile);
  SetDlgItemText(IDC_FOLDER_CAPTION, m_folderCaption);
  // The preview shows the whole page: its bars stay hidden.
  HideScrollBars();
  if (auto* preview = Item<plat::StaticControl>(IDC_PREVIEW))
    preview->SetPainter([this](plat::PaintSurface& surface) {
      ShowTemplatePreview(surface);
    });
  return true;
}

bool CHayawazaDlg::FillGroupList() {
  auto* combo = Item<plat::ComboBox>(IDC_GROUPS);
  if (combo == nullptr || !template_folders::IsReadableFolder(m_rootFolder)) return false;
  combo->SetImageList(&m_groupImages);
  combo->ResetContent();
  m_groups = template_folders::ListGroups(m_rootFolder);
  for (const auto& group : m_groups) combo->SetItemImage(combo->AddString(group), 0, 1);
  return !m_groups.empty();
}

bool CHayawazaDlg::EnterGroup(int group) {
  if (group < 0 || group >= static_cast<int>(m_groups.size())) return false;
  const std::u16string& name = m_groups[static_cast<std::size_t>(group)];
  if (name.empty() || !template_folders::IsReadableFolder(m_rootFolder / plat::ToFileSystemPath(name))) return false;
  m_groupPath = m_rootFolder / plat::ToFileSystemPath(name);
  return true;
}

void CHayawazaDlg::FillTemplateList(int group) {
  auto* list = Item<plat::ListView>(IDC_TEMPLATES);
  if (list == nullptr) return;
  if (!EnterGroup(group)) {
    plat::MessageBoxById(kMsgGroupUnusable, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    group = -1;
    for (int i = 0; i < static_cast<int>(m_groups.size()) && group < 0; ++i)
      if (EnterGroup(i)) group = i;
    if (group < 0) {
      list->DeleteAllItems();
      plat::MessageBoxById(kMsgNoTemplateGroup, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
      EndDialog(plat::IDCANCEL);
      return;
    }
    Item<plat::ComboBox>(IDC_GROUPS)->SetCurSel(group);
  }
  // The list keeps its names in ascending order, templates and labels alike.
  std::vector<std::u16string> names = template_folders::ListFiles(m_groupPath);
  std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    return plat::CompareNoCase(a, b) < 0;
  });
  list->SetImageList(&m_fileImages);
  list->DeleteAllItems();
  for (const auto& name : names) list->SetItemImage(list->InsertItem(list->GetItemCount(), name), 0);
  if (!names.empty()) list->FocusItem(0);
  list->ScrollToTop();
}

void CHayawazaDlg::OnGroupSelected() {
  const int group = Item<plat::ComboBox>(IDC_GROUPS)->GetCurSel();
  if (group >= 0) FillTemplateList(group);
  m_selectedFile.clear();
  SetDlgItemText(IDC_FILE_NAME, m_selectedFile);
  RedrawPreview();
}

void CHayawazaDlg::OnTemplateChanged(plat::Notification&) {
  auto* list = Item<plat::ListView>(IDC_TEMPLATES);
  const int item = list->GetSelectedItem();
  if (item < 0) return;
  m_selectedFile = list->GetItemText(item, 0);
  SetDlgItemText(IDC_FILE_NAME, m_selectedFile);
  RedrawPreview();
}

void CHayawazaDlg::OnTemplateDblClick(plat::Notification&) {
  if (m_accepted != 0 && Item<plat::ListView>(IDC_TEMPLATES)->GetSelectedItem() >= 0) OnOK();
}

void CHayawazaDlg::OnOK() {
  if (m_selectedFile.empty()) return;
  if (CDocumentView* view = ActiveView()) view->m_templatesRequested = false;
  EndDialog(plat::IDOK);
}

void CHayawazaDlg::OnCancel() {
  CDocumentView* view = ActiveView();
  if (view != nullptr && m_pDocument != nullptr) {
    // The previews noted the outline flags of the templates they showed.
    m_pDocument->m_labelCutFrameRemoved = view->m_savedLabelOutline.cutFrameRemoved;
    m_pDocument->m_labelOutlineColorTaken = view->m_savedLabelOutline.colorTaken;
    m_pDocument->m_labelOutlineColor = view->m_savedLabelOutline.color;
    if (view->m_templatesRequested) {
      // The product label setup handed over here: the new label's steps run again.
      m_pDocument->SetModifiedFlag(false);
      if (CDocumentFrame* frame = CTavikDoc::GetMainFrame()) frame->PostCommand(ID_FILE_NEW);
    }
  }
  if (view != nullptr) view->m_templatesRequested = false;
  EndDialog(plat::IDCANCEL);
}

void CHayawazaDlg::RedrawPreview() {
  if (auto* preview = GetDlgItem(IDC_PREVIEW)) preview->Invalidate();
}

void CHayawazaDlg::HideScrollBars() {
  template_preview::ShowScrollRange(Item<plat::ScrollBar>(IDC_HSCROLL), Item<plat::ScrollBar>(IDC_VSCROLL), 0, false);
}

bool CHayawazaDlg::IsProductLabelTemplate(const CTavikDoc& t, bool* labelCutFrame) {
  const int width = t.m_sheetLabelWidth, length = t.m_sheetLabelLength, corner = t.m_sheetCorner;
  bool cutFrame = false;
  for (const auto& obj : t.m_objects) {
    if (t.m_sheetEnabled == 0) return false;
    if (IsObjectKind(obj.get(), {ObjectKind::CutFrame, ObjectKind::CutFuchidore})) {
      if (!IsLabelCutFrame(obj.get(), width, length, corner)) return false;
      cutFrame = true;
    } else if (auto* group = dynamic_cast<CGroupFrame*>(obj.get())) {
      if (group->RemoveLabelOutlineMembers(false, width, length, corner, true) != 0) return false;
    }
  }
  if (labelCutFrame != nullptr) *labelCutFrame = cutFrame;
  return true;
}

void CHayawazaDlg::DrawLabelSheet(plat::Dc& dc, const template_preview::Page& page, int sheetW, int sheetL,
                                  int corner) {
  const bool fits = page.Upright() ? page.tapeWidth >= sheetW && page.length >= sheetL
                                   : page.length >= sheetW && page.tapeWidth >= sheetL;
  if (!fits) return;
  plat::SavedDc saved(dc);
  dc.SelectObject(plat::Brush::Solid(template_preview::ViewScreenColour(3, kSetLabelColor)));
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(0, 0, 0)));
  dc.RoundRect(0, 0, sheetW, sheetL, corner, corner);
}

bool CHayawazaDlg::ShowTemplatePreview(plat::PaintSurface& surface) {
  const auto finish = [this](bool accepted, bool drawn) {
    if (auto* ok = GetDlgItem(plat::IDOK)) ok->EnableWindow(accepted);
    m_accepted = accepted ? 1 : 0;
    return drawn;
  };
  if (m_selectedFile.empty()) return finish(true, false);
  // The template is read into a document of its own: the open label is not touched.
  CTavikDoc::Preview preview;
  try {
    preview = CTavikDoc::ReadPreview(m_groupPath / plat::ToFileSystemPath(m_selectedFile));
  } catch (const std::exception&) {
    return finish(false, false);
  }
  const CTavikDoc& t = *preview.doc;
  CTavikApp& app = theApp();
  const ModelFlags model = app.m_modelFlags;
  const int tapeWidth = 10 * (m_pDocument != nullptr ? m_pDocument->m_pageWidthMm : 100);
  const template_preview::Page page{10 * template_preview::ShownLengthMm(t.m_pageLengthMm, model), tapeWidth,
                                    t.m_layoutMode, template_preview::ShownStrips(t.m_stripCount, model),
                                    t.m_orientation};
  const plat::Rect area = surface.GetClientRect();
  // The whole page shows, however long it runs.
  const template_preview::Mapping mapping = template_preview::FitPage(area, page);

  bool labelCutFrame = false;
  const bool accepted = IsProductLabelTemplate(t, &labelCutFrame);
  if (m_pDocument != nullptr) {
    m_pDocument->m_labelCutFrameRemoved = labelCutFrame ? 1 : 0;
    m_pDocument->m_labelOutlineColorTaken = 0;
  }
  surface.FillSolidRect(area, kPreviewBack);
  if (!accepted) return finish(false, false);

  plat::Dc& dc = surface.dc();
  plat::SavedDc saved(dc);
  template_preview::ApplyMapping(dc, mapping, {0, 0});
  const COLORREF sheet = preview.sheetColor.value_or(template_preview::ViewScreenColour(1, kSetSheetColor));
  // The page as the layout shows it once the template is opened: grey past the label.
  template_preview::DrawTapePage(dc, page, CDocumentView::kPageColor);
  template_preview::DrawStripGuides(dc, page);

  DrawLabelSheet(dc, page, t.m_sheetLabelWidth, t.m_sheetLabelLength, t.m_sheetCorner);

  // The objects a product label may hold, on the template's sheet colour.
  const int width = t.m_sheetLabelWidth, length = t.m_sheetLabelLength, corner = t.m_sheetCorner;
  const int mode = m_pDocument != nullptr ? m_pDocument->m_outputMode : t.m_outputMode;
  const COLORREF savedSheet = app.m_colorTable[0];
  app.m_colorTable[0] = sheet;
  try {
    for (const auto& item : t.m_objects) {
      CFrame* obj = item.get();
      if (IsObjectKind(obj, ObjectKind::FrameText)) ClearCutOutlineFlag(obj);
      auto* group = dynamic_cast<CGroupFrame*>(obj);
      bool drawn = IsShapeKindObject(obj) || IsLabelCutFrame(obj, width, length, corner) ||
                   (group != nullptr && group->RemoveLabelOutlineMembers(false, width, length, corner, false) == 0) ||
                   IsBasicRect(obj);
      if (IsLabelOutlineRect(obj, width, length, corner)) {
        // Opening the template takes the label's outline rectangle out, so the layout shows the
        // label in the labels' colour: the preview leaves it out as well.
        drawn = false;
        if (IsSingleColorObject(obj) && m_pDocument != nullptr) m_pDocument->m_labelOutlineColorTaken = 1;
      }
      if (!drawn) continue;
      obj->SetOutputMode(mode);
      obj->Draw(dc);
    }
  } catch (const std::exception&) {
    // A template object that cannot draw leaves the rest of the preview as it is.
  }
  app.m_colorTable[0] = savedSheet;
  return finish(true, true);
}
