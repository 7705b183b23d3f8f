// Opening, creating and saving labels on real files, with the installed printers of a private
// printer store deciding the model: name rules, failed saves that keep the previous file, and
// damaged files that leave the open label as it was.

#include <linux/capability.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/tests/objects_fixture.h"
#include "design/printing/tests/printing_test_support.h"
#include "design/shell/file_mapping.h"
#include "design/shell/setting_table.h"
#include "platform/base/text.h"
#include "platform/system/shared_memory.h"
#include "platform/ui/ui_types.h"

namespace obj_test {
namespace {

namespace fs = std::filesystem;
using printing_test::Bit;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The main frame as far as the document asks it: the save prompt answers what the test says.
class FileFrame : public FakeFrame {
 public:
  fs::path PromptSaveFileName(const fs::path& proposedName, bool saveCopy) override {
    proposed.push_back(proposedName);
    copies.push_back(saveCopy);
    return answer;
  }
  void AddToRecentFileList(const fs::path& path) override { recent.push_back(path); }
  void PostAppExit() override { ++exits; }
  fs::path answer;
  std::vector<fs::path> proposed;
  std::vector<bool> copies;
  std::vector<fs::path> recent;
  int exits = 0;
};

class GridView : public TestView {
 public:
  void CloseRecordGrid() override {
    gridOpen = false;
    ++gridCloses;
    doc->ClearLinkInfo();
    doc->SetModifiedFlag(true);
  }
  void ResetToPage(int zoom) override { zooms.push_back(zoom); }
  int gridCloses = 0;
  std::vector<int> zooms;
};

class DocumentFile : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    store_ = std::make_unique<printing_test::PrinterStoreFolder>();
    printing_test::InstallModels(theApp(), (ModelFlags{1} << 36) - 1);
    folder_ = store_->path() / "labels";
    fs::create_directories(folder_);
    theApp().m_messageText = [this](std::uint32_t id, std::u16string text, unsigned) {
      messages.push_back(id);
      texts.push_back(plat::ToUtf8(text));
      return answer;
    };
    CTavikDoc::SetMainFrame(&frame);
  }
  void TearDown() override {
    CTavikDoc::SetMainFrame(nullptr);
    CTavikDoc::SetWindowTable(nullptr);
    theApp().m_messageText = nullptr;
    theApp().m_hDevMode.reset();
    store_.reset();
    ObjectsTest::TearDown();
  }
  // A K9 printer: model bit 23.
  static void AddK9() { printing_test::AddPrinter(u"K9 one", u"Kel QLP-K9"); }
  // A label of the K9 with two rectangles, modified.
  static void FillLabel(CTavikDoc& doc) {
    theApp().m_modelFlags = Bit(23);
    doc.m_outputMode = 4;
    doc.m_pageLength = 1500;
    doc.m_pageWidth = 1000;
    doc.AddObject(MakeObject("rect", {10, 10, 200, 300}));
    doc.AddObject(MakeObject("ellipse", {100, 50, 400, 250}));
    doc.SetModifiedFlag(true);
  }

  std::unique_ptr<printing_test::PrinterStoreFolder> store_;
  fs::path folder_;
  FileFrame frame;
  std::vector<std::uint32_t> messages;
  std::vector<std::string> texts;
  int answer = plat::IDOK;
};

