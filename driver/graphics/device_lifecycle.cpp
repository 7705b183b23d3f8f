/*
 * Creates a printer device for the engine, gives it surfaces and buffers, and takes all of it down
 * again. The engine's calls run in the order DrvEnablePDEV, DrvCompletePDEV, DrvEnableSurface,
 * then DrvDisableSurface and DrvDisablePDEV, and they share one PrinterPdev record. Band bitmaps,
 * zeroed memory blocks and the last brush patterns outlive a device in process-wide stores under
 * locks, so that the next device with the same layout can take them over.
 */
#include "driver/graphics/device_lifecycle.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "driver/graphics/desktop_message.h"
#include "driver/graphics/device_settings.h"
#include "driver/graphics/job_stream_parts.h"
#include "driver/graphics/job_writer.h"
#include "driver/graphics/page_flow.h"
#include "driver/graphics/stream_writers.h"
#include "platform/base/text.h"
#include "platform/ddi/engine_services.h"
#include "platform/spool/last_error.h"

// Thresholds of an 8 x 8 cell, row by row. A level sets the dots whose threshold it reaches:
// levels 0 to 7 set none, level 8 sets the two dots marked 8, and from 248 on all are set.
const std::uint8_t kBuiltInDitherTable[64] = {
    248, 242, 200, 32,  12,  8,   72,  160, 224, 232, 192, 40,  16,  24,  64,  168,
    176, 184, 144, 96,  48,  56,  104, 136, 92,  84,  116, 132, 220, 212, 156, 124,
    12,  8,   76,  164, 248, 242, 204, 36,  20,  28,  68,  172, 228, 236, 196, 44,
    52,  60,  108, 140, 180, 188, 148, 100, 216, 208, 152, 120, 88,  80,  112, 128,
};

