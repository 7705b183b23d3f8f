// The print dialog with its printer block, the driver's document properties and the choice of
// the model's printer.

#include "design/printing/print_dialog.h"

#include <algorithm>
#include <vector>

#include "design/document/tavik_doc.h"
#include "design/printing/devmode_merge.h"
#include "design/printing/dialogs/select_printer_dlg.h"
#include "design/printing/driver_job_settings.h"
#include "design/printing/printer_models.h"
#include "design/shell/model_flags.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/spool/devmode.h"
#include "platform/spool/printer_store.h"
#include "platform/system/library.h"
#include "platform/system/resources.h"
#include "platform/ui/message_box.h"

namespace {

// Runs the print dialog on three sets of state: the members exchanged with the controls, the
// document's layout and output mode, and the application's DEVMODE. Opening works out from model,
// print mode and layout what may be edited; handlers that need the entries call UpdateData(true)
// before reading members. Properties writes the choices into the DEVMODE, lets the driver edit it
// and reads page, orientation and copies back. Select Printer binds another printer and carries
// the page over. Print checks the copies, stores the orientation and leaves the other choices in
// the members for the caller.
constexpr std::uint16_t kDcCopies = 18;
constexpr unsigned kDefaultPrinterPrefix = 34198, kTroubleshooting = 34209;
constexpr unsigned kSelectCopies = 34073, kPropertiesFailed = 34074;
constexpr unsigned kColourCaption = 34126, kSingleColourCaption = 34286;
constexpr unsigned kCardTakesNoCutFrame = 43010;
constexpr std::uint32_t kAttributeDirect = 0x2, kAttributeDoCompleteFirst = 0x200;

std::u16string Res(unsigned id) { return plat::ProgramResources().String(id); }

// Replaces the first %1 of the string; a string without one comes back unchanged.
std::u16string WithNumber(unsigned id, int number) {
  std::u16string text = Res(id);
  if (const auto at = text.find(u"%1"); at != std::u16string::npos) text.replace(at, 2, plat::Format(u"%d", number));
  return text;
}

// Models whose colour print keeps the strip range and the copies.
bool KeepsRangeInColourPrint(int bit) {
  return (bit >= 17 && bit <= 23) || (bit >= 25 && bit <= 29) || (bit >= 33 && bit <= 35);
}
// Wider than OffersCard by bit 4: that model's settings hold the card word, which must be cleared,
// though the dialog offers it no card box.
bool WritesCardWord(int bit) { return bit == 4 || (bit >= 7 && bit <= 13) || (bit >= 17 && bit <= 19); }
bool OffersCard(int bit) { return (bit >= 7 && bit <= 13) || (bit >= 17 && bit <= 19); }
// The small cutters' card takes one copy of a job, and no cut with its cut frame pass.
bool IsSmallCardCutter(int bit) { return bit == 9 || bit == 10; }
// These models also pass KeepsRangeInColourPrint, so their copies are normally open in a colour
// print and the card box itself has to lock them.
bool CardCopiesFixedInColour(int bit) { return bit >= 17 && bit <= 19; }

// The name is cut to 259 characters. Opening the printer and comparing it with the user's
// selection both use this cut form.
std::u16string ModelPrinterName(const CTavikApp& app, int bit) {
  return app.DRIVER_NAME_TABLE[SlotOf(bit)].substr(0, 259);
}

// The driver's own document properties on `devmode`, replaced by the driver's answer on OK:
// 1 OK, 0 Cancel, -1 when the driver cannot show them.
int ShowDriverDocumentProperties(plat::SpoolPrinter& printer, std::vector<std::uint8_t>& devmode) {
  using DocumentPropertiesFn = std::int32_t(void*, plat::Printer*, const char16_t*, std::uint8_t*, std::uint32_t,
                                            const std::uint8_t*, std::uint32_t, std::uint32_t);
  // Prompt shows the driver's dialog, copy fills the answer buffer, and modify takes the given
  // settings as the starting values.
  constexpr std::uint32_t kPromptCopyModify = 0x4 | 0x2 | 0x8;
  const auto record = printer.GetRecord();
  const auto driver = record ? plat::GetPrinterDriver(record->driverName) : std::nullopt;
  if (!driver || driver->configFile.empty()) return -1;
  // The library has to stay loaded until the function returns, since the function pointer leads
  // into it.
  auto library = plat::Library::Load(plat::FromUtf8(plat::ResolveDriverFile(driver->configFile).string()));
  auto* properties = library ? library->Function<DocumentPropertiesFn>("DrvDocumentProperties") : nullptr;
  if (!properties) return -1;
  const char16_t* name = record->printerName.c_str();
  // A first call without buffers asks only for the size, because a driver's private part makes its
  // DEVMODE longer than the public structure.
  const std::int32_t size = properties(nullptr, &printer, name, nullptr, 0, nullptr, 0, 0);
  if (size <= 0) return -1;
  std::vector<std::uint8_t> answer(static_cast<std::size_t>(size));
  const std::int32_t result = properties(nullptr, &printer, name, answer.data(), std::uint32_t(size), devmode.data(),
                                         std::uint32_t(devmode.size()), kPromptCopyModify);
  // The answer may differ in size and replaces the whole buffer, so a span or writer made over the
  // settings before this call must not be used after it. On Cancel the settings stay as they were
  // passed.
  if (result == 1) devmode = std::move(answer);
  return result < 0 ? -1 : result;
}

}  // namespace

