#include "design/app/design_app.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "design/app/bar_rules.h"
#include "design/app/main_frame.h"
#include "design/text/text_options.h"
#include "design/app/splash_wnd.h"
#include "design/app/table_tool.h"
#include "design/barcode/draw_bar_code.h"
#include "design/mergetext/draw_merge_text.h"
#include "design/dxf/draw_dxf.h"
#include "design/cut/cut_tools.h"
#include "design/cut/draw_cut_fuchidore.h"
#include "design/cut/senbun_cut.h"
#include "design/datetime/lot_number.h"
#include "design/document/tavik_doc.h"
#include "design/picture/color_symbol.h"
#include "design/ole/draw_ole_obj.h"
#include "design/picture/draw_image_obj.h"
#include "design/mergepict/merge_image_obj.h"
#include "design/mergepict/merge_symbol_obj.h"
#include "design/picture/draw_pict.h"
#include "design/printing/dialogs/new_sheet_dlg.h"
#include "design/shapes/draw_arrow.h"
#include "design/shapes/draw_bomb.h"
#include "design/shapes/draw_cloud.h"
#include "design/shapes/draw_poly.h"
#include "design/shapes/draw_tora.h"
#include "design/shapes/shape_tools.h"
#include "design/printing/print_command.h"
#include "design/table/draw_table.h"
#include "design/view/direct_print.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/wrap_around.h"
#include "design/shell/dialogs/custom_color_dlg.h"
#include "design/shell/dialogs/default_set_dlg.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "libs/scanlink/scan_instance.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ddi/engine_services.h"
#include "platform/system/process.h"
#include "platform/system/resources.h"
#include "platform/system/shared_memory.h"
#include "platform/ui/local_server.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_order.h"

namespace {

void FillDefaults(StartupServices& s) {
  if (!s.loadModelInfo) s.loadModelInfo = [](CModelInfo& info) { return info.Load(); };
  if (!s.loadLanguage)
    s.loadLanguage = [](int language) {
      const std::u16string_view code = plat::LanguageCode(language);
      if (code.empty()) return false;
      plat::Resources resources = plat::Resources::Load(code);
      if (!resources.languageLoaded()) return false;
      plat::SetProgramResources(std::move(resources));
      return true;
    };
  if (!s.discoverPrinters) s.discoverPrinters = [] { return theApp().DiscoverPrinters(); };
  if (!s.applyModelPrinter) s.applyModelPrinter = [](std::uint64_t model) { theApp().ApplyModelPrinter(model); };
  if (!s.createTable) s.createTable = [](CFileMapping& table) { return table.Create(); };
  if (!s.shellPrint) s.shellPrint = [](const CTavikCmdLineInfo& info) { return RunShellPrint(info); };
}

// Colour table from the settings: sheet colour, wire colour codes and custom colours.
void FillColorTableFromSettings(CTavikApp& app) {
  std::uint32_t sheet = RGB(255, 255, 255);
  app.GetRegSetting(kSetSheetColor, &sheet);
  std::array<COLORREF, 9> wire{};
  for (int i = 0; i < 9; ++i) app.GetRegSetting(kSetColorCodeBlack + i, &wire[std::size_t(i)]);
  std::array<COLORREF, 3> custom{};
  const int customIds[3] = {kSetColor1, kSetColor2, kSetColor3};
  for (int i = 0; i < 3; ++i) app.GetRegSetting(customIds[i], &custom[std::size_t(i)]);
  app.FillColorTable(sheet, wire, custom);
}


}  // namespace

bool IsScanApplicationRunning() { return FindRunningScanProgram() != 0; }

namespace {

// What the command log says of the window's label: its tape width and length in millimetres,
// and its label sheet when it has one.
CommandLogPage LogPageOf(const CTavikDoc* doc) {
  CommandLogPage page;
  if (doc == nullptr) return page;
  page.tapeWidthMm = doc->m_pageWidthMm;
  page.pageLengthMm = doc->m_pageLengthMm;
  page.labelSheetMode = doc->m_sheetEnabled == 1;
  page.labelWidth = doc->m_sheetLabelWidth;
  page.labelHeight = doc->m_sheetLabelLength;
  page.cornerRadius = doc->m_sheetCorner;
  page.pitchH = doc->m_sheetGapWidth;
  page.pitchV = doc->m_sheetGapLength;
  page.columns = doc->m_sheetCountWidth;
  page.rows = doc->m_sheetCountLength;
  return page;
}

}  // namespace

