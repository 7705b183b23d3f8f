// The records of the arrow, the star, the talk balloon and the polygon in every file version
// against fixtures written by an independent script, stored back byte for byte, and damaged
// records refused.

#include <gtest/gtest.h>

#include "design/document/tests/app_environment.h"
#include "design/document/tests/object_record_io.h"
#include "design/shapes/draw_arrow.h"
#include "design/shapes/draw_bomb.h"
#include "design/shapes/draw_cloud.h"
#include "design/shapes/draw_poly.h"
#include "platform/archive/archive_exception.h"

namespace {

using record_io::Read;
using record_io::ReadData;
using record_io::Write;

// Checks the four shape classes' record readers and writer against fixture bytes. The fixture's
// SetUp prepares the application before each test. For four file codes, the first test reads each
// shape's bytes into a fresh object, checks that the whole record was used and compares the
// fields, then writes the object back for the newest code. The second test feeds damaged records
// to the same Read helper and expects an ArchiveException from each.
class ShapeRecord : public testing::Test {
 protected:
  void SetUp() override { PrepareTestApplication("shape_record_"); }
};

TEST_F(ShapeRecord, EveryFileVersionReadsTheFieldsItHasAndStoresTheNewestByteForByte) {
  for (int code : {6, 999, 1000, 2300}) {
    SCOPED_TRACE(code);
    // The flag is in the record from code 1000 on: codes 6 and 999 expect 0, codes 1000 and 2300
    // expect 1. Each object starts with the flag at 1, so a 0 shows that reading cleared it.
    const int cmyk = code >= 1000 ? 1 : 0;
    const std::string suffix = "_" + std::to_string(code) + ".bin";

    const auto arrowBytes = ReadData("arrow" + suffix);
    CDrawArrow arrow;
    arrow.m_bCmykPrint = 1;  // not in the oldest files: reading leaves it off
    // Read returns the number of bytes used. Comparing it with the record's size catches a reader
    // that stops early, even where all the fields compared below are right.
    EXPECT_EQ(Read(arrow, arrowBytes, code), arrowBytes.size());
    EXPECT_EQ(arrow.m_strName, u"Right arrow");
    EXPECT_EQ(arrow.m_bMirror, 1);
    EXPECT_EQ(arrow.m_nKind, CDrawArrow::kRight);
    EXPECT_EQ(arrow.m_dHeadPosition, 37.5);
    EXPECT_EQ(arrow.m_dShaftInset, 12.25);
    EXPECT_EQ(arrow.m_bCmykPrint, cmyk);
    EXPECT_EQ(arrow.m_nColorIndex, 4);

    const auto starBytes = ReadData("star" + suffix);
    CDrawBomb star;
    star.m_bCmykPrint = 1;
    EXPECT_EQ(Read(star, starBytes, code), starBytes.size());
    EXPECT_EQ(star.m_dDepthX, 40.0);
    EXPECT_EQ(star.m_dDepthY, 45.5);
    EXPECT_EQ(star.m_nPoints, 12u);
    EXPECT_EQ(star.m_bCmykPrint, cmyk);

    const auto balloonBytes = ReadData("balloon" + suffix);
    CDrawCloud balloon;
    balloon.m_bCmykPrint = 1;
    EXPECT_EQ(Read(balloon, balloonBytes, code), balloonBytes.size());
    EXPECT_EQ(balloon.m_strKindName, u"Talk balloon (bold outline)");
    EXPECT_EQ(balloon.m_bMirror, 1);
    EXPECT_EQ(balloon.m_nKind, 2);
    EXPECT_EQ(balloon.m_bCmykPrint, cmyk);

    const auto polygonBytes = ReadData("polygon" + suffix);
    CDrawPoly polygon;
    polygon.m_bCmykPrint = 1;
    EXPECT_EQ(Read(polygon, polygonBytes, code), polygonBytes.size());
    EXPECT_EQ(polygon.m_nCorners, 9u);
    EXPECT_EQ(polygon.m_bCmykPrint, cmyk);

    // Write takes no file code and gives the newest layout, so just the 2300 bytes can match it.
    // The older codes are tested for reading alone.
    if (code == 2300) {
      EXPECT_EQ(Write(arrow), arrowBytes);
      EXPECT_EQ(Write(star), starBytes);
      EXPECT_EQ(Write(balloon), balloonBytes);
      EXPECT_EQ(Write(polygon), polygonBytes);
    }
  }
  // A name written in 8-bit characters reads in the legacy code page.
  const auto narrow = ReadData("arrow_narrow_name.bin");
  CDrawArrow arrow;
  EXPECT_EQ(Read(arrow, narrow, 2300), narrow.size());
  EXPECT_EQ(arrow.m_strName, u"Fl\u00e8che");
}

TEST_F(ShapeRecord, DamagedRecordsAreRefusedNotReadPast) {
  for (const char* name : {"damaged_star_0.bin", "damaged_star_2.bin", "damaged_star_31.bin",
                           "damaged_star_2147483647.bin"}) {
    SCOPED_TRACE(name);
    // A new object for each file keeps values from a partly read record out of the next case.
    CDrawBomb star;
    EXPECT_THROW(Read(star, ReadData(name), 2300), plat::ArchiveException);
  }
  for (const char* name : {"damaged_polygon_0.bin", "damaged_polygon_2.bin", "damaged_polygon_16.bin",
                           "damaged_polygon_-1.bin"}) {
    SCOPED_TRACE(name);
    CDrawPoly polygon;
    EXPECT_THROW(Read(polygon, ReadData(name), 2300), plat::ArchiveException);
  }
  // Cut short, or percentages no handle or dialog gives.
  for (const char* name : {"damaged_arrow.bin", "damaged_arrow_head.bin", "damaged_arrow_shaft.bin"}) {
    SCOPED_TRACE(name);
    CDrawArrow arrow;
    EXPECT_THROW(Read(arrow, ReadData(name), 2300), plat::ArchiveException);
  }
  CDrawBomb deep;
  EXPECT_THROW(Read(deep, ReadData("damaged_star_depth.bin"), 2300), plat::ArchiveException);
  CDrawCloud balloon;
  EXPECT_THROW(Read(balloon, ReadData("damaged_balloon.bin"), 2300), plat::ArchiveException);
}

}  // namespace
