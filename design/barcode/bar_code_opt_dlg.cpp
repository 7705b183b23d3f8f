// "Barcode Options": the application's module size rows, which must rise from SS to LL, and the
// scalar generation options, taken from and stored back into the application and its settings.

#include <array>

#include "design/barcode/bar_code_sheet.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

namespace {

// The edit ids of each row, SS to LL, by resolution 203, 300, 400, 600 dpi.
constexpr unsigned kQrCellIds[4][5] = {
    {1357, 1360, 1362, 1364, 1366}, {1678, 1679, 1680, 1681, 1682}, {1383, 1384, 1385, 1386, 1387}, {1745, 1746, 1747, 1748, 1749}};
constexpr unsigned kBarWidthIds[4][5] = {
    {1368, 1370, 1371, 1372, 1373}, {1683, 1684, 1685, 1686, 1687}, {1388, 1389, 1390, 1391, 1392}, {1750, 1751, 1752, 1753, 1754}};
constexpr unsigned kPdf417Ids[4][5] = {
    {2310, 2311, 2312, 2313, 2314}, {2315, 2316, 2317, 2318, 2319}, {2320, 2321, 2322, 2323, 2324}, {2325, 2326, 2327, 2328, 2329}};
// MaxiCode has a single module size per resolution, hence one id for each and no rising row to
// check.
constexpr unsigned kMaxiCodeIds[4] = {2330, 2331, 2332, 2333};

// The value passes through an int so that the range check sees the number as typed. Narrowed
// first, 65546 would turn into 10 and slip through a range of 3 to 50.
void Exchange(plat::DataExchange& dx, unsigned id, std::int16_t& value, int low, int high) {
  int v = value;
  dx.Text(id, v);
  dx.MinMax(v, low, high);
  value = static_cast<std::int16_t>(v);
}

// The overload for colour parts. Here too the int matters: 256 would become 0 before the check.
void Exchange(plat::DataExchange& dx, unsigned id, std::uint8_t& value) {
  int v = value;
  dx.Text(id, v);
  dx.MinMax(v, 0, 255);
  value = static_cast<std::uint8_t>(v);
}

// Equal neighbours count as not rising, so 3, 4, 4, 5, 6 is refused. FindModuleSizeIndex depends
// on this order when it searches a row from the top.
bool Rises(const std::int16_t (&row)[5]) {
  for (int k = 1; k < 5; ++k)
    if (row[k] <= row[k - 1]) return false;
  return true;
}

// The form in which StoreToApp saves a row: five numbers parted by commas, SS first.
std::u16string RowText(const std::int16_t (&row)[5]) {
  return plat::Format(u"%d,%d,%d,%d,%d", row[0], row[1], row[2], row[3], row[4]);
}

}  // namespace

CBarCodeOptDlg::CBarCodeOptDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

// Moves values between controls and members in both directions. Each range check directly follows
// its own field, inside Exchange. The ranges here cover single values; how the values of a row
// relate is left to OnOK.
void CBarCodeOptDlg::DoDataExchange(plat::DataExchange& dx) {
  Exchange(dx, 1376, ForeB);
  Exchange(dx, 1375, ForeG);
  Exchange(dx, 1374, ForeR);
  Exchange(dx, 1394, BarChrGap, 1, 3);
  Exchange(dx, 1382, CellAdjust, -1, 1);
  Exchange(dx, 1381, BarQuietZone, 0, 100);
  Exchange(dx, 1380, QrQuietZone, 0, 100);
  Exchange(dx, 1393, QrVersion, 0, 40);
  Exchange(dx, 1379, BackB);
  Exchange(dx, 1378, BackG);
  Exchange(dx, 1377, BackR);
  // Each row is one resolution and each column one size. 2-D cells start at 3 dots, while bar
  // widths, and PDF417 cells at 203 dpi, may go down to 2.
  for (int d = 0; d < 4; ++d)
    for (int k = 0; k < 5; ++k) Exchange(dx, kQrCellIds[d][k], QrCell[d][k], 3, 50);
  for (int d = 0; d < 4; ++d)
    for (int k = 0; k < 5; ++k) Exchange(dx, kBarWidthIds[d][k], BarWidth[d][k], 2, 50);
  dx.Radio(1396, GapAdjust);
  for (int d = 0; d < 4; ++d)
    for (int k = 0; k < 5; ++k) Exchange(dx, kPdf417Ids[d][k], Pdf417Cell[d][k], d == 0 ? 2 : 3, 50);
  for (int d = 0; d < 4; ++d) Exchange(dx, kMaxiCodeIds[d], MaxiCodeCell[d], 3, 50);
  Exchange(dx, 2334, MicroQrQuietZone, 0, 100);
  Exchange(dx, 2335, Pdf417QuietZone, 0, 100);
  Exchange(dx, 2340, MicroPdf417QuietZone, 0, 100);
  Exchange(dx, 2342, DataMatrixQuietZone, 0, 100);
  Exchange(dx, 2337, MaxiCodeQuietZone, 0, 100);
}

