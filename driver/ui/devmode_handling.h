#pragma once
// The working record (DEVMODE with ExtDMode, followed by PrivateDevMode) and the operations
// that create, check, load, store, merge and convert it for one model build.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/ui/ext_dmode.h"
#include "driver/ui/model_table.h"
#include "driver/ui/private_devmode.h"
#include "platform/spool/devmode.h"
#include "platform/spool/printer.h"

class DevmodeRecord {
 public:
  explicit DevmodeRecord(const ModelTable& model) : model_(&model), bytes_(model.recordSize(), 0) {}

  const ModelTable& model() const { return *model_; }
  std::span<std::uint8_t> bytes() { return bytes_; }
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  // The DEVMODE handed to applications: public part and ExtDMode.
  std::span<std::uint8_t> devmode() { return std::span(bytes_).first(model_->devmodeSize()); }
  std::span<const std::uint8_t> devmode() const { return std::span(bytes_).first(model_->devmodeSize()); }
  std::span<std::uint8_t> privateBlock() { return std::span(bytes_).subspan(model_->devmodeSize()); }
  std::span<const std::uint8_t> privateBlock() const { return std::span(bytes_).subspan(model_->devmodeSize()); }

  ExtDMode ext() { return ExtDMode(devmode(), *model_); }
  bool Has(ExtField f) const { return ExtConst().Has(f); }
  std::int64_t Get(ExtField f, int index = 0) const { return ExtConst().Get(f, index); }
  void Set(ExtField f, std::int64_t v, int index = 0) { ext().Set(f, v, index); }

  PrivateDevMode pdm() const { return PrivateDevMode::Read(privateBlock()); }
  void SetPdm(const PrivateDevMode& p) { p.Write(privateBlock()); }
  plat::DevModePublic publicPart() const { return plat::DevModePublic::Read(devmode().first(plat::kDevModePublicSize)); }
  void SetSignature() { Set(ExtField::extSignature, DEVMODE_SIGNATURE); }

 private:
  ExtDMode ExtConst() const { return ExtDMode(const_cast<DevmodeRecord*>(this)->devmode(), *model_); }

  const ModelTable* model_;
  std::vector<std::uint8_t> bytes_;
};

// CheckDevmode result bits.
inline constexpr std::uint32_t kCheckSpecVersion = 0x1;
inline constexpr std::uint32_t kCheckDriverVersion = 0x2;
inline constexpr std::uint32_t kCheckSize = 0x4;
inline constexpr std::uint32_t kCheckDriverExtra = 0x8;
inline constexpr std::uint32_t kCheckSignature = 0x10;
inline constexpr std::uint32_t kCheckDeviceName = 0x20;

// ProcessDevmode mode flags beyond DM_IN_BUFFER (0x8) and DM_OUT_BUFFER (0x2).
inline constexpr std::uint32_t kProcessMergeAlways = 0x2000;
inline constexpr std::uint32_t kProcessWholeRecord = 0x1000;

// Caller code of MergeDevmode for the graphics driver's load of a device.
inline constexpr int kCallerGraphicsDriver = 1;

// The name in the form ExtractPrinterName gives (1 whole, 2 without the server part).
std::u16string PrinterNameForm(std::u16string_view name, int form);

int InitDefaultDevmode(DevmodeRecord& record, plat::Printer* printer, std::u16string_view printerName);
void BuildPublicDevmode(DevmodeRecord& record, plat::Printer* printer, std::u16string_view printerName);

// `devmode` is a caller's DEVMODE (only its own bytes); fields it does not hold count as different.
std::uint32_t CheckDevmode(const ModelTable& model, plat::ConstByteSpan devmode, std::u16string_view printerName);
bool IsOwnDevmode(const ModelTable& model, plat::ConstByteSpan devmode);
bool IsOwnDevmodeForPrinter(const ModelTable& model, plat::ConstByteSpan devmode, std::u16string_view printerName);

int LoadPrivateDevMode(DevmodeRecord& record, plat::Printer* printer, std::u16string_view printerName);
bool SavePrivateDevMode(const DevmodeRecord& record, plat::Printer* printer, std::u16string_view printerName);

// Takes the accepted settings of a caller's DEVMODE into the record. A DEVMODE that
// plat::CheckDevModeExtent refuses contributes nothing.
void MergeDevmode(DevmodeRecord& record, plat::ConstByteSpan devmode, plat::Printer* printer,
                  std::u16string_view printerName, int callerCode, std::uint32_t check);

// Loads, merges and copies out by mode flags. `output` empty means no output buffer. Returns
// the number of bytes written to `output` (0 when nothing was asked), or nullopt with the
// thread's last error set: ERROR_INVALID_PARAMETER for a caller DEVMODE that cannot be read
// safely, ERROR_INSUFFICIENT_BUFFER for an output too small for what is copied out,
// ERROR_NOT_ENOUGH_MEMORY when no record can be made. On failure `output` is untouched.
std::optional<std::size_t> ProcessDevmode(const ModelTable& model, std::span<std::uint8_t> output,
                                          plat::ConstByteSpan devmode, plat::Printer* printer,
                                          std::u16string_view printerName, std::uint32_t flags, int callerCode);

// The exported conversion entry for one model build; `inputSize` is the size of the bytes at
// pdmIn, `*pcbNeeded` the size of the buffer at pdmOut.
bool ConvertDevMode(const ModelTable& model, const char16_t* printerName, const std::uint8_t* pdmIn,
                    std::size_t inputSize, std::uint8_t* pdmOut, std::int32_t* pcbNeeded, std::uint32_t fMode);

// Job-kind flags as the user-interface driver reads them: extAppFlags when the application's
// current block is present, else 35.
int JobKindFlags(const DevmodeRecord& record);

// Resolutions offered for the record's output mode (device capabilities, and the merge's
// resolution lookup).
int ResolutionCount(const DevmodeRecord& record);
std::pair<int, int> ResolutionAt(const DevmodeRecord& record, int row);
// Cut resolution for the sheet length in dmPaperLength.
int GetAutoCutResolution(const DevmodeRecord& record);
