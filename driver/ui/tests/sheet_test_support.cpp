// Shared set-up of the property-sheet tests.

#include "driver/ui/tests/sheet_test_support.h"

#include <cstdlib>
#include <random>

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include "platform/system/resources.h"
#include "platform/ui/tests/window_press.h"
#include "platform/ui/window.h"

namespace sheet_test {

namespace {
// A folder that is not found gives a null set instead of a failure, so the caller decides whether
// the set is required.
std::shared_ptr<const plat::ResourceSet> LoadSet(std::u16string_view name) {
  const auto folder = plat::FindResourceFolder(name);
  if (folder.empty()) return nullptr;
  return std::shared_ptr<const plat::ResourceSet>(plat::ResourceSet::LoadFolder(folder));
}

// The model's own resource folder; a value outside the four enumerators falls through the switch
// to an empty name.
std::u16string_view BuildSet(ModelId model) {
  switch (model) {
    case ModelId::K9: return u"qlk9ui/Eng";
    case ModelId::A9: return u"qla9ui/Eng";
    case ModelId::W4: return u"qlw4ui/Eng";
    case ModelId::A7: return u"qla7ui/Eng";
  }
  return u"";
}
}  // namespace

// Compares from the top-left corner, so a control larger than the bitmap can still match, while a
// smaller one cannot.
bool ShowsPicture(QWidget* control, int id) {
  const QImage bitmap(QString("%1/qlui/Eng/bitmaps/%2.bmp").arg(TAVIK_RESOURCE_DIR).arg(id));
  const QImage shown = plat::test::Picture(control);
  EXPECT_FALSE(bitmap.isNull());
  // Returns before the loops, which would otherwise read pixels outside one of the images.
  if (bitmap.isNull() || shown.width() < bitmap.width() || shown.height() < bitmap.height()) return false;
  const plat::COLORREF face = plat::GetSysColorFace();
  const QRgb faceRgb = qRgb(plat::RedOf(face), plat::GreenOf(face), plat::BlueOf(face));
  for (int y = 0; y < bitmap.height(); ++y)
    for (int x = 0; x < bitmap.width(); ++x) {
      const QRgb b = bitmap.pixel(x, y);
      // The mask drops alpha: a pixel read as 0xFFFF00FF becomes 0xFF00FF, the key, and is
      // expected in the face colour.
      const QRgb want = (b & 0xFFFFFF) == 0xFF00FF ? faceRgb : b;
      if ((shown.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF)) return false;
    }
  return true;
}

void UseDriverResources(ModelId model) {
  ::setenv("TAVIK_RESOURCE_DIR", TAVIK_RESOURCE_DIR, 1);
  auto shared = LoadSet(u"qlui/Eng");
  // A failed ASSERT leaves only this function: the program's resources stay unset here and the
  // calling test runs on.
  ASSERT_NE(shared, nullptr);
  plat::SetProgramResources(plat::Resources(LoadSet(BuildSet(model)), shared));
}

DevmodeRecord DefaultRecord(const ModelTable& model, plat::Printer* printer) {
  DevmodeRecord r(model);
  InitDefaultDevmode(r, printer, printer ? printer->GetInfo()->printerName : u"Label Printer");
  r.SetSignature();
  return r;
}

std::unique_ptr<SheetContext> DocumentContext(const ModelTable& model, plat::Printer* printer,
                                              const std::vector<std::uint8_t>& devmode) {
  DocumentPropertyHeader header;
  header.hPrinter = printer;
  header.pdmIn = devmode.empty() ? nullptr : devmode.data();
  header.cbIn = std::uint32_t(devmode.size());
  // DM_MODIFY goes with an input record only; an empty vector gives a null pdmIn, a size of 0 and
  // no DM_MODIFY.
  header.fMode = DM_PROMPT | DM_COPY | (devmode.empty() ? 0 : DM_MODIFY);
  return CreateSheetContext(model, &header, nullptr);
}

// The hook captures `this`, so the recorder must stay where it was built. `hook` is declared after
// `boxes` and is therefore destroyed first, while the vector still exists.
MessageBoxRecorder::MessageBoxRecorder(int answer)
    : hook([this, answer](const plat::MessageBoxRequest& r) {
        boxes.push_back(r);
        return answer;
      }) {}

std::filesystem::path ScreenFolder() {
  std::filesystem::path folder(TAVIK_SCREEN_DIR);
  std::filesystem::create_directories(folder);
  return folder;
}

TempFolder::TempFolder() {
  std::random_device seed;
  // The random number keeps tests that run at the same time out of each other's folders.
  path = std::filesystem::temp_directory_path() / ("tavik-sheets-" + std::to_string(seed()));
  std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports a failure instead of throwing, which a destructor must
  // not do.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

}  // namespace sheet_test
