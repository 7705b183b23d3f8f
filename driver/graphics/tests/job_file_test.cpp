// Output to a job file: appending, the must-exist case, and a failed write.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "driver/graphics/desktop_message.h"
#include "driver/graphics/job_stream_parts.h"
#include "driver/graphics/stream_writers.h"
#include "driver/graphics/pcl/tests/pcl_raster_reader.h"
#include "driver/graphics/tests/gdi_test_support.h"

namespace {

using namespace plat;
using F = ExtField;
namespace fs = std::filesystem;

// Fixture for jobs that go to a file: each test gets an empty folder of its own, and the messages
// shown are collected.
class JobFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, so tests running at the same time do not share
    // files.
    dir_ = fs::temp_directory_path() / ("gdi_jobfile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut off may have left its folder behind, and since jobs append, an old file
    // would change the result.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    SetDesktopMessageSink([this](std::u16string_view, std::u16string_view text, std::uint32_t style) {
      messages_.emplace_back(text);
      EXPECT_EQ(style, MB_ICONERROR | MB_SETFOREGROUND);
    });
  }
  void TearDown() override {
    // The sink captures `this`, so it has to go before the fixture does.
    SetDesktopMessageSink({});
    fs::remove_all(dir_);
  }
  // An application print job (or cut job) that names its own job file.
  std::unique_ptr<DriverDevice> Enable(const fs::path& file, int outputMode, int appFlags) {
    driver_ = CoreDriver(ModelId::K9);
    auto devmode = MakeDevmode(ModelId::K9, printer_.name, [&](DevmodeRecord& r) {
      r.Set(F::extOrientation, 1);
      r.Set(F::extSpotMode, 1);
      ApplicationJob(r, outputMode, appFlags, 1, 500);
      r.Set(F::extAppOutputToFile, 1);
      r.ext().SetText(F::extAppOutputPath, file.string());
    });
    return DriverDevice::Enable(*driver_, devmode, printer_.name, &printer_);
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A failed ASSERT leaves only this helper; the calling test goes on.
  static void PrintOnePage(DriverDevice& device) {
    ASSERT_TRUE(device.StartDoc(u"job", 1));
    ASSERT_TRUE(device.PlayPage({}));
    ASSERT_TRUE(device.EndDoc(false));
  }

  fs::path dir_;
  std::vector<std::u16string> messages_;
  CapturePrinter printer_;
  std::unique_ptr<GraphicsDriver> driver_;
};

TEST_F(JobFileTest, SuccessiveJobsAccumulateInOneFile) {
  const fs::path file = dir_ / "jobs.prn";
  {
    auto device = Enable(file, 1, 0);
    ASSERT_TRUE(device);
    PrintOnePage(*device);
  }
  const std::string first = Read(file);
  // No job-information record in a file; an empty page is all blank rows.
  const std::string pages = AfterJobHeader(first, false);
  EXPECT_TRUE(pages.starts_with("@PJL ENTER LANGUAGE=PCL\n\33*t400R\33&u400D\33*b2M"));
  EXPECT_TRUE(pages.ends_with("\f\33%-12345X"));
  for (const auto& row : pcltest::ReadRasterRows(pages).rows) EXPECT_TRUE(row.empty());
  {
    auto device = Enable(file, 1, 0);
    ASSERT_TRUE(device);
    PrintOnePage(*device);
  }
  // The second job is appended byte for byte the same, so nothing in the stream may vary from job
  // to job.
  EXPECT_EQ(Read(file), first + first);
  EXPECT_TRUE(printer_.data.empty());  // nothing went to the spooler
  EXPECT_TRUE(messages_.empty());
}

TEST_F(JobFileTest, ACutJobAddedToAMissingPrintJobFileWritesNothingSilently) {
  const fs::path file = dir_ / "missing.prn";
  auto device = Enable(file, 2, 0x4);
  ASSERT_TRUE(device);
  PrinterPdev& pdev = PdevOf(*device);
  const char bytes[] = "PA0,0;";
  ASSERT_TRUE(device->StartDoc(u"job", 1));
  // Called directly, as no page is played here. It has to find the file missing before the cut
  // data is written.
  WritePjlJobHeader(pdev);
  EXPECT_EQ(pdev.stream.fileError, 1);
  EXPECT_EQ(WriteCutStream(pdev, bytes, 6), 0);
  // Opening a file for appending would normally create it, so this shows that not even an empty
  // one is made.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(printer_.data.empty());
}

TEST_F(JobFileTest, AFileThatCannotBeOpenedIsReported) {
  // The parent folder is missing, so the file cannot be created.
  auto device = Enable(dir_ / "no such folder" / "job.prn", 1, 0);
  ASSERT_TRUE(device);
  PrintOnePage(*device);
  // One message for the whole job, though the header, the page and the job end all have something
  // to write. The error state is the same 1 as in the silent case above.
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(PdevOf(*device).stream.fileError, 1);
  EXPECT_TRUE(printer_.data.empty());
}

TEST_F(JobFileTest, AFailedWriteRemovesThePartialFile) {
  const fs::path file = dir_ / "job.prn";
  auto device = Enable(file, 1, 0);
  ASSERT_TRUE(device);
  PrinterPdev& pdev = PdevOf(*device);
  // Writing the header is what opens the job file; no StartDoc is needed first.
  WritePjlJobHeader(pdev);
  ASSERT_TRUE(pdev.stream.jobFile);
  ASSERT_EQ(WriteJobStream(pdev, "ab", 2), 1);
  // The stream can no longer be written, as on a full or vanished disk.
  std::fclose(pdev.stream.jobFile);
  // A handle opened for reading makes every write fail. It is put in the record, so the driver
  // closes it as its own when it gives up the file.
  pdev.stream.jobFile = std::fopen(file.c_str(), "rb");
  EXPECT_EQ(WriteJobStream(pdev, "cd", 2), 0);
  EXPECT_EQ(pdev.stream.fileError, 2);
  EXPECT_EQ(pdev.stream.jobFile, nullptr);
  // The bytes written before the failure go too, so no half job is left to be printed.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(messages_.size(), 1u);
  // Later writes fail at once: they must not create the file anew with only the tail of the job.
  EXPECT_EQ(WriteJobStream(pdev, "ef", 2), 0);
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
