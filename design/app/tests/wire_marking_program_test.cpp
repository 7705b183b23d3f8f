// Wire-marking labels in the running program: a label holding every wrap-around and flag kind in
// every turn, laid out on the program's view, is saved with Save As, opened again with Open and
// saved once more: the objects come back of their classes with their records byte for byte, and
// the second file equals the first.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/tests/k9_program.h"
#include "design/document/object_traits.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/wrap_around.h"
#include "platform/archive/archive.h"
#include "platform/archive/memory_file.h"
#include "platform/base/path.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"

namespace {

constexpr int kWrapKinds[] = {0, 1, 5, 6};
constexpr int kFlagKinds[] = {2, 3, 4};

std::vector<std::uint8_t> Record(CFrame& f) {
  plat::MemoryFile file;
  plat::Archive ar(file, plat::Archive::Mode::store);
  f.Serialize(ar);
  return file.Detach();
}

class WireMarkingProgram : public K9Program {
 protected:
  WireMarkingProgram() : K9Program("wire_marking_program") {}

  // The file dialogs answer `file`.
  std::filesystem::path file;
  plat::ScopedCommonDialogHooks dialogs{{.file = [this](const plat::FileDialogRequest&) {
                                           return plat::FileDialogResult{true, {plat::FromFileSystemPath(file)}, 1};
                                         },
                                         .folder = nullptr,
                                         .color = nullptr}};

  // One label of each kind in each of the four turns, in rows down the page, laid out.
  void PlaceEveryKindInEveryTurn() {
    int y = 100;
    for (int turn = 0; turn < 4; ++turn) {
      int x = 100;
      for (int kind : kWrapKinds) {
        auto w = std::make_unique<CWrapAround>(plat::Rect{x, y, x + 100, y + 100}, kind);
        w->kind = kind;
        w->rotation = turn;
        w->repeatCode = kind == 0 ? 0 : 2 + kind % 2;  // automatic, or two or three copies
        w->fontName = w->textBox->m_strFaceName = u"Liberation Sans";
        w->textBox->SetText(u"W" + plat::FromUtf8(std::to_string(kind * 10 + turn)));
        CWrapAround* placed = w.get();
        doc().AddObject(std::move(w));
        placed->EndTrack(&view(), 0);
        x += 800;
      }
      for (int kind : kFlagKinds) {
        auto f = std::make_unique<CFlagTypeP>(plat::Rect{x, y, x + 100, y + 100}, kind);
        f->kind = kind;
        f->rotation = turn;
        f->upsideDown = turn % 2;
        f->sameAsText1 = 0;
        f->fontName = f->text1Box->m_strFaceName = f->text2Box->m_strFaceName = u"Liberation Sans";
        f->text1Box->SetText(u"F" + plat::FromUtf8(std::to_string(kind * 10 + turn)));
        f->text2Box->SetText(u"back");
        CFlagTypeP* placed = f.get();
        doc().AddObject(std::move(f));
        placed->EndTrack(&view(), 0);
        x += 800;
      }
      y += 900;
    }
  }
};

TEST_F(WireMarkingProgram, EveryKindInEveryTurnIsSavedAndOpenedAgainUnchanged) {
  doc().m_outputMode = 4;
  PlaceEveryKindInEveryTurn();
  std::vector<std::vector<std::uint8_t>> before;
  std::vector<const plat::RuntimeClass*> classes;
  for (const auto& o : doc().GetObjects()) {
    before.push_back(Record(*o));
    classes.push_back(o->GetRuntimeClass());
  }
  ASSERT_EQ(before.size(), 4u * 7u);

  file = store.folder() / "every wire kind.lpb";
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_SAVE_AS));
  ASSERT_TRUE(std::filesystem::exists(file));
  {
    plat::ScopedModalDialogHook newLabel([](plat::Dialog& d) { d.ClickButton(plat::IDOK); });
    ASSERT_TRUE(frame().RouteCommand(ID_FILE_NEW));
  }
  ASSERT_TRUE(doc().GetObjects().empty());
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_OPEN));
  ASSERT_EQ(doc().GetPathName(), file);
  ASSERT_EQ(doc().GetObjects().size(), before.size());
  std::size_t i = 0;
  for (const auto& o : doc().GetObjects()) {
    SCOPED_TRACE(i);
    EXPECT_EQ(o->GetRuntimeClass(), classes[i]);
    EXPECT_TRUE(IsObjectKind(o.get(), {ObjectKind::WrapAround, ObjectKind::FlagTypeP}));
    EXPECT_EQ(Record(*o), before[i]);
    ++i;
  }
  const auto* second = dynamic_cast<const CWrapAround*>(doc().GetObjects()[1].get());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->textBox->m_strText, u"W10");
  ASSERT_EQ(second->textCopies.size(), 2u);
  EXPECT_EQ(second->textCopies[1]->m_strText, u"W10");
  // The program answers the numbering's questions for them: one slot a wrap-around, two a flag.
  EXPECT_EQ(NumberingTexts(doc().GetObjects().front().get()),
            (std::vector<std::optional<std::u16string>>{u"W0"}));
  EXPECT_EQ(NumberingTexts(doc().GetObjects()[4].get()),
            (std::vector<std::optional<std::u16string>>{u"F20", u"back"}));

  const std::filesystem::path saved = file;
  file = store.folder() / "saved again.lpb";
  ASSERT_TRUE(frame().RouteCommand(ID_FILE_SAVE_AS));
  EXPECT_EQ(ReadBytes(file), ReadBytes(saved));
  EXPECT_TRUE(messages.ids.empty());
}

}  // namespace
