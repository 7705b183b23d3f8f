/*
 * Converts the private settings block and its halftone and colour records between structs and
 * their fixed byte layout, and builds their default values. Fields are moved one by one at
 * explicit offsets, so the layout of the structs in memory plays no part. PrivateDevMode hands its
 * first 132 bytes to DevHtInfo, which walks its colours with a cursor that the chroma helpers
 * advance; 15 integers follow. Each Read takes the fields in the same order as its Write, and the
 * two must change together or stored blocks are misread. No span length is checked in this code,
 * so callers must supply enough bytes.
 */
#include "driver/ui/private_devmode.h"

using namespace plat;

namespace {

// Moves the caller's offset on by the 12 bytes read, so successive calls walk through consecutive
// records.
void ReadChroma(ConstByteSpan b, std::size_t& o, CieChroma& c) {
  c.x = GetI32(b, o);
  c.y = GetI32(b, o + 4);
  c.Y = GetI32(b, o + 8);
  o += 12;
}

void WriteChroma(ByteSpan b, std::size_t& o, const CieChroma& c) {
  PutI32(b, o, c.x);
  PutI32(b, o + 4, c.y);
  PutI32(b, o + 8, c.Y);
  o += 12;
}

}  // namespace

DevHtInfo DevHtInfo::Read(ConstByteSpan b, std::size_t o) {
  DevHtInfo h;
  h.HTFlags = GetU32(b, o);
  h.HTPatternSize = GetU32(b, o + 4);
  h.DevPelsDPI = GetU32(b, o + 8);
  // The three leading words take 12 bytes, the seven chromaticities 7 x 12 = 84 and the nine
  // integers 9 x 4 = 36, which makes the 132 of kDevHtInfoSize.
  std::size_t p = o + 12;
  auto& ci = h.ColorInfo;
  for (CieChroma* c : {&ci.Red, &ci.Green, &ci.Blue, &ci.Cyan, &ci.Magenta, &ci.Yellow, &ci.AlignmentWhite})
    ReadChroma(b, p, *c);
  for (std::int32_t* v : {&ci.RedGamma, &ci.GreenGamma, &ci.BlueGamma, &ci.MagentaInCyanDye, &ci.YellowInCyanDye,
                          &ci.CyanInMagentaDye, &ci.YellowInMagentaDye, &ci.CyanInYellowDye, &ci.MagentaInYellowDye}) {
    *v = GetI32(b, p);
    p += 4;
  }
  return h;
}

void DevHtInfo::Write(ByteSpan b, std::size_t o) const {
  PutU32(b, o, HTFlags);
  PutU32(b, o + 4, HTPatternSize);
  PutU32(b, o + 8, DevPelsDPI);
  std::size_t p = o + 12;
  const auto& ci = ColorInfo;
  for (const CieChroma* c : {&ci.Red, &ci.Green, &ci.Blue, &ci.Cyan, &ci.Magenta, &ci.Yellow, &ci.AlignmentWhite})
    WriteChroma(b, p, *c);
  for (std::int32_t v : {ci.RedGamma, ci.GreenGamma, ci.BlueGamma, ci.MagentaInCyanDye, ci.YellowInCyanDye,
                         ci.CyanInMagentaDye, ci.YellowInMagentaDye, ci.CyanInYellowDye, ci.MagentaInYellowDye}) {
    PutI32(b, p, v);
    p += 4;
  }
}

// Twelve 16-bit fields fill the 24 bytes; the last four are signed, so a negative contrast or tint
// keeps its sign.
ColorAdjustment ColorAdjustment::Read(ConstByteSpan b, std::size_t o) {
  ColorAdjustment c;
  c.caSize = GetU16(b, o);
  c.caFlags = GetU16(b, o + 2);
  c.caIlluminantIndex = GetU16(b, o + 4);
  c.caRedGamma = GetU16(b, o + 6);
  c.caGreenGamma = GetU16(b, o + 8);
  c.caBlueGamma = GetU16(b, o + 10);
  c.caReferenceBlack = GetU16(b, o + 12);
  c.caReferenceWhite = GetU16(b, o + 14);
  c.caContrast = GetI16(b, o + 16);
  c.caBrightness = GetI16(b, o + 18);
  c.caColorfulness = GetI16(b, o + 20);
  c.caRedGreenTint = GetI16(b, o + 22);
  return c;
}

