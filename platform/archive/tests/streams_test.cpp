// The memory file and the disk file under an archive.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/archive/archive.h"
#include "platform/archive/file_stream.h"
#include "platform/archive/memory_file.h"
#include "platform/archive/tests/test_classes.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// Tests the two byte stores an archive can sit on. For the memory file it covers growth, reuse of
// large blocks, handing the bytes over, and the one position shared by direct calls and by the
// archives on it. For the disk file it covers a round trip compared with the memory file's bytes,
// and the errors of opening, of wrong direction and of closing. The disk tests work in a folder
// that their fixture makes and removes around each test.
TEST(MemoryFileTest, BlockGrowsInSteps) {
  MemoryFile file;
  EXPECT_EQ(file.Capacity(), 0u);
  const std::uint8_t one = 1;
  file.Write(&one, 1);
  EXPECT_EQ(file.Capacity(), 4096u);
  const std::vector<std::uint8_t> block(4096, 2);
  file.Write(block.data(), block.size());
  EXPECT_EQ(file.Capacity(), 8192u);
  EXPECT_EQ(file.Length(), 4097u);
  for (int i = 0; i < 100; ++i) file.Write(block.data(), 1000);
  EXPECT_EQ(file.Capacity() % 4096, 0u);
  EXPECT_GE(file.Capacity(), file.Length());

  MemoryFile small(10);
  small.Write(block.data(), 25);
  EXPECT_EQ(small.Capacity(), 30u);
}

// Past 8 MiB the block leaves the heap for memory mapped on its own (and grows by remapping):
// every byte written stays through each move, from written or from received bytes alike.
TEST(MemoryFileTest, LargeBlocksKeepEveryByteAsTheyGrow) {
  // The term i * 7 alone repeats every 256 bytes and would make all pages alike. Adding the page
  // number makes neighbouring pages differ: offset 0 gives 0 and offset 4096 gives 1, so a page
  // that ends up in its neighbour's place is noticed.
  auto byteAt = [](std::size_t i) { return std::uint8_t((i * 7 + i / 4096) & 0xFF); };
  // A multiple of the 1000-byte piece, so the loop ends on exactly this length, well past the 8
  // MiB limit.
  constexpr std::size_t kSize = 20'000'000;
  std::vector<std::uint8_t> piece(1000);
  MemoryFile written;
  for (std::size_t at = 0; at < kSize; at += piece.size()) {
    for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = byteAt(at + i);
    written.Write(piece.data(), piece.size());
  }
  ASSERT_EQ(written.Length(), kSize);
  EXPECT_GE(written.Capacity(), kSize);
  std::size_t wrong = 0;
  // Mismatches are summed and checked once, instead of running twenty million separate checks.
  for (std::size_t i = 0; i < kSize; ++i) wrong += written.Data()[i] != byteAt(i);
  EXPECT_EQ(wrong, 0u);
  written.Seek(5);
  std::uint8_t back[3];
  ASSERT_EQ(written.Read(back, 3), 3u);
  EXPECT_EQ(back[2], byteAt(7));

  // At 9 MiB the received bytes are past the limit from the start, without having grown there.
  std::vector<std::uint8_t> received(std::size_t{9} << 20);
  for (std::size_t i = 0; i < received.size(); ++i) received[i] = byteAt(i);
  MemoryFile grown(received);
  // A file made from received bytes starts at position 0; without this seek the tail would
  // overwrite the first three bytes.
  grown.Seek(received.size());
  const std::uint8_t tail[] = {1, 2, 3};
  grown.Write(tail, sizeof tail);
  std::vector<std::uint8_t> expected = received;
  expected.insert(expected.end(), std::begin(tail), std::end(tail));
  EXPECT_EQ(grown.Detach(), expected);
  EXPECT_EQ(grown.Capacity(), 0u);
}