TEST_F(DocumentFile, SavedClosedAndReopenedLabelSavesToTheSameBytes) {
  AddK9();
  // An older label without a label sheet (a sheet's zoom is fitted to the window on every open),
  // whose model (bit 25) has no printer here.
  const fs::path fixture = fs::path(TAVIK_SOURCE_DIR) / "design/document/tests/data/v1700__ST1_70.lpb";
  CTavikDoc first;
  ASSERT_TRUE(first.OnOpenDocument(fixture));
  EXPECT_EQ(messages, (std::vector<std::uint32_t>{CTavikDoc::kMsgDriverMissing}));
  EXPECT_EQ(first.GetPathName(), fixture);
  EXPECT_EQ(frame.recent, (std::vector<fs::path>{fixture}));
  ASSERT_TRUE(first.DoSave(plat::FromUtf8((folder_ / "first").string()), true));
  EXPECT_FALSE(first.IsModified());
  EXPECT_EQ(first.GetPathName(), folder_ / "first.lpb");
  EXPECT_EQ(first.GetTitle(), u"first.lpb");

  messages.clear();
  CTavikDoc reopened;
  GridView view;
  view.doc = &reopened;
  reopened.AddView(&view);
  ASSERT_TRUE(reopened.OnOpenDocument(folder_ / "first.lpb"));
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(reopened.IsModified());
  EXPECT_EQ(DescribeList(reopened.GetObjects()), DescribeList(first.GetObjects()));
  EXPECT_EQ(theApp().m_modelFlags, Bit(23));
  EXPECT_EQ(view.zooms, (std::vector<int>{reopened.m_zoom}));
  EXPECT_FALSE(reopened.m_canUndo);
  ASSERT_TRUE(reopened.DoSave(plat::FromUtf8((folder_ / "second.lpb").string()), true));
  EXPECT_EQ(ReadFile(folder_ / "first.lpb"), ReadFile(folder_ / "second.lpb"));
  reopened.RemoveView(&view);
}

// Takes a group nested `depth` deep round a rectangle; `depth` 1 is a group of the rectangle.
std::unique_ptr<CFrame> NestedGroups(int depth) {
  std::unique_ptr<CFrame> inner = MakeObject("rect", {10, 10, 200, 300});
  for (int i = 0; i < depth; ++i) {
    auto outer = std::make_unique<CGroupFrame>();
    outer->AddMember(std::move(inner));
    inner = std::move(outer);
  }
  return inner;
}

// Ends the label's last object, a deep nesting, a level at a time: its destructors would
// otherwise recurse as deep.
void DismantleLastObject(CTavikDoc& doc) {
  std::unique_ptr<CFrame> object = std::move(doc.m_objects.back());
  doc.m_objects.pop_back();
  while (auto* group = dynamic_cast<CGroupFrame*>(object.get())) {
    CGroupFrame::MemberList members = group->ReleaseMembers();
    object = members.empty() ? nullptr : std::move(members.front());
  }
}

