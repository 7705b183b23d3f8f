// Copy in one running program, paste in another, through the clipboard of a real X display
// (Xvfb), with xclip as an outside client: it lists what the clipboard offers, reads the bytes
// that travel, and puts foreign and damaged data there.

#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "design/document/clip_format.h"
#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/page_record.h"
#include "design/document/tests/app_environment.h"
#include "platform/ui/tests/x_display.h"

namespace {

namespace fs = std::filesystem;

using plat::testing::Quoted;
using plat::testing::ReadText;
using plat::testing::WaitUntil;
using Display = plat::testing::XDisplay;

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  const std::string text = ReadText(path);
  return {text.begin(), text.end()};
}

const std::string kMime = "application/x-tavik-st-draw-object-format";

// Shapes with their common fields away from the defaults, and a group, as a user draws them.
void FillLabel(CTavikDoc& doc) {
  int k = 0;
  for (int kind : {CDrawRect::kRectangle, CDrawRect::kRoundRect, CDrawRect::kEllipse, CDrawRect::kLine}) {
    auto shape = std::make_unique<CDrawRect>(plat::Rect{100 + 300 * k, 200, 350 + 300 * k, 400 + 10 * k});
    shape->m_nShapeKind = kind;
    shape->m_strName = CDrawRect::DisplayName(kind);
    shape->m_nColorIndex = 2 + k;
    shape->m_nLineWidth = std::uint16_t(10 + k);
    shape->m_nLineStyle = k;
    shape->m_nAngle = 15 * k;
    shape->m_nFixPosition = k % 2;
    shape->m_nExtra = 1000 + k;
    shape->m_nCornerWidth = 40 + k;
    shape->m_nLineDirection = k;
    doc.AddObject(std::move(shape));
    ++k;
  }
  auto group = std::make_unique<CGroupFrame>();
  for (int i = 0; i < 2; ++i) {
    auto member = std::make_unique<CDrawRect>(plat::Rect{100 + 200 * i, 600, 250 + 200 * i, 700});
    member->m_strName = CDrawRect::DisplayName(CDrawRect::kRectangle);
    group->AddMember(std::move(member));
  }
  group->RecalcLayout();  // as grouping leaves it: the members' places as fractions of the group
  doc.AddObject(std::move(group));
}

TEST(DesktopClipboard, CopyInOneProgramPastesInAnother) {
  const fs::path dir = PrepareTestApplication("desktop_clipboard_");
  Display display(dir);
  ASSERT_FALSE(display.name().empty()) << ReadText(dir / "xvfb.err");

  CTavikDoc source;
  FillLabel(source);
  const fs::path label = dir / "source.lpb";
  source.SaveToFile(label);
  const std::string peer = Quoted(TAVIK_CLIPBOARD_PEER);

  // The first program copies every object and serves the clipboard.
  const fs::path copied = display.Start(peer + " copy " + Quoted(label), "copy");
  ASSERT_TRUE(WaitUntil([&] { return ReadText(copied).find("copied") != std::string::npos; }, 30000))
      << ReadText(dir / "copy.err");

  // An outside client sees the private format alone (besides the selection protocol's own
  // targets), and its bytes are the label file's object list.
  ASSERT_EQ(display.Run("xclip -selection clipboard -o -t TARGETS >" + Quoted(dir / "targets")), 0);
  const std::string targets = ReadText(dir / "targets");
  EXPECT_NE(targets.find(kMime), std::string::npos) << targets;
  for (const char* text : {"UTF8_STRING", "STRING", "text/plain", "image/"}) {
    EXPECT_EQ(targets.find(text), std::string::npos) << text << " in " << targets;
  }
  ASSERT_EQ(display.Run("xclip -selection clipboard -o -t " + kMime + " >" + Quoted(dir / "payload")), 0);
  const auto payload = ReadBytes(dir / "payload");
  const auto file = ReadBytes(label);
  const std::size_t list = CTavikDoc::kHeaderSize + PageRecord::kSize;
  ASSERT_EQ(file.size(), list + payload.size() + 4) << "the list, then the OLE item count";
  EXPECT_TRUE(std::equal(payload.begin(), payload.end(), file.begin() + list));

  // The second program pastes into a new label: every field arrives, moved by the paste offset.
  const fs::path out = dir / "pasted.lpb";
  ASSERT_EQ(display.Run(peer + " paste - " + Quoted(out) + " >" + Quoted(dir / "paste.out")), 0);
  int dx = 0, dy = 0;
  ASSERT_EQ(std::sscanf(ReadText(dir / "paste.out").c_str(), "offset %d %d", &dx, &dy), 2) << ReadText(dir / "paste.out");
  EXPECT_GT(dx, 0);
  CTavikDoc pasted;
  pasted.LoadFromFile(out);
  ASSERT_EQ(pasted.GetObjects().size(), source.GetObjects().size());
  // The copied objects moved by that offset here give the same records.
  CTavikDoc expected;
  for (auto& obj : ReadClipObjects(payload, expected)) {
    obj->Offset(dx, dy);
    expected.AddObject(std::move(obj));
  }
  EXPECT_EQ(WriteClipObjects(pasted.GetObjectPointers()), WriteClipObjects(expected.GetObjectPointers()));

  // Damaged data of the format is refused with a message; foreign data is no object at all.
  auto damaged = payload;
  damaged.resize(damaged.size() / 2);
  std::ofstream(dir / "damaged", std::ios::binary).write(reinterpret_cast<const char*>(damaged.data()),
                                                         std::streamsize(damaged.size()));
  ASSERT_EQ(display.Run("xclip -selection clipboard -t " + kMime + " -i " + Quoted(dir / "damaged")), 0);
  ASSERT_EQ(display.Run(peer + " paste - " + Quoted(dir / "refused.lpb") + " >" + Quoted(dir / "refused.out")), 0);
  EXPECT_NE(ReadText(dir / "refused.out").find("message: The pasted or dropped data could not be read"),
            std::string::npos)
      << ReadText(dir / "refused.out");
  CTavikDoc refused;
  refused.LoadFromFile(dir / "refused.lpb");
  EXPECT_TRUE(refused.GetObjects().empty());

  ASSERT_EQ(display.Run("printf 'hello' | xclip -selection clipboard -t text/plain -i"), 0);
  ASSERT_EQ(display.Run(peer + " paste " + Quoted(label) + " " + Quoted(dir / "foreign.lpb") + " >" +
                        Quoted(dir / "foreign.out")),
            0);
  EXPECT_EQ(ReadText(dir / "foreign.out").find("message:"), std::string::npos);
  CTavikDoc foreign;
  foreign.LoadFromFile(dir / "foreign.lpb");
  EXPECT_EQ(WriteClipObjects(foreign.GetObjectPointers()), payload) << "nothing pasted, the objects as they were";
}

}  // namespace
