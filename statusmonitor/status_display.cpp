/*
 * Works out what the status window shows from the raw info and status records. ReadDisplayRecords
 * first extracts the fields whose place depends on the model. ChooseView turns them into a view
 * number, which in turn selects the picture and the status and remedy texts, while GaugeLevel and
 * GaugeBitmap lead from the ribbon fields to a bitmap number. The job details come straight from
 * the info record. Nothing is kept between calls, so results depend only on the arguments.
 */
#include "statusmonitor/status_display.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/codepage.h"
#include "platform/base/le_bytes.h"
#include "platform/base/text.h"

namespace smon {

namespace {

bool In(std::uint16_t code, std::initializer_list<std::uint16_t> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The format is mostly a text from StatusTexts, so that text must hold exactly the int conversions
// passed here. A result over 255 UTF-8 bytes is cut.
std::u16string Printf(const std::u16string& format, int a) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, plat::ToUtf8(format).c_str(), a);
  return plat::FromUtf8(buffer);
}

std::u16string Printf(const std::u16string& format, int a, int b) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, plat::ToUtf8(format).c_str(), a, b);
  return plat::FromUtf8(buffer);
}

}  // namespace

DisplayRecords ReadDisplayRecords(const SmonLayout& layout, std::span<const std::uint8_t> info,
                                  std::span<const std::uint8_t> status) {
  DisplayRecords r;
  r.jobActive = plat::GetU16(info, kInfoJobActive) == 1;
  r.alert = plat::GetI16(status, layout.alertWord) == -1;
  r.subState = plat::GetI16(status, layout.subState);
  r.statusCode = plat::GetU16(status, layout.statusCode);
  r.ribbonState = plat::GetI16(status, layout.ribbonState);
  r.remainingTape = plat::GetU16(status, layout.remainingTape);
  // An offset of 0 means the model, here the A7, has no ribbon length or colour. Reading there
  // would pick up the start of the record, so the three members keep their default 0.
  if (layout.ribbonColour) {
    r.ribbonUsed = plat::GetU32(status, layout.ribbonUsedLength);
    r.ribbonTotal = plat::GetU16(status, layout.ribbonTotalLength);
    r.ribbonColour = plat::GetU32(status, layout.ribbonColour);
  }
  return r;
}

// The same code can lead to different views: with a job active and an alert, 314 gives view 12 on
// the A9 and K9, 2 on the W4 and 3 on the A7. The order of the tests matters, as codes from 400 up
// are taken out before the lists are searched.
std::uint16_t ChooseView(const SmonLayout& layout, const DisplayRecords& r, std::uint32_t dispMode) {
  const std::uint16_t code = r.statusCode;
  if (layout.model == SmonModel::A9 || layout.model == SmonModel::K9) {
    if (r.jobActive) {
      if (!r.alert) return 1;
      if (code >= 400) return 5;
      if (In(code, {200, 201, 311, 323})) return 2;
      if (In(code, {302, 303, 304, 305, 309, 310, 326, 333})) return 4;
      if (In(code, {314, 315})) return 12;
      if (code == 210) return 11;
      return 3;
    }
    // Without a job or an alert, only the sub-state decides; the status code is ignored.
    if (!r.alert) return r.subState == 12 ? 8 : r.subState == 13 ? 9 : 0;
    return In(code, {400, 403, 408}) ? 10 : 7;
  }
  const bool a7 = layout.model == SmonModel::A7;
  if (r.jobActive) {
    if (!r.alert) return 1;
    if (code >= 400) return 5;
    if (In(code, {200, 201}) || (!a7 && In(code, {311, 314, 315}))) return 2;
    if (code >= 302 && code <= 305) return 4;
    // On the W4, display mode 1 keeps the ordinary printing view for code 301 instead of switching
    // to view 3.
    if (code == 301 && !a7) return dispMode == 1 ? 1 : 3;
    return 3;
  }
  if (r.alert) return 7;
  return r.subState == 12 ? 8 : 0;
}

// Level 0 is an empty gauge, 1 to 5 rise with the ribbon left, and 6 is a separate picture for
// ribbon state 2.
int GaugeLevel(const SmonLayout& layout, const DisplayRecords& r) {
  // Codes from 900 up include those the library writes itself, in records that carry no ribbon
  // data.
  if (r.statusCode >= 900) return 0;
  const bool w4OrA7 = layout.model == SmonModel::W4 || layout.model == SmonModel::A7;
  // The cast turns a state of -1 into 0xFFFF, hence that entry in the list. State 5 empties the
  // gauge only on the A9 and K9.
  if (In(std::uint16_t(r.ribbonState), {0xFFFF, 4, 6}) || (!w4OrA7 && r.ribbonState == 5)) return 0;
  if (r.ribbonState == 2) return 6;
  // The total is in centimetres and the used length in millimetres. Signed 64-bit values let the
  // difference go below zero instead of wrapping.
  const std::int64_t total = std::int64_t(r.ribbonTotal) * 10;
  // Also guards the division below. The A7 ends here unless its ribbon state has already decided,
  // as its total stays 0.
  if (total == 0) return 0;
  const std::int64_t used = r.ribbonUsed;
  // The last 2000 mm give level 1 whatever the percentage. With a total of 3000 cm, 28500 mm used
  // gives level 1, while 12000 mm used leaves 60 percent and gives level 4.
  if (total < used || total - used <= 2000) return 1;
  const std::int64_t percent = (total - used) * 100 / total;
  if (percent > 75) return 5;
  if (percent > 50) return 4;
  if (percent > 25) return 3;
  return 2;
}