// A large file leaves its block to the next large file, which holds only the bytes it writes
// itself, and keeps them when it grows past the block it took.
TEST(MemoryFileTest, NextLargeFileTakesTheBlockOfTheLastOne) {
  // Only the address outlives the first file; it is compared later and not read through.
  const std::uint8_t* firstBlock = nullptr;
  {
    MemoryFile first;
    // The fill differs from the 0x55 written later, so any byte left over from this file would
    // lower the count at the end.
    const std::vector<std::uint8_t> old(std::size_t{12} << 20, 0xAA);
    first.Write(old.data(), old.size());
    firstBlock = first.Data().data();
  }
  MemoryFile second;
  const std::vector<std::uint8_t> piece(std::size_t{9} << 20, 0x55);
  second.Write(piece.data(), 1000);  // still on the heap
  // 1000 bytes plus 9 MiB pass the 8 MiB limit but fit in the 12 MiB the first file held.
  second.Write(piece.data(), piece.size());
  EXPECT_EQ(second.Data().data(), firstBlock);
  // The total of 18 MiB and 1000 bytes no longer fits the block that was taken over, which forces
  // it to grow with data in it.
  second.Write(piece.data(), piece.size());
  const auto data = second.Data();
  ASSERT_EQ(data.size(), 1000 + 2 * piece.size());
  EXPECT_EQ(std::count(data.begin(), data.end(), 0x55), std::ptrdiff_t(data.size()));
}

TEST(MemoryFileTest, WrapsReceivedBytesAndHandsDataOver) {
  MemoryFile file(std::vector<std::uint8_t>{1, 2, 3, 4});
  EXPECT_EQ(file.Length(), 4u);
  std::uint8_t buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, 8), 4u);
  // At the end a read returns 0 and does not throw; at this level the caller has to look at the
  // count.
  EXPECT_EQ(file.Read(buffer, 8), 0u);
  file.Seek(1);
  const std::uint8_t more[] = {9, 9, 9, 9, 9};
  file.Write(more, sizeof more);  // overwrites from 1 and grows past the end
  EXPECT_EQ(file.Length(), 6u);
  EXPECT_EQ(std::vector<std::uint8_t>(file.Data().begin(), file.Data().end()),
            (std::vector<std::uint8_t>{1, 9, 9, 9, 9, 9}));
  // The length is 6, and a seek may go as far as the length but not beyond it.
  EXPECT_THROW(file.Seek(7), std::out_of_range);
  const auto data = file.Detach();
  EXPECT_EQ(data.size(), 6u);
  EXPECT_EQ(file.Length(), 0u);
  EXPECT_EQ(file.Capacity(), 0u);
}

TEST(MemoryFileTest, PositionFollowsReadsSeeksAndWrites) {
  MemoryFile file;
  {
    Archive ar(file, Archive::Mode::store);
    ar << std::uint32_t{0x01020304} << u"abc" << std::uint16_t{7};
  }
  // The string takes 4 bytes of marker and length before its 6 bytes of text, 16 bytes in all.
  ASSERT_EQ(file.Length(), 4u + 4u + 6u + 2u);
  file.Seek(0);
  Archive ar(file, Archive::Mode::load);
  std::uint32_t word = 0;
  ar >> word;
  EXPECT_EQ(word, 0x01020304u);
  EXPECT_EQ(file.Position(), 4u);
  EXPECT_EQ(ar.ReadString(), u"abc");
  EXPECT_EQ(file.Position(), 14u);
  EXPECT_EQ(ar.BytesLeft(), 2u);
  // The same archive goes on after the seek, so it must follow the file's position and not keep
  // one of its own or bytes read ahead.
  file.Seek(0);
  ar >> word;
  EXPECT_EQ(word, 0x01020304u);
  // Bytes written over the data (the string's first unit) are what the next read sees.
  const std::uint8_t patch[2] = {'x', 0};
  // The string starts at 4 and its text 4 bytes later, at 8.
  file.Seek(8);
  file.Write(patch, sizeof patch);
  EXPECT_EQ(file.Position(), 10u);
  file.Seek(4);
  EXPECT_EQ(ar.ReadString(), u"xbc");
  std::uint16_t last = 0;
  ar >> last;
  EXPECT_EQ(last, 7);
  EXPECT_EQ(file.Position(), file.Length());
  EXPECT_THROW(ar >> last, ArchiveException);
}

