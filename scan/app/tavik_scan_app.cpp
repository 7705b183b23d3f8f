/*
 * Runs the scan program from start to exit: InitInstance claims the single instance, then loads
 * model data, resources and settings, creates the frame and joins the window table shared with the
 * design program. Each step relies on earlier ones, and a failure in a required step ends the
 * start. ExitInstance undoes this, and the global pointer behind theScanApp() lets frame code
 * reach the settings and the table.
 */
#include "scan/app/tavik_scan_app.h"

#include <clocale>

#include "platform/base/path.h"
#include "platform/system/library.h"
#include "platform/system/process.h"
#include "platform/system/resources.h"
#include "platform/ui/message_box.h"
#include "scan/app/main_frame.h"
#include "scan/app/scan_dialogs.h"

namespace {

constexpr unsigned kMsgLanguageMissing = 34220, kMsgSaveSettingsFailed = 34222, kAppKeyString = 34201,
                   kManualString = 34204;

CTavikScanApp* g_app = nullptr;

std::u16string Str(unsigned id) { return plat::ProgramResources().String(id); }

}  // namespace

// Valid only between the application's constructor and destructor; outside that span the pointer
// is null.
CTavikScanApp& theScanApp() { return *g_app; }

CTavikScanApp::CTavikScanApp(std::vector<std::string> args, ScanStartupServices services)
    : plat::Application(u"tavikscan"),
      m_args(std::move(args)),
      m_services(std::move(services)),
      m_instance(m_services.instanceLock),
      m_fileMapping(m_services.tableName) {
  g_app = this;
}

CTavikScanApp::~CTavikScanApp() {
  // The frame goes first, while theScanApp() still answers, because frame code calls it.
  m_pMainFrame.reset();
  if (g_app == this) g_app = nullptr;
}

const plat::CommandMap& CTavikScanApp::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Application::GetCommandMap(), {
      plat::on::Command(ID_APP_ABOUT, &CTavikScanApp::OnAppAbout),
      plat::on::Command(ID_APP_EXIT, &CTavikScanApp::OnAppExit),
      plat::on::Command(ID_HELP_MANUAL, &CTavikScanApp::OnHelpManual),
  });
  return map;
}

bool CTavikScanApp::HasReadSymbolSwitch(const std::vector<std::string>& args) {
  // The letter after "R" (H or C) makes no difference: symbols are always read from the disk.
  for (const std::string& arg : args)
    for (std::size_t i = 0; i + 3 <= arg.size(); ++i)
      if ((arg[i] == '-' || arg[i] == '/') && arg[i + 1] == 'S' && arg[i + 2] == 'R') return true;
  return false;
}

bool CTavikScanApp::LoadModelInfo() {
  const auto library = plat::Library::Load(u"tavikmodelinfo.dll", nullptr, plat::ProgramFolder());
  if (!library) return false;
  const auto getInfo = library->Function<int(void*)>("fnModelInfoDLL_GetInfo");
  if (!getInfo) return false;
  // Its own answer is not looked at: a missing definition leaves the record clear.
  m_modelInfo.LoadFrom(getInfo);
  return true;
}

bool CTavikScanApp::InitInstance() {
  // Stays false until startup has passed its last failing step, so ExitInstance does not save
  // settings after a broken start.
  m_started = false;
  if (!m_instance.Claim()) {
    ScanInstance::AskRunningToRestore();
    return false;
  }
  if (!LoadModelInfo()) return false;

  // Built-in (English) resources first: they name the settings key.
  plat::SetProgramResources(plat::Resources::Load(u"tavikscan/Eng", u"tavikscan/Eng"));
  // Needs both the model record and the English texts, so it cannot move above either.
  m_settings = ScanSettings(Str(kAppKeyString), int(m_modelInfo.GetMD12()));
  m_settings.LoadSettings(plat::ProgramFolder());

  const std::u16string_view code = plat::LanguageCode(m_settings.Language);
  if (!code.empty() && code != u"Eng") {
    plat::Resources language = plat::Resources::Load(u"tavikscan/" + std::u16string(code), u"tavikscan/Eng");
    // Load falls back to English, so this asks whether the wanted language itself was found. If
    // not, the English set stays, and the user is told only when the symbol library does have that
    // language.
    if (language.languageLoaded()) {
      plat::SetProgramResources(std::move(language));
    } else if (!plat::FindResourceFolder(u"tvsymbolrw/" + std::u16string(code)).empty()) {
      plat::MessageBox(nullptr, Str(kMsgLanguageMissing), {}, plat::MB_OK);
    }
  }

  m_pMainFrame = std::make_unique<CMainFrame>();
  if (!m_pMainFrame->Create()) return false;
  SetMainWindow(m_pMainFrame.get());

  std::setlocale(LC_ALL, int(m_modelInfo.GetMD12()) == 1 ? "ja_JP.UTF-8" : "");
  m_readSymbolRequested = HasReadSymbolSwitch(m_args);

  if (!m_fileMapping.Create()) return false;
  // Started by hand beside exactly one design window: that window receives the symbols.
  if (m_fileMapping.GetCount() == 1 && m_fileMapping.GetScanOwner() == 0) {
    for (int slot = 0; slot < CFileMapping::kSlots; ++slot) {
      if (const WindowHandle window = m_fileMapping.GetWindow(slot); window != 0) {
        m_fileMapping.SetScanOwner(window);
        break;
      }
    }
  }

  m_pMainFrame->ShowWindow(plat::SW_SHOW);
  m_pMainFrame->UpdateWindow();
  // Posted rather than sent, so the command waits in the queue until startup is done instead of
  // running inside it.
  if (m_readSymbolRequested) m_pMainFrame->PostMessage(plat::WM_COMMAND, ID_READ_SYMBOL);
  m_started = true;
  if (m_services.listen) {
    m_instance.Listen([this] {
      // The callback may come when the frame is already gone.
      if (!m_pMainFrame) return;
      if (m_pMainFrame->IsIconic()) m_pMainFrame->ShowWindow(plat::SW_RESTORE);
      m_pMainFrame->SetForegroundWindow();
    });
  }
  // The result is not a condition for starting: without a scanner the program still runs, and
  // ExitInstance skips the terminate call.
  m_scanner = scan::IKScanInitialize("tavikscan", "Kel Corporation", "TavikStudio", "TavikStudio");
  return true;
}

int CTavikScanApp::ExitInstance() {
  if (m_scanner) scan::IKScanTerminate(m_scanner);
  // Ownership is given up while the table is still open; afterwards a new scan program can find
  // the owner entry empty and choose again.
  m_fileMapping.ClearScanOwner();
  m_fileMapping.Close();
  if (m_started && !m_settings.SaveSettings())
    plat::MessageBox(m_pMainFrame.get(), Str(kMsgSaveSettingsFailed), {}, plat::MB_OK);
  m_instance.Close();
  return plat::Application::ExitInstance();
}

void CTavikScanApp::OnAppAbout() {
  CAboutDlg dialog(GetMainWindow());
  dialog.DoModal();
}

void CTavikScanApp::OnAppExit() {
  // Takes the same way as closing the window, so CMainFrame::OnClose can ask its save questions
  // and refuse.
  if (m_pMainFrame) m_pMainFrame->SendMessage(plat::WM_CLOSE);
}

void CTavikScanApp::OnHelpManual() {
  // The manual's file name is a string resource, so it follows the loaded language.
  plat::OpenWithDesktop(plat::FromFileSystemPath(plat::ProgramFolder() / plat::ToFileSystemPath(Str(kManualString))));
}