std::u16string PrinterStateText(std::uint32_t attributes, std::uint32_t status) {
  constexpr std::uint32_t kShownAsDefault = kAttributeDirect | plat::PRINTER_ATTRIBUTE_DEFAULT | kAttributeDoCompleteFirst;
  static constexpr std::pair<std::uint32_t, unsigned> kTexts[] = {
      {0, 34199},
      {PRINTER_STATUS_ERROR, 34201},
      {PRINTER_STATUS_OFFLINE, 34204},
      {PRINTER_STATUS_BUSY, 34200},
      {PRINTER_STATUS_PRINTING, 34206},
      {PRINTER_STATUS_NOT_AVAILABLE, 34203},
      {PRINTER_STATUS_WAITING, 34207},
      {PRINTER_STATUS_INITIALIZING, 34202},
      {PRINTER_STATUS_WARMING_UP, 34208},
      {PRINTER_STATUS_OUT_OF_MEMORY, 34205},
  };
  std::u16string text = (attributes & kShownAsDefault) ? Res(kDefaultPrinterPrefix) : std::u16string();
  // The status is compared as a whole word, not bit by bit: 0x80 finds the offline text, while
  // 0x82, offline and error together, matches no entry and keeps the troubleshooting text.
  unsigned id = kTroubleshooting;
  for (const auto& [word, stringId] : kTexts)
    if (status == word) id = stringId;
  return text + Res(id);
}

// A driver without an answer gives -1, which as unsigned is 4294967295 and is held to 32767; an
// answer of 99 stays 99.
int CopiesSpinMaximum(std::int32_t dcCopies) {
  return static_cast<int>(std::min<std::uint32_t>(static_cast<std::uint32_t>(dcCopies), 32767));
}

// The listed bits have a fixed text here, whatever driver name the application holds for them;
// other bits use the application's name.
std::u16string JobSettingsModelName(const CTavikApp& app, int bit) {
  static constexpr std::pair<int, const char16_t*> kFixed[] = {
      {0, u"Kel QT-1AR"}, {1, u"Kel ZK-2A"},  {2, u"Kel QT-2AR"}, {3, u"Kel VN-1A"},
      {4, u"Kel ZK-3A"},  {5, u"Kel QLP-A1"}, {6, u"Kel QLP-B1"}, {13, u"Kel QLP-C1"},
  };
  for (const auto& [b, name] : kFixed)
    if (b == bit) return name;
  return app.GetDriverName(bit);
}

