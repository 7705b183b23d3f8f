// The barcode record in every file version against bytes written apart from the program, damaged
// records, defaults and copies.
#include <gtest/gtest.h>

#include "design/barcode/tests/bar_code_fixture.h"
#include "design/document/tavik_doc.h"
#include "platform/archive/archive_exception.h"

namespace bar_code_test {
namespace {

// Adds no state of its own to BarCodeTest; it gives the tests of the stored record their own
// group.
class BarCodeRecord : public BarCodeTest {};

// The codes sit on both sides of the version steps: 6 is below 100, 1599 and 1600 straddle one
// step, 1999 and 2300 the next. A field that an older version lacks must keep the value the
// constructor gave it.
TEST_F(BarCodeRecord, EveryFileVersionReadsTheFieldsItHas) {
  for (int code : {6, 1599, 1600, 1999, 2300}) {
    SCOPED_TRACE(code);
    const std::vector<std::uint8_t> bytes = ReadData("bar_code_" + std::to_string(code) + ".bin");
    ASSERT_FALSE(bytes.empty());
    CDrawBarCode b;
    // Supplies the expected StartMode and GeneratedDpi for old versions, because those defaults
    // follow the installation and can't be written as literals.
    const CDrawBarCode fresh;
    // A field read under the wrong version would shift what follows it and change the number of
    // bytes taken.
    EXPECT_EQ(Read(b, bytes, code), bytes.size()) << "the whole record and no more";
    EXPECT_EQ(b.LeadWord, 0xDEADBEEFu);
    EXPECT_EQ(b.BarCodeType, 15);
    EXPECT_EQ(b.BarHeight, 23);
    EXPECT_EQ(b.ModuleSizeIndex, 3);
    EXPECT_EQ(b.SavedModuleSizeIndex, 4);
    EXPECT_EQ(b.SplitCount, 3);
    EXPECT_EQ(b.DisplayCharacters, 2);
    EXPECT_EQ(b.CheckDigit, 0);
    EXPECT_EQ(b.ErrorCorrection, 3);
    EXPECT_EQ(b.AddOn, 1);
    EXPECT_EQ(b.QrModel, 1);
    EXPECT_EQ(b.StartCode, 0);
    EXPECT_EQ(b.BearerBar, 1);
    EXPECT_EQ(b.Rotation, 3);
    EXPECT_EQ(b.BarRatio, 2);
    EXPECT_EQ(b.BarCodeData, u"Tavik <CR> \u65e5");
    EXPECT_EQ(b.DataSplit, 1);
    EXPECT_EQ(b.MergeVertical, 1);
    EXPECT_EQ(b.ExcludeBrackets, 0);
    EXPECT_EQ(b.AddMargin, 0);
    EXPECT_EQ(b.FieldLinked, 1);
    EXPECT_EQ(b.DeleteCharacters, 1);
    EXPECT_EQ(b.DeleteMask, 0x1F);
    EXPECT_EQ(b.LinkFieldName, u"Part No");
    EXPECT_EQ(b.ExtraWord, code >= 100 ? 0xBEEFu : 0u);
    // Code 1999 is the mixed case: v1600 is true and v2000 false, so CodeWidth reads 2540.5 while
    // Pdf417Columns stays 0.
    const bool v1600 = code >= 1600, v2000 = code >= 2000;
    EXPECT_EQ(b.SizeMode, v1600 ? 1 : 0);
    EXPECT_EQ(b.SymbolVersion, v1600 ? 7 : 0);
    EXPECT_EQ(b.StartMode, v1600 ? 1 : fresh.StartMode);
    EXPECT_EQ(b.CodeWidth, v1600 ? 2540.5 : 3000.0);
    EXPECT_EQ(b.GeneratedDpi, v1600 ? 600 : fresh.GeneratedDpi);
    EXPECT_EQ(b.NoQuietZone, v1600 ? 1 : 0);
    EXPECT_EQ(b.Pdf417Columns, v2000 ? 5 : 0);
    EXPECT_EQ(b.Pdf417AspectRatio, v2000 ? 2 : 3);
    EXPECT_EQ(b.Pdf417RowsIndex, v2000 ? 4 : 0);
    EXPECT_EQ(b.Pdf417RowHeight, v2000 ? 1 : 0);
    EXPECT_EQ(b.DataMatrixMacro, v2000 ? 3 : 0);
    EXPECT_EQ(b.MaxiCodeMode, v2000 ? 2 : 1);
    EXPECT_EQ(b.Pdf417Kind, v2000 ? 1 : 0);
    EXPECT_EQ(b.DataMatrixShape, v2000 ? 1 : 0);
    EXPECT_EQ(b.Pdf417ErrorCorrection, v2000 ? 6 : 0);
    EXPECT_EQ(b.PostalCode, v2000 ? u"12345" : u"");
    EXPECT_EQ(b.CountryCode, v2000 ? u"840" : u"");
    EXPECT_EQ(b.ServiceCode, v2000 ? u"1" : u"");
    // Stays 0 even for code 2300, because the row count is not part of the record.
    EXPECT_EQ(b.Pdf417Rows, 0);
  }
}

// Storing writes every field: the newest fixture and the extreme values byte for byte.
TEST_F(BarCodeRecord, StoredRecordsMatchTheIndependentLayout) {
  for (const char* name : {"bar_code_2300.bin", "bar_code_extremes.bin"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> expected = ReadData(name);
    CDrawBarCode b;
    // The read must take the whole fixture first, or the byte comparison below would start from a
    // half-filled object.
    ASSERT_EQ(Read(b, expected, 2300), expected.size());
    EXPECT_EQ(Write(b), expected);
  }
  CDrawBarCode b;
  Read(b, ReadData("bar_code_extremes.bin"), 2300);
  // Named values are checked as well, since a mistake made alike in reading and writing would
  // survive the round trip. The negative numbers show that signs are kept, and 300 characters are
  // more than a one-byte length can count.
  EXPECT_EQ(b.BarCodeType, -1);
  EXPECT_EQ(b.BarHeight, -32768);
  EXPECT_EQ(b.ModuleSizeIndex, -1);
  EXPECT_EQ(b.BarCodeData, std::u16string(300, u'9'));
  EXPECT_EQ(b.Pdf417Columns, -1);
}

TEST_F(BarCodeRecord, DamagedRecordsAreRefusedNotReadPast) {
  for (const char* name : {"damaged_data.bin", "damaged_field.bin", "damaged_service.bin", "damaged_far.bin"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> bytes = ReadData(name);
    // An empty buffer might throw too, and the test would then pass without reaching the damage.
    ASSERT_FALSE(bytes.empty());
    CDrawBarCode b;
    EXPECT_THROW(Read(b, bytes, 2300), plat::ArchiveException);
  }
}

// New objects take the installation's symbology, start mode and resolution; copies carry every
// stored field (the MaxiCode texts too) but neither the kept-in-memory rows nor the pictures.
TEST_F(BarCodeRecord, DefaultsAndCopies) {
  // The application object is shared, and its values must be set before the barcode is
  // constructed, because the constructor takes its defaults from them.
  CTavikApp& app = theApp();
  app.m_lastBarCodeType = 17;
  app.m_modelFlags = Flag(ModelBit::QLPA9);
  const CDrawBarCode fresh(plat::Rect{0, 0, 100, 100});
  EXPECT_EQ(fresh.BarCodeType, 17);
  EXPECT_EQ(fresh.GeneratedDpi, Is300DpiModel(app.m_modelFlags) ? 300 : Is600DpiModel(app.m_modelFlags) ? 600 : 203);
  EXPECT_EQ(fresh.m_nLineWidth, 0);
  EXPECT_EQ(fresh.m_nLineStyle, 1);
  EXPECT_EQ(fresh.StartMode, app.m_modelInfo.GetMD7() != 0 ? 1 : 0);

  CDrawBarCode b;
  Read(b, ReadData("bar_code_2300.bin"), 2300);
  // A value other than the default, so that the 0 expected in the copy shows the rows were
  // dropped.
  b.Pdf417Rows = 9;
  b.ModuleSizeIndex = 4;
  b.SavedModuleSizeIndex = 1;
  std::unique_ptr<CFrame> undo = b.CloneForUndo();
  auto* copy = dynamic_cast<CDrawBarCode*>(undo.get());
  ASSERT_NE(copy, nullptr);
  copy->SavedModuleSizeIndex = 4;  // what Clone sets on its source
  // Both sides get the same saved index, so the byte comparison covers the other stored fields
  // without depending on how the undo copy treats this one.
  b.SavedModuleSizeIndex = 4;
  EXPECT_EQ(Write(*copy), Write(b));
  EXPECT_EQ(copy->Pdf417Rows, 0);
  EXPECT_EQ(copy->ServiceCode, u"1");
  // Clone hands back a raw pointer that the caller owns, so it goes straight into a unique_ptr.
  std::unique_ptr<CFrame> clone(b.Clone(nullptr));
  EXPECT_EQ(b.SavedModuleSizeIndex, b.ModuleSizeIndex);
  EXPECT_EQ(Write(*clone), Write(b));
}

}  // namespace
}  // namespace bar_code_test
