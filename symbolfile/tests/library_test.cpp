// libtvsymbolrw.so as a program uses it: loaded by name, its exports called, its dialogs answered
// through the widget toolkit as a user would click them (the library keeps its own copy of the
// user-interface layer, so the layer's test hooks of this program do not reach it).

#include <dlfcn.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "libs/modelinfo/model_definition.h"
#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/library.h"
#include "platform/system/settings_store.h"
#include "platform/system/tests/test_support.h"
#include "platform/ui/window.h"
#include "symbolfile/symbol_data.h"

namespace {

namespace fs = std::filesystem;
using plat::testing::ReadFile;
using plat::testing::TempFolder;

// Loads the library at run time, binds its exports to pointers and checks their results, the error
// code and message they leave, and the files they write. A call that opens a modal dialog does not
// return until the dialog is closed, so a repeating timer finds the active dialog and works its
// widgets while the call is still running. The fixture prepares the model definition, the library
// and a temporary folder for each of its tests. The load test does without the fixture and opens
// copies of the library in folders it puts together itself.
const fs::path kData = TAVIK_TEST_DATA;

// The exports, as the scan application binds them.
struct Exports {
  std::int32_t (*GetErrCode)();
  int (*GetErrMsg)(char16_t*);
  void (*DataFree)(TAG_SymbolData*);
  void (*DataInit)(TAG_SymbolData*);
  int (*Read)(const char16_t*, const char16_t*, TAG_SymbolData*);
  int (*Select)(char16_t*, char16_t*, char16_t*, int);
  int (*Write)(const char16_t*, const char16_t*, const TAG_SymbolData*);
  int (*WriteEx)(const char16_t*, const TAG_SymbolData*);
  int (*WriteExToHardDisk)(const char16_t*, const TAG_SymbolData*);
  // The address of the library's own pointer variable: one dereference gives the name text, two
  // give its first character.
  char16_t** scanFilename;
  const char16_t* (*SavedFolder)();
};

// A model definition that allows English (language 2) and makes it the default.
void WriteEnglishModel() {
  std::array<std::uint8_t, modelinfo::kRecordSize> record{};
  plat::PutU32(record, 420, 0x2);
  plat::PutU32(record, 424, 2);
  ASSERT_EQ(modelinfo::WriteModelDefinition(record), plat::RegStatus::Success);
}

// Members are destroyed in reverse order, so the library handle is released before the temporary
// folder goes.
class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the library is loaded, so the definition is in place whenever the library looks
    // at it; the titles and messages expected below are the English ones.
    WriteEnglishModel();
    int argc = 1;
    static char name[] = "library_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    std::string error;
    library_ = plat::Library::Load(u"libtvsymbolrw.so", &error);
    ASSERT_TRUE(library_) << error;
    auto get = [&](auto& f, const char* name) {
      // Function<> wants the bare function type, so the reference and then the pointer are
      // stripped from the member's type: `std::int32_t (*)()` becomes `std::int32_t()`.
      f = library_->Function<std::remove_pointer_t<std::remove_reference_t<decltype(f)>>>(name);
      ASSERT_NE(f, nullptr) << name;
    };
    get(x_.GetErrCode, "TavikGetErrCode");
    get(x_.GetErrMsg, "TavikGetErrMsg");
    get(x_.DataFree, "TavikSymbolDataFree");
    get(x_.DataInit, "TavikSymbolDataInit");
    get(x_.Read, "TavikSymbolRead");
    get(x_.Select, "TavikSymbolSelect");
    get(x_.Write, "TavikSymbolWrite");
    get(x_.WriteEx, "TavikSymbolWriteEx");
    get(x_.WriteExToHardDisk, "TavikSymbolWriteExToHardDisk");
    x_.scanFilename = static_cast<char16_t**>(library_->Symbol("pTavikScanFilename"));
    ASSERT_NE(x_.scanFilename, nullptr);
    get(x_.SavedFolder, "TavikSymbolSavedFolder");
    // The trailing separator is needed because the library joins folder and file name by plain
    // concatenation.
    folder_ = plat::FromFileSystemPath(temp_.path()) + u"/";
  }

  // The buffer is filled beforehand so that a call without a message can be checked for leaving it
  // alone: "(none) untouched" means the export returned 0 and wrote nothing.
  std::u16string Message() {
    char16_t buffer[260] = u"untouched";
    if (x_.GetErrMsg(buffer) == 0) return u"(none) " + std::u16string(buffer);
    return buffer;
  }

  TempFolder temp_;
  std::unique_ptr<plat::Library> library_;
  Exports x_{};
  std::u16string folder_;
};

// Answers the next modal dialogs of the library, one step per dialog, through their widgets.
struct DialogStep {
  std::function<void(QDialog&)> act;
};