// The archive writes its values straight into the file's block: the position, the length and
// what a reader sees next must follow those writes as they follow Write().
TEST(MemoryFileTest, ValuesWrittenInPlaceMoveThePositionAndTheData) {
  // Reader and writer share this file and its position, so each continues where the other stopped.
  MemoryFile file(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8});
  Archive reader(file, Archive::Mode::load);
  std::uint8_t byte = 0;
  reader >> byte;
  EXPECT_EQ(byte, 1);
  {
    Archive writer(file, Archive::Mode::store);
    writer << std::uint16_t{0xBBAA};  // over bytes 2 and 3
    EXPECT_EQ(file.Position(), 3u);
    EXPECT_EQ(file.Length(), 8u);
    reader >> byte;  // the reader goes on after the written bytes
    EXPECT_EQ(byte, 4);
    file.Seek(6);
    // Two bytes replace old data and two extend it: 6 + 4 = 10 is both the new position and the
    // new length.
    writer << std::uint32_t{0x44332211};  // over 7 and 8 and past the end
    EXPECT_EQ(file.Position(), 10u);
    EXPECT_EQ(file.Length(), 10u);
    // Far more than the block held so far, so it has to grow while both archives are in use, and
    // neither may go on using the old block.
    const std::vector<std::uint8_t> big(10000, 0xEE);
    writer.Write(big.data(), big.size());
    writer << std::uint8_t{0x55};
  }
  // 10 bytes, then the 10000 of the large block, then the last one.
  ASSERT_EQ(file.Length(), 10011u);
  const auto data = file.Data();
  EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.begin() + 10),
            (std::vector<std::uint8_t>{1, 0xAA, 0xBB, 4, 5, 6, 0x11, 0x22, 0x33, 0x44}));
  EXPECT_EQ(data[10], 0xEE);
  EXPECT_EQ(data[10009], 0xEE);
  EXPECT_EQ(data[10010], 0x55);
  EXPECT_THROW(reader >> byte, ArchiveException);  // at the end
  file.Seek(10010);
  reader >> byte;
  EXPECT_EQ(byte, 0x55);
  EXPECT_EQ(file.Detach().size(), 10011u);
}