// Closes the dialog when all fields convert and all rows rise. The application is not touched
// here; the accepted values reach it through StoreToApp.
void CBarCodeOptDlg::OnOK() {
  if (!UpdateData(true)) return;
  // Each size row must rise from SS to LL; the first row that does not is refused at its SS.
  struct Rows {
    // Pointers to rows of five let one loop serve the three value tables together with their
    // matching id tables.
    const std::int16_t (*rows)[5];
    const unsigned (*ids)[5];
    std::uint32_t message;
  };
  // The order decides which error is shown first: QR cells, bar widths, PDF417 cells, and within
  // each from 203 to 600 dpi. QR and PDF417 share one message.
  for (const Rows& r : {Rows{QrCell, kQrCellIds, 34239}, Rows{BarWidth, kBarWidthIds, 34240}, Rows{Pdf417Cell, kPdf417Ids, 34239}})
    for (int d = 0; d < 4; ++d)
      if (!Rises(r.rows[d])) {
        plat::MessageBoxById(r.message, plat::MB_OK, this);
        GotoDlgCtrl(r.ids[d][0]);
        return;
      }
  EndDialog(plat::IDOK);
}

// Loads the members from the application, the counterpart of StoreToApp. An option added to one
// has to be added to the other, or the dialog would show or save a stale value.
void CBarCodeOptDlg::FillFromApp() {
  const CTavikApp& app = theApp();
  for (int d = 0; d < 4; ++d) {
    for (int k = 0; k < 5; ++k) {
      // The dialog edits the first five steps of the cell table. FindModuleSizeIndex searches well
      // beyond them, and those later steps are neither shown nor changed here.
      QrCell[d][k] = static_cast<std::int16_t>(app.m_cellPitch[d][k]);
      BarWidth[d][k] = static_cast<std::int16_t>(app.m_barPitch[d][k]);
      Pdf417Cell[d][k] = static_cast<std::int16_t>(app.m_pdf417Pitch[d][k]);
    }
    MaxiCodeCell[d] = static_cast<std::int16_t>(app.m_maxiCodePitch[d]);
  }
  BarChrGap = static_cast<std::int16_t>(app.m_barChrGap);
  CellAdjust = static_cast<std::int16_t>(app.m_cellAdjust);
  GapAdjust = static_cast<std::int32_t>(app.m_gapAdjust);
  BarQuietZone = static_cast<std::int16_t>(app.m_barQuietZone);
  QrQuietZone = static_cast<std::int16_t>(app.m_qrQuietZone);
  QrVersion = static_cast<std::int16_t>(app.m_qrVersion);
  MicroQrQuietZone = static_cast<std::int16_t>(app.m_microQrQuietZone);
  Pdf417QuietZone = static_cast<std::int16_t>(app.m_pdf417QuietZone);
  MicroPdf417QuietZone = static_cast<std::int16_t>(app.m_microPdf417QuietZone);
  DataMatrixQuietZone = static_cast<std::int16_t>(app.m_dataMatrixQuietZone);
  MaxiCodeQuietZone = static_cast<std::int16_t>(app.m_maxiCodeQuietZone);
  // A COLORREF keeps red in the lowest byte, then green, then blue, and the conversion to a byte
  // cuts off the rest. 0x00FF8000 gives red 0, green 128, blue 255.
  ForeR = std::uint8_t(app.m_codeColor), ForeG = std::uint8_t(app.m_codeColor >> 8), ForeB = std::uint8_t(app.m_codeColor >> 16);
  BackR = std::uint8_t(app.m_backgroundColor), BackG = std::uint8_t(app.m_backgroundColor >> 8),
  BackB = std::uint8_t(app.m_backgroundColor >> 16);
}