// Finds a control by its id through the plat::Window pointer kept in the widget's "platWindow"
// property. Widgets without that property give an invalid QVariant and are passed over; null means
// no control has the id.
QWidget* Control(QDialog& dialog, unsigned id) {
  for (QWidget* child : dialog.findChildren<QWidget*>()) {
    const QVariant owner = child->property("platWindow");
    if (owner.isValid() && static_cast<plat::Window*>(owner.value<void*>())->GetDlgCtrlID() == id) return child;
  }
  return nullptr;
}

void Click(QDialog& dialog, unsigned id) {
  auto* button = qobject_cast<QAbstractButton*>(Control(dialog, id));
  ASSERT_NE(button, nullptr) << id;
  button->click();
}

void Type(QDialog& dialog, unsigned id, const char* text) {
  auto* edit = qobject_cast<QLineEdit*>(Control(dialog, id));
  ASSERT_NE(edit, nullptr) << id;
  edit->setText(QString::fromUtf8(text));
}

// Runs `call` while the steps answer the dialogs it opens; the titles of the dialogs seen.
QStringList Answer(std::vector<DialogStep> steps, const std::function<void()>& call) {
  QStringList seen;
  QTimer timer;
  std::size_t next = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // The timer can fire again before an answered dialog has closed. Without the "answered" mark,
    // one dialog could use up the steps meant for the next.
    if (dialog == nullptr || !dialog->isVisible() || dialog->property("answered").toBool()) return;
    dialog->setProperty("answered", true);
    seen << dialog->windowTitle();
    // A dialog beyond the last step is noted by its title but not answered, so its call goes on
    // waiting. Pass one step for each dialog expected.
    if (next < steps.size()) steps[next++].act(*dialog);
  });
  // Started before the call, since the call comes back only after its dialogs are done; their
  // event loops are what deliver the timeouts.
  timer.start(5);
  call();
  timer.stop();
  return seen;
}

// In the dialogs answered here, control 2 cancels and control 1 confirms.
const DialogStep kCancel{[](QDialog& d) { Click(d, 2); }};
const DialogStep kOk{[](QDialog& d) { Click(d, 1); }};

// A folder of programs holds the platform's shared libraries, which the library finds beside itself.
void MakeProgramFolder(const fs::path& folder) {
  // Neither the library under test nor the model information library is put here; each caller adds
  // the ones its case needs.
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(fs::path(TVSYMBOLRW_LIBRARY).parent_path()))
    if (const std::string name = entry.path().filename().string(); name.starts_with("libplat_") && name.ends_with(".so"))
      fs::create_symlink(entry.path(), folder / name);
}

