#pragma once
// The barcode object: a barcode or 2-D code on a label. It keeps the symbology settings and the
// data text, has every symbol made by the code generator (CQRmakerPro in its host CBarCodeDlg),
// sizes its modules in dots of the printer's head, and draws the generator's picture.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "design/document/frame.h"
#include "platform/barcode/code_generator.h"

namespace plat {
class Bitmap;
}
class CBarCodePropSheet;

// The code generator as the barcode code drives it.
class CQRmakerPro : public plat::CodeGenerator {};

// The host of one generation: it holds the generator for one call and nothing after it.
class CBarCodeDlg {
 public:
  CQRmakerPro m_QRmakerPro;
};

// The barcode's window on the database merge: the open state of the database window and the
// document's field values (the record grid's cell of the field in the document's record row,
// none when the grid has no such field).
class CBarCodeLinkSource {
 public:
  virtual ~CBarCodeLinkSource() = default;
  // The database window of the document's layout view is open.
  virtual bool IsDatabaseOpen(const CTavikDoc* doc) const;
  virtual std::optional<std::u16string> GetLinkDataValue(CTavikDoc* doc, const std::u16string& field) const;
};
CBarCodeLinkSource& BarCodeLinkSource();
// The merge installs its own source; null puts back the one that answers "no link".
void SetBarCodeLinkSource(std::unique_ptr<CBarCodeLinkSource> source);

// Symbology codes.
enum BarCodeSymbology : std::int32_t {
  kBarQr = 0, kBarEan13 = 1, kBarEan8 = 2, kBarUpcA = 3, kBarUpcE = 4, kBarCodabar = 5, kBarItf = 6,
  kBarCode39 = 8, kBarCode128 = 10, kBarEan128 = 11, kBarMsi = 12, kBarMaxiCode = 15, kBarPdf417 = 16,
  kBarDataMatrix = 17, kBarMicroQr = 90, kBarMicroPdf417 = 91,
};
bool IsMatrixSymbology(int type);

// The printer resolution barcodes are made for: 300, 400 or 600 by the current model, else 203.
int CurrentBarCodeDpi();

class CDrawBarCode : public CFrame {
  PLAT_SERIAL(CDrawBarCode, CFrame, 0)

 public:
  CDrawBarCode();
  explicit CDrawBarCode(const plat::Rect& rect);
  ~CDrawBarCode() override;

  void Serialize(plat::Archive& ar) override;
  // Scaled into a new rectangle, the barcode takes the module size that fits it.
  bool ScaleToRect(CDocumentView* view, const plat::Rect& newRect, const plat::Rect& oldRect) override;
  void Draw(plat::Dc& dc) override;
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  void EndTrack(CDocumentView* view, int dragKind) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  // A further quarter turn of the code, its top-left corner kept.
  bool Rotate90(const plat::Rect& bounds) override;
  // Linked to a field the open data holds: a link to a field it lacks is no link.
  bool HasLinkedField() const;
  int ApplyLinkData() override;
  void RecalcLayout() override;
  void DisconnectLink() override;
  // A barcode keeps its colour: nothing changes and no change is reported.
  bool SetColorIndex(int index) override;
  void DrawInColorZero(plat::Dc& dc, std::int32_t pass) override;
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // --- generation ---
  // The object's new extent at the top-left corner of its base rectangle.
  void GenerateCode(plat::Rect* out);
  // Takes `r`'s size at the base rectangle's top-left corner, unturned.
  void TakeSize(const plat::Rect& r);
  // The symbol for Draw in `host`: 0 and its extent, or the reason there is none.
  std::int16_t GenerateForDraw(CBarCodeDlg* host, plat::Rect* out);
  // The largest module size in dots (4 or more) at which the 2-D code is no wider than `target`
  // mm; 0 when none is (and `smallest` the width at 4 dots, mm rounded up to a tenth); a negative
  // generator error code otherwise.
  int FitModuleSize(double target, double* smallest);
  // The same search for a width in inches, each part measured against `limit` (1/100 mm); 0
  // when none fits, with `widestAt4` the widest part at 4 dots (1/100 mm).
  int FitToWidth(double inches, long limit, int* widestAt4);
  // New data and the size that goes with it, keeping the top-left corner.
  void SetData(const std::u16string& text);
  // The 2-D code made for its old resolution re-fitted to the current one.
  void RefreshMatrixCode();
  int FindModuleSizeIndex(int dots) const;

  // --- the properties sheet ---
  // Opens the sheet on this barcode inside an undo step, the barcode alone selected.
  void OnOpen(CDocumentView* view) override;
  // Runs the sheet; `result` true when it closed with OK (the settings are then taken back).
  void EditProperties(CDocumentView* view, bool* result);
  // Takes the sheet's working copy, regenerates the code at its top-left corner and records an
  // undo level.
  void ApplySheetSettings(CBarCodePropSheet* sheet, CDocumentView* view);
  // The working copy into the sheet's pages, and back (`afterOk`: as the closing OK takes it,
  // else as an Apply does).
  void FillSheet(CBarCodePropSheet& sheet, CDocumentView* view);
  void TakeSheetSettings(const CBarCodePropSheet& sheet, bool afterOk);
  // The extent in document units of the code whose first symbol is `first`: for a split code
  // the parts arranged as the turn and MergeVertical say.
  plat::Size MeasureCode(CQRmakerPro& gen, const plat::CodePicture& first) const;