// The private job settings are touched only when the DEVMODE belongs to the named model, as their
// offsets mean nothing in another driver's private part. The public orientation and copies are
// written in either case.
void WritePrintDialogChoices(std::span<std::uint8_t> devmode, std::u16string_view modelName,
                             const PrintDialogChoices& c) {
  if (BelongsToModel(devmode, plat::ToUtf8(modelName))) {
    JobSettingsWriter w(devmode);
    w.I32(jobfield::PageLength, c.privLength);
    w.I32(jobfield::PageWidth, c.privWidth);
    std::uint16_t flags = 0, passes = 1;
    if (c.colourPrint) {
      flags = static_cast<std::uint16_t>((c.multiColor ? kJobMultiColor : 0) | (c.cmyk ? kJobCmyk : 0));
      // The process-colour pass counts on top of the inks: two used inks with cmyk make three
      // passes. Colour comes before the strip layout, so a multi-strip colour print gets no
      // multi-strip flag here.
      passes = static_cast<std::uint16_t>(UsedInkCount(c.usedColor) + (c.cmyk ? 1 : 0));
    } else if (c.layoutMode == 1) {
      flags = kJobMultiStrip;
      // Range 0 stands for the whole label and takes one pass a strip, three or two; any other
      // range is a single strip and takes one.
      passes = c.range == 0 ? (c.stripCount == 3 ? 3 : 2) : 1;
    }
    if (IsContentModel(c.modelBit)) {
      // Without a chosen content (an item the list does not hold) the output kind stays.
      const bool chosen = c.outputMode == 2 || (c.content >= 0 && c.content <= 2);
      // The content's flags are added to the colour or strip flags set above, so this has to come
      // before the flags are written. Output mode 2 counts as chosen even without a selected item.
      ContentPart part = ContentPartFor({c.outputMode, c.content, 1, false, false, c.dbRows == 1, false});
      if (!chosen) part = {std::nullopt, static_cast<std::uint16_t>(c.dbRows == 1 ? kJobSelectedRows : 0)};
      if (part.outputKind) w.U16(jobfield::OutputKind, *part.outputKind);
      flags |= part.flags;
    }
    w.U16(jobfield::JobFlags, flags);
    w.U16(jobfield::Passes, passes);
    // The choices carry no card setting, so the word is cleared even while the card box is ticked.
    if (WritesCardWord(c.modelBit)) w.U16(jobfield::CardOutput, 0);
    w.RequestJobSettings();
  }
  if (!IsTapeModel(c.modelBit)) {
    // 0x103 marks orientation (0x1), paper size (0x2) and copies (0x100) as set, the three public
    // values written from here on. Tape models keep the fields and paper size they have.
    SetPublicU32(devmode, plat::dmoff::Fields, 0x103);
    SetPublicI16(devmode, plat::dmoff::PaperSize, 258);
  }
  SetPublicI16(devmode, plat::dmoff::Orientation, static_cast<std::int16_t>(c.orientation));
  SetPublicI16(devmode, plat::dmoff::Copies, static_cast<std::int16_t>(c.copies));
}

// ---- the print dialog ----

CTavikNewPrnDlg::CTavikNewPrnDlg(CTavikDoc& doc, CTavikApp& app, plat::Window* parent)
    : CTavikNewPrnDlg(IDD, doc, app, parent) {}

// Document and application are held by reference and must outlive the dialog.
CTavikNewPrnDlg::CTavikNewPrnDlg(unsigned idd, CTavikDoc& doc, CTavikApp& app, plat::Window* parent)
    : plat::Dialog(idd, parent), m_doc(doc), m_app(app) {}

const plat::CommandMap& CTavikNewPrnDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_CONTENT, plat::CBN_SELCHANGE, &CTavikNewPrnDlg::OnSelchangeContent),
      plat::on::Control(IDC_CF_CARD, plat::BN_CLICKED, &CTavikNewPrnDlg::OnCfCard),
      plat::on::Control(IDC_PROPERTIES, plat::BN_CLICKED, &CTavikNewPrnDlg::OnProperties),
      plat::on::Control(IDC_SELECT_PRINTER, plat::BN_CLICKED, &CTavikNewPrnDlg::OnSelectPrinter),
  });
  return map;
}