// A label is saved only as one it opens again: groups nested as deep as a label file holds are
// saved and open; deeper ones, however deep, are refused with a message before anything is
// written, the file of the last save kept byte for byte and the label still open and modified.
TEST_F(DocumentFile, GroupsNestedDeeperThanAFileHoldsAreRefusedNotWritten) {
  AddK9();
  const int deepest = plat::Archive::kMaxObjectDepth - 1;  // the label's object holds the rest
  {
    CTavikDoc doc;
    FillLabel(doc);
    doc.AddObject(NestedGroups(deepest));
    ASSERT_TRUE(doc.DoSave(plat::FromUtf8((folder_ / "deep.lpb").string()), true));
    EXPECT_TRUE(messages.empty());
    CTavikDoc reopened;
    EXPECT_TRUE(reopened.OnOpenDocument(folder_ / "deep.lpb"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(reopened.GetObjects().size(), 3u);
    DismantleLastObject(doc);
    DismantleLastObject(reopened);
    fs::remove(folder_ / "deep.lpb");
  }
  for (const int depth : {deepest + 1, 100000}) {
    SCOPED_TRACE(depth);
    messages.clear();
    CTavikDoc doc;
    FillLabel(doc);
    ASSERT_TRUE(doc.DoSave(plat::FromUtf8((folder_ / "kept.lpb").string()), true));
    const std::string before = ReadFile(folder_ / "kept.lpb");
    doc.AddObject(NestedGroups(depth));
    doc.SetModifiedFlag(true);
    EXPECT_FALSE(doc.DoSave(plat::FromUtf8((folder_ / "kept.lpb").string()), true));
    EXPECT_EQ(messages, (std::vector<std::uint32_t>{CTavikDoc::kMsgSaveFailed}));
    EXPECT_EQ(ReadFile(folder_ / "kept.lpb"), before);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1) << "nothing else written";
    DismantleLastObject(doc);
    fs::remove(folder_ / "kept.lpb");
  }
}

TEST_F(DocumentFile, SaveNamesFollowTheRules) {
  AddK9();
  fs::create_directories(folder_ / "box.lcb");
  struct Case {
    std::string given;  // relative to the folder
    std::string saved;  // empty: the save fails
  } cases[] = {
      {"Sample.lcb", "Sample.lpb"},
      {"a.lcb.txt", "a.txt.lpb"},
      {"My label", "My label.lpb"},
      {"Upper.LPB", "Upper.LPB"},
      {"plain.lpb", "plain.lpb"},
      {"box.lcb/inner.lcb", "box.lcb/inner.lpb"},  // a folder keeps its name
      {"missing/folder/x.lpb", ""},
  };
  for (const Case& c : cases) {
    messages.clear();
    CTavikDoc doc;
    FillLabel(doc);
    const bool saved = doc.DoSave(plat::FromUtf8((folder_ / c.given).string()), true);
    EXPECT_EQ(saved, !c.saved.empty()) << c.given;
    if (saved) {
      EXPECT_EQ(doc.GetPathName(), folder_ / c.saved) << c.given;
      EXPECT_TRUE(CTavikDoc::IsLabelFile(folder_ / c.saved)) << c.given;
      EXPECT_TRUE(messages.empty()) << c.given;
    } else {
      EXPECT_EQ(messages, (std::vector<std::uint32_t>{CTavikDoc::kMsgSaveFailed})) << c.given;
      EXPECT_TRUE(doc.IsModified()) << c.given;
      EXPECT_TRUE(doc.GetPathName().empty()) << c.given;
      EXPECT_NE(texts.back().find("No such file or directory"), std::string::npos) << texts.back();
    }
  }
}

TEST_F(DocumentFile, SaveAsProposesTheTitleCutAtTheFirstBlankInTheLastFolder) {
  AddK9();
  theApp().SetRegString(kSetFilePath, plat::FromUtf8(folder_.string()));
  CTavikDoc doc;
  FillLabel(doc);
  doc.SetTitle(u"My label");
  frame.answer.clear();  // the user cancels
  EXPECT_FALSE(doc.OnFileSaveAs());
  ASSERT_EQ(frame.proposed.size(), 1u);
  EXPECT_EQ(frame.proposed[0], folder_ / "My.lpb");
  EXPECT_FALSE(frame.copies[0]);
  EXPECT_TRUE(doc.IsModified());

  fs::create_directories(folder_ / "other");
  frame.answer = folder_ / "other" / "Chosen.lcb";
  EXPECT_TRUE(doc.OnFileSaveAs());
  EXPECT_EQ(doc.GetPathName(), folder_ / "other" / "Chosen.lpb");
  std::u16string remembered;
  theApp().GetRegString(kSetFilePath, &remembered);
  EXPECT_EQ(plat::ToUtf8(remembered), (folder_ / "other").string());

  // Save keeps the name without asking; a template's name turns into a label's.
  doc.SetModifiedFlag(true);
  EXPECT_TRUE(doc.OnFileSave());
  EXPECT_EQ(frame.proposed.size(), 2u);
  doc.SetPathName(folder_ / "other" / "Template.LCB", false);
  doc.SetModifiedFlag(true);
  EXPECT_TRUE(doc.OnFileSave());
  EXPECT_EQ(doc.GetPathName(), folder_ / "other" / "Template.lpb");
  EXPECT_TRUE(fs::exists(folder_ / "other" / "Template.lpb"));
  EXPECT_FALSE(fs::exists(folder_ / "other" / "Template.LCB"));
}

TEST_F(DocumentFile, TemplateAndClipartNamesBecomeLabelNames) {
  struct Case {
    const char* path;
    const char* renamed;
  } cases[] = {
      {"/t/a.lcb", "/t/a.lpb"}, {"/t/a.LSB", "/t/a.lpb"}, {"/t/a.lgb", "/t/a.lpb"},
      {"/t/a.lpb", "/t/a.lpb"}, {"/t/a.txt", "/t/a.txt"}, {"/t/a.lcb.bak", "/t/a.lcb.bak"},
  };
  for (const Case& c : cases) {
    CTavikDoc doc;
    doc.SetPathName(c.path, false);
    doc.ReplaceTemplateExtension();
    EXPECT_EQ(doc.GetPathName(), fs::path(c.renamed)) << c.path;
  }
  EXPECT_TRUE(frame.recent.empty());
}

TEST_F(DocumentFile, DamagedOrForeignFilesLeaveTheOpenLabelAsItWas) {
  AddK9();
  CTavikDoc source;
  FillLabel(source);
  ASSERT_TRUE(source.DoSave(plat::FromUtf8((folder_ / "good.lpb").string()), true));
  const std::string good = ReadFile(folder_ / "good.lpb");
  WriteFile(folder_ / "truncated.lpb", good.substr(0, good.size() / 2));
  WriteFile(folder_ / "foreign.lpb", "%PDF-1.4\nnot a label at all\n");
  WriteFile(folder_ / "empty.lpb", "");
  fs::create_directories(folder_ / "folder.lpb");

  for (const char* name : {"truncated.lpb", "foreign.lpb", "empty.lpb", "folder.lpb", "absent.lpb"}) {
    messages.clear();
    CTavikDoc doc;
    GridView view;
    view.doc = &doc;
    view.gridOpen = true;
    doc.AddView(&view);
    theApp().m_modelFlags = Bit(22);
    doc.AddObject(MakeObject("round", {0, 0, 90, 90}));
    doc.m_linkFile = u"data.csv";
    doc.SetPathName(folder_ / "current.lpb", false);
    doc.SetModifiedFlag(true);
    EXPECT_FALSE(doc.OnOpenDocument(folder_ / name)) << name;
    EXPECT_EQ(messages, (std::vector<std::uint32_t>{CTavikDoc::kMsgOpenFailed})) << name;
    EXPECT_NE(texts.back().find(name), std::string::npos) << texts.back();
    EXPECT_EQ(DescribeList(doc.GetObjects()), "round") << name;
    EXPECT_TRUE(doc.IsModified()) << name;
    EXPECT_EQ(doc.GetPathName(), folder_ / "current.lpb") << name;
    EXPECT_EQ(doc.m_linkFile, u"data.csv") << name;
    EXPECT_EQ(view.gridCloses, 0) << name;
    EXPECT_EQ(theApp().m_modelFlags, Bit(22)) << name;
    doc.RemoveView(&view);
  }
}

TEST_F(DocumentFile, OpeningClosesTheRecordGridButKeepsTheFilesLink) {
  AddK9();
  CTavikDoc doc;
  GridView view;
  view.doc = &doc;
  view.gridOpen = true;
  doc.AddView(&view);
  doc.m_linkFile = u"/old/names.csv";
  ASSERT_TRUE(doc.OnOpenDocument(fs::path(TAVIK_SOURCE_DIR) / "design/document/tests/data/v2300__ST2_30.lpb"));
  EXPECT_EQ(view.gridCloses, 1);
  EXPECT_EQ(plat::ToUtf8(doc.m_linkFile), "C:\\wide\\\u65e5\u672c.csv");
  EXPECT_EQ(plat::ToUtf8(doc.m_linkKey), "KEY\u00c4");
  EXPECT_EQ(doc.m_recordRow, 5);
  doc.RemoveView(&view);
}

TEST_F(DocumentFile, AFileOfAMissingPrinterOpensOnAReplacement) {
  AddK9();
  CTavikDoc source;
  FillLabel(source);
  theApp().m_modelFlags = Bit(22);
  source.m_outputMode = 2;
  ASSERT_TRUE(source.DoSave(plat::FromUtf8((folder_ / "a9.lpb").string()), true));

  CTavikDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(folder_ / "a9.lpb"));
  EXPECT_EQ(messages, (std::vector<std::uint32_t>{CTavikDoc::kMsgDriverMissing}));
  EXPECT_EQ(theApp().m_modelFlags, Bit(23));
  EXPECT_EQ(doc.m_outputMode, 2);
  EXPECT_EQ(doc.m_pageWidth, 1000);
  EXPECT_EQ(doc.m_zoom, 100);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(frame.exits, 0);
}