namespace {

using F = ExtField;

const GraphicsModel* g_buildModel = nullptr;
// Asked with the band count before a band bitmap is made; true makes that attempt fail, so
// EnableBandSurface goes on to the next count.
std::function<bool(int)> g_bandRefusal;

constexpr std::uint32_t kDeviceSurfaceHooks =
    plat::HOOK_BITBLT | plat::HOOK_STRETCHBLT | plat::HOOK_PLGBLT | plat::HOOK_TEXTOUT | plat::HOOK_PAINT |
    plat::HOOK_STROKEPATH | plat::HOOK_FILLPATH | plat::HOOK_STROKEANDFILLPATH | plat::HOOK_LINETO |
    plat::HOOK_COPYBITS | plat::HOOK_STRETCHBLTROP | plat::HOOK_TRANSPARENTBLT | plat::HOOK_ALPHABLEND |
    plat::HOOK_GRADIENTFILL;
static_assert(kDeviceSurfaceHooks == 0x3A5FF);

// The entry points get their record through here: a handle that fails the check sets the last
// error and gives null, so callers just return.
PrinterPdev* Checked(plat::Dhpdev dhpdev) {
  auto* pdev = static_cast<PrinterPdev*>(dhpdev);
  if (!IsValidPdev(pdev)) {
    plat::SetLastError(plat::ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return pdev;
}

// Turns an 8 x 8 cell into a 16 x 16 pattern of 32 bytes: each row byte is written twice side by
// side, and the eight rows are repeated below.
void WriteRowWords(std::uint8_t* pattern, const std::uint8_t rows[8]) {
  for (int copy = 0; copy < 2; ++copy)
    for (int r = 0; r < 8; ++r) {
      pattern[copy * 16 + r * 2] = rows[r];
      pattern[copy * 16 + r * 2 + 1] = rows[r];
    }
}

// The band bitmaps of disabled devices, locked, for the next device of the same band layout, with
// what their last render found of their rows: a merge print enables a device for every label,
// and the rows the last label left white need no erase for the next.
class KeptBandBitmaps {
 public:
  // The handle and its locked surface belong together and change owner together. An empty
  // `whiteRows` means that no row is known to be white.
  struct Bitmap {
    plat::Hsurf handle = nullptr;
    plat::SurfObj* locked = nullptr;
    std::vector<std::uint8_t> whiteRows;
    std::int32_t whiteWidth = 0;
  };
  void Keep(Bitmap bitmap) {
    // A bitmap pushed out is moved here and deleted after the lock is released, so engine calls do
    // not hold up other devices.
    std::vector<Bitmap> dropped;
    {
      std::lock_guard hold(lock_);
      if (kept_.size() == kMaxKept) {
        dropped.push_back(std::move(kept_.front()));
        kept_.erase(kept_.begin());
      }
      kept_.push_back(std::move(bitmap));
    }
    for (Bitmap& b : dropped) Delete(b);
  }
  // A kept bitmap of this size and stride, or one with no handle.
  Bitmap Take(plat::Size size, std::int32_t stride) {
    std::lock_guard hold(lock_);
    // Newest first, so a device gets back the bitmap given up last.
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
      if (it->locked->sizlBitmap.cx != size.cx || it->locked->sizlBitmap.cy != size.cy || it->locked->lDelta != stride)
        continue;
      Bitmap b = std::move(*it);
      // A reverse iterator's base lies one past its element, so the next one's base is the element
      // itself.
      kept_.erase(std::next(it).base());
      return b;
    }
    return {};
  }
  // The surface must be unlocked before its handle is deleted.
  static void Delete(Bitmap& b) {
    plat::EngUnlockSurface(b.locked);
    plat::EngDeleteSurface(b.handle);
  }

 private:
  static constexpr std::size_t kMaxKept = 2;  // devices of two printers taking turns
  std::mutex lock_;
  std::vector<Bitmap> kept_;
};

KeptBandBitmaps& KeptBands() {
  static KeptBandBitmaps* kept = new KeptBandBitmaps;  // devices may be disabled while statics go
  return *kept;
}

// Clears each handle as it goes, so it can be called on a device that has some or none of its
// surfaces. The band bitmap is not deleted but handed on for a later device.
void FreeBandSurfaces(PrinterPdev& pdev) {
  if (pdev.deviceSurface) {
    plat::EngDeleteSurface(pdev.deviceSurface);
    pdev.deviceSurface = nullptr;
  }
  if (pdev.bandSurface) {
    // The rows are known white only while nothing has drawn since the render that found them,
    // which is what the record holds.
    KeptBands().Keep({pdev.bandSurfaceHandle, pdev.bandSurface, std::move(pdev.bandWhiteRows), pdev.bandWhiteWidth});
    pdev.bandSurface = nullptr;
    pdev.bandSurfaceHandle = nullptr;
  }
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  pdev.bandWhiteRows.clear();
}

// The band bitmap of an earlier device of the same layout, tied to this device, or a new one.
bool TakeBandBitmap(PrinterPdev& pdev, plat::Size size, std::int32_t stride) {
  KeptBandBitmaps::Bitmap kept = KeptBands().Take(size, stride);
  // The bitmap was tied to the device that gave it up, so it has to be associated with this one.
  // If that fails, it is deleted and a new one is made.
  if (kept.handle && plat::EngAssociateSurface(kept.handle, pdev.engineDevice, 0)) {
    pdev.bandSurfaceHandle = kept.handle;
    pdev.bandSurface = kept.locked;
    pdev.bandWhiteRows = std::move(kept.whiteRows);
    pdev.bandWhiteWidth = kept.whiteWidth;
    return true;
  }
  if (kept.handle) KeptBandBitmaps::Delete(kept);
  // Its bits are erased to white before they are first drawn on or rendered: zeroing them as
  // well would only be written over.
  plat::Hsurf bitmap =
      plat::EngCreateBitmap(size, stride, plat::BMF_24BPP, plat::BMF_TOPDOWN | plat::BMF_NOZEROINIT, nullptr);
  if (!bitmap) return false;
  plat::SurfObj* locked = nullptr;
  // Locking comes last, so on either failure there is a handle to delete but no lock to undo.
  if (!plat::EngAssociateSurface(bitmap, pdev.engineDevice, 0) || !(locked = plat::EngLockSurface(bitmap))) {
    plat::EngDeleteSurface(bitmap);
    return false;
  }
  pdev.bandSurfaceHandle = bitmap;
  pdev.bandSurface = locked;
  // The bits of a new bitmap are undefined, so no row may count as white yet.
  pdev.bandWhiteRows.clear();
  return true;
}

void FreeJobBuffers(PrinterPdev& pdev) {
  pdev.jobBufferBlock.Free();
  // The slots point into the block just freed and own nothing, so they must not keep their
  // addresses.
  pdev.jobBuffer.fill(nullptr);
  pdev.jobBufferSize.fill(0);
  pdev.outputCapacity = 0;
  pdev.outputUsed = 0;
}

void FreePlaneBuffers(PrinterPdev& pdev) {
  for (ZeroBlock& b : pdev.planeBuffers) b.Free();
}

// Makes the surfaces for one band count. On false the device holds neither surface, so the caller
// can try again with another layout.
bool CreateBandSurfaces(PrinterPdev& pdev, const BandLayout& layout, int bands) {
  if ((pdev.settings.colorOrder != 2 && pdev.settings.colorOrder != 3) ||
      (pdev.settings.surfaceKind != kSurfacePrintOnly && pdev.settings.surfaceKind != kSurfaceDeviceOnly))
    return false;
  const plat::Size size{layout.width, layout.height};
  if (pdev.settings.surfaceKind == kSurfacePrintOnly) {
    if (g_bandRefusal && g_bandRefusal(bands)) return false;
    if (!TakeBandBitmap(pdev, size, layout.stride)) return false;
    // A reused bitmap holds the last label's picture and a new one holds undefined bits, so the
    // band must be erased before use.
    pdev.bandErasePending = true;
  }
  pdev.deviceSurface = plat::EngCreateDeviceSurface(&pdev, size, plat::BMF_24BPP);
  if (!pdev.deviceSurface) {
    // Gives back the band bitmap taken above, if there is one.
    FreeBandSurfaces(pdev);
    return false;
  }
  return true;
}

// Relies on the working record and on the settings read before it, so it must follow
// ReadPdevSettings.
void InitPdevState(PrinterPdev& pdev, std::u16string_view printerName) {
  const DevmodeRecord& r = *pdev.working;
  pdev.stream = StreamState{};
  const std::uint32_t order = pdev.settings.colorOrder;
  // Exactly one flag is set: order 0 gives {1, 0, 0}, and orders 2 and 3 both give {0, 0, 1}.
  pdev.colorFormatFlags = {order == 0 ? 1 : 0, order == 1 ? 1 : 0, order >= 2 ? 1 : 0};
  std::copy_n(printerName.begin(), std::min<std::size_t>(printerName.size(), kPrinterNameChars - 1),
              pdev.printerName.begin());
  pdev.orientation = static_cast<std::int32_t>(r.Get(F::extOrientation));
  pdev.geometry = ComputePageGeometry(r, *pdev.model, pdev.orientation);
  pdev.bandLimits = ComputeBandLimits(r, pdev.geometry, pdev.orientation);
  BuildDefaultFonts(pdev.settings.resolutionX, pdev.defaultFont, pdev.variableFont, pdev.fixedFont);
  // Bit 0x1 is left clear, which lets EnableBandSurface treat a single band as a plain surface
  // without banding.
  pdev.bandLimitFlags = 0x2;
  // Filled in by DrvCompletePDEV; the surface calls need it.
  pdev.engineDevice = nullptr;
  pdev.deviceSurface = nullptr;
  pdev.bandSurface = nullptr;
  pdev.bandSurfaceHandle = nullptr;
  pdev.recordToFree = &pdev;
}

// The palette comes first, since it is the one engine object made here; if a later step fails,
// DrvEnablePDEV deletes it.
bool CreatePaletteAndState(PrinterPdev& pdev) {
  if (!CreateDriverPalette(pdev)) return false;
  pdev.pageNumber = 0;
  pdev.bandTable.fill(BandEntry{});
  pdev.bands = BandGeometry{};
  pdev.jobBuffer.fill(nullptr);
  pdev.jobBufferSize.fill(0);
  pdev.outputUsed = 0;
  pdev.jobStatus = 0;
  pdev.resolution = {pdev.settings.resolutionX, pdev.settings.resolutionY, pdev.settings.resolutionDiagonal};
  pdev.banding = 0;
  // The device settings name no dither table of their own: the built-in one is used.
  pdev.ditherKind = 3;
  // PutBrushPatterns compares the whole table, so the part beyond the 64 built-in entries needs a
  // defined value as well.
  pdev.ditherTable.fill(0);
  std::copy(std::begin(kBuiltInDitherTable), std::end(kBuiltInDitherTable), pdev.ditherTable.begin());
  const DevHtInfo ht = DefaultHalftone();
  pdev.halftoneFlags = ht.HTFlags;
  pdev.halftonePatternSize = ht.HTPatternSize;
  pdev.halftoneDevicePelsDpi = ht.DevPelsDPI;
  const HtColorInfo& c = ht.ColorInfo;
  auto chroma = [](const CieChroma& v) { return plat::CieChromaticity{v.x, v.y, v.Y}; };
  plat::ColorInfo& ci = pdev.halftoneColorInfo;
  ci.Red = chroma(c.Red);
  ci.Green = chroma(c.Green);
  ci.Blue = chroma(c.Blue);
  ci.Cyan = chroma(c.Cyan);
  ci.Magenta = chroma(c.Magenta);
  ci.Yellow = chroma(c.Yellow);
  ci.AlignmentWhite = chroma(c.AlignmentWhite);
  ci.RedGamma = c.RedGamma;
  ci.GreenGamma = c.GreenGamma;
  ci.BlueGamma = c.BlueGamma;
  ci.MagentaInCyanDye = c.MagentaInCyanDye;
  ci.YellowInCyanDye = c.YellowInCyanDye;
  ci.CyanInMagentaDye = c.CyanInMagentaDye;
  ci.YellowInMagentaDye = c.YellowInMagentaDye;
  ci.CyanInYellowDye = c.CyanInYellowDye;
  ci.MagentaInYellowDye = c.MagentaInYellowDye;
  const ColorAdjustment ca = DefaultColorAdjustment();
  pdev.colorAdjustment = plat::ColorAdjustmentRec{ca.caSize,          ca.caFlags,        ca.caIlluminantIndex,
                                                  ca.caRedGamma,      ca.caGreenGamma,   ca.caBlueGamma,
                                                  ca.caReferenceBlack, ca.caReferenceWhite, ca.caContrast,
                                                  ca.caBrightness,    ca.caColorfulness, ca.caRedGreenTint};
  pdev.bandSurface = nullptr;
  pdev.bandSurfaceHandle = nullptr;
  return true;
}

// The output-style word the job header and the job file use (bits of the job kind).
void DeletePdev(PrinterPdev* pdev) {
  // The tags are wiped while the record still exists. `recordToFree` holds the record's own
  // address, so the record must not be touched after this call.
  pdev->tag = 0;
  pdev->closingTag = 0;
  delete pdev->recordToFree;
}

}  // namespace

namespace {

// The blocks of disabled devices, for the next device. The plane blocks of a spot-colour device
// are never written: kept untouched, they cost no memory until they are.
class ParkedBlocks {
 public:
  // Takes over the block, which is either freed at once or stored for the next Take of the same
  // size. When the store is full, the oldest block makes room.
  void Park(std::uint8_t* data, std::size_t size, bool handedOut) {
    // Clearing a large written block costs more than fresh zero pages from the system.
    if (handedOut && size > kClearLimit) {
      std::free(data);
      return;
    }
    std::lock_guard hold(lock_);
    if (blocks_.size() == kMaxBlocks) {
      std::free(blocks_.front().data);
      blocks_.erase(blocks_.begin());
    }
    blocks_.push_back(Block{data, size, handedOut});
  }
  // Gives a block of exactly this size, all zero as calloc would, or null. Blocks that were handed
  // out are cleared here; the others are still zero and are not touched.
  std::uint8_t* Take(std::size_t size) {
    std::lock_guard hold(lock_);
    for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) {
      if (it->size != size) continue;
      const Block block = *it;
      blocks_.erase(std::next(it).base());
      if (block.handedOut) std::memset(block.data, 0, block.size);
      return block.data;
    }
    return nullptr;
  }

