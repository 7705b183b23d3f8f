#pragma once
// The engine's side of the call protocol: loading a graphics driver library, enabling a device
// on it, and walking documents and pages through the driver's entry points. A page is a display
// list recorded by the drawing layer's recording backend; the engine plays it into the driver's
// surface once, or band by band when the driver marked its surface as banding, handing each
// drawing call to the driver's hook when it hooked that call and drawing it itself otherwise.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/le_bytes.h"
#include "platform/ddi/ddi_types.h"
#include "platform/gdi/recording_backend.h"

namespace plat {

class Library;
struct EngDevice;
class PageSources;

// Told the name of every driver entry the engine calls ("DrvStartPage", "DrvBitBlt" ...), in
// order; for tests and the debug log.
using DriverCallTrace = std::function<void(std::string_view)>;

class GraphicsDriver {
 public:
  // Loads the library (an absolute path or a name in the program folder) and enables it with
  // DrvEnableDriver at this engine's version. Null with the reason in `error` on failure.
  static std::unique_ptr<GraphicsDriver> Load(const std::filesystem::path& library, std::string* error = nullptr);
  // The process's one enabled driver of the library: loaded and enabled the first time it is
  // asked for and kept until the process ends, so that printing a job per record costs no
  // library load. A library that fails to load or enable is not kept: the next call tries again.
  static const GraphicsDriver* Shared(const std::filesystem::path& library, std::string* error = nullptr);
  // A driver linked into the program: enabled through its DrvEnableDriver function.
  static std::unique_ptr<GraphicsDriver> FromEntry(PfnDrvEnableDriver* enable, std::string* error = nullptr);
  ~GraphicsDriver();  // DrvDisableDriver, then the library is unloaded
  GraphicsDriver(const GraphicsDriver&) = delete;
  GraphicsDriver& operator=(const GraphicsDriver&) = delete;

  std::uint32_t driverVersion() const { return driverVersion_; }
  std::size_t hookCount() const { return hookCount_; }
  // The driver's handler for a function index; null when the driver did not hand one over.
  void* Hook(std::uint32_t index) const { return index < hooks_.size() ? hooks_[index] : nullptr; }
  template <class F>
  F* Hook(DdiIndex index) const {
    return reinterpret_cast<F*>(Hook(static_cast<std::uint32_t>(index)));
  }
  // An export of the library by name (DrvQueryDriverInfo ...).
  void* Export(const char* name) const;

 private:
  GraphicsDriver() = default;
  bool Enable(PfnDrvEnableDriver* enable, std::string* error);
  std::unique_ptr<Library> library_;
  std::array<void*, INDEX_LAST> hooks_{};
  std::size_t hookCount_ = 0;
  std::uint32_t driverVersion_ = 0;
};

class DriverDevice {
 public:
  // DrvEnablePDEV with the DEVMODE (empty: none), the device name and the printer; then
  // DrvCompletePDEV and DrvEnableSurface. Null with the thread's last error when the driver
  // refuses (a device that was enabled is disabled again).
  static std::unique_ptr<DriverDevice> Enable(const GraphicsDriver& driver, ConstByteSpan devmode,
                                              std::u16string_view deviceName, Printer* printer,
                                              DriverCallTrace trace = {});
  ~DriverDevice();  // DrvDisableSurface and DrvDisablePDEV
  DriverDevice(const DriverDevice&) = delete;
  DriverDevice& operator=(const DriverDevice&) = delete;

  const GdiInfo& gdiInfo() const { return gdiInfo_; }
  const DevInfo& devInfo() const { return devInfo_; }
  // What an application's printer device context reports, from the GDI information.
  DeviceCaps Caps() const;
  Dhpdev dhpdev() const { return dhpdev_; }
  SurfObj* surface() const { return surface_; }
  bool IsBanding() const;
  std::uint32_t hooks() const;

  bool StartDoc(std::u16string_view documentName, std::uint32_t jobId);
  // DrvStartPage, the page played once or band by band, DrvSendPage.
  bool PlayPage(const std::vector<DisplayItem>& items);
  // ED_ABORTDOC when `abort`.
  bool EndDoc(bool abort);
  std::uint32_t Escape(std::uint32_t escape, ConstByteSpan input, ByteSpan output);

 private:
  DriverDevice(const GraphicsDriver& driver, DriverCallTrace trace);
  void Trace(std::string_view name) const {
    if (trace_) trace_(name);
  }
  void PlayBand(const std::vector<DisplayItem>& items, Point origin, bool banding, PageSources& sources);

  const GraphicsDriver& driver_;
  DriverCallTrace trace_;
  std::unique_ptr<EngDevice> engDevice_;
  GdiInfo gdiInfo_;
  DevInfo devInfo_;
  Dhpdev dhpdev_ = nullptr;
  Hsurf hsurf_ = nullptr;
  SurfObj* surface_ = nullptr;
};

// The most bands the engine walks on one page before it gives up on a driver that never ends
// its band loop.
inline constexpr int kMaxBandsPerPage = 65536;

}  // namespace plat
