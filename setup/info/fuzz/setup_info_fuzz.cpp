// Hostile setup descriptions: any bytes as the file, read for every OS code's lists and entries.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "setup/info/setup_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so the folder is made once per process; the process id in its name keeps parallel runs
  // from overwriting each other's file.
  static const std::filesystem::path folder = [] {
    const auto f = std::filesystem::temp_directory_path() / ("setup_info_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  {
    // The block closes the stream before Load opens the file, so the bytes are written out by
    // then; trunc drops a longer earlier input.
    std::ofstream out(folder / "KPSSetup.MIF", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  kpssetup::CSetupInfo info;
  // Codes 23 and 24 stand for the tags Win10 and Win1064 in OsTag.
  for (int os : {23, 24}) {
    if (!info.Load(os, u"KPSSetup.MIF", folder)) continue;
    for (int i = 0; i < info.PrinterCount(); ++i) {
      (void)info.ConnectionKinds(i);
      (void)info.PrinterServiceName(i);
      (void)info.LangMonServiceName(i);
      info.LoadPrinter(i);
      for (int m = 0; m < info.PortMonitorCount(i); ++m) {
        (void)info.PortMonitorServiceName(i, m);
        info.LoadPortMonitor(i, m);
        for (int w = 0; w < info.UsbDriverCount(i, m); ++w) info.LoadUsbDriver(i, m, w);
      }
    }
  }
  return 0;
}
