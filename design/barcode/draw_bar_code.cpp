// The barcode object: construction and defaults, its file record in every version, copying and
// its entry in the object-trait registry.
#include "design/barcode/draw_bar_code.h"

#include <algorithm>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/bitmap.h"

using plat::Rect;

namespace {

// Runs the registration while this file's globals are initialised. The comma expression throws
// away the call's result and yields true, and nothing reads the flag, hence maybe_unused.
[[maybe_unused]] const bool g_barCodeTraitsRegistered = (RegisterBarCodeTraits(), true);

// The source is built on the first call, so code running in another file's static initialiser can
// already use it. The slot is never empty: it starts with the default source, and the setter swaps
// a null for a new default.
std::unique_ptr<CBarCodeLinkSource>& LinkSourceSlot() {
  static std::unique_ptr<CBarCodeLinkSource> source = std::make_unique<CBarCodeLinkSource>();
  return source;
}

// Keeps the low 16 bits, so only values that fit a word survive a save. A 16-bit member of -1 goes
// out as 0xFFFF and is cast back to -1 on loading; a 32-bit member read through ReadWord would
// come back as 65535.
std::uint16_t Word(std::int32_t v) { return static_cast<std::uint16_t>(v); }

// A 16-bit field of the record; into 32-bit members it is zero-extended.
std::int32_t ReadWord(plat::Archive& ar) {
  std::uint16_t w;
  ar >> w;
  return w;
}

}  // namespace

std::optional<std::u16string> CBarCodeLinkSource::GetLinkDataValue(CTavikDoc* doc, const std::u16string& field) const {
  if (doc == nullptr) return std::nullopt;
  int found = 0;
  // The found flag, not the text, decides the answer: a field that exists but is empty gives an
  // empty string, while a missing field gives nullopt.
  std::u16string value = doc->GetLinkDataValue(field, &found);
  if (found == 0) return std::nullopt;
  return value;
}

bool CBarCodeLinkSource::IsDatabaseOpen(const CTavikDoc* doc) const {
  if (doc == nullptr) return false;
  // Both conditions must hold for the same view; an open grid on a view that is not the layout
  // view does not count.
  for (const CDocumentView* view : doc->GetViews())
    if (view->IsLayoutView() && view->IsRecordGridOpen()) return true;
  return false;
}

// The reference lasts only until the next SetBarCodeLinkSource, which destroys the object behind
// it, so fetch it again for each use instead of keeping it.
CBarCodeLinkSource& BarCodeLinkSource() { return *LinkSourceSlot(); }

void SetBarCodeLinkSource(std::unique_ptr<CBarCodeLinkSource> source) {
  LinkSourceSlot() = source ? std::move(source) : std::make_unique<CBarCodeLinkSource>();
}

bool IsMatrixSymbology(int type) {
  return type == kBarQr || type == kBarMaxiCode || type == kBarPdf417 || type == kBarDataMatrix ||
         type == kBarMicroQr || type == kBarMicroPdf417;
}

int CurrentBarCodeDpi() {
  const ModelFlags f = theApp().m_modelFlags;
  return Is300DpiModel(f) ? 300 : Is400DpiModel(f) ? 400 : Is600DpiModel(f) ? 600 : 203;
}

// The list is needed besides the link test because BarCodeType is taken from the record unchecked:
// a code outside it, such as 7 or 9, is refused here.
bool IsNumberableBarCode(const CDrawBarCode* b) {
  static constexpr int kNumberable[] = {kBarQr,    kBarEan13, kBarEan8,  kBarUpcA,      kBarUpcE,    kBarCodabar,
                                        kBarItf,   kBarCode39, kBarCode128, kBarEan128, kBarMsi, kBarMaxiCode,
                                        kBarPdf417, kBarDataMatrix, kBarMicroQr, kBarMicroPdf417};
  return b->FieldLinked == 0 && std::find(std::begin(kNumberable), std::end(kNumberable), b->BarCodeType) !=
                                    std::end(kNumberable);
}

void RegisterBarCodeTraits() {
  // The callbacks cast with static_cast and check nothing, so they may only be called with objects
  // of the class registered here.
  RegisterObjectTraits(CDrawBarCode::runtimeClass,
                       {.kinds = {ObjectKind::BarCode},
                        .barcodeType = [](const CFrame* o) { return static_cast<const CDrawBarCode*>(o)->BarCodeType; },
                        .barcodeBound = [](const CFrame* o) { return static_cast<const CDrawBarCode*>(o)->FieldLinked != 0; },
                        .refreshMatrixCode = [](CFrame* o) { static_cast<CDrawBarCode*>(o)->RefreshMatrixCode(); },
                        .linkedField = [](const CFrame* o) { return static_cast<const CDrawBarCode*>(o)->HasLinkedField(); },
                        .numberingTexts =
                            [](const CFrame* o) {
                              const auto* b = static_cast<const CDrawBarCode*>(o);
                              // Always one entry: a barcode that can't be numbered gives an empty
                              // optional rather than an empty list, so its text keeps its place at
                              // index 0.
                              return std::vector<std::optional<std::u16string>>{
                                  IsNumberableBarCode(b) ? std::optional(b->BarCodeData) : std::nullopt};
                            },
                        .setNumberingText = [](CFrame* o, int, const std::u16string& text) {
                          // The index is ignored because there is just one text. Going through
                          // SetData, not writing BarCodeData, makes the size follow the new text.
                          static_cast<CDrawBarCode*>(o)->SetData(text);
                        }});
}