// The three folders differ only in the model information library: absent, present without the
// export, and complete. The last case shows that the first two failures come from that library and
// not from the way the folders are built.
TEST(LibraryLoadTest, RefusesToLoadWithoutTheModelInformationLibraryOrItsExport) {
  TempFolder temp;
  const fs::path alone = temp / "alone";
  MakeProgramFolder(alone);
  fs::copy_file(TVSYMBOLRW_LIBRARY, alone / "libtvsymbolrw.so");
  EXPECT_EQ(dlopen((alone / "libtvsymbolrw.so").c_str(), RTLD_NOW | RTLD_LOCAL), nullptr);
  // dlerror() hands out the latest failure once and then clears it, so it is read a single time,
  // directly after the failed dlopen.
  EXPECT_NE(std::string(dlerror()).find("libtavikmodelinfo"), std::string::npos);

  const fs::path stub = temp / "stub";
  MakeProgramFolder(stub);
  fs::copy_file(TVSYMBOLRW_LIBRARY, stub / "libtvsymbolrw.so");
  fs::copy_file(MODELINFO_WITHOUT_EXPORT, stub / "libtavikmodelinfo.so");
  // RTLD_NOW resolves every undefined symbol during loading, so the absent export makes dlopen
  // itself fail instead of a later call.
  EXPECT_EQ(dlopen((stub / "libtvsymbolrw.so").c_str(), RTLD_NOW | RTLD_LOCAL), nullptr);
  EXPECT_NE(std::string(dlerror()).find("fnModelInfoDLL_GetInfo"), std::string::npos);

  const fs::path whole = temp / "whole";
  MakeProgramFolder(whole);
  fs::copy_file(TVSYMBOLRW_LIBRARY, whole / "libtvsymbolrw.so");
  fs::copy_file(MODELINFO_LIBRARY, whole / "libtavikmodelinfo.so");
  void* loaded = dlopen((whole / "libtvsymbolrw.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(loaded, nullptr) << dlerror();
}

TEST_F(LibraryTest, WritesReadsAndReportsThroughItsExports) {
  EXPECT_EQ(x_.GetErrCode(), 0);
  EXPECT_EQ(Message(), u"(none) untouched");
  EXPECT_EQ(**x_.scanFilename, u'\0');

  TAG_SymbolData symbol;
  // Filled with garbage to show that DataInit clears the header. Writing copies the header as it
  // stands, so leftover bytes would upset the comparison with square.pcf.
  std::memset(&symbol, 0x5A, sizeof symbol);
  x_.DataInit(&symbol);
  TAG_SymbolPoint points[] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}};
  // A move, two lines, and a line whose lowest bit also closes the figure: 3 is 2 | 1.
  std::uint8_t codes[] = {6, 2, 2, 3};
  symbol.count = 4;
  symbol.points = points;
  symbol.codes = codes;
  plat::PutI32(symbol.header.bytes, 80, 200);
  plat::PutI32(symbol.header.bytes, 84, 100);
  ASSERT_EQ(x_.Write(folder_.c_str(), u"Square.pcf", &symbol), 1);
  EXPECT_EQ(std::u16string(*x_.scanFilename), u"Square.pcf");
  EXPECT_EQ(std::u16string(x_.SavedFolder()), folder_);
  EXPECT_EQ(ReadFile(temp_ / "Square.pcf"), ReadFile(kData / "square.pcf"));
  EXPECT_EQ(Message(), u"(none) untouched");

  TAG_SymbolData back;
  x_.DataInit(&back);
  ASSERT_EQ(x_.Read(folder_.c_str(), u"Square.pcf", &back), 1);
  ASSERT_EQ(back.count, 4);
  EXPECT_EQ(back.points[2].x, 200);
  EXPECT_EQ(back.codes[3], 3);
  // Only `back` is freed: reading gave it arrays from malloc, while those of `symbol` are locals
  // of this test.
  x_.DataFree(&back);
  EXPECT_EQ(back.points, nullptr);

  struct Failure {
    std::function<int()> call;
    std::int32_t code;
    std::u16string message;
  };
  const std::vector<Failure> failures = {
      {[&] { return x_.Read(folder_.c_str(), u"None.pcf", &back); }, -125, u"File not found."},
      {[&] { return x_.Read(nullptr, u"None.pcf", &back); }, -121, u"Input parameter error."},
      {[&] { return x_.Write(folder_.c_str(), u"a~b.pcf", &symbol); }, -126, u"File name contains invalid characters."},
      {[&] { return x_.Write((folder_ + u"none/").c_str(), u"a.pcf", &symbol); }, -123, u"Folder not found."},
      {[&] { return x_.WriteEx(folder_.c_str(), nullptr); }, -121, u"Input parameter error."},
      {[&] { return x_.WriteExToHardDisk(folder_.c_str(), nullptr); }, -121, u"Input parameter error."},
      {[&] { return x_.Select(nullptr, nullptr, nullptr, 1); }, -121, u"Input parameter error."},
  };
  // Code and message are checked right after each call, because the next call replaces them.
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.code);
    EXPECT_EQ(f.call(), 0);
    EXPECT_EQ(x_.GetErrCode(), f.code);
    EXPECT_EQ(Message(), f.message);
  }
  // A write clears the saved name and folder before it checks its arguments, so the failed writes
  // above have wiped "Square.pcf".
  EXPECT_EQ(**x_.scanFilename, u'\0');
  EXPECT_EQ(*x_.SavedFolder(), u'\0');
  // Nothing is compared here; the check is that both calls return when given null.
  x_.DataFree(nullptr);
  x_.DataInit(nullptr);
}

