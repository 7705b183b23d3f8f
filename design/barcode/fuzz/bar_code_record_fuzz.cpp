// Hostile barcode records: read as every file version, then the data tokens and checks, the
// preparation of the data and one generation run on whatever was read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "design/barcode/bar_code_data.h"
#include "design/barcode/draw_bar_code.h"
#include "design/document/tavik_doc.h"
#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const int kCodes[] = {6, 1600, 2300};
  const int code = kCodes[data[0] % 3];
  CTavikDoc doc;
  doc.m_versionCode = code;
  doc.m_extendedRecords = code >= 100;
  plat::MemoryFile file(std::vector<std::uint8_t>(data + 1, data + size));
  plat::Archive ar(file, plat::Archive::Mode::load);
  ar.SetDocument(&doc);
  CDrawBarCode b;
  try {
    b.Serialize(ar);
  } catch (const plat::ArchiveException&) {
    return 0;
  }
  b.m_pDocument = nullptr;
  std::u16string text = b.BarCodeData;
  CheckEanUpcData(b.BarCodeType, b.AddOn != 0, text);
  CalcCode39CheckChar(kBarCode39, text);
  BuildCode128ReadableText(ExpandBarCodeTokens(b.BarCodeType, text), kBarCode128, b.StartCode);
  // One generation at a bounded cost: a long text in a split series is generated once a part.
  if (b.BarCodeData.size() < 2000 && b.SplitCount < 20) {
    CBarCodeDlg host;
    plat::Rect r;
    b.GenerateForDraw(&host, &r);
  }
  return 0;
}