unsigned GaugeBitmap(int level) {
  // The index is the level from GaugeLevel, and the bitmap numbers do not follow its order. A
  // level outside 0 to 6 gets the empty gauge.
  constexpr unsigned kBitmaps[] = {10221, 10225, 10224, 10223, 10222, 10220, 10226};
  return level >= 0 && level <= 6 ? kBitmaps[level] : 10221;
}

unsigned ViewPicture(std::uint16_t view) {
  switch (view) {
    case 0: return 10206;
    case 2:
    case 10: return 10200;
    case 5:
    case 7:
    case 12: return 10203;
    // Views 1, 3, 4, 8, 9 and 11 share this picture.
    default: return 10209;
  }
}

std::u16string RemainingTapeText(const StatusTexts& texts, std::uint16_t value) {
  if (value == 0xFFFF) return texts.NoValue();
  // Sheet models show whole inches, rounded: 254 mm gives 2667 / 254 = 10.
  if (!IsTapeModel(texts.layout())) return Printf(texts.String(17), (int(value) * 10 + 127) / 254);
  // Rounded to tenths by adding half the divisor, then split into whole and tenth: 3048 gives 100,
  // passed on as 10 and 0.
  const int t = (int(value) * 100 + 1524) / 3048;
  return Printf(texts.String(14), t / 10, t % 10);
}

std::u16string HundredthsOfInch(std::uint16_t tenthsOfMm) {
  // 100 is set by hand because the formula gives 39 for it. Other values are rounded: 1000 gives
  // 100127 / 254 = 394, shown as "3.94".
  const int n = tenthsOfMm == 100 ? 40 : (int(tenthsOfMm) * 100 + 127) / 254;
  char text[32];
  std::snprintf(text, sizeof text, "%d.%02d", n / 100, n % 100);
  return plat::FromUtf8(text);
}

StatusAndRemedy BuildStatusTexts(const StatusTexts& texts, std::uint16_t view, const DisplayRecords& r,
                                 std::span<const std::uint8_t> info, std::uint32_t dispMode) {
  const std::uint16_t code = r.statusCode;
  const bool a9 = texts.layout().model == SmonModel::A9 || texts.layout().model == SmonModel::K9;
  const bool replaces = texts.layout().model != SmonModel::A7;
  const std::uint16_t offered = plat::GetU16(info, kInfoOfferedColours);
  const std::uint16_t selector = plat::GetU16(info, kInfoRibbonSelector);
  // Text numbers are built from the code: 311 uses 2311 for the status and 3311 for the remedy.
  // Code 0 has no text and stays empty.
  const std::u16string statusText = code == 0 ? u"" : texts.String(2000u + code);
  const std::u16string remedyText = code == 0 ? u"" : texts.String(3000u + code);
  StatusAndRemedy out;
  switch (view) {
    case 0: out.status = texts.String(4100); break;
    case 1:
      // The cast keeps a negative sub-state from being sign-extended; sub-state 2 picks text 4002.
      out.status = texts.String(4000u + std::uint16_t(r.subState));
      if (replaces && (r.subState == 2 || r.subState == 8))
        out.status = texts.FormatReplaceRibbonText(1, out.status, offered, selector);
      break;
    case 2:
    case 5:
    case 7:
      out.status = statusText;
      out.remedy = remedyText;
      if (replaces && code == 311) out.status = texts.FormatReplaceRibbonText(2, out.status, offered, selector);
      break;
    case 8: out.status = texts.String(a9 ? 30 : 25); break;
    case 9: out.status = texts.String(31); break;
    // Views 3, 4, 10, 11 and 12 show the status text but leave the remedy empty.
    default:
      out.status = statusText;
      if (replaces && (In(code, {321, 322}) || (a9 && In(code, {329, 330, 335}))))
        out.status = texts.FormatReplaceRibbonText(2, out.status, offered, selector);
      break;
  }
  // Comes after the switch so that every view gets the code, view 0 included, where it may read
  // "[0]".
  if (dispMode == 1 && a9) out.status += Printf(u"[%d]", code);
  return out;
}