void CTavikNewPrnDlg::DoDataExchange(plat::DataExchange& dx) {
  // The copies pass through an int and are narrowed to 16 bits: 70000 would come back as 4464. The
  // four-character limit set on opening keeps typed numbers at 9999 or below.
  int copies = m_nCopies;
  dx.Text(IDC_COPIES, copies);
  m_nCopies = static_cast<std::int16_t>(copies);
  dx.ComboIndex(IDC_CONTENT, m_nContent);
  dx.Text(IDC_DESCRIPTION, m_strDescription);
  dx.Text(IDC_COMMENT, m_strComment);
  dx.Text(IDC_DRIVER, m_strDriver);
  dx.Text(IDC_PRINTER, m_strPrinter);
  dx.Text(IDC_PORT, m_strPort);
  dx.Text(IDC_STATUS, m_strStatus);
  dx.ComboIndex(IDC_RANGE, m_nRange);
  // The radio group starts at the current row: 0 is the current row, 1 the marked rows, and -1
  // leaves both clear.
  dx.Radio(IDC_CURRENT_ROW, m_nDbRows);
  dx.Check(IDC_AUTO_LENGTH, m_bAutoLength);
  dx.Check(IDC_CF_CARD, m_bCfCard);
}

bool CTavikNewPrnDlg::ColourPrint() const { return m_app.m_printMode == 1 || m_app.m_printMode == 2; }

bool CTavikNewPrnDlg::LabelSetupPrint() const { return m_doc.m_sheetEnabled && m_view.labelSetupPrint; }

// Asked on opening and again when the card box is cleared, so both reach the same answer. It needs
// linked objects, the database window and at least one marked row.
bool CTavikNewPrnDlg::SelectedRowsAllowed(int content) const {
  return m_doc.HasLinkedObjects() && m_view.hasDatabaseWindow && !ColourPrint() && m_view.markedRows >= 1 &&
         !(m_doc.m_outputMode == 2 && content == 0) && !LabelSetupPrint();
}

// Layout mode 1, a label setup print and a colour print on a model outside KeepsRangeInColourPrint
// each lock the field. Clearing the card box asks again, so the two places must not differ.
bool CTavikNewPrnDlg::CopiesEditAllowed() const {
  const int bit = SingleModelBit(m_app.m_modelFlags);
  return m_doc.m_layoutMode != 1 && !(ColourPrint() && !KeepsRangeInColourPrint(bit)) && !LabelSetupPrint();
}

// An item the template lacks is passed over, which lets a derived dialog bring a template of its
// own with fewer controls.
void CTavikNewPrnDlg::EnableItem(unsigned id, bool enable) {
  if (auto* item = GetDlgItem(id)) item->EnableWindow(enable);
}

void CTavikNewPrnDlg::ShowCopiesRange(int maximum) {
  if (auto* spin = Item<plat::SpinButton>(IDC_COPIES_SPIN)) spin->SetRange(1, maximum);
}

std::u16string CTavikNewPrnDlg::DescriptionText(unsigned stringId) { return Res(stringId); }