CTavikDesignApp::CTavikDesignApp(std::vector<std::string> args, StartupServices services)
    : plat::Application(u"TavikStudio"), m_args(std::move(args)), m_services(std::move(services)) {
  FillDefaults(m_services);
  m_fileMapping = std::make_unique<CFileMapping>(m_services.tableName);
}

CTavikDesignApp::~CTavikDesignApp() {
  theApp().m_commandLogPage = nullptr;
  CSplashWnd::HideSplashScreen();
  m_pMainFrame.reset();
}

const plat::CommandMap& CTavikDesignApp::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Application::GetCommandMap(), {
      plat::on::Command(ID_FILE_NEW, &CTavikDesignApp::OnFileNew),
      plat::on::Command(ID_APP_EXIT, &CTavikDesignApp::OnAppExit),
      plat::on::Command(ID_FILE_OPEN, &CTavikDesignApp::OnFileOpen),
      plat::on::Command(ID_FILE_SAVE, &CTavikDesignApp::OnFileSave),
      plat::on::Command(ID_FILE_SAVE_AS, &CTavikDesignApp::OnFileSaveAs),
      plat::on::Update(ID_FILE_SAVE, &CTavikDesignApp::OnUpdateFileSave),
      plat::on::Update(ID_FILE_SAVE_AS, &CTavikDesignApp::OnUpdateFileSave),
      plat::on::CommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + kRecentFileCount - 1, &CTavikDesignApp::OnOpenRecentFile),
      plat::on::Command(CTavikApp::ID_HELP_INDEX, &CTavikDesignApp::OnHelpManual),
      plat::on::Command(CTavikApp::ID_KEL_WEB, &CTavikDesignApp::OnKelWeb),
      plat::on::Command(ID_APP_ABOUT, &CTavikDesignApp::OnAppAbout),
      plat::on::Command(ID_EDIT_UNDO, &CTavikDesignApp::OnEditUndo),
      plat::on::Update(ID_EDIT_UNDO, &CTavikDesignApp::OnUpdateEditUndo),
      plat::on::Command(ID_EDIT_REDO, &CTavikDesignApp::OnEditRedo),
      plat::on::Update(ID_EDIT_REDO, &CTavikDesignApp::OnUpdateEditRedo),
      plat::on::Command(ID_CUSTOM_COLOR_SETTING, &CTavikDesignApp::OnCustomColorSetting),
      plat::on::Command(ID_DEFAULT_SETTING, &CTavikDesignApp::OnDefaultSetting),
      plat::on::Command(ID_FILE_HAYAWAZA, &CTavikDesignApp::OnFileTemplates),
      plat::on::Update(ID_FILE_HAYAWAZA, &CTavikDesignApp::OnUpdateTemplateCommands),
      plat::on::Command(ID_TEMPLATE_MENU, &CTavikDesignApp::OnFileTemplates),
      plat::on::Command(ID_FILE_USERTEMPLATE, &CTavikDesignApp::OnFileUserTemplate),
      plat::on::Update(ID_FILE_USERTEMPLATE, &CTavikDesignApp::OnUpdateTemplateCommands),
      plat::on::Command(ID_SAVE_USERTEMPLATE, &CTavikDesignApp::OnSaveUserTemplate),
      plat::on::Update(ID_SAVE_USERTEMPLATE, &CTavikDesignApp::OnUpdateTemplateCommands),
      plat::on::Command(ID_GHS_WIZARD, &CTavikDesignApp::OnGhsWizard),
      plat::on::Update(ID_GHS_WIZARD, &CTavikDesignApp::OnUpdateGhsWizard),
      plat::on::Command(ID_SAFETY_SIGN, &CTavikDesignApp::OnSafetySignWizard),
      plat::on::Update(ID_SAFETY_SIGN, &CTavikDesignApp::OnUpdateSafetySign),
      plat::on::Command(ID_BOARD_WIZARD, &CTavikDesignApp::OnBoardWizard),
      plat::on::Update(ID_BOARD_WIZARD, &CTavikDesignApp::OnUpdateBoardWizard),
      plat::on::Command(ID_WIZARDS_WIRECABLEMARKING, &CTavikDesignApp::OnWireCableWizard),
      plat::on::Update(ID_WIZARDS_WIRECABLEMARKING, &CTavikDesignApp::OnUpdateWireCableWizard),
  });
  return map;
}

bool CTavikDesignApp::EndStartup() {
  CSplashWnd::HideSplashScreen();
  return false;
}