void ColorAdjustment::Write(ByteSpan b, std::size_t o) const {
  PutU16(b, o, caSize);
  PutU16(b, o + 2, caFlags);
  PutU16(b, o + 4, caIlluminantIndex);
  PutU16(b, o + 6, caRedGamma);
  PutU16(b, o + 8, caGreenGamma);
  PutU16(b, o + 10, caBlueGamma);
  PutU16(b, o + 12, caReferenceBlack);
  PutU16(b, o + 14, caReferenceWhite);
  PutI16(b, o + 16, caContrast);
  PutI16(b, o + 18, caBrightness);
  PutI16(b, o + 20, caColorfulness);
  PutI16(b, o + 22, caRedGreenTint);
}

PrivateDevMode PrivateDevMode::Read(ConstByteSpan b, std::size_t o) {
  PrivateDevMode p;
  p.pdmHalftone = DevHtInfo::Read(b, o);
  // Pointers in block order: entry n is read from 132 + 4n, so pdmUnused164 (n = 8) comes from
  // byte 164 and pdmUnused188 (n = 14) from byte 188. Dropping pdmUnused164 would shift every
  // field after it.
  std::int32_t* fields[] = {&p.pdmSheetWidth, &p.pdmSheetLength, &p.pdmMinWidth, &p.pdmMinLength,
                            &p.pdmMaxWidth, &p.pdmMaxLength, &p.pdmDebugMessages, &p.pdmDebugLog,
                            &p.pdmUnused164, &p.pdmParallel, &p.pdmStoreData, &p.pdmMakerMachine,
                            &p.pdmWideExtent, &p.pdmDpi, &p.pdmUnused188};
  std::size_t at = o + kDevHtInfoSize;
  for (auto* f : fields) {
    *f = GetI32(b, at);
    at += 4;
  }
  return p;
}

void PrivateDevMode::Write(ByteSpan b, std::size_t o) const {
  pdmHalftone.Write(b, o);
  const std::int32_t fields[] = {pdmSheetWidth, pdmSheetLength, pdmMinWidth, pdmMinLength, pdmMaxWidth,
                                 pdmMaxLength, pdmDebugMessages, pdmDebugLog, pdmUnused164, pdmParallel,
                                 pdmStoreData, pdmMakerMachine, pdmWideExtent, pdmDpi, pdmUnused188};
  std::size_t at = o + kDevHtInfoSize;
  for (auto f : fields) {
    PutI32(b, at, f);
    at += 4;
  }
}

DevHtInfo DefaultHalftone() {
  DevHtInfo h;
  h.HTFlags = 2;
  h.HTPatternSize = 7;  // 8x8 modified
  h.DevPelsDPI = 0;
  auto& ci = h.ColorInfo;
  // Values carry four implied decimals: 6810 is x = 0.6810. Only the alignment white has a
  // luminance, 10000 or 1.0000.
  ci.Red = {6810, 3050, 0};
  ci.Green = {2260, 6550, 0};
  ci.Blue = {1810, 500, 0};
  ci.Cyan = {2000, 2450, 0};
  ci.Magenta = {5210, 2100, 0};
  ci.Yellow = {4750, 5100, 0};
  ci.AlignmentWhite = {3324, 3474, 10000};
  ci.RedGamma = ci.GreenGamma = ci.BlueGamma = 10000;
  ci.MagentaInCyanDye = 1422;
  ci.YellowInCyanDye = 952;
  ci.CyanInMagentaDye = 787;
  ci.YellowInMagentaDye = 495;
  ci.CyanInYellowDye = 324;
  ci.MagentaInYellowDye = 248;
  return h;
}

ColorAdjustment DefaultColorAdjustment() {
  ColorAdjustment c;
  // Fields not set here keep the zero from their initialisers, among them the reference black, the
  // flags and the four signed adjustments.
  c.caSize = kColorAdjustmentSize;
  c.caRedGamma = c.caGreenGamma = c.caBlueGamma = 10000;
  c.caReferenceWhite = 10000;
  return c;
}

PrivateDevMode DefaultPrivateDevMode(const ModelTable& m) {
  PrivateDevMode p;
  p.pdmHalftone = DefaultHalftone();
  // The sheet width, minimum length, maximum width and dpi come from the model; the other limits
  // are the same for all models. Fields left out, such as pdmDebugLog and pdmStoreData, stay 0.
  p.pdmSheetWidth = m.sheetWidth;
  p.pdmSheetLength = 4100;
  p.pdmMinWidth = 100;
  p.pdmMinLength = m.minLength;
  p.pdmMaxWidth = m.maxWidth;
  p.pdmMaxLength = 20000;
  p.pdmParallel = 1;
  p.pdmMakerMachine = 1;
  p.pdmDpi = m.dpi;
  return p;
}
