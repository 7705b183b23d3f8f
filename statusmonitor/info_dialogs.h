#pragma once
// The printer information dialogs: CInfoDlg (versions, the loaded ribbon, network settings) and,
// behind a service key chord, CRbnInfoDlg (every ribbon-tag and counter field), both filled from
// the status window's freshly read status record.

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "platform/gdi/bitmap.h"
#include "platform/ui/dialog.h"
#include "statusmonitor/status_texts.h"

namespace smon {

// The one English table's numbers of what only some builds have: the A7 information dialog (its
// three rows as controls 1036, 1038 and 1062), the W4 ribbon details with its length counters,
// and the W4 and A7 notice lines.
inline constexpr unsigned kA7InfoTemplate = 1019;
inline constexpr unsigned kW4RibbonInfoTemplate = 1028;
inline constexpr unsigned kW4NoticeString = 22;
inline constexpr unsigned kA7NoticeString = 23;

// The value texts by control id.
using DialogTexts = std::map<unsigned, std::u16string>;
DialogTexts BuildInfoTexts(const StatusTexts& texts, std::span<const std::uint8_t> status);
DialogTexts BuildRibbonInfoTexts(const StatusTexts& texts, std::span<const std::uint8_t> status);

class CRbnInfoDlg : public plat::Dialog {
 public:
  CRbnInfoDlg(const StatusTexts& texts, std::u16string printerName, std::span<const std::uint8_t> status,
              plat::Window* owner);
  bool OnInitDialog() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;

 private:
  const StatusTexts& texts_;
  std::u16string printerName_;
  std::span<const std::uint8_t> status_;
  plat::Bitmap logo_;
};

class CInfoDlg : public plat::Dialog {
 public:
  CInfoDlg(const StatusTexts& texts, std::u16string printerName, std::span<const std::uint8_t> status,
           plat::Window* owner);
  bool OnInitDialog() override;
  bool OnChildNotify(unsigned id, int code, plat::Notification* note) override;

 private:
  const StatusTexts& texts_;
  std::u16string printerName_;
  std::span<const std::uint8_t> status_;
  plat::Bitmap logo_;
};

}  // namespace smon
