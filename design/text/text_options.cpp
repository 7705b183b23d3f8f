// The printing options of text in the application fields and the settings.
#include "design/text/text_options.h"

#include "design/shell/tavik_app.h"
#include "design/text/dialogs/text_option_dlg.h"

// Keeps the two options in globals: start-up fills them from settings 12 and 13, and the options
// command edits them through a dialog. A save writes the globals first and then copies them to the
// application fields and the settings, so all three hold the same values.
std::int32_t g_bTextOutput = 1;
std::int32_t g_nTextLimitSize = 70;

void LoadTextOutputOptions() {
  g_bTextOutput = std::int32_t(theApp().ReadCheckedSetting(12, 0, 1, 1));
  g_nTextLimitSize = std::int32_t(theApp().ReadCheckedSetting(13, 1, 100, 70));
}

void SaveTextOutputOptions(bool textOutput, int limitTenthMm) {
  g_bTextOutput = textOutput ? 1 : 0;
  g_nTextLimitSize = limitTenthMm;
  theApp().m_textOutput = std::uint32_t(g_bTextOutput);
  theApp().m_textLimitSize = std::uint32_t(g_nTextLimitSize);
  theApp().SetRegSetting(12, std::uint32_t(g_bTextOutput));
  theApp().SetRegSetting(13, std::uint32_t(g_nTextLimitSize));
}

bool EditTextOutputOptions(plat::Window* parent) {
  CTavikApp& app = theApp();
  if (!app.m_logFolder.empty()) app.m_commandLog.Write(32880, u"");
  CTextOptionDlg dlg(parent);
  dlg.m_bFineData = g_bTextOutput != 0;
  // The dialog takes inches while the global holds tenths of a millimetre: 70 is 7 mm, about 0.28
  // inch.
  dlg.m_fLimit = CTavikApp::TenthMmToInch(g_nTextLimitSize);
  if (dlg.DoModal() != plat::IDOK) return false;
  SaveTextOutputOptions(dlg.m_bFineData, CTavikApp::InchToTenthMm(dlg.m_fLimit));
  return true;
}