// Members are set step by step and reach the controls together in the closing UpdateData(false);
// only the enabled states change at once.
bool CTavikNewPrnDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  FillPrinterInfo();
  const int bit = SingleModelBit(m_app.m_modelFlags);
  EnableItem(IDC_SELECT_PRINTER, CanSelectPrinterModel(m_app.m_modelFlags));
  m_bCfCard = false;
  if (m_view.chooseCardFile && OffersCard(bit))
    if (auto* box = GetDlgItem(IDC_CF_CARD)) box->ShowWindow(plat::SW_SHOW), box->EnableWindow(true);
  m_nCopies = 1;
  if (auto* copies = Item<plat::Edit>(IDC_COPIES)) copies->SetLimitText(4);

  // The range and content lists are used without a null check, so a template given to this class
  // must hold both.
  auto* range = Item<plat::ComboBox>(IDC_RANGE);
  const bool threeStrips = m_doc.m_stripCount == 3;
  // The list has one entry more than there are strips: 34249 to 34252 makes four for three strips,
  // 34014 to 34016 three otherwise. Index 0 is the whole label.
  for (unsigned id = threeStrips ? 34249 : 34014, last = threeStrips ? 34252 : 34016; id <= last; ++id)
    range->AddString(Res(id));
  m_nRange = 0;
  range->SetCurSel(0);
  if (m_doc.m_layoutMode != 1) {
    m_nRange = -1;
    range->EnableWindow(false);
  }

  SetWindowText(Res(ColourPrint() ? kColourCaption : kSingleColourCaption));
  // Only the control is locked: in layout mode 1 the range stays 0, the whole label.
  if (ColourPrint() && !KeepsRangeInColourPrint(bit)) range->EnableWindow(false);
  // Multi-strip, a colour print that keeps no copies and a label setup print each print one.
  EnableItem(IDC_COPIES, CopiesEditAllowed());

  // Has to run before the rows are set up, because SelectedRowsAllowed is given the content chosen
  // here.
  FillContentList();

  if (m_doc.HasLinkedObjects() && m_view.hasDatabaseWindow) {
    m_nDbRows = 0;
    EnableItem(IDC_SELECTED_ROWS, SelectedRowsAllowed(m_nContent));
  } else {
    m_nDbRows = -1;
    EnableItem(IDC_CURRENT_ROW, false);
    EnableItem(IDC_SELECTED_ROWS, false);
  }

  m_bAutoLength = true;
  // A label sheet has no automatic length. Its label setup print also takes back the row choice
  // that the block above may have opened.
  if (m_doc.m_sheetEnabled) {
    m_bAutoLength = false;
    EnableItem(IDC_AUTO_LENGTH, false);
    if (LabelSetupPrint()) {
      m_nDbRows = -1;
      EnableItem(IDC_CURRENT_ROW, false);
    }
  }
  m_nOrientation = m_doc.m_orientation;
  UpdateData(false);
  return true;
}

// Other output modes than 1, 2 and 4 end with an empty list and content -1. The index is what the
// rest of the dialog works with, so the order of the added strings matters.
void CTavikNewPrnDlg::FillContentList() {
  auto* list = Item<plat::ComboBox>(IDC_CONTENT);
  list->ResetContent();
  m_nContent = -1;
  const int mode = m_doc.m_outputMode;
  if (mode == 1) {
    list->AddString(Res(34123));
    list->AddString(Res(34124));
    m_nContent = 1;
    list->EnableWindow(false);
    m_strDescription.clear();
    return;
  }
  if (mode != 2 && mode != 4) return;
  if (mode == 2) {
    for (unsigned id : {34120u, 34121u, 34122u}) list->AddString(Res(id));
  } else {
    list->AddString(Res(34123));
    list->AddString(Res(34124));
    if (!ColourPrint()) list->AddString(Res(34122));
  }
  // A label of cut shapes alone is fixed at content 2 and one without cut data at 1. Only a label
  // with both leaves the list open, starting at 0. The index is therefore 0 to 2 when the
  // description is looked up.
  if (m_doc.IsCutDataOnly() == 1) {
    m_nContent = 2;
    list->EnableWindow(false);
  } else if (m_doc.HasCutData()) {
    m_nContent = 0;
    EnableItem(IDC_RANGE, false);
  } else {
    m_nContent = 1;
    list->EnableWindow(false);
  }
  static constexpr unsigned kCutDescriptions[] = {34137, 34136, 34135};
  static constexpr unsigned kLabelDescriptions[] = {34133, 34134, 34135};
  SetDescription((mode == 2 ? kCutDescriptions : kLabelDescriptions)[m_nContent]);
}

