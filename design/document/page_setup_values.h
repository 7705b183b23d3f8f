#pragma once
// The values of the page setup's dialog ("Product Label Setup") and the seam through which the
// page setup shows it: the document fills the values and takes them back, the printing side,
// which owns the dialog, fills the seam (RegisterPageSetupDialog) when the application starts.

#include <cstdint>
#include <functional>

#include "design/shell/tavik_app.h"

struct CPageSetupValues {
  std::int32_t m_bMultiStrip = 0;
  float m_fLength = 0;  // inches
  std::int32_t m_nDirection = -1;
  std::int32_t m_nStripKind = -1;
  ModelFlags m_nModelFlags = 0;
  std::int32_t m_nOutputMode = 0;
  std::int32_t m_bCancelAllowed = 1;
  std::int32_t m_bLabelMode = 1;
  double m_dLabelWidth = 0, m_dLabelHeight = 0, m_dRadius = 0;  // inches
  double m_dMarginH = 0, m_dMarginV = 0;
  std::int32_t m_nColumns = 0, m_nRows = 0;
  std::int32_t m_bCutFrame = 1;
  std::int32_t m_bInverse = 0;
  std::int32_t m_nInverseColor = 1;
  // The active view's colours the preview shows: its background and its label.
  COLORREF m_previewBackColor = RGB(0, 125, 197);
  COLORREF m_previewLabelColor = RGB(255, 255, 255);
  // Set by the template button: the caller opens the templates instead.
  bool m_templateRequested = false;
};

// Shows the dialog over `values` and leaves the user's values in them: true when accepted.
using PageSetupDialog = std::function<bool(CPageSetupValues& values)>;
void SetPageSetupDialog(PageSetupDialog dialog);
// The dialog set; without one nothing is shown and the setup counts as cancelled.
bool RunPageSetupDialog(CPageSetupValues& values);