TEST_F(DocumentFile, WithoutAnyPrinterTheApplicationIsAskedToEnd) {
  AddK9();
  CTavikDoc source;
  FillLabel(source);
  ASSERT_TRUE(source.DoSave(plat::FromUtf8((folder_ / "k9.lpb").string()), true));
  printing_test::DeletePrinter(u"K9 one");

  CTavikDoc doc;
  EXPECT_FALSE(doc.OnOpenDocument(folder_ / "k9.lpb"));
  EXPECT_EQ(messages, (std::vector<std::uint32_t>{CTavikDoc::kMsgNoDriver}));
  EXPECT_EQ(frame.exits, 1);

  messages.clear();
  CTavikDoc fresh;
  EXPECT_TRUE(fresh.OnNewDocument());
  EXPECT_EQ(messages, (std::vector<std::uint32_t>{CTavikDoc::kMsgNoDriver}));
  EXPECT_EQ(frame.exits, 2);
}

TEST_F(DocumentFile, ANewLabelKeepsPageAndInstalledModel) {
  AddK9();
  printing_test::AddPrinter(u"A9 one", u"Kel QLP-A9");
  CTavikDoc doc;
  GridView view;
  view.doc = &doc;
  doc.AddView(&view);
  FillLabel(doc);
  doc.m_zoom = 200;
  doc.m_gridPitch = 20;
  doc.m_stripCount = 3;
  doc.m_linkFile = u"x.csv";
  doc.TakeUndoSnapshot();
  doc.PushUndoSnapshot(true);
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(theApp().m_modelFlags, Bit(23));
  EXPECT_EQ(doc.m_pageLength, 1500);
  EXPECT_EQ(doc.m_pageWidth, 1000);
  EXPECT_TRUE(doc.GetObjects().empty());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.m_zoom, 100);
  EXPECT_EQ(doc.m_gridPitch, 50);
  EXPECT_EQ(doc.m_stripCount, 2);
  EXPECT_TRUE(doc.m_linkFile.empty());
  EXPECT_FALSE(doc.m_canUndo);
  EXPECT_TRUE(doc.GetPathName().empty());
  EXPECT_EQ(view.zooms, (std::vector<int>{100}));

  // A model without a printer gives way to the first installed one in the new-label order.
  theApp().m_modelFlags = Bit(7);
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(theApp().m_modelFlags, Bit(23));
  doc.RemoveView(&view);
}