void CTavikNewPrnDlg::OnSelchangeContent() {
  if (!UpdateData(true)) return;
  const bool rowsLinked = m_doc.HasLinkedObjects() && m_view.hasDatabaseWindow;
  if (m_doc.m_outputMode == 2) {
    if (m_nContent == 1 || m_nContent == 2) {
      SetDescription(m_nContent == 1 ? 34136 : 34135);
      // A card job prints no marked rows.
      if (rowsLinked && m_view.markedRows >= 1 && !m_bCfCard) EnableItem(IDC_SELECTED_ROWS, true);
    } else if (m_nContent == 0) {
      SetDescription(34137);
      // The choice goes back to the current row before the button is locked; otherwise the marked
      // rows would stay chosen behind a disabled button.
      if (rowsLinked) {
        m_nDbRows = 0;
        EnableItem(IDC_SELECTED_ROWS, false);
      }
    }
  } else if (m_doc.m_outputMode == 4 && m_nContent >= 0 && m_nContent <= 2) {
    static constexpr unsigned kDescriptions[] = {34133, 34134, 34135};
    SetDescription(kDescriptions[m_nContent]);
  }
  UpdateData(false);
}

void CTavikNewPrnDlg::OnCfCard() { ApplyCfCard(); }

bool CTavikNewPrnDlg::ApplyCfCard() {
  // UpdateData has not stored the new tick when it fails, so m_bCfCard still holds the old state
  // and the box is set back from it.
  if (!UpdateData(true)) {
    // Entries that cannot be read keep the box as it was until they can.
    CheckDlgButton(IDC_CF_CARD, m_bCfCard ? 1 : 0);
    return false;
  }
  const int bit = SingleModelBit(m_app.m_modelFlags);
  const bool copiesFixed = ColourPrint() && CardCopiesFixedInColour(bit);
  if (m_bCfCard) {
    // A card job takes the current row only, so a choice of marked rows is moved back before its
    // button is locked.
    if (m_nDbRows == 1) m_nDbRows = 0;
    EnableItem(IDC_SELECTED_ROWS, false);
    if (IsSmallCardCutter(bit) || copiesFixed) m_nCopies = 1;
    if (copiesFixed) EnableItem(IDC_COPIES, false);
  } else {
    EnableItem(IDC_SELECTED_ROWS, SelectedRowsAllowed(m_nContent));
    // Ticking the box locks the copies on these models only, so only they need the field opened
    // again. The count stays at 1, as the earlier number is not kept.
    if (CardCopiesFixedInColour(bit)) EnableItem(IDC_COPIES, CopiesEditAllowed());
  }
  UpdateData(false);
  return true;
}

// Does nothing while the orientation is unchanged. Print has the view redrawn; Close stores the
// value without a redraw.
void CTavikNewPrnDlg::StoreOrientation(bool redraw) {
  if (m_nOrientation == m_doc.m_orientation) return;
  m_doc.m_orientation = m_nOrientation;
  if (redraw && m_view.redraw) m_view.redraw();
}

void CTavikNewPrnDlg::OnOK() {
  if (!UpdateData(true)) return;
  const int bit = SingleModelBit(m_app.m_modelFlags);
  if (m_bCfCard) {
    // Content 0 adds a second pass, which the card does not take on the small cutters or in output
    // mode 2. The dialog stays open with the focus on the content list.
    if (m_nContent == 0 && (IsSmallCardCutter(bit) || m_doc.m_outputMode == 2)) {
      plat::MessageBox(this, Res(kCardTakesNoCutFrame));
      GotoDlgCtrl(IDC_CONTENT);
      return;
    }
    if (IsSmallCardCutter(bit)) m_nCopies = 1;
  }
  // Without a spin control the range stays 1 to 1 and one copy is the only count accepted.
  int lower = 1, upper = 1;
  if (auto* spin = Item<plat::SpinButton>(IDC_COPIES_SPIN)) spin->GetRange(lower, upper);
  if (m_nCopies >= lower && m_nCopies <= upper) {
    // The orientation is stored before the parent gets its message, so the parent's handler
    // already finds the new value in the document.
    StoreOrientation(true);
    if (auto* parent = GetParent()) parent->SendMessage(WM_PRINTDLG_RESULT, 1, 0);
    EndDialog(plat::IDOK);
    return;
  }
  plat::MessageBox(this, WithNumber(kSelectCopies, upper));
  GotoDlgCtrl(IDC_COPIES);
}