JobDetails BuildJobDetails(const StatusTexts& texts, std::span<const std::uint8_t> info) {
  JobDetails d;
  const std::string name = plat::GetNarrowText(info, kInfoJobName, kInfoJobNameSize);
  // The name is decoded as Japanese text whatever the user's locale, because the record holds
  // plain bytes.
  d.documentName = plat::DecodeCodePage(name, plat::kCodePageJapanese).text;
  {
    // The length goes in as ready-made text, so string 100 needs a %s where the Printf helpers
    // need %d.
    const std::string inch = plat::ToUtf8(HundredthsOfInch(plat::GetU16(info, kInfoLength)));
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, plat::ToUtf8(texts.String(100)).c_str(), inch.c_str());
    d.length = plat::FromUtf8(buffer);
  }
  d.copies = Printf(texts.String(101), plat::GetU16(info, kInfoCopies));
  // One word holds two settings, the method in the high byte and the option in the low one: 0x020A
  // gives texts 103 and 204. Each byte must match exactly; a combination not listed shows as no
  // value.
  const std::uint16_t method = plat::GetU16(info, kInfoMethod);
  switch (method >> 8) {
    case 0x01: d.method = texts.String(102); break;
    case 0x02: d.method = texts.String(103); break;
    case 0x04: d.method = texts.String(104); break;
    case 0x08: d.method = texts.String(105); break;
    default: d.method = texts.NoValue();
  }
  switch (method & 0xFF) {
    case 0: d.option = texts.String(200); break;
    case 2: d.option = texts.String(202); break;
    case 4: d.option = texts.String(203); break;
    case 8: d.option = texts.String(201); break;
    case 10: d.option = texts.String(204); break;
    default: d.option = texts.NoValue();
  }
  const bool tape = IsTapeModel(texts.layout());
  switch (plat::GetU16(info, kInfoAfterPrinting)) {
    // Tape and sheet models word the same setting differently: 0 is text 301 on tape and 303 on
    // sheets.
    case 0: d.afterPrinting = texts.String(tape ? 301 : 303); break;
    case 1: d.afterPrinting = texts.String(tape ? 300 : 302); break;
    default: d.afterPrinting = texts.NoValue();
  }
  d.tapeType = texts.TapeTypeToName(plat::GetI16(info, kInfoTapeType)).text;
  d.density = Printf(u"%d", plat::GetU16(info, kInfoDensity));
  d.ribbons = texts.BuildRibbonListText(plat::GetU16(info, kInfoOfferedColours));
  return d;
}

std::vector<std::uint16_t> ContinueColours(const SmonLayout& layout, std::uint16_t statusCode, std::uint16_t offered) {
  std::vector<std::uint16_t> bits;
  // For these two codes a tape model may continue only with three colours, so an offer of 0x0181
  // yields 0x0080 and 0x0100 and drops 0x0001.
  if (IsTapeModel(layout) && (statusCode == 309 || statusCode == 310)) {
    bits = {0x0080, 0x0100, 0x0200};
  } else {
    // These four lead the list, in this order, before bits 0 to 9. An offer of 0x0C03 gives
    // 0x0800, 0x0400, 0x0001, 0x0002 on the W4, but only the last two on the A7.
    if (layout.model != SmonModel::A7) bits = {0x1000, 0x0800, 0x0400, 0x2000};
    for (int i = 0; i < 10; ++i) bits.push_back(std::uint16_t(1u << i));
  }
  // erase_if keeps the order of what remains, so the list order above is the order shown.
  std::erase_if(bits, [offered](std::uint16_t bit) { return !(offered & bit); });
  return bits;
}

std::int64_t SwatchColour(std::uint32_t colourCode) {
  struct Row {
    std::uint32_t code;
    std::int64_t colour;
  };
  static constexpr Row kRows[] = {
      {RibbonCode("Bkp"), 0}, {RibbonCode("Blk"), 0}, {RibbonCode("Pbk"), 0}, {RibbonCode("Ubk"), 0},
      {RibbonCode("Blu"), 0xFF0000}, {RibbonCode("Cyn"), 0xFFFF00}, {RibbonCode("Dbl"), 0x800000},
      {RibbonCode("Dgr"), 0x008000}, {RibbonCode("Grn"), 0x00FF00}, {RibbonCode("Gry"), 0x808080},
      {RibbonCode("Mag"), 0xFF00FF}, {RibbonCode("Org"), 0x0080FF}, {RibbonCode("Red"), 0x0000FF},
      {RibbonCode("Wht"), 0xFFFFFF}, {RibbonCode("Yel"), 0x00FFFF}, {RibbonCode("Ylp"), 0x00FFFF},
  };
  for (const Row& row : kRows)
    if (row.code == colourCode) return row.colour;
  // The 64-bit return type keeps -1 distinct from every colour, white included.
  return -1;
}

}  // namespace smon