TEST_F(DocumentFile, DiscardingAModifiedLabelAsksFirst) {
  CTavikDoc doc;
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_TRUE(messages.empty());
  doc.SetModifiedFlag(true);
  answer = plat::IDNO;
  EXPECT_FALSE(doc.SaveModified());
  EXPECT_TRUE(doc.IsModified());
  answer = plat::IDYES;
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(messages, (std::vector<std::uint32_t>{CTavikDoc::kMsgDiscardLabel, CTavikDoc::kMsgDiscardLabel}));
}

TEST_F(DocumentFile, AFileAnotherInstanceEditsIsNeitherOpenedNorWritten) {
  AddK9();
  const std::string name = "TavikDocTest-" + std::to_string(::getpid());
  CFileMapping table(plat::FromUtf8(name));
  ASSERT_TRUE(table.Create());
  ASSERT_TRUE(table.Register(WindowHandle(::getpid())));
  CTavikDoc::SetWindowTable(&table);
  CTavikDoc editing;
  FillLabel(editing);
  ASSERT_TRUE(editing.DoSave(plat::FromUtf8((folder_ / "busy.lpb").string()), true));
  const std::string before = ReadFile(folder_ / "busy.lpb");

  // The table now lists the file as edited; a second document stands for another instance.
  CTavikDoc other;
  FillLabel(other);
  other.AddObject(MakeObject("line", {0, 0, 100, 0}));
  EXPECT_FALSE(other.OnOpenDocument(folder_ / "busy.lpb"));
  EXPECT_FALSE(other.DoSave(plat::FromUtf8((folder_ / "busy.lpb").string()), true));
  EXPECT_EQ(messages, (std::vector<std::uint32_t>{CTavikDoc::kMsgNowEditing, CTavikDoc::kMsgNowEditing}));
  EXPECT_EQ(ReadFile(folder_ / "busy.lpb"), before);
  // The instance that edits it saves it.
  EXPECT_TRUE(editing.DoSave(plat::FromUtf8((folder_ / "busy.lpb").string()), true));
  CTavikDoc::SetWindowTable(nullptr);
  table.Unregister();
  table.Close();
  plat::NamedLock::RemoveFiles(plat::FromUtf8(name));
  plat::NamedLock::RemoveFiles(plat::FromUtf8(name) + u".lock");
}

