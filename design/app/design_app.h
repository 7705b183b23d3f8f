#pragma once
// The program tavikdesign as an application of the user-interface layer: start-up in its fixed
// order (model definition, language, settings, printers, main window, shared window table),
// idle passes, and the shutdown that leaves no table slot or socket behind.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "design/app/label_wizards.h"
#include "design/shell/file_mapping.h"
#include "design/shell/model_flags.h"
#include "design/shell/model_info.h"
#include "design/shell/tavik_cmd_line_info.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"

class CMainFrame;
class CTavikDoc;

inline constexpr unsigned ID_CUSTOM_COLOR_SETTING = 33019, ID_DEFAULT_SETTING = 32996;
// The Setting tab's "Options" button: it only opens its menu of settings commands.
inline constexpr unsigned ID_OPTIONS = 33050;
inline constexpr unsigned ID_APP_ABOUT = 57664;
inline constexpr unsigned ID_FILE_USERTEMPLATE = 32997, ID_SAVE_USERTEMPLATE = 32998;
inline constexpr unsigned ID_FILE_HAYAWAZA = 32791, ID_TEMPLATE_MENU = 33055;
inline constexpr unsigned ID_GHS_WIZARD = 33087, ID_SAFETY_SIGN = 33052, ID_BOARD_WIZARD = 33084,
                          ID_WIZARDS_WIRECABLEMARKING = 33005;

// Where the data of a linked label goes beside its user template: the template's name with the
// extension of the chosen file type (0 .csv, 1 .txt, 2 .xls, 3 .xlsx; any other .txt).
std::filesystem::path TemplateDataPath(const std::filesystem::path& templatePath, int fileType);

// What start-up takes from outside the program. Each has the real default; tests make them fail.
struct StartupServices {
  std::function<bool(CModelInfo&)> loadModelInfo;
  // Makes the language's resources the program's; false when the language has none.
  std::function<bool(int language)> loadLanguage;
  std::function<std::uint64_t()> discoverPrinters;
  std::function<void(std::uint64_t model)> applyModelPrinter;
  std::function<bool(CFileMapping&)> createTable;
  // The print switches' print of a file; the program's exit status (nullopt: nothing printed).
  std::function<std::optional<int>(const CTavikCmdLineInfo&)> shellPrint;
  // The shared window table's name (tests use private ones).
  std::u16string tableName{CFileMapping::kName};
  bool listenForSymbols = true;
  bool showSplash = true;
};

class CTavikDesignApp : public plat::Application {
 public:
  // `args`: the command line without the program name.
  explicit CTavikDesignApp(std::vector<std::string> args, StartupServices services = {});
  ~CTavikDesignApp() override;

  bool InitInstance() override;
  int ExitInstance() override;
  bool OnIdle(long count) override;
  bool PreTranslateMessage(const plat::Message& message) override;
  const plat::CommandMap& GetCommandMap() const override;

  // The framework's File New: a new label, after the question when the current one has changes;
  // the label in the window afterwards (the kept one when the user keeps it). Null while a wizard
  // holds the label (`m_heldDocument`): nothing replaces it under the wizard.
  CTavikDoc* NewDocument();
  // File New: a new label and its page setup.
  void OnFileNew();
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  // Opens a label after the question was answered; false (the label as it was, `wasModified`
  // restored) when the file is refused.
  bool OpenLabel(const std::filesystem::path& path, bool wasModified);
  // An entry of the recent-file list; one that no longer opens leaves the list.
  void OnOpenRecentFile(unsigned id);
  // A new label at the zoom its page width suits.
  void SetZoomForPageSize();
  void OnAppExit();
  void OnHelpManual();
  void OnKelWeb();
  void OnAppAbout();
  // The label's own undo and redo.
  void OnEditUndo();
  void OnEditRedo();
  void OnUpdateEditUndo(plat::CmdUI& ui);
  void OnUpdateFileSave(plat::CmdUI& ui);
  void OnUpdateEditRedo(plat::CmdUI& ui);
  // The three custom colours: into the colour table, the settings and the colour bar after OK.
  void OnCustomColorSetting();
  // The user-template folder, the default font and the start-up wizard, stored after OK.
  void OnDefaultSetting();
  void RefreshIdleWindows();

  // The product-label templates and the user's own: one opened as a new untitled label; the
  // label saved as a user template.
  void OnFileTemplates();
  void OnFileUserTemplate();
  void OnSaveUserTemplate();
  void OnUpdateTemplateCommands(plat::CmdUI& ui);
  // An opened template on the tape width and model in use, its objects adapted to the model; a
  // product label also loses its label outline (the label sheet draws it) and the objects its
  // output mode does not keep.
  static void AdaptUserTemplate(CTavikDoc& doc, ModelFlags model, int pageWidth);
  static void AdaptProductTemplate(CTavikDoc& doc, ModelFlags model, int pageWidth, int outputMode);
  // The label wizards, each on a prepared document; a cancelled one leaves an empty label of
  // the same page size.
  void OnGhsWizard();
  void OnSafetySignWizard();
  void OnBoardWizard();
  // The makers of the wizards built into the program.
  void RegisterWizards();
  void OnWireCableWizard();
  void OnUpdateGhsWizard(plat::CmdUI& ui);
  void OnUpdateSafetySign(plat::CmdUI& ui);
  void OnUpdateBoardWizard(plat::CmdUI& ui);
  void OnUpdateWireCableWizard(plat::CmdUI& ui);
  LabelWizards m_wizards;
  // The label a wizard builds in, for the wizard's whole run; null when none runs.
  CTavikDoc* m_heldDocument = nullptr;

  CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
  CFileMapping& fileMapping() { return *m_fileMapping; }
  // Null before start-up made the table.
  CFileMapping* GetFileMapping() { return m_fileMapping.get(); }

  int m_shellPrint = 0;
  // Set when start-up printed the file of the print switches: the program's exit status.
  std::optional<int> m_shellPrintStatus;
  // The print switches run without a window: their messages go to standard error.
  std::unique_ptr<plat::ScopedMessageBoxHook> m_printSwitchMessages;
  int m_startupWizardBlocked = 1;
  // Armed by a plain start (a new label, no file, no print switch): the idle handler's pass 10
  // then offers the safety-sign wizard once when the setting WizardStartup is 1, after the
  // start-up picture and the new label's page setup are done.
  int m_startupWizardPending = 0;
  void OfferStartupWizard();
  int m_windowClassRegistered = 0;

 private:
  // Every end of start-up after the splash was shown.
  bool EndStartup();
  // A template chosen in a dialog, read into the renewed untitled label: `adapt` fits it to the
  // tape and model, the title gets `titleId`, the view the back colour.
  void OpenTemplateAsLabel(const std::filesystem::path& path, const std::function<void(CTavikDoc&)>& adapt,
                           unsigned titleId, std::uint32_t backColor);
  std::vector<std::string> m_args;
  StartupServices m_services;
  std::unique_ptr<CFileMapping> m_fileMapping;
  std::unique_ptr<CMainFrame> m_pMainFrame;
};

// The scan application's main window: its socket "tavikscan-<pid>.sock" in the user's runtime
// folder, its program still running.
bool IsScanApplicationRunning();