 private:
  static constexpr std::size_t kMaxBlocks = 8;  // one device's job block and plane blocks, and spares
  // 1 MiB. A job block for the capacity of 63488 takes 0x80000 bytes, half of that, so it is kept
  // and cleared for reuse.
  static constexpr std::size_t kClearLimit = std::size_t{1} << 20;
  struct Block {
    std::uint8_t* data;
    std::size_t size;
    bool handedOut;
  };
  std::mutex lock_;
  std::vector<Block> blocks_;
};

ParkedBlocks& Parked() {
  static ParkedBlocks* parked = new ParkedBlocks;  // devices may be disabled while statics go
  return *parked;
}

}  // namespace

// The old block is given up first, so its contents are lost even when the new allocation fails. On
// failure the block is empty and its size 0.
bool ZeroBlock::Allocate(std::size_t size) {
  Free();
  std::uint8_t* block = Parked().Take(size);
  if (!block) block = static_cast<std::uint8_t*>(std::calloc(size, 1));
  data_.reset(block);
  size_ = data_ ? size : 0;
  // Either source gives zeroed memory, so the block starts out as not yet handed out.
  handedOut_ = false;
  return static_cast<bool>(data_);
}

// Ownership passes to the parked blocks with release(), so the memory is not freed twice. An empty
// block may be freed again without effect.
void ZeroBlock::Free() {
  if (data_) Parked().Park(data_.release(), size_, handedOut_);
  size_ = 0;
  handedOut_ = false;
}