CDrawBarCode::CDrawBarCode() { ResetBarCodeFields(); }

CDrawBarCode::CDrawBarCode(const Rect& rect) : CFrame(rect) { ResetBarCodeFields(); }

CDrawBarCode::~CDrawBarCode() = default;

// Shared by both constructors and run after the member initialisers, so it replaces the header's
// defaults for BarCodeType, StartMode and GeneratedDpi with values from the application object.
// That object must therefore be usable before any barcode is constructed.
void CDrawBarCode::ResetBarCodeFields() {
  m_nLineWidth = 0;
  m_nLineStyle = 1;
  const CTavikApp& app = theApp();
  BarCodeType = static_cast<std::int32_t>(app.m_lastBarCodeType);
  StartMode = app.m_modelInfo.GetMD7() != 0 ? 1 : 0;
  GeneratedDpi = CurrentBarCodeDpi();
}

// --- the record ---

void CDrawBarCode::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    // Storing always writes the newest layout, whatever version the document was loaded from.
    // Order and width of each field are the file format: a change here must be matched in the
    // reading half below. ExtraWord is 32 bits in memory, but only its low 16 are kept.
    ar << LeadWord << static_cast<std::uint32_t>(BarCodeType) << Word(BarHeight) << Word(ModuleSizeIndex)
       << Word(SavedModuleSizeIndex) << Word(SplitCount) << static_cast<std::uint32_t>(DisplayCharacters)
       << static_cast<std::uint32_t>(CheckDigit) << static_cast<std::uint32_t>(ErrorCorrection)
       << static_cast<std::uint32_t>(AddOn) << static_cast<std::uint32_t>(QrModel)
       << static_cast<std::uint32_t>(StartCode) << static_cast<std::uint32_t>(BearerBar)
       << static_cast<std::uint32_t>(Rotation) << static_cast<std::uint32_t>(BarRatio)
       << std::u16string_view(BarCodeData) << Word(DataSplit) << Word(MergeVertical) << Word(ExcludeBrackets)
       << Word(AddMargin) << Word(FieldLinked) << Word(DeleteCharacters) << DeleteMask
       << std::u16string_view(LinkFieldName) << static_cast<std::uint16_t>(ExtraWord)
       << static_cast<std::uint32_t>(SizeMode) << static_cast<std::uint32_t>(SymbolVersion)
       << static_cast<std::uint32_t>(StartMode) << CodeWidth << static_cast<std::uint32_t>(GeneratedDpi)
       << static_cast<std::uint32_t>(NoQuietZone) << Word(Pdf417Columns) << Word(Pdf417AspectRatio)
       << Word(Pdf417RowsIndex) << Word(Pdf417RowHeight) << Word(DataMatrixMacro) << Word(MaxiCodeMode)
       << Word(Pdf417Kind) << Word(DataMatrixShape) << Word(Pdf417ErrorCorrection)
       << std::u16string_view(PostalCode) << std::u16string_view(CountryCode) << std::u16string_view(ServiceCode);
    return;
  }
  // The code is laid out from the base rectangle's corner: a record placed past the coordinate
  // range is a damaged file, as it is for the other objects.
  if (!IsPlaced()) throw plat::ArchiveException(plat::ArchiveCause::generic);
  // Without a document the record is taken to be in the current layout, the one the storing branch
  // writes.
  const bool extended = m_pDocument == nullptr || m_pDocument->m_extendedRecords;
  const int versionCode = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  std::uint16_t w16;
  ar >> LeadWord >> BarCodeType;
  // The comma makes read and assignment one statement. The word passes through an unsigned
  // temporary and is cast to signed, so 0xFFFF becomes -1.
  ar >> w16, BarHeight = static_cast<std::int16_t>(w16);
  ar >> w16, ModuleSizeIndex = static_cast<std::int16_t>(w16);
  ar >> w16, SavedModuleSizeIndex = static_cast<std::int16_t>(w16);
  ar >> w16, SplitCount = static_cast<std::int16_t>(w16);
  ar >> DisplayCharacters >> CheckDigit >> ErrorCorrection >> AddOn >> QrModel >> StartCode >> BearerBar >> Rotation >>
      BarRatio;
  BarCodeData = ar.ReadString();
  DataSplit = ReadWord(ar);
  MergeVertical = ReadWord(ar);
  ExcludeBrackets = ReadWord(ar);
  AddMargin = ReadWord(ar);
  FieldLinked = ReadWord(ar);
  DeleteCharacters = ReadWord(ar);
  ar >> DeleteMask;
  LinkFieldName = ar.ReadString();
  // Read only if the record holds it; otherwise every later field would be shifted by two bytes.
  if (extended) ExtraWord = static_cast<std::uint32_t>(ReadWord(ar));
  // Version 1600 has this block but not the next, version 2300 has both, and version 6 has
  // neither. Fields that are not read keep their present values, so in a newly built object
  // GeneratedDpi stays at the current model's resolution.
  if (versionCode >= 1600) ar >> SizeMode >> SymbolVersion >> StartMode >> CodeWidth >> GeneratedDpi >> NoQuietZone;
  if (versionCode >= 2000) {
    // The order of this list is the order in the file and must stay that of the storing branch;
    // the three strings follow the nine words.
    for (std::int16_t* f : {&Pdf417Columns, &Pdf417AspectRatio, &Pdf417RowsIndex, &Pdf417RowHeight, &DataMatrixMacro,
                            &MaxiCodeMode, &Pdf417Kind, &DataMatrixShape, &Pdf417ErrorCorrection}) {
      ar >> w16;
      *f = static_cast<std::int16_t>(w16);
    }
    PostalCode = ar.ReadString();
    CountryCode = ar.ReadString();
    ServiceCode = ar.ReadString();
  }
  // Pdf417Rows is not in the record, and the cached picture and bitmap belong to the settings just
  // replaced, so all three are cleared.
  Pdf417Rows = 0;
  CachedPicture.reset();
  CachedBitmap.reset();
}

