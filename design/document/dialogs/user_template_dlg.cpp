// The user template dialog: groups and files on disk, the fallback folder, and the preview of a
// template file on the current tape.

#include "design/document/dialogs/user_template_dlg.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "design/document/dialogs/template_folders.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kMsgFolderUnusable = 43137;
constexpr unsigned kMsgNoGroup = 43142;
constexpr unsigned kMsgGroupUnusable = 34143;

using template_folders::IsReadableFolder;

}  // namespace

CUserTemplateDlg::CUserTemplateDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CUserTemplateDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_GROUPS, plat::CBN_SELCHANGE, &CUserTemplateDlg::OnGroupSelected),
      plat::on::Notify(IDC_FILES, plat::LVN_ITEMCHANGED, &CUserTemplateDlg::OnFileSelected),
      plat::on::Notify(IDC_FILES, plat::NM_DBLCLK, &CUserTemplateDlg::OnFileDoubleClicked),
      plat::on::Notify(IDC_HSCROLL, plat::SBN_NOTIFY_SCROLL, &CUserTemplateDlg::OnPreviewScroll),
      plat::on::Notify(IDC_VSCROLL, plat::SBN_NOTIFY_SCROLL, &CUserTemplateDlg::OnPreviewScroll),
  });
  return map;
}