bool CTavikDesignApp::InitInstance() {
  CTavikApp& app = theApp();
  // Kinds that no command of the program names yet: registered here, so that labels, templates
  // and clipboard data holding them are read.
  RegisterPictTraits();
  RegisterColorSymbolTraits();
  RegisterImageObjTraits();
  RegisterMergeImageTraits();
  RegisterMergeSymbolTraits();
  RegisterArrowTraits();
  RegisterBombTraits();
  RegisterCloudTraits();
  RegisterPolyTraits();
  RegisterToraTraits();
  RegisterShapeTools();
  RegisterCutTools();
  RegisterWizards();
  RegisterCutFuchidoreTraits();
  RegisterCutFrameTraits();
  RegisterLineAndFrameCutTraits();
  RegisterBarCodeTraits();
  RegisterMergeTextTraits();
  RegisterTableTraits();
  RegisterOleObjTraits();
  RegisterTableTool();
  RegisterDxfTraits();
  RegisterWrapAroundTraits();
  RegisterFlagTypePTraits();
  // The page setup of the document shows the printing side's dialog.
  RegisterPageSetupDialog();
  // The program's own texts answer until a language is loaded (messages of the first steps).
  plat::SetProgramResources(plat::Resources::Load(u"Eng"));
  SetAppName(plat::ProgramResources().String(57344));
  // The settings code tells the user about repaired values through this.
  app.m_messageBox = [](std::uint32_t id) { return plat::MessageBoxById(id); };
  app.m_messageText = [](std::uint32_t, std::u16string text, unsigned flags) {
    return plat::MessageBox(nullptr, text, {}, flags);
  };
  // A printer driver's message to the user (a job it refuses, a job file it cannot write) is a
  // message box of this program: the driver prints from here.
  plat::SetUserMessageHandler([](std::u16string_view caption, std::u16string_view text, std::uint32_t style) {
    plat::MessageBox(nullptr, text, caption, style);
  });

  // The program's own switch words: the print switches are among them.
  CTavikCmdLineInfo plain;
  plat::ParseCommandLine(plain, m_args);
  if (plain.m_nShellCommand == plat::CommandLineInfo::FilePrint || plain.m_nShellCommand == plat::CommandLineInfo::FilePrintTo) {
    m_shellPrint = 1;
    app.m_bShellPrint = true;
    m_startupWizardBlocked = 1;
    m_printSwitchMessages = std::make_unique<plat::ScopedMessageBoxHook>(plat::AnswerOnStandardError);
  }

  if (!m_services.loadModelInfo(app.m_modelInfo)) {
    plat::MessageBoxById(43318);
    return false;
  }
  std::uint32_t language = 2;
  app.GetRegSetting(kSetLanguage, &language);
  app.m_uiLanguage = int(language);
  if (app.m_uiLanguage < 1 || app.m_uiLanguage > 12 || !m_services.loadLanguage(app.m_uiLanguage))
    plat::MessageBoxById(43276);
  app.LoadAnsiCodePage();

  CTavikCmdLineInfo first;
  plat::ParseCommandLine(first, m_args);
  m_windowClassRegistered = 1;

  if (m_services.showSplash && plain.m_nShellCommand != plat::CommandLineInfo::FilePrint &&
      plain.m_nShellCommand != plat::CommandLineInfo::FilePrintTo && first.m_nPendingKind != CTavikCmdLineInfo::kLang &&
      first.m_nPendingKind != CTavikCmdLineInfo::kPtrnum) {
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(nullptr);
  }

  std::u16string appPath;
  app.GetRegString(kSetAppPath, &appPath);
  FillColorTableFromSettings(app);
  app.LoadPitchRows();
  app.LoadBarcodeOptions();
  app.LoadTextOptions();
  // What the text renderers read: the printing options of small text.
  LoadTextOutputOptions();
  // Stamps placed or printed from now on use the stored lot-number codes and layouts.
  LoadLotNoSettings();

  app.m_foundModels = m_services.discoverPrinters();
  const ModelFlags chosen =
      ChooseStartupModel(app.m_foundModels, app.IsBuiltInK7DriverName(), app.IsBuiltInA7DriverName());
  if (chosen == 0) {
    CSplashWnd::HideSplashScreen();
    plat::MessageBoxById(34020);
    return false;
  }
  app.m_modelFlags = chosen;

  app.m_logFolder = CTavikApp::DefaultLogFolder();
  app.WriteStartupLogLine();

  CTavikCmdLineInfo cmdInfo;
  plat::ParseCommandLine(cmdInfo, m_args);
  const auto shell = cmdInfo.m_nShellCommand;
  // The print switches print the file without a window and end the program with the print's
  // status.
  if ((shell == plat::CommandLineInfo::FilePrint || shell == plat::CommandLineInfo::FilePrintTo) &&
      !cmdInfo.m_bPrep && !cmdInfo.m_bPrec && !cmdInfo.m_bPcopy) {
    m_shellPrintStatus = m_services.shellPrint(cmdInfo);
    return EndStartup();
  }
  // While a shell command runs, the splash leaves the band above the other windows, so that the
  // command's messages are not hidden under it.
  if (shell != plat::CommandLineInfo::FileNew) {
    if (CSplashWnd::c_pSplashWnd) plat::SetTopmost(*CSplashWnd::c_pSplashWnd, false);
    m_startupWizardBlocked = 1;
  }

  m_pMainFrame = std::make_unique<CMainFrame>();
  auto doc = std::make_unique<CTavikDoc>();
  doc->SetTitle(u"Untitled");
  if (!m_pMainFrame->Create(std::move(doc))) return EndStartup();
  SetMainWindow(m_pMainFrame.get());
  app.m_commandLogPage = [this] { return LogPageOf(m_pMainFrame ? m_pMainFrame->GetDocument() : nullptr); };
  m_pMainFrame->m_onClosed = [this] { Quit(0); };

  // The shell command: a named file is opened into the window as File Open opens it (relative
  // names from the directory the program was started in): a missing model's printer replaced,
  // the undo ring emptied, the colours and the layout aligned with the model. A refused file
  // ends the start; the open has said why.
  std::filesystem::path openedFile;
  if (shell != plat::CommandLineInfo::FileNew && !cmdInfo.m_strFileName.empty()) {
    openedFile = std::filesystem::absolute(plat::ToFileSystemPath(cmdInfo.m_strFileName)).lexically_normal();
    if (!OpenLabel(openedFile, false)) {
      if (m_shellPrint) m_shellPrintStatus = 1;
      return EndStartup();
    }
  }
  if (shell != plat::CommandLineInfo::FileNew && CSplashWnd::c_pSplashWnd) plat::SetTopmost(*CSplashWnd::c_pSplashWnd, true);
  if (cmdInfo.m_nPtrnum != 0) app.m_modelFlags = cmdInfo.m_nPtrnum;
  // The direct-print switches print the opened label in the window that was not shown, and end
  // the program with the print's status.
  if (shell == plat::CommandLineInfo::FilePrint || shell == plat::CommandLineInfo::FilePrintTo) {
    m_shellPrintStatus = RunDirectPrint(*m_pMainFrame->GetLayoutView(), cmdInfo);
    return EndStartup();
  }

  m_pMainFrame->ShowWindow(plat::SW_SHOW);
  m_pMainFrame->UpdateWindow();
  m_services.applyModelPrinter(app.m_modelFlags);
  app.LoadFolders();
  app.RepairCheckedSettings();

  CFileMapping& table = *m_fileMapping;
  if (!m_services.createTable(table)) return EndStartup();
  if (!table.Register(WindowHandle(plat::ProcessIdentity::Current().pid))) {
    CSplashWnd::HideSplashScreen();
    plat::MessageBoxById(34289);
    return false;
  }
  if (shell == plat::CommandLineInfo::FileOpen) {
    const std::u16string path = plat::FromFileSystemPath(openedFile);
    if (table.FindPath(path)) {
      CSplashWnd::HideSplashScreen();
      plat::MessageBoxById(34008);
      return false;
    }
    table.SetOwnPath(path);
  }
  CTavikDoc::SetWindowTable(&table);
  if (m_services.listenForSymbols) m_pMainFrame->ListenForSymbols();
  // A running scan application with this as the only design window sends its symbols here.
  if (IsScanApplicationRunning() && table.GetCount() == 1 && table.GetScanOwner() == 0) table.SetScanOwnerToSelf();

  m_pMainFrame->AlignColorBarWithModel(app.m_modelFlags);
  if (shell == plat::CommandLineInfo::FileNew) CSplashWnd::SetPostFileNew(true);
  if (CSplashWnd::c_pSplashWnd) CSplashWnd::c_pSplashWnd->SetTimer(1, 1500);
  std::setlocale(LC_ALL, app.m_modelInfo.IsMD12NotOne() ? "" : "ja_JP.UTF-8");
  if (first.m_nPendingKind == CTavikCmdLineInfo::kPtrnum) OnFileNew();
  // A plain start on a new label may offer a wizard once the program is idle.
  if (shell == plat::CommandLineInfo::FileNew && cmdInfo.m_strFileName.empty() && m_shellPrint == 0) {
    m_startupWizardBlocked = 0;
    m_startupWizardPending = 1;
  }
  return true;
}

