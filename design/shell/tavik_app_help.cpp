// The help commands of the application: the manual beside the program and the maker's web page
// that the model definition names.

#include <filesystem>

#include "design/shell/tavik_app.h"
#include "platform/base/path.h"
#include "platform/system/process.h"
#include "platform/ui/ui_types.h"

namespace {

// Answers two help commands: one opens a manual file in the program folder, the other the web
// address held by the model definition. Both first write their command id to the command log, then
// pass the target to the desktop's opener. A missing target or a failed opening ends in a message
// through Say.
constexpr std::uint32_t kManualFileName = 43059;
constexpr std::uint32_t kWebNotShown = 34079;
constexpr std::uint32_t kManualNotInstalled = 43485;
constexpr std::uint32_t kNoWebPageNamed = 43486;
constexpr std::uint32_t kNoDesktopOpener = 43487;

// Does nothing until m_messageText is set, since calling an empty std::function would throw.
void Say(const CTavikApp& app, std::uint32_t id, std::u16string text) {
  if (app.m_messageText) app.m_messageText(id, std::move(text), plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

}  // namespace

void CTavikApp::OnHelpManual() {
  m_commandLog.Write(ID_HELP_INDEX, u"");
  const std::u16string manual = GetModuleFolder() + LoadStringRes(kManualFileName);
  std::error_code error;
  // With the error_code overload a path that cannot be examined does not throw; it counts as not
  // installed.
  if (!std::filesystem::is_regular_file(plat::ToFileSystemPath(manual), error)) {
    Say(*this, kManualNotInstalled, LoadStringNaming(kManualNotInstalled, manual));
  } else if (!plat::OpenWithDesktop(manual)) {
    Say(*this, kNoDesktopOpener, LoadStringNaming(kNoDesktopOpener, manual));
  }
}

void CTavikApp::OnKelWeb() {
  m_commandLog.Write(ID_KEL_WEB, u"");
  const std::u16string address = m_modelInfo.GetMD10Text();
  if (address.empty()) {
    Say(*this, kWebNotShown, LoadStringRes(kWebNotShown) + u"\n" + LoadStringRes(kNoWebPageNamed));
  } else if (!plat::OpenWithDesktop(address)) {
    Say(*this, kWebNotShown, LoadStringRes(kWebNotShown) + u"\n" + LoadStringNaming(kNoDesktopOpener, address));
  }
}