  // --- resizing ---
  // The rectangle a drag of `handle` to (x, y) asks for (flag 4 keeps the aspect ratio).
  plat::Rect CalcHandleDragRect(int handle, int x, int y, std::uint32_t flags) const;
  // Fits the code to the asked rectangle and shows the rubber band.
  void TrackResize(int handle, int x, int y, const plat::Rect& asked, CDocumentView* view);
  // The bar height in mm the code height of `base` gives (4 to 1000).
  std::int16_t BarHeightFor(const plat::Rect& base) const;

  // --- drawing ---
  void RenderPictureBitmap(plat::Dc& dc);
  void DrawReadableText(plat::Dc& dc, const plat::Rect& code, const std::u16string& text);
  void DrawMessage(plat::Dc& dc, const plat::Rect& rect, const std::u16string& text);
  void DrawLinkedFieldName(plat::Dc& dc, const plat::Rect& rect);

  // How a generation pushes the settings: at `dpi`, with `module` dots (negative: from the
  // object's size step), and for the bare upright code quiet zone 0, rotation 0 and no 1-D
  // properties.
  struct PushOptions {
    int dpi = 203;
    int module = -1;
    bool bare = false;
  };
  // The common body's steps from the symbology to the data hand-over.
  void PushSettings(CQRmakerPro& gen, const PushOptions& options) const;
  // The module size in dots of the object's size step at `dpi`; 0 when the step is no entry.
  int ModuleDots(int dpi) const;
  // The data as the generator takes it (tokens, carriers, prefixes and removals applied).
  std::u16string PrepareData() const;
  bool IsMatrix() const { return IsMatrixSymbology(BarCodeType); }
  // A split code of several symbols (QR code, MaxiCode, PDF417, Micro PDF417, DataMatrix).
  bool IsSplitCode() const;

  std::uint32_t LeadWord = 1;
  std::int32_t BarCodeType = 0;
  std::int16_t BarHeight = 15;
  std::int16_t ModuleSizeIndex = 2;
  std::int16_t SavedModuleSizeIndex = 2;
  std::int16_t SplitCount = 2;
  std::int32_t DisplayCharacters = 1;
  std::int32_t CheckDigit = 1;
  std::int32_t ErrorCorrection = 1;
  std::int32_t AddOn = 0;
  std::int32_t QrModel = 2;
  std::int32_t StartCode = 2;
  std::int32_t BearerBar = 0;
  std::int32_t Rotation = 0;
  std::int32_t BarRatio = 1;
  std::u16string BarCodeData;
  std::int32_t DataSplit = 0;
  std::int32_t MergeVertical = 0;
  std::int32_t ExcludeBrackets = 1;
  std::int32_t AddMargin = 1;
  std::int32_t FieldLinked = 0;
  std::int32_t DeleteCharacters = 0;
  std::uint16_t DeleteMask = 17;
  std::u16string LinkFieldName;
  std::uint32_t ExtraWord = 0;
  std::int32_t SizeMode = 0;
  std::int32_t SymbolVersion = 0;
  std::int32_t StartMode = 0;
  double CodeWidth = 3000.0;
  std::int32_t GeneratedDpi = 203;
  std::int32_t NoQuietZone = 0;
  std::u16string PostalCode;
  std::u16string CountryCode;
  std::u16string ServiceCode;
  std::int16_t Pdf417Columns = 0;
  std::int16_t Pdf417AspectRatio = 3;
  std::int16_t Pdf417RowsIndex = 0;
  std::int16_t Pdf417Rows = 0;
  std::int16_t Pdf417RowHeight = 0;
  std::int16_t DataMatrixMacro = 0;
  std::int16_t MaxiCodeMode = 1;
  std::int16_t Pdf417Kind = 0;
  std::int16_t DataMatrixShape = 0;
  std::int16_t Pdf417ErrorCorrection = 0;
  std::shared_ptr<const plat::CodePicture> CachedPicture;
  plat::Rect PictureFrame;
  std::unique_ptr<plat::Bitmap> CachedBitmap;

 private:
  void ResetBarCodeFields();
  // The widest of the split parts 1..n (n = 1 for a single code), in 1/100 mm; 0 when none.
  int WidestPart(CQRmakerPro& gen, int parts, int* error);
  // `b` becomes the base rectangle, the position and their tracking copies.
  void TakeRect(const plat::Rect& b);
  // The code size fitted to a target of the code's own width and height (unturned); the
  // module step found is kept in SavedModuleSizeIndex.
  plat::Size FitToSize(int width, int height);
  // The fitted rectangle at the asked rectangle's top-left corner (2-D codes first brought to
  // their aspect ratio).
  plat::Rect FitAskedRect(plat::Rect asked, bool keepAspect);
};

// Enters the barcode's answers into the object-trait registry (it registers itself at start-up).
void RegisterBarCodeTraits();
// A barcode serial numbering may count up: not bound to a field, and of a symbology whose data
// can carry a number.
bool IsNumberableBarCode(const CDrawBarCode* barcode);
