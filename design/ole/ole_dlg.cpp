/*
 * Passes its own template id and the hiding choice to the shared dialog.
 */
#include "design/ole/ole_dlg.h"

COleDlg::COleDlg(plat::Window* parent) : CPictureSizeDlg(IDD, Unusable::Hidden, parent) {}
