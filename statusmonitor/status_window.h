#pragma once
// CSMONDLG, the per-printer status window: it keeps a session to the printer's status server,
// polls it every 500 ms, shows itself when the printer reports an alert, answers five named
// events (Show, Hide, End, IssLog, ErrLog), writes the logs and keeps its settings file.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/message_pipe.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tray_icon.h"
#include "statusmonitor/owner_draw.h"
#include "statusmonitor/smon_settings.h"
#include "statusmonitor/status_display.h"
#include "statusmonitor/status_logs.h"

struct OU_SESSION_tag;

namespace smon {

inline constexpr unsigned kStatusTimer = 999;
inline constexpr unsigned kTrayIcon = 10102;
inline constexpr unsigned kTrayMenu = 10300;
inline constexpr unsigned kShowMonitorCommand = 32773;

class CSMONDLG : public plat::Dialog {
 public:
  CSMONDLG(std::u16string printerName, const StatusTexts& texts, plat::Window* listener);
  ~CSMONDLG() override;

  bool OnInitDialog() override;
  void OnTimer(unsigned id) override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;
  void OnOK() override;
  void OnCancel() override;
  bool OnClose() override;

  // Asks the status server; refreshes the cached records. 1 or 0.
  int SendStatusCommand(std::uint8_t command);
  void PollSignalEvents();
  void UpdateStatusView();
  void ShowOnTop();
  // The tray's mouse messages: a double click shows the window, the context click opens the
  // tray menu with the printer's name as its first item.
  void OnTrayNotify(unsigned mouseMessage);
  void OnShowMonitor();
  // False on a desktop without a notification area; the window works without the icon.
  bool hasTrayIcon() const { return tray_.added(); }
  void SaveSettings();
  void WriteErrorLog();
  void WritePrintLog();
  // The view is rebuilt at the next update (the listener sets it before saving).
  void ForceRebuild() { view_ = kViewRebuild; }

  std::uint16_t windowState() const { return settings_.block.windowState; }
  std::uint16_t view() const { return view_; }
  int gaugeLevel() const { return gauge_; }
  const std::u16string& printerName() const { return printerName_; }
  const std::vector<std::uint8_t>& statusRecord() const { return status_; }
  const std::filesystem::path& settingsFile() const { return iniPath_; }
  const SmonSettings& settings() const { return settings_; }
  SmonSettings& mutableSettings() { return settings_; }
  const std::filesystem::path& settingsFolder() const { return settingsFolder_; }
  const std::vector<std::uint8_t>& infoRecord() const { return info_; }
  const StatusTexts& texts() const { return texts_; }
  // The peel-off feed length command 24 sends (millimetres plus 200).
  void SetFeedLength(std::uint16_t value) { feedLength_ = value; }
  unsigned timerInterval() const { return interval_; }
  // The status picture of the view shown (a BITMAP number).
  unsigned statusPicture() const { return pictureId_; }
  const CKelButtonEx* StatusButton(unsigned id) const;

  // The owner-drawn parts: the raised frame of the information area and the ribbon's swatch.
  void DrawInfoFrame(plat::PaintSurface& surface) const;
  void PaintRibbonSwatch(plat::PaintSurface& surface) const;

 private:
  void OnCancelPrint();
  void OnContinuePrint();
  void OnDetailedInfo();
  void OnRemedy();
  void OnAcquireTapeLength();
  void OnDetectTapeFront();
  bool ConfirmCancel();
  void UpdateStatusTexts(const DisplayRecords& r);
  void UpdateJobInfo();
  void ShowJobDetails(bool show);
  void FetchOnce();
  void SetState(std::uint16_t state);
  void BuildView(std::uint16_t view);
  void ShowGroup(std::initializer_list<unsigned> ids, bool show);
  // Caption (string), colours and pictures of a status button by its caption, and its state;
  // no `shown` keeps its visibility.
  void SetStatusButton(unsigned id, std::uint32_t textId, bool enabled, std::optional<bool> shown);
  CKelButtonEx* StatusButton(unsigned id);
  void SetUpOwnerDrawing();
  void SetTextIfChanged(unsigned id, const std::u16string& text);
  DisplayRecords Records() const;

  std::u16string printerName_;
  std::u16string caption_;
  const StatusTexts& texts_;
  const SmonLayout& layout_;
  OU_SESSION_tag* session_ = nullptr;
  std::array<plat::NamedSignal, 5> signals_;
  bool eventsReady_ = false;
  bool statusFetched_ = false;
  bool settingsSent_ = false;
  unsigned interval_ = 500;
  std::uint16_t view_ = 0;
  int gauge_ = -1;
  std::filesystem::path settingsFolder_, iniPath_;
  SmonSettings settings_;
  std::vector<std::uint8_t> info_, status_;
  std::uint16_t feedLength_ = 200;
  plat::TrayIcon tray_;
  // Owner-drawn buttons 10572, 10570, 10508, 10506, 10509, 10615 and value fields 10517,
  // 10513, 10592.
  std::array<CKelButtonEx, 6> buttons_;
  std::array<CKelStaticEx, 3> fields_;
  plat::Bitmap statusPicture_, gaugePicture_, logo_;
  unsigned pictureId_ = 0;
  std::int64_t swatch_ = -1;
};

}  // namespace smon