// Runs `body` in a child process with its own user and mount namespaces: it mounts `small` as a
// 64 KiB tmpfs, then gives up every capability, so that even the superuser is bound by
// permission bits. Returns the child's exit status, or -1 when the system gives no namespaces
// (the caller skips).
int RunIsolated(const fs::path& small, const std::function<int()>& body) {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(200);
    // The namespace's user 1000 is this user, so the test's files stay its own.
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "1000 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "1000 " << gid << " 1";
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k,mode=0777") != 0) ::_exit(200);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[2] = {};
    if (::syscall(SYS_capset, &header, none) != 0) ::_exit(201);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return 255;
  return WEXITSTATUS(status) == 200 ? -1 : WEXITSTATUS(status);
}

// Each failed check of the child leaves its own bit in the exit status.
int Check(bool ok, int bit) { return ok ? 0 : 1 << bit; }

TEST_F(DocumentFile, FailedSavesKeepThePreviousFileAndTheModifiedLabel) {
  AddK9();
  CTavikDoc doc;
  FillLabel(doc);
  ASSERT_TRUE(doc.DoSave(plat::FromUtf8((folder_ / "kept.lpb").string()), true));
  const std::string before = ReadFile(folder_ / "kept.lpb");
  doc.AddObject(MakeObject("line", {0, 0, 300, 0}));
  fs::create_directories(folder_ / "locked");
  WriteFile(folder_ / "locked" / "kept.lpb", before);
  WriteFile(folder_ / "readonly.lpb", before);
  ::chmod((folder_ / "readonly.lpb").c_str(), 0444);
  ::chmod((folder_ / "locked").c_str(), 0555);
  const fs::path small = folder_ / "small";
  fs::create_directories(small);

  const int status = RunIsolated(small, [&] {
    int failed = 0;
    // A folder the user may not write, and a file the user made read-only.
    for (const fs::path& target : {folder_ / "locked" / "kept.lpb", folder_ / "readonly.lpb"}) {
      messages.clear();
      failed |= Check(!doc.DoSave(plat::FromUtf8(target.string()), true), 0);
      failed |= Check(messages == std::vector<std::uint32_t>{CTavikDoc::kMsgSaveFailed}, 1);
      failed |= Check(texts.back().find("Permission denied") != std::string::npos, 2);
      failed |= Check(doc.IsModified() && doc.GetPathName() == folder_ / "kept.lpb", 3);
      failed |= Check(ReadFile(target) == before, 4);
    }
    // A file system that is full: the tmpfs filled up to its last block.
    WriteFile(small / "kept.lpb", before);
    {
      std::ofstream filler(small / "filler", std::ios::binary);
      const std::string block(4096, 'x');
      for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i) filler.flush();
    }
    messages.clear();
    failed |= Check(!doc.DoSave(plat::FromUtf8((small / "kept.lpb").string()), true), 5);
    failed |= Check(texts.empty() || texts.back().find("No space left") != std::string::npos, 6);
    failed |= Check(doc.IsModified() && ReadFile(small / "kept.lpb") == before, 7);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(small)) left.push_back(e.path().filename().string());
    failed |= Check(left.size() == 2, 8);  // no temporary file stays behind
    return failed;
  });
  ::chmod((folder_ / "locked").c_str(), 0755);
  if (status == -1) GTEST_SKIP() << "the system gives no user namespaces";
  EXPECT_EQ(status, 0) << "failed checks (bits): " << status;
}

}  // namespace
}  // namespace obj_test