// Only the address is kept, so the model must outlive the devices made from it.
void SetBuildModel(const GraphicsModel& model) { g_buildModel = &model; }
const GraphicsModel& BuildModel() { return g_buildModel ? *g_buildModel : GetGraphicsModel(ModelId::K9); }
void SetBandBitmapRefusal(std::function<bool(int)> refuse) { g_bandRefusal = std::move(refuse); }

// Fills `out` with 256 patterns of 32 bytes, one per level, 8192 bytes in all. Kind 1 compares the
// level with a single threshold, kinds 2 and 10 take finished rows from the table, kinds 3 and 4
// compare dot by dot, and other kinds give zeros.
void BuildBrushPatterns(std::uint32_t kind, const std::uint8_t* table, std::uint8_t* out) {
  for (int level = 0; level < 256; ++level) {
    std::uint8_t* pattern = out + level * 32;
    std::uint8_t rows[8] = {};
    switch (kind) {
      case 1:
        std::memset(pattern, level >= table[0] ? 0xFF : 0x00, 32);
        break;
      case 2:
      case 10:
        // Kind 2 makes the top level solid, whatever the table holds; kind 10 takes table bytes
        // 248 to 255 for it.
        if (kind == 2 && level == 255) {
          std::memset(pattern, 0xFF, 32);
          break;
        }
        // Eight levels share one cell of eight row bytes: level 100 rounds down to 96 and uses
        // bytes 96 to 103.
        for (int i = 0; i < 8; ++i) rows[i] = table[(level & ~7) + i];
        WriteRowWords(pattern, rows);
        break;
      case 3:
        for (int r = 0; r < 8; ++r) {
          std::uint8_t b = 0xFF;
          // The leftmost dot is the top bit. At level 100 the first built-in row, 248 242 200 32
          // 12 8 72 160, clears bits 7, 6, 5 and 0 and gives 0x1E.
          for (int c = 0; c < 8; ++c)
            if (level < table[r * 8 + c]) b &= static_cast<std::uint8_t>(~(1u << (7 - c)));
          rows[r] = b;
        }
        WriteRowWords(pattern, rows);
        break;
      case 4:
        // The table is 16 x 16 thresholds here, 256 bytes, so each row has two different bytes and
        // nothing is repeated.
        for (int r = 0; r < 16; ++r)
          for (int half = 0; half < 2; ++half) {
            std::uint8_t b = 0xFF;
            for (int c = 0; c < 8; ++c)
              if (level < table[r * 16 + half * 8 + c]) b &= static_cast<std::uint8_t>(~(1u << (7 - c)));
            pattern[r * 2 + half] = b;
          }
        break;
      default:
        std::memset(pattern, 0, 32);
        break;
    }
  }
}

