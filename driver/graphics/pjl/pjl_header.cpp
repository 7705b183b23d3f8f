/*
 * Turns a job's settings and device values into the PJL text and the binary record that describe
 * the job to the printer. ComputeOutputStyle comes first: its word returns through
 * PjlDeviceValues, and BuildPjlJobHeader both sends it and takes part of the page count from it.
 * BuildPjlJobHeader derives the shared values, runs the checks that can refuse the job, then fills
 * the record and the text from the same locals. A refused job still gets a full record and header,
 * so the caller has to look at outputAllowed.
 */
#include "driver/graphics/pjl/pjl_header.h"

#include "platform/base/codepage.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"

namespace qlgdi {
namespace {

constexpr int kAppMarker = 2001;

// Lets the code below read a setting without asking first whether the model has it. It keeps a
// reference, so the ExtDMode must outlive it.
class Settings {
 public:
  explicit Settings(const ExtDMode& dm) : dm_(dm) {}
  // A field the build does not have reads as 0.
  std::int64_t operator()(ExtField f, int index = 0) const { return dm_.Has(f) ? dm_.Get(f, index) : 0; }
  ModelId model() const { return dm_.model().id; }
  const ModelTable& table() const { return dm_.model(); }

 private:
  const ExtDMode& dm_;
};

bool Bit(std::int64_t word, int bit) { return (word >> bit) & 1; }

// Formats one header line. The value is narrowed to 32 bits and keeps its sign, so a duty of -5 is
// sent as -5; the format must take exactly one integer.
std::string Line(const char* format, std::int64_t value) {
  return plat::ToUtf8(plat::Format(plat::FromAscii(format), std::int32_t(value)));
}

const char* MachineName(ModelId model) {
  switch (model) {
    case ModelId::K9: return "QLK9U";
    case ModelId::A9: return "QLA9U";
    case ModelId::W4: return "QLW4U";
    case ModelId::A7: return "QLA7U";
  }
  return "";
}

// Maps the tape setting to the code that is sent. A model with an all-sheets list uses it while
// that setting is on; while it is off, high indexes are folded back into the normal list. On A9,
// index 7 becomes 4, whose code is 16.
std::int32_t TapeTypeCode(const Settings& s) {
  const ModelTable& t = s.table();
  std::int64_t index = s(ExtField::extTapeType);
  std::span<const std::int32_t> list = t.tapeTypeCodes;
  if (!t.allSheetsTapeTypeCodes.empty()) {
    if (s(ExtField::extAllSheets) != 0) {
      list = t.allSheetsTapeTypeCodes;
    } else if (s.model() == ModelId::K9 && index >= 9) {
      index = 5;
    } else if (s.model() == ModelId::A9 && index >= 6) {
      index = 4;
    }
  }
  // An index past the list (a damaged setting) reads the first tape rather than past the table.
  if (index < 0 || std::size_t(index) >= list.size()) index = 0;
  return list[std::size_t(index)];
}

// An index outside the list falls back to the middle entry, so a list of 21 codes gives entry 10.
std::int32_t LaminateOffsetCode(const Settings& s) {
  const auto& codes = s.table().laminateOffsetCodes;
  const std::int64_t index = s(ExtField::extLaminateOffsetIndex);
  return index >= 0 && std::size_t(index) < codes.size() ? codes[std::size_t(index)] : codes[codes.size() / 2];
}

// Tells whether the flags fit the output mode. A job without the application marker passes only
// with no flags set; an application job is matched against whole values, not single bits. Flags of
// 8 are therefore refused in mode 1 and accepted in mode 2.
bool OutputModeAllowed(std::int64_t outputMode, std::uint32_t maskedFlags, bool appJob) {
  if (!appJob) return maskedFlags == 0;
  switch (outputMode) {
    case 0: return maskedFlags == 0;
    case 1:
      for (std::uint32_t v : {0u, 2u, 0x10u, 0x12u, 1u, 4u, 6u, 0x14u, 0x16u})
        if (maskedFlags == v) return true;
      return false;
    case 2:
      for (std::uint32_t v : {0u, 4u, 8u, 1u})
        if (maskedFlags == v) return true;
      return false;
    default: return false;
  }
}

}  // namespace

std::uint32_t ComputeOutputStyle(const ExtDMode& dm) {
  const Settings s(dm);
  const std::int64_t flags = s(ExtField::extAppFlags);
  const bool a7 = s.model() == ModelId::A7;
  std::uint32_t style = 0;
  // Bits 2 and 3 replace the value taken from the output mode, and bit 2 wins when both are set:
  // flags of 12 give 0x0400.
  if (Bit(flags, 2)) style |= 0x0400;
  else if (Bit(flags, 3)) style |= 0x0800;
  else style |= s(ExtField::extOutputMode) == 1 ? 0x0100 : 0x0200;
  if (Bit(flags, 0)) style |= 0x10;
  // Bit 4 sets 0x01 as well as 0x20, except on A7. In output mode 1, flags of 16 give 0x0121 on
  // the other models and 0x0100 on A7.
  if (Bit(flags, 1) || (!a7 && Bit(flags, 4))) style |= 0x01;
  if (!a7 && Bit(flags, 4)) style |= 0x20;
  if (s(ExtField::extCutPrintableArea)) style |= 0x08;
  if (s(ExtField::extLaminateRibbon)) style |= 0x02;
  if (s(ExtField::extLaminateFilm)) style |= 0x04;
  return style;
}

PjlJobHeader BuildPjlJobHeader(const ExtDMode& dm, const PjlDeviceValues& device) {
  const Settings s(dm);
  const ModelId model = s.model();
  const bool a7 = model == ModelId::A7;
  const bool k9a9 = model == ModelId::K9 || model == ModelId::A9;
  const bool appJob = s(ExtField::extAppMarker) == kAppMarker;
  const std::int64_t appFlags = s(ExtField::extAppFlags);
  const bool printOnly = s(ExtField::extOutputMode) == 1;
  const bool processColour = s(ExtField::extSpotMode) == 0;
  PjlJobHeader result;

  // 1. Sizes along and across the tape.
  const bool portrait = s(ExtField::extOrientation) == 1;
  // Any orientation other than 1 swaps the two extents: a page 1000 wide and 500 high then has
  // paper width 500 and length 1000. The dots swap in the same way, so paper and print sizes stay
  // matched.
  const int paperWidth = portrait ? device.pageWidthTenthMm : device.pageHeightTenthMm;
  const int paperLength = portrait ? device.pageHeightTenthMm : device.pageWidthTenthMm;
  const int printWidth = portrait ? device.pageWidthDots : device.pageHeightDots;
  const int printLength = portrait ? device.pageHeightDots : device.pageWidthDots;

  // 2. Pages.
  int pages;
  if (appJob) {
    // Bit 4 adds three pages, except on A7: an application count of 2 becomes 5. The count kept in
    // the result stays 2, without the addition.
    pages = int(s(ExtField::extAppPageCount)) + (!a7 && Bit(appFlags, 4) ? 3 : 0);
    if (Bit(appFlags, 4)) result.keptAppPageCount = int(s(ExtField::extAppPageCount));
  } else {
    pages = !a7 && printOnly && processColour ? 4 : 1;
  }
  // The record and the PAGENUM line can carry different counts. The cut frame and the laminating
  // ribbon add a page to both, while style bit 0x0400 adds one to PAGENUM only. Two application
  // pages with a cut frame and that bit give 3 in the record and 4 in the header.
  int recordPages = pages;
  if (printOnly) {
    if (s(ExtField::extCutPrintableArea)) ++pages;
    if (s(ExtField::extLaminateRibbon)) ++pages;
    recordPages = pages;
    if (device.outputStyle & 0x0400) ++pages;
  }

  // 3. Output style.
  std::uint32_t outputStyle = device.outputStyle;
  // ComputeOutputStyle sets these bits from application flags, so a process-colour job from
  // elsewhere gets them here: 0x0100 becomes 0x0121, sent as 289.
  if (!a7 && !appJob && printOnly && processColour) outputStyle += 0x21;

  // 4. Colour planes and inks.
  std::int64_t colorData = 0;
  if (printOnly) {
    if (Bit(appFlags, 1)) colorData = s(ExtField::extAppInkColors) & 0x3FF;  // one bit per ink colour
    // 0x3C00 covers bits 10 to 13, above the ten ink bits, so the addition cannot carry into them.
    if (!a7 && ((appJob && Bit(appFlags, 4)) || (!appJob && processColour))) colorData += 0x3C00;
  }
  // Bit 15 marks the laminating ribbon in the record only; the COLORDATA line is sent without it.
  const std::int64_t colorWord = colorData + (printOnly && s(ExtField::extLaminateRibbon) ? 0x8000 : 0);

  // 5. Tape type.
  const std::int32_t tapeCode = TapeTypeCode(s);
  // Only the SHEETSELECT line gets 51; the record keeps tape code 16.
  const std::int32_t sheetSelect = model == ModelId::A9 && tapeCode == 16 ? 51 : tapeCode;

  // 6-8.
  const std::int64_t cutVolume = s(ExtField::extLaminateFilm) ? s(ExtField::extCutVolume) : 0;
  const std::int64_t dutyMethod = s(ExtField::extDutyMethod);
  std::int64_t dutyTable = 0;
  std::array<std::int64_t, 5> duty{};
  // Method 0 selects the table and leaves the five duties at 0, method 1 sends five separate
  // values, and any other method repeats the fixed duty in all five.
  if (dutyMethod == 0) {
    dutyTable = 1;
  } else if (dutyMethod == 1) {
    duty = {s(ExtField::extDuty0C), s(ExtField::extDuty25C), s(ExtField::extDuty40C), s(ExtField::extDuty50C),
            s(ExtField::extDuty65C)};
  } else {
    duty.fill(s(ExtField::extDutyFix));
  }
  const std::int64_t firmStb = s(ExtField::extUsePrinterStb) == 1 ? 1 : 0;
  const std::int64_t firmHist = s(ExtField::extUsePrinterHistory) == 1 ? 1 : 0;
  const std::int64_t envTest = s(ExtField::extUseOptionalTemp) == 1 ? s(ExtField::extOptionalTemp) : s(ExtField::extEnvTest);
  const std::int64_t tableRate = s(ExtField::extUsePrinterTableRate) == 1 ? 0 : s(ExtField::extTableRate);

  // 9-11. Checks that refuse the job.
  const auto refuse = [&](std::uint32_t message) {
    result.outputAllowed = false;
    result.messageIds.push_back(message);
  };
  if (s(ExtField::extLaminateRibbon)) {
    const std::uint32_t copies = std::uint32_t(device.copies);
    // K9 and A9 compare tenths of a millimetre, the other models whole millimetres with the rest
    // cut off. Three copies of 6669 make 20007 and are refused on K9 and A9, but count as 3 x 666
    // = 1998 elsewhere and pass. A total exactly at the limit passes.
    const bool tooLong = k9a9 ? copies * std::uint32_t(std::uint16_t(paperLength)) > 20000u
                              : std::int64_t(device.copies) * (paperLength / 10) > 2000;
    if (tooLong) {
      result.outputAllowed = false;
      if (printOnly) result.messageIds.push_back(kMessageTotalLength);
    }
  }
  if (k9a9 && s(ExtField::extCutPrintableArea) && printOnly && s(ExtField::extCutShapeCustom) == 1) {
    const std::uint32_t length = std::uint32_t(paperLength);
    // The unsigned conversion turns a negative start into a huge one, so a start of -1 fails the
    // first comparison. A shape may end exactly at the paper's end: 400 + 100 passes on 500, 400 +
    // 101 does not.
    const std::uint32_t start = std::uint32_t(s(ExtField::extCutShapeY));
    const std::uint32_t size = std::uint32_t(s(ExtField::extCutShapeLength));
    if (length < start) refuse(kMessageCutShapeStart);
    else if (length < start + size) refuse(kMessageCutShapeSize);
  }
  // The mask drops bit 12 before the match, so flags of 0x1012 are judged as 0x12.
  if (model == ModelId::W4 && !OutputModeAllowed(s(ExtField::extOutputMode), std::uint32_t(appFlags) & 0xEFFF, appJob))
    refuse(kMessageAbnormalOutMode);

  // The job-information record: unlisted bytes are 0xFF.
  auto& r = result.record;
  r.fill(0xFF);
  const plat::ByteSpan rec(r);
  plat::PutU16(rec, 0, 1);
  std::string name = plat::EncodeCodePage(device.printerName, plat::kCodePageJapanese).bytes;
  // Exactly 64 bytes, padded with zeros or cut, so that the name fills bytes 2 to 65 and ends
  // where the paper width begins.
  name.resize(64, '\0');
  std::copy(name.begin(), name.end(), r.begin() + 2);
  plat::PutU16(rec, 66, std::uint16_t(paperWidth));
  plat::PutU16(rec, 68, std::uint16_t(paperLength));
  // Dots across are rounded up to whole bytes: 1575 dots give 197.
  plat::PutU16(rec, 70, std::uint16_t((printWidth + 7) / 8));
  plat::PutU16(rec, 72, std::uint16_t(printLength));
  plat::PutU16(rec, 74, std::uint16_t(tapeCode));
  plat::PutU16(rec, 76, std::uint16_t(recordPages));
  plat::PutU16(rec, 78, std::uint16_t(device.copies));
  plat::PutU16(rec, 80, std::uint16_t(outputStyle));
  plat::PutU16(rec, 82, printOnly ? 256 : 512);
  plat::PutU16(rec, 84, std::uint16_t(s(ExtField::extAutoCut)));
  plat::PutU16(rec, 86, std::uint16_t(s(ExtField::extPrintDensity)));
  plat::PutU16(rec, 88, std::uint16_t(colorWord));
  // An application print job says whether head adjustment is on; the values go with it only then.
  const bool headAdjustSaid = !a7 && s(ExtField::extAppOutputMode) == 1 && Bit(appFlags, 1);
  const bool headAdjustTaken = headAdjustSaid && s(ExtField::extHeadAdjustOn) == 1;
  // Writes sixteen signed words, 32 bytes, which end at byte 125 from offset 94 and at 123 from
  // offset 92, inside the record. A value beyond 200 either way is sent as 0, not clamped.
  const auto putAdjustments = [&](std::size_t offset) {
    for (int i = 0; i < 16; ++i) {
      std::int64_t v = s(ExtField::extHeadAdjust, i);
      if (v < -200 || v > 200) v = 0;
      plat::PutI16(rec, offset + 2 * std::size_t(i), std::int16_t(v));
    }
  };
  // The layout from byte 90 depends on the model. K9 and A9 put the halftone setting first and
  // reduce the head-adjustment switch to 0 or 1; W4 has the switch itself at 90, sent as it is
  // set. A7 writes nothing here, so its bytes stay 0xFF.
  if (k9a9) {
    plat::PutU16(rec, 90, std::uint16_t(s(ExtField::extFineHalftone)));
    plat::PutU16(rec, 92, headAdjustTaken ? 1 : 0);
    if (headAdjustTaken) putAdjustments(94);
  } else if (model == ModelId::W4) {
    if (headAdjustSaid) plat::PutU16(rec, 90, std::uint16_t(s(ExtField::extHeadAdjustOn)));
    if (headAdjustTaken) putAdjustments(92);
  }

  // The header lines.
  std::string& h = result.header;
  h = "\33%-12345X";
  h += std::string("@PJL SET MACHINE=") + MachineName(model) + "\n";
  h += Line("@PJL SET OUTPUTSTYLE=%d\n", outputStyle);
  h += Line("@PJL SET PAPERWIDTH=%d\n", paperWidth);
  h += Line("@PJL SET PAPERLENGTH=%ld\n", paperLength);
  h += Line("@PJL SET PRINTWIDTH=%d\n", printWidth);
  h += Line("@PJL SET PRINTLENGTH=%ld\n", printLength);
  h += Line("@PJL SET RESOLUTION=%d\n", device.resolution);
  h += Line("@PJL SET SHEETSELECT=%d\n", sheetSelect);
  h += Line("@PJL SET CUTOFFSET=%d\n", s(ExtField::extCutterOffset));
  h += Line("@PJL SET LMFLMOFFSET=%d\n", LaminateOffsetCode(s));
  h += Line("@PJL SET CUTVOLADJUST=%d\n", cutVolume);
  h += Line("@PJL SET HEATVOL=%d\n", s(ExtField::extPrintDensity));
  h += Line("@PJL SET AUTOCUT=%d\n", s(ExtField::extAutoCut));
  h += Line("@PJL SET COPYNUM=%d\n", device.copies);
  h += Line("@PJL SET PAGENUM=%d\n", pages);
  h += Line("@PJL SET COLORDATA=%d\n", colorData);
  // A build without this field reads 0 and so sends these lines too.
  if (s(ExtField::extTestModeOff) == 0) {
    h += Line("@PJL SET DUTYTBL=%d\n", dutyTable);
    h += Line("@PJL SET DUTY0CENT=%d\n", duty[0]);
    h += Line("@PJL SET DUTY25CENT=%d\n", duty[1]);
    h += Line("@PJL SET DUTY40CENT=%d\n", duty[2]);
    h += Line("@PJL SET DUTY50CENT=%d\n", duty[3]);
    h += Line("@PJL SET DUTY65CENT=%d\n", duty[4]);
    h += Line("@PJL SET L1HIST=%d\n", s(ExtField::extHistory1));
    h += Line("@PJL SET L2HIST=%d\n", s(ExtField::extHistory2));
    h += Line("@PJL SET PWMOFF=%d\n", s(ExtField::extPwmOff));
    h += Line("@PJL SET STBDIVMODE=%d\n", s(ExtField::extStbDivMode));
    h += Line("@PJL SET STBTIME=%d\n", s(ExtField::extStbTime));
    h += Line("@PJL SET FIRMSTB=%d\n", firmStb);
    h += Line("@PJL SET FIRMHIST=%d\n", firmHist);
    h += Line("@PJL SET ENVTEST=%d\n", envTest);
    h += Line("@PJL SET TBLRATE=%d\n", tableRate);
    if (k9a9 && s(ExtField::extUsePrinterBoost) == 0) {
      h += Line("@PJL SET BOOSTRATEL1=%d\n", s(ExtField::extBoost1));
      h += Line("@PJL SET BOOSTRATEL2=%d\n", s(ExtField::extBoost2));
      h += Line("@PJL SET BOOSTRATEL3=%d\n", s(ExtField::extBoost3));
      h += Line("@PJL SET BOOSTRATEL4=%d\n", s(ExtField::extBoost4));
    }
  }
  return result;
}

}  // namespace qlgdi