int CTavikDesignApp::ExitInstance() {
  if (theApp().m_modelInfo.IsMD12NotOne()) std::setlocale(LC_ALL, "C");
  m_windowClassRegistered = 0;
  if (m_pMainFrame) m_pMainFrame->StopListening();
  CTavikDoc::SetWindowTable(nullptr);
  m_fileMapping->Unregister();
  m_fileMapping->Close();
  return plat::Application::ExitInstance();
}

bool CTavikDesignApp::OnIdle(long count) {
  const bool more = plat::Application::OnIdle(count);
  if (count == 10) {
    RefreshIdleWindows();
    OfferStartupWizard();
  }
  return more || count < 10;
}

bool CTavikDesignApp::PreTranslateMessage(const plat::Message& message) {
  if (CSplashWnd::PreTranslateAppMessage(message)) return true;
  return plat::Application::PreTranslateMessage(message);
}

// The record grid's colours and tool bar, and the pictures of the table-cell alignment panel.
// Nothing while the window is minimised or its pane is no label view on the screen.
void CTavikDesignApp::RefreshIdleWindows() {
  if (m_pMainFrame == nullptr || m_pMainFrame->IsIconic()) return;
  CTavikView* view = m_pMainFrame->GetLayoutView();
  if (view == nullptr || !view->IsLayoutView() || !view->IsWindowVisible()) return;
  view->RefreshRecordGridUi();
  CTableCellAlignNewDlg& panel = m_pMainFrame->m_wndCellAlign;
  if (panel.IsWindowVisible() && !panel.IsIconic()) panel.SendMessage(CTableCellAlignNewDlg::WM_REFRESH, 0, 0);
}

