#pragma once
// CSettingDlg, the settings dialog of a status window: the log folder, the time-outs, the error
// code display and latency (behind a service key chord), and the peel-off feed length that is
// sent to the printer at once.

#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"
#include "statusmonitor/owner_draw.h"
#include "statusmonitor/smon_settings.h"
#include "statusmonitor/status_texts.h"

namespace smon {

class CSMONDLG;

class CSettingDlg : public plat::Dialog {
 public:
  CSettingDlg(CSMONDLG& owner, bool administrator);
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;

  void OnInitialize();
  void OnBrowse();
  void OnSaveFeedLength();

 private:
  void ShowValues();
  CSMONDLG& owner_;
  bool administrator_;
  std::u16string folderAtOpen_;
  bool browserOpen_ = false;
  CKelStaticEx note_;  // "Cannot print while setting.", in red
  plat::Bitmap logo_;
};

// True when the folder can be made (every level) and a file can be written in it.
bool CreateFolderPath(const std::filesystem::path& folder);
bool IsFolderWritable(const std::filesystem::path& folder);

}  // namespace smon