// Updates the application first and the saved settings second. The order matters, since many of
// the settings are written from the application's fields and would otherwise keep the old values.
void CBarCodeOptDlg::StoreToApp() const {
  CTavikApp& app = theApp();
  for (int d = 0; d < 4; ++d) {
    for (int k = 0; k < 5; ++k) {
      app.m_cellPitch[d][k] = QrCell[d][k];
      app.m_barPitch[d][k] = BarWidth[d][k];
      app.m_pdf417Pitch[d][k] = Pdf417Cell[d][k];
    }
    app.m_maxiCodePitch[d] = MaxiCodeCell[d];
  }
  app.m_barChrGap = std::uint32_t(BarChrGap);
  app.m_cellAdjust = CellAdjust;
  app.m_gapAdjust = std::uint32_t(GapAdjust);
  app.m_barQuietZone = std::uint32_t(BarQuietZone);
  app.m_qrQuietZone = std::uint32_t(QrQuietZone);
  app.m_qrVersion = std::uint32_t(QrVersion);
  // RGB packs the three bytes in the order in which FillFromApp takes them apart.
  app.m_codeColor = RGB(ForeR, ForeG, ForeB);
  app.m_backgroundColor = RGB(BackR, BackG, BackB);
  app.m_microQrQuietZone = std::uint32_t(MicroQrQuietZone);
  app.m_pdf417QuietZone = std::uint32_t(Pdf417QuietZone);
  app.m_microPdf417QuietZone = std::uint32_t(MicroPdf417QuietZone);
  app.m_dataMatrixQuietZone = std::uint32_t(DataMatrixQuietZone);
  app.m_maxiCodeQuietZone = std::uint32_t(MaxiCodeQuietZone);
  // One setting per resolution, so the rows take the consecutive numbers 18 to 21, and the bar
  // widths 22 to 25. These numbers identify saved values; renumbering them would lose what users
  // have stored.
  for (int d = 0; d < 4; ++d) app.SetRegString(18 + d, RowText(QrCell[d]));
  for (int d = 0; d < 4; ++d) app.SetRegString(22 + d, RowText(BarWidth[d]));
  app.SetRegSetting(26, app.m_barChrGap);
  // CellAdjust can be -1, and it is saved as signed decimal text, unlike the unsigned options
  // around it.
  app.SetRegString(27, plat::Format(u"%d", CellAdjust));
  app.SetRegSetting(28, app.m_gapAdjust);
  app.SetRegSetting(29, app.m_barQuietZone);
  app.SetRegSetting(30, app.m_qrQuietZone);
  app.SetRegSetting(31, app.m_qrVersion);
  app.SetRegSetting(32, app.m_codeColor);
  app.SetRegSetting(33, app.m_backgroundColor);
  // PDF417 rows use 64 to 67 and the MaxiCode sizes 68 to 71, again in the order 203, 300, 400,
  // 600 dpi.
  for (int d = 0; d < 4; ++d) app.SetRegString(64 + d, RowText(Pdf417Cell[d]));
  for (int d = 0; d < 4; ++d) app.SetRegString(68 + d, plat::Format(u"%d", MaxiCodeCell[d]));
  app.SetRegSetting(72, app.m_microQrQuietZone);
  app.SetRegSetting(73, app.m_pdf417QuietZone);
  app.SetRegSetting(74, app.m_microPdf417QuietZone);
  app.SetRegSetting(75, app.m_dataMatrixQuietZone);
  app.SetRegSetting(76, app.m_maxiCodeQuietZone);
}
