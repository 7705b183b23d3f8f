// The four user-interface driver libraries, loaded as the spooler loads them: each answers
// for its own model through its exported entry points.

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "platform/base/le_bytes.h"
#include "platform/spool/devmode.h"
#include "platform/spool/last_error.h"
#include "platform/spool/printer.h"
#include "driver/ui/tests/fake_printer.h"

namespace {

using DeviceCapsFn = std::int32_t (*)(plat::Printer*, const char16_t*, std::uint16_t, void*, std::uint32_t,
                                      const std::uint8_t*, std::uint32_t);
using ConvertFn = int (*)(const char16_t*, const std::uint8_t*, std::uint32_t, std::uint8_t*, std::int32_t*,
                          std::uint32_t);
using UpgradeFn = int (*)(std::uint32_t, const void*);

// devmodeSize is the whole DEVMODE, public and private part: 1008 for K9 is 220 + 788. The tests
// subtract 220 to get the extra size. dpi is the single resolution offered with default settings.
struct Library {
  const char* path;
  std::int32_t devmodeSize;
  std::int32_t driverVersion;
  std::int32_t dpi;
};

class ExportsTest : public ::testing::TestWithParam<Library> {
 protected:
  void SetUp() override {
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a call. RTLD_LOCAL
    // keeps the libraries' equal export names from being used to resolve symbols of libraries
    // loaded later.
    handle_ = dlopen(GetParam().path, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
  }
  void TearDown() override {
    // TearDown also runs when the assertion in SetUp has failed, and then there is nothing to
    // close.
    if (handle_) dlclose(handle_);
  }
  template <typename Fn>
  Fn Find(const char* name) {
    // A symbol lookup carries no signature, so Fn has to match the exported function exactly. A
    // missing name gives null.
    return reinterpret_cast<Fn>(dlsym(handle_, name));
  }
  void* handle_ = nullptr;
};

TEST_P(ExportsTest, AnswersForItsModel) {
  for (const char* name : {"DrvDeviceCapabilities", "DrvSplDeviceCaps", "DrvConvertDevMode", "DrvQueryColorProfile",
                           "DrvPrinterEvent", "DrvUpgradePrinter"})
    EXPECT_NE(dlsym(handle_, name), nullptr) << name;
  // Only the entry points leave the library.
  EXPECT_EQ(dlsym(handle_, "_Z16GetOsVersionCodev"), nullptr);

  auto caps = Find<DeviceCapsFn>("DrvDeviceCapabilities");
  const auto& lib = GetParam();
  // No printer and no DEVMODE are passed, so the answers are the model's defaults.
  EXPECT_EQ(caps(nullptr, u"P", 8 /* DC_SIZE */, nullptr, 0, nullptr, 0), 220);
  EXPECT_EQ(caps(nullptr, u"P", 9 /* DC_EXTRA */, nullptr, 0, nullptr, 0), lib.devmodeSize - 220);
  EXPECT_EQ(caps(nullptr, u"P", 11 /* DC_DRIVER */, nullptr, 0, nullptr, 0), lib.driverVersion);
  std::vector<std::uint8_t> res(8);
  EXPECT_EQ(caps(nullptr, u"P", 13 /* DC_ENUMRESOLUTIONS */, res.data(), 8, nullptr, 0), 1);
  EXPECT_EQ(plat::GetI32(res, 0), lib.dpi);

  auto convert = Find<ConvertFn>("DrvConvertDevMode");
  std::int32_t needed = 0;
  // A null output buffer turns the call into a size query: it returns 0, stores the size in needed
  // and sets the error. That error is set inside the library and read here, so both must share one
  // last-error state.
  EXPECT_EQ(convert(u"P", nullptr, 0, nullptr, &needed, plat::CDM_DRIVER_DEFAULT), 0);
  EXPECT_EQ(needed, lib.devmodeSize);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_INSUFFICIENT_BUFFER);

  // The library reaches printers through the process's one printer opener.
  FakePrinter printer(u"Label Printer");
  FakePrinterStore store({&printer});
  std::vector<std::uint8_t> out(static_cast<std::size_t>(lib.devmodeSize));
  // In this direction needed tells the library how large the buffer is.
  needed = lib.devmodeSize;
  ASSERT_EQ(convert(u"Label Printer", nullptr, 0, out.data(), &needed, plat::CDM_DRIVER_DEFAULT), 1);
  EXPECT_EQ(plat::GetWideText(out, 0, 32), u"Label Printer");
  EXPECT_EQ(plat::GetU16(out, plat::dmoff::DriverExtra), lib.devmodeSize - 220);

  auto upgrade = Find<UpgradeFn>("DrvUpgradePrinter");
  EXPECT_EQ(upgrade(3, &needed), 0);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_INVALID_PARAMETER);
}

INSTANTIATE_TEST_SUITE_P(Builds, ExportsTest,
                         ::testing::Values(Library{QLK9UI_PATH, 1008, 0x114, 400}, Library{QLA9UI_PATH, 1008, 0x114, 203},
                                           Library{QLW4UI_PATH, 972, 0x11E, 300}, Library{QLA7UI_PATH, 912, 0x11E, 203}),
                         [](const auto& info) {
                           std::string path = info.param.path;
                           auto slash = path.rfind('/');
                           // Skips the slash and "lib". With no slash in the path, npos + 4 wraps
                           // round to 3 and still skips "lib".
                           std::string name = path.substr(slash + 4, 5);  // "qlk9u" from "libqlk9ui.so"
                           return name.substr(0, 4);
                         });

}  // namespace
