#pragma once
// The application object of tavikscan: start-up (one instance per user, model information,
// settings, language, the shared window table and the scan owner, the Read Symbol switch),
// shutdown (scanner, scan owner, settings) and the help commands.

#include <memory>
#include <string>
#include <vector>

#include "design/shell/file_mapping.h"
#include "design/shell/model_info.h"
#include "libs/scanlink/scan_instance.h"
#include "platform/ui/application.h"
#include "scan/app/scan_settings.h"
#include "scan/editor/imaging_kit.h"

class CMainFrame;

inline constexpr unsigned ID_APP_ABOUT = 57664, ID_APP_EXIT = 57665, ID_HELP_MANUAL = 57666, ID_READ_SYMBOL = 32774;

// Where start-up finds what it uses; tests give private ones.
struct ScanStartupServices {
  std::u16string instanceLock = u"tavikscan";
  std::u16string tableName{CFileMapping::kName};
  // Serve the instance socket (so that a second start and the design program find this one).
  bool listen = true;
};

class CTavikScanApp : public plat::Application {
 public:
  explicit CTavikScanApp(std::vector<std::string> args = {}, ScanStartupServices services = {});
  ~CTavikScanApp() override;

  bool InitInstance() override;
  int ExitInstance() override;
  const plat::CommandMap& GetCommandMap() const override;

  bool LoadModelInfo();
  // Whether the arguments ask for Read Symbol once the window shows: "-" or "/" followed by
  // upper-case "SR" anywhere after the program name.
  static bool HasReadSymbolSwitch(const std::vector<std::string>& args);

  void OnAppAbout();
  // File > Exit: the main window's close, with its questions (and the symbol's hand-over).
  void OnAppExit();
  void OnHelpManual();

  CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
  CFileMapping& fileMapping() { return m_fileMapping; }

  ScanSettings m_settings;
  CModelInfo m_modelInfo;
  scan::ScannerHandle m_scanner;
  bool m_started = false;
  bool m_readSymbolRequested = false;

 private:
  std::vector<std::string> m_args;
  ScanStartupServices m_services;
  ScanInstance m_instance;
  CFileMapping m_fileMapping;
  std::unique_ptr<CMainFrame> m_pMainFrame;
};

// The one application object.
CTavikScanApp& theScanApp();