void CTavikDesignApp::OnCustomColorSetting() {
  CTavikApp& app = theApp();
  app.m_commandLog.Write(ID_CUSTOM_COLOR_SETTING, u"");
  CCustomColorSettingDlg dialog(m_pMainFrame.get());
  for (int i = 0; i < 3; ++i) dialog.m_colors[std::size_t(i)] = app.GetColorRgb(38 + i);
  if (dialog.DoModal() != plat::IDOK) return;
  const int ids[3] = {kSetColor1, kSetColor2, kSetColor3};
  for (int i = 0; i < 3; ++i) app.SetRegSetting(ids[i], dialog.m_colors[std::size_t(i)]);
  FillColorTableFromSettings(app);
  if (m_pMainFrame) {
    m_pMainFrame->UpdateToolPane(app.GetColorRgb(0), m_pMainFrame->GetDocument(), m_pMainFrame->GetActiveView());
    // Objects in the custom colours are drawn in the new ones.
    if (CTavikView* view = m_pMainFrame->GetLayoutView()) view->InvalidateAll();
  }
}

void CTavikDesignApp::OnDefaultSetting() {
  CTavikApp& app = theApp();
  app.m_commandLog.Write(ID_DEFAULT_SETTING, u"");
  CDefaultSetDlg dialog(m_pMainFrame.get());
  // Shown, and kept after OK, in this system's own form: a stored "\\" path is one folder name here.
  dialog.m_templateFolder = plat::FromFileSystemPath(plat::ToFileSystemPath(app.m_userTemplateFolder));
  dialog.m_fontName = app.m_defaultFont;
  if (dialog.DoModal() != plat::IDOK) return;
  app.m_userTemplateFolder = dialog.m_templateFolder;
  app.SetRegString(kSetUserTemplate, dialog.m_templateFolder);
  app.m_defaultFont = dialog.m_fontName;
  app.SetRegString(kSetTextDefaultFont, dialog.m_fontName);
  // The list has no safety-sign wizard on models without one: its second item is the last.
  const bool safetySign = app.m_modelInfo.GetMD19() != 0;
  const int choice = dialog.m_wizardChoice;
  app.SetRegSetting(kSetWizardStartup, std::uint32_t(safetySign || choice == 0 ? choice : 2));
}

void CTavikDesignApp::SetZoomForPageSize() {
  NewDocument();
  if (!m_pMainFrame) return;
  CTavikDoc* doc = m_pMainFrame->GetDocument();
  const int zoom = ZoomForPageWidth(doc->m_pageWidth);
  m_pMainFrame->GetLayoutView()->SetZoomPercent(zoom);
  m_pMainFrame->ShowZoom(zoom);
}