// Closing reads no entries: nothing but the orientation outlives a closed dialog, and an empty
// copies field must not keep the user from closing.
void CTavikNewPrnDlg::OnCancel() {
  StoreOrientation(false);
  if (auto* parent = GetParent()) parent->SendMessage(WM_PRINTDLG_RESULT, 2, 0);
  EndDialog(plat::IDCANCEL);
}

void CTavikNewPrnDlg::FillPrinterInfo() {
  const int bit = SingleModelBit(m_app.m_modelFlags);
  // A negative bit means that no single model is set; there is then no printer name to look up and
  // the block is left as it is.
  if (bit < 0) return;
  m_strPrinter = ModelPrinterName(m_app, bit);
  auto printer = plat::OpenSpoolPrinter(m_strPrinter, plat::PrinterAccess::Default);
  // Set before the record is checked, so the spin gets a range even when the printer cannot be
  // opened: -1 then gives 32767.
  ShowCopiesRange(CopiesSpinMaximum(printer ? printer->DeviceCapabilities(kDcCopies, nullptr, 0) : -1));
  const auto record = printer ? printer->GetRecord() : std::nullopt;
  if (!record) return;
  m_strPort = record->portName;
  m_strDriver = record->driverName;
  m_strComment = record->comment;
  // The store keeps no printer status: a printer it holds is ready.
  m_strStatus = PrinterStateText(record->attributes, 0);
}

void CTavikNewPrnDlg::OnProperties() {
  if (!UpdateData(true)) return;
  const int bit = SingleModelBit(m_app.m_modelFlags);
  if (bit < 0) return;
  // Both zero means that no page has been taken over yet, so the document's is used; later calls
  // keep the page of the previous answer.
  if (m_nPrivWidth == 0 && m_nPrivLength == 0) {
    m_nPrivWidth = m_doc.m_pageWidth;
    m_nPrivLength = m_doc.m_pageLength;
  }
  auto printer = plat::OpenSpoolPrinter(ModelPrinterName(m_app, bit), plat::PrinterAccess::Default);
  if (!printer || !m_app.m_hDevMode) {
    plat::MessageBox(this, Res(kPropertiesFailed));
    return;
  }
  const auto capability = static_cast<std::int16_t>(printer->DeviceCapabilities(kDcCopies, nullptr, 0));
  // The count is checked against the driver's own answer before anything is written, so a refused
  // count leaves the application's settings untouched.
  if (m_nCopies < 1 || m_nCopies > capability) {
    plat::MessageBox(this, WithNumber(kSelectCopies, capability));
    GotoDlgCtrl(IDC_COPIES);
    return;
  }
  // This is the application's own buffer, not a copy: what is written here stays even if the print
  // dialog is closed without printing.
  std::vector<std::uint8_t>& devmode = *m_app.m_hDevMode;
  PrintDialogChoices choices;
  choices.modelBit = bit;
  choices.colourPrint = ColourPrint();
  choices.multiColor = m_app.m_multiColor != 0;
  choices.cmyk = m_app.m_processColor != 0;
  choices.usedColor = m_app.m_usedColor;
  choices.outputMode = m_doc.m_outputMode, choices.layoutMode = m_doc.m_layoutMode;
  choices.stripCount = m_doc.m_stripCount;
  choices.content = m_nContent, choices.range = m_nRange, choices.dbRows = m_nDbRows;
  choices.orientation = m_nOrientation, choices.copies = m_nCopies;
  choices.privWidth = m_nPrivWidth, choices.privLength = m_nPrivLength;
  WritePrintDialogChoices(devmode, JobSettingsModelName(m_app, bit), choices);

  // Only a negative result stops here. After Cancel in the driver's dialog the steps below still
  // run and read back the choices just written.
  if (ShowDriverDocumentProperties(*printer, devmode) < 0) {
    plat::MessageBox(this, Res(kPropertiesFailed));
    return;
  }
  printer.reset();
  // A label setup print has fixed copies, so the driver's count is overwritten with the dialog's
  // and its orientation is not taken.
  if (LabelSetupPrint())
    SetPublicI16(devmode, plat::dmoff::Copies, m_nCopies);
  else
    m_nOrientation = GetPublicI16(devmode, plat::dmoff::Orientation).value_or(m_nOrientation);
  if (AnswersJobSettings(devmode)) {
    JobSettingsWriter w(devmode);
    w.RequestJobSettings();
    w.U16(jobfield::AnswerWord, 0);
    m_nPrivLength = DefaultPageLength(devmode);
    // The page is 100 narrower than the paper: a paper width of 620 gives a page width of 520.
    // OnSelectPrinter later writes the same two page members into the new printer's settings.
    m_nPrivWidth = GetPublicI16(devmode, plat::dmoff::PaperWidth).value_or(0) - 100;
    w.I32(jobfield::PageLength, m_nPrivLength);
    w.I32(jobfield::PageWidth, m_nPrivWidth);
    if (TakesDriversPage()) {
      m_doc.m_pageLength = m_nPrivLength;
      m_doc.m_pageWidth = m_nPrivWidth;
    }
  }
  // The copies go straight into the field; m_nCopies follows at the next UpdateData(true).
  SetDlgItemText(IDC_COPIES, plat::Format(u"%d", GetPublicI16(devmode, plat::dmoff::Copies).value_or(m_nCopies)));
}

