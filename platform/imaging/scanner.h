#pragma once
// Scanning through SANE: the scanners SANE finds and one page scanned from one of them into a
// bottom-up DIB (colour as 24 bits, grey as 8 bits, line art as 1 bit). A session holds SANE open.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/dib.h"

namespace plat {

struct ScannedPage {
  Dib dib;
  int dpi = 0;
};

class ScannerSession {
 public:
  // Opens SANE; none when it cannot start. One session at a time per process.
  static std::unique_ptr<ScannerSession> Open();
  ~ScannerSession();
  ScannerSession(const ScannerSession&) = delete;
  ScannerSession& operator=(const ScannerSession&) = delete;

  // The names of the scanners found now (SANE device names).
  std::vector<std::string> Devices();
  // One page from the named scanner at the resolution in dots an inch, in colour when `colour`
  // is set; none with `error` saying why. Options the scanner lacks are left as they are.
  std::optional<ScannedPage> Scan(const std::string& device, int dpi, bool colour, std::string* error = nullptr);

 private:
  ScannerSession() = default;
};

}  // namespace plat
