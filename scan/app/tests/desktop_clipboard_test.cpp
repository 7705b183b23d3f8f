// Loops copied in one scan program and pasted in another through the clipboard of a real X
// display (Xvfb), with xclip as an outside client: it lists what the clipboard offers, reads the
// bytes that travel (checked against Python's struct packing of the copied points), and puts a
// damaged record there.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/tests/x_display.h"
#include "scan/app/tests/scan_program_fixture.h"

namespace {

namespace fs = std::filesystem;
using plat::testing::Quoted;
using plat::testing::ReadText;
using plat::testing::WaitUntil;

const std::string kMime = "application/x-tavikscan-st-draw-object-format";

struct LoopPoint {
  long x, y, type;
};

// "x y type" lines after a first line to skip (or all lines when `after` is empty).
std::vector<LoopPoint> ReadPoints(const std::string& text, const std::string& after = {}) {
  const std::size_t at = after.empty() ? 0 : text.find(after);
  if (at == std::string::npos) return {};
  std::istringstream in(text.substr(at + after.size()));
  std::vector<LoopPoint> points;
  LoopPoint p{};
  while (in >> p.x >> p.y >> p.type) points.push_back(p);
  return points;
}

using ScanDesktopClipboard = scan_test::ScanProgram;

TEST_F(ScanDesktopClipboard, LoopsCopiedInOneProgramPasteInAnother) {
  const fs::path dir = folder_.path();
  plat::testing::XDisplay display(dir);
  ASSERT_FALSE(display.name().empty()) << ReadText(dir / "xvfb.err");
  const std::string peer = Quoted(TAVIKSCAN_CLIPBOARD_PEER);

  const fs::path copied = display.Start(peer + " copy", "copy");
  ASSERT_TRUE(WaitUntil([&] { return ReadPoints(ReadText(copied), "copied\n").size() == 8; }, 30000))
      << ReadText(dir / "copy.err");
  const std::vector<LoopPoint> loops = ReadPoints(ReadText(copied), "copied\n");

  // An outside client sees the private format, and its bytes are the count and the points as
  // Python's struct packs them.
  ASSERT_EQ(display.Run("xclip -selection clipboard -o -t TARGETS >" + Quoted(dir / "targets")), 0);
  EXPECT_NE(ReadText(dir / "targets").find(kMime), std::string::npos) << ReadText(dir / "targets");
  ASSERT_EQ(display.Run("xclip -selection clipboard -o -t " + kMime + " >" + Quoted(dir / "payload")), 0);
  std::ofstream(dir / "points") << ReadText(copied).substr(ReadText(copied).find("copied\n") + 7);
  const std::string pack =
      "/usr/bin/python3 -c \"import struct, sys; rows = [tuple(map(int, l.split())) for l in open(sys.argv[1]) if l.strip()]; "
      "head = struct.pack('<H', len(rows)) if len(rows) < 0xFFFF else struct.pack('<HI', 0xFFFF, len(rows)); "
      "open(sys.argv[2], 'wb').write(head + b''.join(struct.pack('<iiI', *r) for r in rows))\" " +
      Quoted(dir / "points") + " " + Quoted(dir / "expected");
  ASSERT_EQ(std::system(pack.c_str()), 0);
  EXPECT_EQ(ReadText(dir / "payload"), ReadText(dir / "expected"));

  // The second program is offered Paste and takes both loops, 2 mm right and down of their place.
  ASSERT_EQ(display.Run(peer + " paste " + Quoted(dir / "pasted") + " >" + Quoted(dir / "paste.out") + " 2>" +
                        Quoted(dir / "paste.err")),
            0)
      << ReadText(dir / "paste.err");
  EXPECT_NE(ReadText(dir / "paste.out").find("paste offered 1"), std::string::npos) << ReadText(dir / "paste.out");
  const std::vector<LoopPoint> pasted = ReadPoints(ReadText(dir / "pasted"));
  ASSERT_EQ(pasted.size(), loops.size());
  for (std::size_t i = 0; i < loops.size(); ++i) {
    EXPECT_EQ(pasted[i].x, loops[i].x + 20) << i;
    EXPECT_EQ(pasted[i].y, loops[i].y + 20) << i;
    EXPECT_EQ(pasted[i].type & 0xFF, loops[i].type & 0xFF) << i;
  }

  // A record cut short on the clipboard is offered but pastes nothing, and the program goes on.
  const std::string payload = ReadText(dir / "payload");
  std::ofstream(dir / "short", std::ios::binary) << payload.substr(0, payload.size() - 5);
  display.Start("xclip -quiet -selection clipboard -t " + kMime + " -i " + Quoted(dir / "short"), "xclip");
  ASSERT_TRUE(WaitUntil([&] {
    return display.Run("xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -q " + kMime) == 0 &&
           display.Run("test \"$(xclip -selection clipboard -o -t " + kMime + " | wc -c)\" = " +
                       std::to_string(payload.size() - 5)) == 0;
  }, 10000)) << ReadText(dir / "xclip.err");
  ASSERT_EQ(display.Run(peer + " paste " + Quoted(dir / "nothing") + " >" + Quoted(dir / "paste2.out") + " 2>" +
                        Quoted(dir / "paste2.err")),
            0)
      << ReadText(dir / "paste2.err");
  EXPECT_NE(ReadText(dir / "paste2.out").find("paste offered 1"), std::string::npos);
  EXPECT_TRUE(ReadPoints(ReadText(dir / "nothing")).empty()) << ReadText(dir / "nothing");
}

}  // namespace
