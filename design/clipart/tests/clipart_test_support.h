#pragma once
// Shared by the clipart tests: a clipart folder of their own named by the symbol folder setting,
// symbol files written byte by byte as the file format lays them out, and a hook that drives each
// dialog by its class.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/tests/app_environment.h"
#include "design/shell/setting_table.h"
#include "platform/base/path.h"
#include "platform/ui/dialog.h"

namespace clipart_test {

struct Point {
  std::int32_t x, y;
  std::uint8_t code;
};

// A symbol file: the 256-byte header ("Tavik PictSign", "Ver.0.00", width and height at 80 and
// 84), the point count and 9 bytes a point.
inline void WriteSymbol(const std::filesystem::path& file, const std::vector<Point>& points, std::int32_t width,
                        std::int32_t height, const char* magic = "Tavik PictSign") {
  std::string bytes(256, '\0');
  bytes.replace(0, std::char_traits<char>::length(magic), magic);
  bytes.replace(64, 8, "Ver.0.00");
  auto put = [&bytes](std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char((std::uint32_t(v) >> (8 * i)) & 0xFF);
  };
  put(80, width);
  put(84, height);
  bytes.resize(260);
  put(256, std::int32_t(points.size()));
  for (const Point& p : points) {
    const std::size_t at = bytes.size();
    bytes.resize(at + 9);
    put(at, p.x);
    put(at + 4, p.y);
    bytes[at + 8] = char(p.code);
  }
  std::ofstream(file, std::ios::binary) << bytes;
}

// A triangle of 100 x 50.
inline const std::vector<Point>& Triangle() {
  static const std::vector<Point> points = {{0, 50, 6}, {50, 0, 2}, {100, 50, 3}};
  return points;
}

// Drives every modal dialog the test shows, nested ones too, with the function of its class.
class Dialogs {
 public:
  template <class D>
  Dialogs& On(std::function<void(D&)> drive) {
    handlers_.push_back([drive](plat::Dialog& d) {
      if (auto* dialog = dynamic_cast<D*>(&d)) {
        drive(*dialog);
        return true;
      }
      return false;
    });
    return *this;
  }

 private:
  void Dispatch(plat::Dialog& d) {
    // A hook runs without itself: the dialogs its driver opens are driven again from here.
    plat::ScopedModalDialogHook nested([this](plat::Dialog& inner) { Dispatch(inner); });
    for (auto& handler : handlers_)
      if (handler(d)) return;
    ADD_FAILURE() << "no driver for a dialog";
  }
  std::vector<std::function<bool(plat::Dialog&)>> handlers_;
  plat::ScopedModalDialogHook hook_{[this](plat::Dialog& d) { Dispatch(d); }};
};

// A test's clipart folder, named by the symbol folder setting.
inline std::filesystem::path PrepareClipartFolder(const std::string& prefix) {
  const std::filesystem::path dir = PrepareTestApplication(prefix);
  const std::filesystem::path folder = dir / "Symbol";
  std::filesystem::create_directories(folder);
  theApp().SetRegString(kSetSymbolPath, plat::FromFileSystemPath(folder));
  return folder;
}

}  // namespace clipart_test