void CTavikNewPrnDlg::OnSelectPrinter() {
  const int bit = SingleModelBit(m_app.m_modelFlags);
  if (bit < 0) return;
  // The store as it is now: another program may have added or removed printers since start-up.
  m_app.ReadPrinterLists();
  CSelectPrinterDlg select(this);
  select.m_strType = m_strDriver;
  select.m_strPrinterName = ModelPrinterName(m_app, bit);
  // The dialog is disabled while the selection is open and must be enabled again before any return
  // below.
  EnableWindow(false);
  const auto answer = select.DoModal();
  EnableWindow(true);
  if (answer != plat::IDOK || !UpdateData(true)) return;
  // The same printer chosen again leaves the binding and the DEVMODE alone.
  if (select.m_strPrinterName == ModelPrinterName(m_app, bit)) {
    UpdateData(false);
    return;
  }
  const int list = DiscoveryModelOf(bit).list;
  if (list != kNoList) {
    for (const auto& entry : m_app.PRINTER_LIST_TABLE[list]) {
      if (entry.strPrinterName != select.m_strPrinterName) continue;
      const int slot = SlotOf(bit);
      // The slot's name and its page length change together, because both describe the printer
      // bound to that slot. OpenModelPrinter runs after this so that it finds the new name.
      m_app.DRIVER_NAME_TABLE[slot] = entry.strPrinterName;
      m_app.PAGE_LENGTH_TABLE[PageLengthIndexOfSlot(slot)] = entry.nPageLength;
      break;
    }
  }
  // Read before the printer is opened anew, because the DEVMODE is looked up again afterwards;
  // written back below, the paper size outlives the change of printer.
  std::optional<std::int16_t> paperLength, paperWidth;
  if (m_app.m_hDevMode) {
    paperLength = GetPublicI16(*m_app.m_hDevMode, plat::dmoff::PaperLength);
    paperWidth = GetPublicI16(*m_app.m_hDevMode, plat::dmoff::PaperWidth);
  }
  m_app.OpenModelPrinter(m_app.m_modelFlags);
  if (m_app.m_hDevMode) {
    std::vector<std::uint8_t>& devmode = *m_app.m_hDevMode;
    // The private page is written only into settings of the maker's own drivers, while the public
    // paper fields below exist in every DEVMODE.
    if (BelongsToMaker(devmode)) {
      JobSettingsWriter w(devmode);
      w.RequestJobSettings();
      w.U16(jobfield::AnswerWord, 0);
      w.I32(jobfield::PageLength, m_nPrivLength);
      w.I32(jobfield::PageWidth, m_nPrivWidth);
    }
    if (paperLength) SetPublicI16(devmode, plat::dmoff::PaperLength, *paperLength);
    if (paperWidth) SetPublicI16(devmode, plat::dmoff::PaperWidth, *paperWidth);
  }
  FillPrinterInfo();
  UpdateData(false);
}