// --- copies ---

void CDrawBarCode::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawBarCode*>(dst);
  const auto* s = dynamic_cast<const CDrawBarCode*>(src);
  // Unless both objects are barcodes, only the base class's attributes are copied.
  if (d == nullptr || s == nullptr) return;
  // From here the list covers the same members as the record. A new persistent member needs a line
  // here as well as in both halves of Serialize, or copies will silently lose it.
  d->LeadWord = s->LeadWord;
  d->BarCodeType = s->BarCodeType;
  d->BarHeight = s->BarHeight;
  d->ModuleSizeIndex = s->ModuleSizeIndex;
  d->SavedModuleSizeIndex = s->SavedModuleSizeIndex;
  d->SplitCount = s->SplitCount;
  d->DisplayCharacters = s->DisplayCharacters;
  d->CheckDigit = s->CheckDigit;
  d->ErrorCorrection = s->ErrorCorrection;
  d->AddOn = s->AddOn;
  d->QrModel = s->QrModel;
  d->StartCode = s->StartCode;
  d->BearerBar = s->BearerBar;
  d->Rotation = s->Rotation;
  d->BarRatio = s->BarRatio;
  d->BarCodeData = s->BarCodeData;
  d->DataSplit = s->DataSplit;
  d->MergeVertical = s->MergeVertical;
  d->ExcludeBrackets = s->ExcludeBrackets;
  d->AddMargin = s->AddMargin;
  d->FieldLinked = s->FieldLinked;
  d->DeleteCharacters = s->DeleteCharacters;
  d->DeleteMask = s->DeleteMask;
  d->LinkFieldName = s->LinkFieldName;
  d->ExtraWord = s->ExtraWord;
  d->SizeMode = s->SizeMode;
  d->SymbolVersion = s->SymbolVersion;
  d->StartMode = s->StartMode;
  d->CodeWidth = s->CodeWidth;
  d->GeneratedDpi = s->GeneratedDpi;
  d->NoQuietZone = s->NoQuietZone;
  d->PostalCode = s->PostalCode;
  d->CountryCode = s->CountryCode;
  d->ServiceCode = s->ServiceCode;
  d->Pdf417Columns = s->Pdf417Columns;
  d->Pdf417AspectRatio = s->Pdf417AspectRatio;
  d->Pdf417RowsIndex = s->Pdf417RowsIndex;
  d->Pdf417RowHeight = s->Pdf417RowHeight;
  d->DataMatrixMacro = s->DataMatrixMacro;
  d->MaxiCodeMode = s->MaxiCodeMode;
  d->Pdf417Kind = s->Pdf417Kind;
  d->DataMatrixShape = s->DataMatrixShape;
  d->Pdf417ErrorCorrection = s->Pdf417ErrorCorrection;
}

// Changes the source too: its saved module step is set to the current one before the copy is made,
// so the two start out equal.
CFrame* CDrawBarCode::Clone(CTavikDoc* doc) {
  SavedModuleSizeIndex = ModuleSizeIndex;
  return CloneAs<CDrawBarCode>(doc);
}

// Unlike Clone, this is const and leaves the source's SavedModuleSizeIndex alone, so taking an
// undo copy does not disturb the object.
std::unique_ptr<CFrame> CDrawBarCode::CloneForUndo() const { return CopyOf<CDrawBarCode>(); }

bool CDrawBarCode::SetColorIndex(int) { return false; }