TEST_F(LibraryTest, SelectCancelPathsAndTheCardSearch) {
  fs::create_directories(temp_ / "Group");
  fs::copy_file(kData / "square.pcf", temp_ / "Group" / "Square.pcf");
  // The marker texts tell an output that was cleared from one that was never touched.
  char16_t base[260], sub[260] = u"kept", name[260] = u"stale";
  // copy() adds no terminator, so the next line has to.
  std::u16string(folder_).copy(base, folder_.size());
  base[folder_.size()] = 0;

  // The browser cancelled: result 1, code 0, no name, the sub-folder untouched.
  TAG_SymbolData none;
  // The failed read leaves -125 behind, so the 0 expected below must come from the cancelled
  // browser.
  x_.Read(folder_.c_str(), u"None.pcf", &none);
  // Mode 1 opens the browser at once, while mode 0 first asks for the source, as the titles show.
  EXPECT_EQ(Answer({kCancel}, [&] { EXPECT_EQ(x_.Select(base, sub, name, 1), 1); }), QStringList{"Select Symbol"});
  EXPECT_EQ(x_.GetErrCode(), 0);
  EXPECT_EQ(name[0], u'\0');
  EXPECT_EQ(std::u16string(sub), u"kept");

  // The first question cancelled keeps the previous code.
  x_.Read(folder_.c_str(), u"None.pcf", &none);
  std::u16string(u"stale").copy(name, 6);
  EXPECT_EQ(Answer({kCancel}, [&] { EXPECT_EQ(x_.Select(base, sub, name, 0), 1); }), QStringList{"Read Symbol"});
  EXPECT_EQ(x_.GetErrCode(), -125);
  EXPECT_EQ(name[0], u'\0');

  // Hard disk, then the symbol chosen.
  EXPECT_EQ(Answer({kOk, kOk}, [&] { EXPECT_EQ(x_.Select(base, sub, name, 0), 1); }),
            (QStringList{"Read Symbol", "Select Symbol"}));
  // No step picks an entry: confirming alone returns the only group and its only symbol. The group
  // comes with its separator, so base, sub-folder and name can simply be joined.
  EXPECT_EQ(std::u16string(sub), u"Group/");
  EXPECT_EQ(std::u16string(name), u"Square.pcf");
  TAG_SymbolData chosen;
  x_.DataInit(&chosen);
  EXPECT_EQ(x_.Read((std::u16string(base) + sub).c_str(), name, &chosen), 1);
  EXPECT_EQ(chosen.count, 4);
  x_.DataFree(&chosen);

  // Any other mode reads from the hard disk, whose folder must exist.
  EXPECT_EQ(Answer({kCancel}, [&] { EXPECT_EQ(x_.Select(base, sub, name, 7), 1); }), QStringList{"Select Symbol"});
  char16_t missing[260] = u"/nonexistent-symbol-folder/";
  // Called without Answer, since the missing folder is reported before any dialog opens.
  EXPECT_EQ(x_.Select(missing, sub, name, 1), 0);
  EXPECT_EQ(x_.GetErrCode(), -123);

  // This machine's volumes hold no card.
  EXPECT_EQ(x_.Select(base, sub, name, 2), 0);
  // Selecting reports the absent card as -129, whereas WriteEx reports it as 129; the message is
  // the same for both.
  EXPECT_EQ(x_.GetErrCode(), -129);
  EXPECT_EQ(Message(), u"Please insert Kel PC card.");
}

TEST_F(LibraryTest, SaveDialogsCancelAndSave) {
  fs::create_directories(temp_ / "Group");
  TAG_SymbolData symbol;
  x_.DataInit(&symbol);

  // The result depends on which dialog is cancelled: 0 at the question of hard disk or card, 1 at
  // the save dialog after it, with code 0 both times. A result of 1 therefore does not prove that
  // a file was saved; the name behind scanFilename tells.
  EXPECT_EQ(Answer({kCancel}, [&] { EXPECT_EQ(x_.WriteEx(folder_.c_str(), &symbol), 0); }), QStringList{"Save Symbol"});
  EXPECT_EQ(x_.GetErrCode(), 0);
  EXPECT_EQ(Answer({kOk, kCancel}, [&] { EXPECT_EQ(x_.WriteEx(folder_.c_str(), &symbol), 1); }).size(), 2);
  EXPECT_EQ(x_.GetErrCode(), 0);
  EXPECT_EQ(Answer({kCancel}, [&] { EXPECT_EQ(x_.WriteExToHardDisk(folder_.c_str(), &symbol), 1); }).size(), 1);
  EXPECT_EQ(x_.GetErrCode(), 0);
  EXPECT_EQ(**x_.scanFilename, u'\0');

  const DialogStep typeAndSave{[](QDialog& d) {
    Type(d, 1010, "Empty");
    Click(d, 1);
  }};
  EXPECT_EQ(Answer({typeAndSave}, [&] { EXPECT_EQ(x_.WriteExToHardDisk(folder_.c_str(), &symbol), 1); }).size(), 1);
  EXPECT_EQ(std::u16string(*x_.scanFilename), u"Empty.pcf");
  // The file lands in "Group", the only sub-folder, though no step chose it, and the typed "Empty"
  // gained its ".pcf". With a count of 0 it holds just the header and the count.
  EXPECT_EQ(ReadFile(temp_ / "Group" / "Empty.pcf"), ReadFile(kData / "empty.pcf"));

  // The card asked for, but none is there: the positive code.
  const DialogStep chooseCard{[](QDialog& d) {
    // 1006 is the memory card choice. With no card found the call ends after this one dialog, and
    // the save dialog never appears.
    Click(d, 1006);
    Click(d, 1);
  }};
  EXPECT_EQ(Answer({chooseCard}, [&] { EXPECT_EQ(x_.WriteEx(folder_.c_str(), &symbol), 0); }).size(), 1);
  EXPECT_EQ(x_.GetErrCode(), 129);
  EXPECT_EQ(Message(), u"Please insert Kel PC card.");
}

}  // namespace
