// The job writer in front of the spooler: gathering, flushing at capacity, large blocks,
// short writes and the first failure.

#include <gtest/gtest.h>

#include <string>

#include "driver/graphics/job_stream_parts.h"
#include "driver/graphics/job_writer.h"
#include "driver/graphics/page_flow.h"
#include "driver/graphics/tests/gdi_test_support.h"

namespace {

using namespace plat;
using F = ExtField;

// Drives the job writer against a capturing printer and checks when bytes wait in the buffer and
// when they go out. Each test starts with a newly enabled device that has written nothing yet,
// then sends runs of one letter through SpoolWrite or job data through WriteJobData. Buffered
// bytes reach the printer only on a flush, so tests of small writes call FlushJobBuffer before
// comparing the text. The checks combine the calls the printer saw with the buffer count and
// status bits kept in the pdev.
class JobWriterTest : public testing::Test {
 protected:
  void SetUp() override {
    driver_ = CoreDriver(ModelId::K9);
    device_ = DriverDevice::Enable(*driver_,
                                   MakeDevmode(ModelId::K9, printer_.name,
                                               [](DevmodeRecord& r) {
                                                 r.Set(F::extOrientation, 1);
                                                 r.Set(F::extSpotMode, 1);
                                               }),
                                   printer_.name, &printer_);
    ASSERT_TRUE(device_);
    pdev_ = &PdevOf(*device_);
  }
  bool Write(char c, std::size_t n) {
    const std::string bytes(n, c);
    return SpoolWrite(*pdev_, bytes.data(), static_cast<std::uint32_t>(n));
  }

  // Members are destroyed in reverse order, so the device goes first, while the driver and printer
  // it was enabled with still exist.
  CapturePrinter printer_;
  std::unique_ptr<GraphicsDriver> driver_;
  std::unique_ptr<DriverDevice> device_;
  PrinterPdev* pdev_ = nullptr;
};

TEST_F(JobWriterTest, AWriteOfExactlyTheFreeRoomFlushesFirst) {
  ASSERT_TRUE(Write('a', kJobBufferCapacity - 10));
  EXPECT_EQ(printer_.calls, 0);
  // Ten bytes are free and ten arrive: a write must be smaller than the free room to join the
  // buffer, so the waiting bytes go out first.
  ASSERT_TRUE(Write('b', 10));
  ASSERT_EQ(printer_.calls, 1);
  EXPECT_EQ(printer_.callSizes[0], kJobBufferCapacity - 10);
  EXPECT_EQ(pdev_->outputUsed, 10u);
  ASSERT_TRUE(FlushJobBuffer(*pdev_));
  EXPECT_EQ(printer_.Text(), std::string(kJobBufferCapacity - 10, 'a') + std::string(10, 'b'));
  // Nothing buffered: a flush writes nothing.
  EXPECT_TRUE(FlushJobBuffer(*pdev_));
  EXPECT_EQ(printer_.calls, 2);
}

TEST_F(JobWriterTest, BlocksLongerThanTheCapacityGoStraightThroughInOrder) {
  ASSERT_TRUE(Write('a', 100));
  ASSERT_TRUE(Write('b', kJobBufferCapacity + 1));
  EXPECT_EQ(printer_.callSizes, (std::vector<std::size_t>{100, kJobBufferCapacity + 1}));
  EXPECT_EQ(printer_.Text(), std::string(100, 'a') + std::string(kJobBufferCapacity + 1, 'b'));
  EXPECT_EQ(pdev_->outputUsed, 0u);
}

TEST_F(JobWriterTest, ShortWritesAreCompleted) {
  printer_.maxPerCall = 1000;
  ASSERT_TRUE(Write('x', 2500));
  ASSERT_TRUE(FlushJobBuffer(*pdev_));
  // The sizes are what each call was offered, not what it took: 2500 less 1000 leaves 1500, then
  // 500.
  EXPECT_EQ(printer_.callSizes, (std::vector<std::size_t>{2500, 1500, 500}));
  EXPECT_EQ(printer_.Text(), std::string(2500, 'x'));
}

TEST_F(JobWriterTest, TheFirstFailureStopsTheJobUntilItsEnd) {
  printer_.failFromCall = 1;
  EXPECT_FALSE(Write('a', kJobBufferCapacity + 1));
  EXPECT_TRUE(pdev_->jobStatus & kWriteFailed);
  // Small writes are still taken into the buffer, but nothing more reaches the spooler.
  EXPECT_TRUE(Write('b', 10));
  EXPECT_FALSE(FlushJobBuffer(*pdev_));
  EXPECT_FALSE(Write('c', kJobBufferCapacity + 1));
  EXPECT_EQ(printer_.calls, 1);
  // The page entries carry on and report success; the job end clears the state.
  EXPECT_TRUE(device_->EndDoc(false));
  EXPECT_EQ(pdev_->jobStatus, 0u);
  printer_.failFromCall = 0;
  EXPECT_TRUE(Write('d', kJobBufferCapacity + 1));
  // A large block sends waiting bytes ahead of itself, so the ten 'b' bytes would show here had
  // the job end not dropped them.
  EXPECT_EQ(printer_.Text(), std::string(kJobBufferCapacity + 1, 'd'));
}

TEST_F(JobWriterTest, ASuccessThatTakesNothingCountsAsAFailure) {
  printer_.zeroCountSuccess = true;
  // Retrying after a success with a zero count would offer the same bytes forever.
  EXPECT_FALSE(Write('a', kJobBufferCapacity + 1));
  EXPECT_EQ(printer_.calls, 1);
}

TEST_F(JobWriterTest, TheFirstJobDataOpensTheJobAndThePage) {
  const char bytes[] = "DATA";
  ASSERT_TRUE(WriteJobData(*pdev_, bytes, 4));
  EXPECT_EQ(pdev_->jobStatus, kJobHeaderWritten | kPageStarted);
  EXPECT_EQ(pdev_->pageNumber, 1);
  ASSERT_TRUE(FlushJobBuffer(*pdev_));
  EXPECT_EQ(AfterJobHeader(printer_.Text(), true), "@PJL ENTER LANGUAGE=PCL\n\33*t400R\33&u400D\33*b2MDATA");
  // Opened once: the next write adds only its bytes.
  ASSERT_TRUE(WriteJobText(*pdev_, bytes, 4));
  ASSERT_TRUE(FlushJobBuffer(*pdev_));
  EXPECT_TRUE(printer_.Text().ends_with("DATADATA"));
}

}  // namespace
