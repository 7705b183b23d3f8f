#pragma once
// The print preview: the pages a print of the layout view's document sends, each drawn as the
// printer gets it, under one of the preview's button bars. Its print and close buttons end the
// preview and leave what follows to the layout view (`m_nAction`).

#include <cstdint>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/ui/dialog.h"

class CTavikView;
namespace plat {
class PaintSurface;
}

class CTavikPreviewView : public plat::Dialog {
 public:
  // The bars: the document as it is (156; 30723 for three strips), a temporary preview layout
  // (1672; 1674 for three strips) and the sheet pages of a label setup print (1690).
  static constexpr unsigned IDD_PREVIEW_BAR = 156, IDD_PREVIEW_STRIPS = 30723, IDD_PREVIEW_RECORD = 1672,
                            IDD_PREVIEW_RECORD_STRIPS = 1674, IDD_PREVIEW_LABEL = 1690;
  static constexpr unsigned IDC_PREVIEW_RECORD_PRINT = 1477, IDC_PREVIEW_RECORD_CLOSE = 1478,
                            IDC_PREVIEW_COLORFUL_PRINT = 1479, IDC_PREVIEW_COLORFUL_ADJUST_PRINT = 1480,
                            IDC_PREVIEW_RECORD_COLORFUL_PRINT = 58119,
                            IDC_PREVIEW_RECORD_COLORFUL_ADJUST_PRINT = 58120, IDC_PREVIEW_PAGE = 1481,
                            IDC_PREVIEW_PAGE_NUMBER = 1482;
  // The framework's preview buttons.
  static constexpr unsigned ID_PREVIEW_CLOSE = 58112, ID_PREVIEW_NUMPAGE = 58113, ID_PREVIEW_NEXT = 58114,
                            ID_PREVIEW_PREV = 58115, ID_PREVIEW_PRINT = 58116, ID_PREVIEW_ZOOMIN = 58117,
                            ID_PREVIEW_ZOOMOUT = 58118;

  // What the layout view does once the preview is gone.
  enum class Action {
    None,            // closed; the temporary layout ends when m_bRestoreOnClose was set
    CloseRecord,     // closed by 1478: the temporary layout and the label setup print end
    ViewMessage,     // m_nMessage goes to the layout view
    FrameCommand,    // WM_COMMAND m_nMessage goes to the layout view's frame
  };

  CTavikPreviewView(unsigned barId, CTavikView* view);

  bool OnInitDialog() override;
  void OnCancel() override;
  const plat::CommandMap& GetCommandMap() const override;
  void OnPreviewRecordPrint();
  void OnPreviewRecordClose();
  void OnPreviewRecordColorPrint();
  void OnPreviewRecordColorAdjustPrint();
  void OnPreviewColorPrint();
  void OnPreviewColorAdjustPrint();
  void OnPreviewClose();
  void OnPreviewPrint();
  void OnLabelPreviewNext();
  void OnLabelPreviewPrev();
  void OnNextPage();
  void OnPrevPage();
  void OnNumPage();
  void OnZoomIn();
  void OnZoomOut();
  // The enable rules of the buttons that depend on the document and the label setup print.
  bool OnUpdateLabelPreviewNext() const;
  bool OnUpdateLabelPreviewPrev() const;
  bool OnUpdatePreviewColorPrint() const;
  bool OnUpdatePreviewColorAdjustPrint() const;

  // The pages drawn again from the document (after a label page was rebuilt); the preview starts
  // at its first page again.
  void RefreshPages();
  const std::vector<plat::Bitmap>& Pages() const { return m_pages; }
  int CurrentPage() const { return m_nCurrentPage; }
  // The page number the preview shows ("Page %u").
  unsigned ShownPageNumber() const;

  bool m_bRestoreOnClose = false;
  Action m_nAction = Action::None;
  unsigned m_nMessage = 0;

 private:
  void UpdateButtons();
  void PaintPages(plat::PaintSurface& surface) const;
  void EndWith(Action action, unsigned message);
  CTavikView* m_pView;
  std::vector<plat::Bitmap> m_pages;
  int m_nCurrentPage = 0;
  int m_nShown = 1;
  int m_nZoom = 0;
};