// Gives each disk test a folder of its own; the process id and the test's name in the path keep
// parallel runs apart.
class FileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("plat_archive_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  // Also runs after a failed assertion, so files left by an aborted test go too.
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(FileStreamTest, ArchiveRoundTripThroughADiskFile) {
  test::liveObjects = 0;
  const fs::path path = dir_ / "label \u00e9.lpb";
  std::vector<std::unique_ptr<test::Counted>> objects;
  // Every third object carries a text of 0 to 297 units, which covers both the one-byte and the
  // word length and shifts the fields after it to varying offsets.
  for (int i = 0; i < 30000; ++i) {
    if (i % 3 == 0) objects.push_back(std::make_unique<test::TestB>(i, std::u16string(i % 300, u'\u3042')));
    else objects.push_back(std::make_unique<test::TestA>(i));
  }
  std::vector<std::uint8_t> big(100000);
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(5);
  for (auto& b : big) b = static_cast<std::uint8_t>(random());
  {
    FileStream file(path, FileStream::Mode::create);
    Archive ar(file, Archive::Mode::store);
    ar << u"header";
    ar.WriteObjectList(objects);
    ar.Write(big.data(), big.size());  // larger than the file's buffer
    ar << std::uint32_t{0xCAFEF00D};
    // Must come before the file is read back below, since buffered bytes reach the disk only when
    // written out, and a write error can still surface here.
    file.Close();
  }
  // The same calls on a memory file give the expected bytes; both stores must produce identical
  // data.
  MemoryFile memory;
  {
    Archive ar(memory, Archive::Mode::store);
    ar << u"header";
    ar.WriteObjectList(objects);
    ar.Write(big.data(), big.size());
    ar << std::uint32_t{0xCAFEF00D};
  }
  std::ifstream raw(path, std::ios::binary);
  const std::vector<std::uint8_t> onDisk{std::istreambuf_iterator<char>(raw), {}};
  EXPECT_EQ(onDisk, memory.Detach());

  FileStream file(path, FileStream::Mode::read);
  Archive ar(file, Archive::Mode::load);
  EXPECT_EQ(ar.BytesLeft(), fs::file_size(path));
  EXPECT_EQ(ar.ReadString(), u"header");
  std::vector<std::unique_ptr<test::Counted>> read;
  ar.ReadObjectList(read);
  // Has to stop the test on a mismatch, because the loop below indexes by the original count.
  ASSERT_EQ(read.size(), objects.size());
  // Fields of every size fall across the file's 64 KiB read-ahead somewhere in here.
  for (int i = 0; i < 30000; ++i) {
    // The same rule as when the list was built; the unchecked casts depend on the objects coming
    // back in their order.
    if (i % 3 == 0) {
      ASSERT_EQ(static_cast<test::TestB&>(*read[i]).name, std::u16string(i % 300, u'\u3042')) << i;
    } else {
      ASSERT_EQ(static_cast<test::TestA&>(*read[i]).value, i) << i;
    }
  }
  std::vector<std::uint8_t> bigRead(big.size());
  ar.ReadExact(bigRead.data(), bigRead.size());
  EXPECT_EQ(bigRead, big);
  std::uint32_t tail;
  ar >> tail;
  EXPECT_EQ(tail, 0xCAFEF00Du);
  EXPECT_EQ(ar.BytesLeft(), 0u);
  EXPECT_THROW(ar >> tail, ArchiveException);
}

TEST_F(FileStreamTest, FailedOpenCarriesTheErrorAndTheName) {
  const fs::path missing = dir_ / "missing.lpb";
  try {
    FileStream file(missing, FileStream::Mode::read);
    // Reached only if the constructor did not throw. It ends the test by returning, so the catch
    // below does not swallow it.
    FAIL() << "opened a missing file";
  } catch (const FileException& e) {
    EXPECT_EQ(e.error(), ENOENT);
    EXPECT_EQ(e.fileName(), missing);
    EXPECT_NE(std::string(e.what()).find("missing.lpb"), std::string::npos);
  }
  try {
    // Creating makes the file but not the folders above it.
    FileStream file(dir_ / "no folder" / "new.lpb", FileStream::Mode::create);
    FAIL() << "created a file in a missing folder";
  } catch (const FileException& e) {
    EXPECT_EQ(e.error(), ENOENT);
  }
  try {
    // On Linux a plain read-only open of a folder succeeds, so the constructor has to look further
    // to report this error.
    FileStream file(dir_, FileStream::Mode::read);
    FAIL() << "opened a folder as a file";
  } catch (const FileException& e) {
    EXPECT_EQ(e.error(), EISDIR);
  }
}

TEST_F(FileStreamTest, EachModeGoesOneWay) {
  const fs::path path = dir_ / "a.bin";
  FileStream out(path, FileStream::Mode::create);
  std::uint8_t byte = 1;
  out.Write(&byte, 1);
  try {
    out.Read(&byte, 1);
    FAIL() << "read from a file opened for writing";
  } catch (const FileException& e) {
    EXPECT_EQ(e.error(), EBADF);
  }
  out.Close();
  // A second close must do nothing and must not throw.
  out.Close();
  EXPECT_EQ(fs::file_size(path), 1u);

  FileStream in(path, FileStream::Mode::read);
  EXPECT_THROW(in.Write(&byte, 1), FileException);
  // The refused write has not moved the position: the first byte is still there to read, and after
  // it the end is reported as 0.
  EXPECT_EQ(in.Read(&byte, 1), 1u);
  EXPECT_EQ(in.Read(&byte, 1), 0u);
}

TEST_F(FileStreamTest, WriteErrorIsReportedByClose) {
  // On Linux this device refuses written data with ENOSPC, which imitates a full disk; systems
  // without it skip the test.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  FileStream file("/dev/full", FileStream::Mode::create);
  const std::uint8_t bytes[10] = {};
  file.Write(bytes, sizeof bytes);  // still in the buffer
  try {
    // Closing writes out the buffer, so this is the first point where the failure can show, and it
    // has to be thrown, not dropped.
    file.Close();
    FAIL() << "a full disk went unnoticed";
  } catch (const FileException& e) {
    EXPECT_EQ(e.error(), ENOSPC);
  }
}

}  // namespace
}  // namespace plat