void ShowMemoryError(PrinterPdev& pdev, int code, int detail) {
  // The association and banding failures (code 5) have no text of their own: nothing is shown.
  if (code < 1 || code > 4) return;
  // Codes 1 to 4 map to texts 343 to 346.
  std::u16string text = DriverString(342 + code);
  if (text.size() > 259) text.resize(259);
  const std::size_t at = text.find(u"%d");
  // For plane slot 3, [E02%d] becomes [E023].
  if (at != std::u16string::npos) text.replace(at, 2, plat::FromUtf8(std::to_string(detail)));
  // The caption stays empty when there is no printer or its details cannot be read.
  std::u16string caption;
  if (pdev.printer)
    if (auto info = pdev.printer->GetInfo()) caption = info->driverName;
  if (caption.size() > 15) caption.resize(15);
  ShowDesktopMessage(caption, text, MB_ICONWARNING | MB_SETFOREGROUND);
}

plat::Dhpdev DrvEnablePDEV(const std::uint8_t* devmode, const char16_t*, std::uint32_t cPat,
                           plat::Hsurf* phsurfPatterns, std::uint32_t cjCaps, plat::GdiInfo* pdevcaps,
                           std::uint32_t cjDevInfo, plat::DevInfo* pdi, plat::Hdev, const char16_t*,
                           plat::Printer* printer) {
  // 1. The printer's name, through the printer.
  if (!printer) return nullptr;
  std::optional<plat::PrinterInfo> info = printer->GetInfo();
  if (!info) return nullptr;
  std::u16string printerName = info->printerName.substr(0, kPrinterNameChars - 1);
  // 2. The record.
  auto* pdev = new (std::nothrow) PrinterPdev{};
  if (!pdev) {
    plat::SetLastError(plat::ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  pdev->model = &BuildModel();
  pdev->printer = printer;
  // 3. The working record.
  if (!BuildPdevWorkingRecord(*pdev, devmode, printer, printerName)) {
    // `recordToFree` is not set until step 4, so the record is deleted directly and not through
    // DeletePdev.
    delete pdev;
    return nullptr;
  }
  // 4. Identity.
  pdev->recordSize = sizeof(PrinterPdev);
  pdev->tag = pdev->model->settings->layoutId;
  pdev->closingTag = pdev->tag;
  // Points into the record's own optional, so it stays valid only while the record keeps its place
  // and that value.
  pdev->working = &*pdev->workingRecord;
  pdev->recordToFree = pdev;
  // 5 to 8.
  bool ok = ReadPdevSettings(*pdev);
  if (ok) {
    InitPdevState(*pdev, printerName);
    ok = CreatePaletteAndState(*pdev);
  }
  if (ok) ok = SetupStreamState(*pdev, 1);
  // Undoes whatever steps 5 to 8 managed: the palette is deleted only if it was made, and the
  // stream state gets the same closing call as in DrvDisablePDEV.
  if (!ok) {
    if (pdev->palette) plat::EngDeletePalette(pdev->palette);
    SetupStreamState(*pdev, 2);
    DeletePdev(pdev);
    return nullptr;
  }
  // 9. What the engine gets.
  FillGdiInfo(pdevcaps, cjCaps, *pdev);
  FillDevInfo(pdi, cjDevInfo, *pdev);
  // Null handles tell the engine that the driver supplies no pattern surfaces of its own.
  if (phsurfPatterns)
    for (std::uint32_t i = 0; i < cPat; ++i) phsurfPatterns[i] = nullptr;
  return pdev;
}

// Must come before DrvEnableSurface, since both surfaces are associated with this engine handle.
void DrvCompletePDEV(plat::Dhpdev dhpdev, plat::Hdev hdev) {
  if (PrinterPdev* pdev = Checked(dhpdev)) pdev->engineDevice = hdev;
}

plat::DdiBool DrvResetPDEV(plat::Dhpdev oldPdev, plat::Dhpdev newPdev) {
  PrinterPdev* old = Checked(oldPdev);
  // Both handles are checked before the old device is changed.
  if (!old || !Checked(newPdev)) return false;
  // A page still open on the old device is closed there, and its status moves from started to
  // ended.
  if (old->jobStatus & kPageStarted) {
    EndPclPage(*old);
    old->jobStatus = (old->jobStatus & ~kPageStarted) | kPageEnded;
  }
  // The new device starts the job anew; the old one writes no job end.
  old->jobStatus &= ~kJobHeaderWritten;
  // Flushed last, so that whatever the page end left in the buffer goes out as well.
  FlushJobBuffer(*old);
  return true;
}

void DrvDisablePDEV(plat::Dhpdev dhpdev) {
  PrinterPdev* pdev = Checked(dhpdev);
  if (!pdev) return;
  SetupStreamState(*pdev, 2);
  if (pdev->palette) plat::EngDeletePalette(pdev->palette);
  pdev->palette = nullptr;
  DeletePdev(pdev);
}

// Looks for the smallest band count whose surfaces can be made. With limits 1 and 4 it tries 1, 2,
// 3 and 4 bands, then reports code 3. A device that already has its surface is left alone.
bool EnableBandSurface(PrinterPdev& pdev) {
  if (pdev.deviceSurface) return true;
  const int bound = std::min(pdev.bandLimits.maxCount, kMaxBands);
  int n = std::max(pdev.bandLimits.minCount, 1);
  // A minimum above the bound starts at the bound, which leaves a single attempt.
  if (n > bound) n = bound;
  BandLayout layout;
  for (;;) {
    layout = LayoutBands(pdev, n);
    if (CreateBandSurfaces(pdev, layout, n)) break;
    if (++n > bound) {
      ShowMemoryError(pdev, 3, 0);
      return false;
    }
  }
  if (!plat::EngAssociateSurface(pdev.deviceSurface, pdev.engineDevice, kDeviceSurfaceHooks)) {
    FreeBandSurfaces(pdev);
    ShowMemoryError(pdev, 5, 0);
    return false;
  }
  // One band covers the page, so the engine can draw it in one go. With more bands, or with flag
  // 0x1, the surface has to be marked for banding.
  if (n == 1 && !(pdev.bandLimitFlags & 0x1)) {
    pdev.banding = 0;
  } else {
    if (!plat::EngMarkBandingSurface(pdev.deviceSurface)) {
      FreeBandSurfaces(pdev);
      ShowMemoryError(pdev, 5, 0);
      return false;
    }
    pdev.banding = 1;
  }
  pdev.bandBitmap = BandBitmapDescriptor{pdev.settings.colorOrder, nullptr, layout.width, layout.height, layout.stride};
  return true;
}

namespace {

// The patterns hang on the table kind and the table alone, and every device of a merge print has
// the same ones: the last set built is kept and copied into both slots.
void PutBrushPatterns(PrinterPdev& pdev) {
  constexpr std::size_t kPatternBytes = 256 * 32;
  struct Built {
    bool made = false;
    std::uint32_t kind = 0;
    std::array<std::uint8_t, kDitherTableSize> table{};
    std::array<std::uint8_t, kPatternBytes> patterns{};
  };
  static std::mutex lock;
  static Built* last = new Built;  // devices may be enabled while statics go
  std::lock_guard hold(lock);
  // Kind and whole table must both match; otherwise the kept set is rebuilt.
  if (!last->made || last->kind != pdev.ditherKind || last->table != pdev.ditherTable) {
    BuildBrushPatterns(pdev.ditherKind, pdev.ditherTable.data(), last->patterns.data());
    last->made = true;
    last->kind = pdev.ditherKind;
    last->table = pdev.ditherTable;
  }
  // Copied while the lock is held, as another device could otherwise rebuild the set halfway
  // through. Slots 7 and 8 must already point into the job block.
  std::memcpy(pdev.jobBuffer[7], last->patterns.data(), kPatternBytes);
  std::memcpy(pdev.jobBuffer[8], last->patterns.data(), kPatternBytes);
}

}  // namespace

bool AllocateJobBuffers(PrinterPdev& pdev) {
  if (pdev.jobBufferBlock) return true;
  const std::uint32_t capacity = pdev.settings.jobBufferCapacity;
  // 0x20000 bytes for the capacity of 63488: the lead, the data and room to spare, in 64 KiB steps.
  const std::uint32_t outputSize = (capacity + 0x103FF + 0xFFFF) / 0x10000 * 0x10000;
  if (!pdev.jobBufferBlock.Allocate(0x60000 + std::size_t{outputSize})) {
    ShowMemoryError(pdev, 1, 0);
    return false;
  }
  std::uint8_t* base = pdev.jobBufferBlock.data();
  // One block is cut into four slots end to end: 7 at 0, 8 at 0x10000, 9 at 0x20000 and 10 at
  // 0x60000. Sizes and offsets must change together, along with the 0x60000 in the allocation.
  pdev.jobBuffer[7] = base;
  pdev.jobBufferSize[7] = 0x10000;
  pdev.jobBuffer[8] = base + 0x10000;
  pdev.jobBufferSize[8] = 0x10000;
  pdev.jobBuffer[9] = base + 0x20000;
  pdev.jobBufferSize[9] = 0x40000;
  pdev.jobBuffer[10] = base + 0x60000;
  pdev.jobBufferSize[10] = outputSize;
  pdev.outputUsed = 0;
  // The capacity is the setting, not the size of slot 10; for 63488 that leaves 67584 bytes beyond
  // it.
  pdev.outputCapacity = capacity;
  PutBrushPatterns(pdev);
  return true;
}

bool AllocatePlaneBuffers(PrinterPdev& pdev) {
  for (int slot = 0; slot < 5; ++slot) {
    ZeroBlock& b = pdev.planeBuffers[static_cast<std::size_t>(slot)];
    const std::uint32_t request = pdev.settings.planeRequests[static_cast<std::size_t>(slot)];
    // A buffer already there is kept, and a request of 0 means that the slot is not used.
    if (b || request == 0) continue;
    if (!b.Allocate(request)) {
      ShowMemoryError(pdev, 2, slot);
      // Frees the slots filled before the failure too, so a device has all its requested planes or
      // none.
      FreePlaneBuffers(pdev);
      return false;
    }
  }
  return true;
}

plat::Hsurf DrvEnableSurface(plat::Dhpdev dhpdev) {
  PrinterPdev* pdev = Checked(dhpdev);
  if (!pdev) return nullptr;
  // The steps stop at the first failure. The cleanup may then free all three groups, because
  // freeing one that was not made does nothing.
  if (!EnableBandSurface(*pdev) || !AllocateJobBuffers(*pdev) || !AllocatePlaneBuffers(*pdev)) {
    FreeBandSurfaces(*pdev);
    FreeJobBuffers(*pdev);
    FreePlaneBuffers(*pdev);
    plat::SetLastError(plat::ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Stream step 5 is paired with step 6 in DrvDisableSurface.
  SetupStreamState(*pdev, 5);
  return pdev->deviceSurface;
}

void DrvDisableSurface(plat::Dhpdev dhpdev) {
  PrinterPdev* pdev = Checked(dhpdev);
  if (!pdev) return;
  FreeBandSurfaces(*pdev);
  FreeJobBuffers(*pdev);
  FreePlaneBuffers(*pdev);
  SetupStreamState(*pdev, 6);
}

std::uint32_t DrvEscape(plat::SurfObj* pso, std::uint32_t iEsc, std::uint32_t cjIn, void* pvIn, std::uint32_t cjOut,
                        void* pvOut) {
  PrinterPdev* pdev = PdevOfSurface(pso);
  if (!pdev) {
    plat::SetLastError(plat::ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (iEsc == plat::QUERYESCSUPPORT) {
    if (!pvIn || cjIn < 2) return 0;
    std::uint16_t asked = 0;
    std::memcpy(&asked, pvIn, sizeof asked);
    return asked == plat::QUERYESCSUPPORT || asked == plat::SETCOPYCOUNT ? 1 : 0;
  }
  if (iEsc == plat::SETCOPYCOUNT) {
    // Starts from the present count, so a call without usable input changes nothing and just
    // reports it.
    std::int32_t count = pdev->settings.copies;
    // An input too short for a count is taken as no input.
    if (pvIn && cjIn >= sizeof count) std::memcpy(&count, pvIn, sizeof count);
    // The new count applies to this device's settings and is echoed to the caller if its buffer
    // has 4 bytes.
    pdev->settings.copies = count;
    if (pvOut && cjOut >= sizeof count) std::memcpy(pvOut, &count, sizeof count);
    return 1;
  }
  return 0;
}

void* DrvQueryFont(plat::Dhpdev dhpdev, std::uintptr_t, std::uint32_t, std::uintptr_t*) {
  // Called for its side effect: a bad handle sets the last error. The answer is null either way,
  // as the driver has no fonts of its own.
  Checked(dhpdev);
  return nullptr;
}

void* DrvQueryFontTree(plat::Dhpdev dhpdev, std::uintptr_t, std::uint32_t, std::uint32_t, std::uintptr_t*) {
  Checked(dhpdev);
  return nullptr;
}

std::int32_t DrvQueryFontData(plat::Dhpdev dhpdev, plat::FontObj*, std::uint32_t, std::uint32_t, void*, void*,
                              std::uint32_t) {
  Checked(dhpdev);
  return static_cast<std::int32_t>(plat::FD_ERROR);
}

std::uint32_t DrvGetGlyphMode(plat::Dhpdev, plat::FontObj*) { return plat::FO_GLYPHBITS; }

void* DrvIcmCreateColorTransform(plat::Dhpdev, void*, void*, std::uint32_t, void*, std::uint32_t, void*, std::uint32_t,
                                 std::uint32_t) {
  // No transform is made for the engine, so the delete call below has nothing to delete and
  // reports false.
  return nullptr;
}

plat::DdiBool DrvIcmDeleteColorTransform(plat::Dhpdev, void*) { return false; }

// Bitmaps and blocks kept for later devices are not released here.
void DrvDisableDriver() {}