bool CUserTemplateDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  const fs::path fallback = template_folders::FallbackFolder();
  if (!IsReadableFolder(m_folder)) {
    const bool wasFallback = m_folder == fallback;
    plat::MessageBoxById(kMsgFolderUnusable, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    if (wasFallback || !IsReadableFolder(fallback)) {
      EndDialog(plat::IDCANCEL);
      return false;
    }
    m_folder = fallback;
  }
  const int groups = FillFolderCombo();
  if (groups <= 0) {
    plat::MessageBoxById(groups < 0 ? kMsgFolderUnusable : kMsgNoGroup, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    EndDialog(plat::IDCANCEL);
    return false;
  }
  if (auto* list = Item<plat::ListView>(IDC_FILES))
    list->InsertColumn(0, u"", std::max(list->GetClientRect().Width() - 4, 10));
  Item<plat::ComboBox>(IDC_GROUPS)->SetCurSel(0);
  FillFileList(0);
  SetDlgItemText(IDC_FILE_NAME, m_fileName);
  SetDlgItemText(IDC_FOLDER, plat::FromUtf8(m_folder.string()));
  ResetScrollBars();
  if (auto* preview = Item<plat::StaticControl>(IDC_PREVIEW))
    preview->SetPainter([this](plat::PaintSurface& surface) {
      if (!LoadPreview(surface)) ResetScrollBars();
    });
  return true;
}

int CUserTemplateDlg::FillFolderCombo() {
  auto* combo = Item<plat::ComboBox>(IDC_GROUPS);
  if (combo == nullptr || !IsReadableFolder(m_folder)) return -1;
  combo->ResetContent();
  m_groups = template_folders::ListGroups(m_folder);
  for (const auto& group : m_groups) combo->AddString(group);
  return static_cast<int>(m_groups.size());
}

void CUserTemplateDlg::FillFileList(int group) {
  auto* list = Item<plat::ListView>(IDC_FILES);
  if (list == nullptr) return;
  if (group < 0 || group >= static_cast<int>(m_groups.size()) ||
      !IsReadableFolder(m_folder / plat::ToUtf8(m_groups[static_cast<std::size_t>(group)]))) {
    plat::MessageBoxById(kMsgGroupUnusable, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
      if (!m_groups[i].empty() && IsReadableFolder(m_folder / plat::ToUtf8(m_groups[i]))) {
        group = static_cast<int>(i);
        Item<plat::ComboBox>(IDC_GROUPS)->SetCurSel(group);
        break;
      }
    }
  }
  list->DeleteAllItems();
  if (group < 0 || group >= static_cast<int>(m_groups.size())) return;
  m_groupPath = m_folder / plat::ToUtf8(m_groups[static_cast<std::size_t>(group)]);
  for (const auto& name : template_folders::ListFiles(m_groupPath)) list->InsertItem(list->GetItemCount(), name);
}

void CUserTemplateDlg::OnGroupSelected() {
  FillFileList(Item<plat::ComboBox>(IDC_GROUPS)->GetCurSel());
  m_fileName.clear();
  SetDlgItemText(IDC_FILE_NAME, m_fileName);
  RedrawPreview();
}

void CUserTemplateDlg::OnFileSelected(plat::Notification&) {
  auto* list = Item<plat::ListView>(IDC_FILES);
  const int item = list->GetSelectedItem();
  const std::u16string previous = m_fileName;
  m_fileName = item >= 0 ? list->GetItemText(item, 0) : std::u16string();
  SetDlgItemText(IDC_FILE_NAME, m_fileName);
  if (m_fileName != previous) {
    for (unsigned id : {IDC_HSCROLL, IDC_VSCROLL}) Item<plat::ScrollBar>(id)->SetScrollPos(0);
  }
  RedrawPreview();
}

void CUserTemplateDlg::OnFileDoubleClicked(plat::Notification&) {
  if (m_previewValid && Item<plat::ListView>(IDC_FILES)->GetSelectedItem() >= 0) OnOK();
}

void CUserTemplateDlg::OnOK() {
  if (m_fileName.empty()) return;
  EndDialog(plat::IDOK);
}

void CUserTemplateDlg::RedrawPreview() {
  if (auto* preview = GetDlgItem(IDC_PREVIEW)) preview->Invalidate();
}

void CUserTemplateDlg::ResetScrollBars() { SetScrollRanges(0, false); }

void CUserTemplateDlg::SetScrollRanges(int range, bool turned) {
  for (unsigned id : {IDC_HSCROLL, IDC_VSCROLL}) {
    auto* bar = Item<plat::ScrollBar>(id);
    if (bar == nullptr) continue;
    const int barRange = (id == IDC_VSCROLL) == turned ? range : 0;
    bar->SetScrollRange(0, barRange);
    if (barRange == 0) bar->SetScrollPos(0);
    bar->EnableWindow(barRange > 0);
    bar->ShowWindow(barRange > 0 ? plat::SW_SHOW : plat::SW_HIDE);
  }
}

int CUserTemplateDlg::ScrollTarget(int code, int thumb, int pos, int lo, int hi) {
  const int page = std::max(hi / 10, 1), line = std::max(page / 5, 1);
  switch (code) {
    case plat::SB_LINEUP: pos = std::max(pos - line, lo); break;
    case plat::SB_LINEDOWN: pos = std::min(pos + line, hi); break;
    case plat::SB_PAGEUP: pos = std::max(pos - page, lo); break;
    case plat::SB_PAGEDOWN: pos = std::min(pos + page, hi); break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK: pos = thumb; break;
    case plat::SB_TOP: pos = lo; break;
    case plat::SB_BOTTOM: pos = hi; break;
    default: break;
  }
  return std::clamp(pos, 0, std::max(hi, 0));
}

void CUserTemplateDlg::OnPreviewScroll(plat::Notification& n) {
  auto* bar = Item<plat::ScrollBar>(n.id);
  int lo = 0, hi = 0;
  bar->GetScrollRange(lo, hi);
  const int pos = bar->GetScrollPos();
  const int target = ScrollTarget(n.scrollCode, n.pos, pos, lo, hi);
  if (target == pos) return;
  bar->SetScrollPos(target);
  RedrawPreview();
}

plat::Size CUserTemplateDlg::PageExtent(int length, int tapeWidth, int layoutMode, int strips, int orientation) {
  const int across = layoutMode == 0 ? tapeWidth : strips == 3 ? 3 * tapeWidth - 200 : 2 * tapeWidth - 100;
  return orientation == 1 ? plat::Size{across, length} : plat::Size{length, across};
}

bool CUserTemplateDlg::LoadPreview(plat::PaintSurface& surface) {
  auto* ok = GetDlgItem(plat::IDOK);
  const auto finish = [&](bool valid, bool drawn) {
    if (ok) ok->EnableWindow(valid);
    m_previewValid = valid;
    return drawn;
  };
  const COLORREF viewBack = RGB(0, 125, 197), viewSheet = RGB(255, 255, 255);
  surface.FillSolidRect(surface.GetClientRect(), viewBack);
  if (m_fileName.empty()) return finish(true, false);
  CTavikDoc::Preview preview;
  try {
    preview = CTavikDoc::ReadPreview(m_groupPath / plat::ToUtf8(m_fileName));
  } catch (const std::exception&) {
    return finish(false, false);
  }
  const CTavikDoc& t = *preview.doc;
  CTavikApp& app = theApp();
  const ModelFlags model = app.m_modelFlags;
  int lengthMm = std::clamp(t.m_pageLengthMm, 10, 3000);
  lengthMm = std::min(lengthMm, IsMaxLength2000Model(model) ? 2000 : (model & Flag(ModelBit::QLPB1)) ? 1000 : 3000);
  lengthMm = std::max(lengthMm, IsWideFormatModel(model) ? 30 : 10);
  const int strips = (model & 0x617) == 0 ? 2 : t.m_stripCount;
  const int widthMm = m_pDocument != nullptr ? m_pDocument->m_pageWidthMm : 100;
  const int P = 10 * lengthMm, W = 10 * widthMm;
  const COLORREF back = preview.backColor.value_or(viewBack);
  const COLORREF sheet = preview.sheetColor.value_or(viewSheet);

  // Mapping: a margin of a twentieth, the page's aspect kept along its length.
  const plat::Rect area = surface.GetClientRect();
  const int width = area.Width(), height = area.Height();
  int mx = width / 20, my = height / 20;
  if (t.m_orientation == 1) {
    if (width > 2 * height / 3) mx = static_cast<int>(((width - width / 10) - 2.0 * (height - height / 10) / 3) * 0.5 + (width / 10) * 0.5);
  } else if (height > 2 * width / 3) {
    my = static_cast<int>(((height - height / 10) - 2.0 * (width - width / 10) / 3) * 0.5 + (height / 10) * 0.5);
  }
  const plat::Size extent = PageExtent(P, W, t.m_layoutMode, strips, t.m_orientation);
  const int across = t.m_orientation == 1 ? extent.cx : extent.cy;
  const int shrunkW = width - 2 * mx, shrunkH = height - 2 * my;
  plat::Dc& dc = surface.dc();
  surface.FillSolidRect(area, back);
  plat::SavedDc saved(dc);
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowOrg(0, 0);
  dc.SetWindowExt(extent);
  const bool turned = t.m_orientation == 1;
  const plat::Size viewport =
      turned ? plat::Size{std::max(shrunkW, 1), std::max(1, static_cast<int>(std::lround(double(P) / across * shrunkW)))}
             : plat::Size{std::max(1, static_cast<int>(std::lround(double(P) / across * shrunkH))), std::max(shrunkH, 1)};
  dc.SetViewportExt(viewport);
  // Along the page the preview scrolls: the range is the client size along it in page units,
  // less twice the margin (counted as it is, in pixels), short of the page length.
  const int marginAlong = turned ? my : mx;
  const int clientAlong = turned ? plat::MulDiv(height, extent.cy, viewport.cy) : plat::MulDiv(width, extent.cx, viewport.cx);
  SetScrollRanges(std::max(0, 2 * marginAlong - clientAlong + P), turned);
  const int hpos = Item<plat::ScrollBar>(IDC_HSCROLL)->GetScrollPos();
  const int vpos = Item<plat::ScrollBar>(IDC_VSCROLL)->GetScrollPos();
  dc.SetViewportOrg(mx - plat::MulDiv(hpos, viewport.cx, extent.cx), my - plat::MulDiv(vpos, viewport.cy, extent.cy));

  // Page background and the strip seams.
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(0, 0, 0)));
  dc.SelectObject(plat::Brush::Solid(sheet));
  dc.Rectangle(0, 0, extent.cx, extent.cy);
  if (t.m_layoutMode != 0) {
    std::vector<std::pair<int, COLORREF>> seams = {{W, RGB(0, 0, 255)}, {W - 100, RGB(255, 0, 0)}};
    if (strips == 3) {
      seams.push_back({2 * W - 100, RGB(0, 0, 255)});
      seams.push_back({2 * W - 200, RGB(255, 0, 0)});
    }
    for (const auto& [at, color] : seams) {
      dc.SelectObject(plat::Pen::Create(plat::PS_DOT, 0, color));
      if (t.m_orientation == 1) {
        dc.MoveTo(at, 0);
        dc.LineTo(at, P);
      } else {
        dc.MoveTo(0, at);
        dc.LineTo(P, at);
      }
    }
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(0, 0, 0)));
    dc.SelectObject(plat::Brush::Null());
    dc.Rectangle(0, 0, extent.cx, extent.cy);
  }

  // The objects in the output mode the model gives them.
  int mode = t.m_outputMode;
  if (model & 0x617) mode = 2;
  else if ((model & Flag(ModelBit::QLPA13)) && !app.m_modelInfo.GetMD16()) mode = 4;
  else if (model & (Flag(ModelBit::VN1AJ) | Flag(ModelBit::VN1AJ2))) mode = 4;
  const COLORREF savedSheet = app.m_colorTable[0];
  app.m_colorTable[0] = sheet;
  for (const auto& obj : t.m_objects) {
    obj->SetOutputMode(mode);
    obj->Draw(dc);
  }
  app.m_colorTable[0] = savedSheet;
  return finish(true, true);
}
