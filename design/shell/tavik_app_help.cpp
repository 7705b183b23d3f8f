// The help commands of the application: the manual beside the program and the maker's web page
// that the model definition names.

#include "design/shell/tavik_app.h"
#include "platform/system/process.h"

void CTavikApp::OnHelpManual() {
  m_commandLog.Write(ID_HELP_INDEX, u"");
  // Whether the manual opens is the desktop's business; nothing is reported.
  plat::OpenWithDesktop(GetModuleFolder() + LoadStringRes(43059));
}

void CTavikApp::OnKelWeb() {
  m_commandLog.Write(ID_KEL_WEB, u"");
  const std::u16string address = m_modelInfo.GetMD10Text();
  if ((address.empty() || !plat::OpenWithDesktop(address)) && m_messageBox) m_messageBox(34079);
}
