/*
 * Loads a printer graphics driver, enables a device on it and plays recorded pages into the
 * device's surface. A driver's table of entry points is copied into an array when it is enabled,
 * and later calls look their entry up there. A device goes through enabling, completion and
 * surface creation in that order, and its destructor undoes them in reverse. For a page, the
 * display list is walked once for a whole-page surface or once per band, with each item moved into
 * band coordinates, clipped and sent to the driver or the engine according to the surface's hook
 * bits. Failures are mostly reported through the thread's last error, which is why some steps save
 * or fill it in.
 */
#include "platform/ddi/driver_host.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>

#include "platform/base/path.h"
#include "platform/ddi/engine_objects.h"
#include "platform/ddi/engine_services.h"
#include "platform/gdi/text_metrics.h"
#include "platform/spool/devmode.h"
#include "platform/spool/last_error.h"
#include "platform/system/library.h"

namespace plat {

// ---------------------------------------------------------------------------------------------
// GraphicsDriver

std::unique_ptr<GraphicsDriver> GraphicsDriver::Load(const std::filesystem::path& library, std::string* error) {
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<GraphicsDriver> driver(new GraphicsDriver);
  driver->library_ = Library::Load(FromFileSystemPath(library), error);
  if (!driver->library_) return nullptr;
  // A failure here destroys the half-built driver, which also lets go of the library just loaded.
  if (!driver->Enable(driver->library_->Function<PfnDrvEnableDriver>("DrvEnableDriver"), error)) return nullptr;
  return driver;
}

const GraphicsDriver* GraphicsDriver::Shared(const std::filesystem::path& library, std::string* error) {
  static std::mutex lock;
  // Never destroyed: a driver disabled and unloaded by the exit's destructors could run after
  // its own library's statics are gone.
  static auto* loaded = new std::map<std::filesystem::path, std::unique_ptr<GraphicsDriver>>;
  // The lock is held through the load as well, so two threads asking for the same library cannot
  // both enable it; the second waits and finds the finished entry.
  const std::lock_guard held(lock);
  // The key is the path as the caller spelled it, so two spellings of one file make two entries.
  // Indexing creates an empty slot when there is none yet.
  auto& slot = (*loaded)[library];
  if (!slot) slot = Load(library, error);
  if (!slot) {
    // The empty slot goes, so that the next call starts afresh. The reference slot is dead after
    // this line.
    loaded->erase(library);
    return nullptr;
  }
  // The pointer stays good for the caller because a filled slot is never erased or replaced.
  return slot.get();
}

std::unique_ptr<GraphicsDriver> GraphicsDriver::FromEntry(PfnDrvEnableDriver* enable, std::string* error) {
  // No library is held on this route, so Export returns null for such a driver.
  std::unique_ptr<GraphicsDriver> driver(new GraphicsDriver);
  if (!driver->Enable(enable, error)) return nullptr;
  return driver;
}

bool GraphicsDriver::Enable(PfnDrvEnableDriver* enable, std::string* error) {
  if (!enable) {
    if (error) *error = "the library has no DrvEnableDriver";
    return false;
  }
  DrvEnableData data;
  if (!enable(kEngineVersion, sizeof(DrvEnableData), &data)) {
    if (error) *error = "DrvEnableDriver refused the engine (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  // A table count above zero with no table behind it is refused with the same message as a version
  // that is too low.
  if (data.iDriverVersion < kDdiDriverVersion || (data.c && !data.pdrvfn)) {
    if (error) *error = "the driver speaks an older interface";
    return false;
  }
  for (std::uint32_t i = 0; i < data.c; ++i) {
    const DrvFn& fn = data.pdrvfn[i];
    // Indexes past the array are ignored, so a driver may offer entries this engine does not know.
    // If an index comes twice, the later entry wins.
    if (fn.iFunc < hooks_.size()) hooks_[fn.iFunc] = fn.pfn;
  }
  // This is the number of entries the driver handed over, including ignored and repeated ones, not
  // the number of filled slots.
  hookCount_ = data.c;
  driverVersion_ = data.iDriverVersion;
  // Without these the protocol cannot run at all.
  for (DdiIndex needed : {INDEX_DrvEnablePDEV, INDEX_DrvCompletePDEV, INDEX_DrvDisablePDEV, INDEX_DrvEnableSurface,
                          INDEX_DrvDisableSurface})
    if (!Hook(needed)) {
      // The hooks are already stored at this point, so the destructor still calls DrvDisableDriver
      // if the driver supplied it.
      if (error) *error = "the driver's hook table lacks a device entry";
      return false;
    }
  return true;
}

GraphicsDriver::~GraphicsDriver() {
  // Members are destroyed after this body, so the library is still loaded while its own disable
  // function runs.
  if (auto* disable = Hook<PfnDrvDisableDriver>(INDEX_DrvDisableDriver)) disable();
}

void* GraphicsDriver::Export(const char* name) const { return library_ ? library_->Symbol(name) : nullptr; }

// ---------------------------------------------------------------------------------------------
// The source surfaces of a page's blits: made when a band first needs one and kept for the
// page's other bands, so that a picture is prepared once a page rather than once a band.

class PageSources {
 public:
  // One slot per display item; a null slot means that no surface has been made for it yet.
  explicit PageSources(std::size_t items) : surfaces_(items, nullptr) {}
  ~PageSources() {
    for (Hsurf s : surfaces_)
      if (s) EngDeleteSurface(s);
  }
  // A copy would hold the same handles and delete each surface twice.
  PageSources(const PageSources&) = delete;
  PageSources& operator=(const PageSources&) = delete;

  // The item's position in the display list is the key, so every band of a page must use the same
  // list. A creation that fails leaves the slot null, and the next band that needs it tries again.
  Hsurf For(std::size_t item, const Bitmap& bitmap) {
    if (!surfaces_[item]) surfaces_[item] = CreateSourceSurface(bitmap);
    return surfaces_[item];
  }

 private:
  std::vector<Hsurf> surfaces_;
};

// ---------------------------------------------------------------------------------------------
// DriverDevice

DriverDevice::DriverDevice(const GraphicsDriver& driver, DriverCallTrace trace)
    : driver_(driver), trace_(std::move(trace)), engDevice_(std::make_unique<EngDevice>()) {}

std::unique_ptr<DriverDevice> DriverDevice::Enable(const GraphicsDriver& driver, ConstByteSpan devmode,
                                                   std::u16string_view deviceName, Printer* printer,
                                                   DriverCallTrace trace) {
  // The driver reads the DEVMODE as far as its own size fields say: one that claims more bytes
  // than it came with, or whose sizes cannot be read, never reaches it.
  if (!devmode.empty() && !CheckDevModeExtent(devmode)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // From here on, each early return runs the destructor, which does nothing until the driver has
  // returned a device handle.
  std::unique_ptr<DriverDevice> d(new DriverDevice(driver, std::move(trace)));
  // The driver gets zero-filled buffers of the engine's sizes.
  d->gdiInfo_ = GdiInfo{};
  d->devInfo_ = DevInfo{};
  // A string_view need not end in a null character, but the driver is handed a bare pointer, so
  // the name is copied into a string.
  const std::u16string name(deviceName);
  d->Trace("DrvEnablePDEV");
  d->dhpdev_ = driver.Hook<PfnDrvEnablePDEV>(INDEX_DrvEnablePDEV)(
      devmode.empty() ? nullptr : devmode.data(), nullptr, 0, nullptr, sizeof(GdiInfo), &d->gdiInfo_, sizeof(DevInfo),
      &d->devInfo_, d->engDevice_.get(), name.c_str(), printer);
  if (!d->dhpdev_) {
    // The caller is promised a reason, so a driver that refuses without setting one gets a general
    // error.
    if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The engine's device record must hold the driver's handle and default palette before
  // DrvCompletePDEV, which receives that record.
  d->engDevice_->dhpdev = d->dhpdev_;
  d->engDevice_->palette = d->devInfo_.hpalDefault;
  d->Trace("DrvCompletePDEV");
  driver.Hook<PfnDrvCompletePDEV>(INDEX_DrvCompletePDEV)(d->dhpdev_, d->engDevice_.get());
  d->Trace("DrvEnableSurface");
  d->hsurf_ = driver.Hook<PfnDrvEnableSurface>(INDEX_DrvEnableSurface)(d->dhpdev_);
  if (!d->hsurf_ || !(d->surface_ = EngLockSurface(d->hsurf_))) {
    // The error is read before the device is torn down, because the driver's disable entries run
    // in between and may change it. It is put back afterwards.
    const std::uint32_t error = GetLastError();
    d->hsurf_ = nullptr;
    d.reset();  // disables the device
    SetLastError(error == ERROR_SUCCESS ? ERROR_NOT_ENOUGH_MEMORY : error);
    return nullptr;
  }
  return d;
}

DriverDevice::~DriverDevice() {
  // A null handle means DrvEnablePDEV never succeeded, so there is nothing to undo. Otherwise the
  // surface is unlocked and disabled before the device it belongs to. The GraphicsDriver is held
  // by reference and has to outlive this object, since its hooks are called here.
  if (!dhpdev_) return;
  if (surface_) EngUnlockSurface(surface_);
  Trace("DrvDisableSurface");
  driver_.Hook<PfnDrvDisableSurface>(INDEX_DrvDisableSurface)(dhpdev_);
  Trace("DrvDisablePDEV");
  driver_.Hook<PfnDrvDisablePDEV>(INDEX_DrvDisablePDEV)(dhpdev_);
}

DeviceCaps DriverDevice::Caps() const {
  DeviceCaps c;
  c.technology = static_cast<int>(gdiInfo_.ulTechnology);
  c.horzRes = static_cast<int>(gdiInfo_.ulHorzRes);
  c.vertRes = static_cast<int>(gdiInfo_.ulVertRes);
  c.horzSize = static_cast<int>(gdiInfo_.ulHorzSize);
  c.vertSize = static_cast<int>(gdiInfo_.ulVertSize);
  c.logPixelsX = static_cast<int>(gdiInfo_.ulLogPixelsX);
  c.logPixelsY = static_cast<int>(gdiInfo_.ulLogPixelsY);
  c.bitsPixel = static_cast<int>(gdiInfo_.cBitsPixel);
  c.planes = static_cast<int>(gdiInfo_.cPlanes);
  c.physicalWidth = gdiInfo_.szlPhysSize.cx;
  c.physicalHeight = gdiInfo_.szlPhysSize.cy;
  c.physicalOffsetX = gdiInfo_.ptlPhysOffset.x;
  c.physicalOffsetY = gdiInfo_.ptlPhysOffset.y;
  return c;
}

bool DriverDevice::IsBanding() const {
  EngSurface* s = SurfaceOf(surface_);
  // Without an engine surface the answer is false, so PlayPage would take the whole-page route.
  return s && s->banding;
}

std::uint32_t DriverDevice::hooks() const {
  EngSurface* s = SurfaceOf(surface_);
  return s ? s->hooks : 0;
}

bool DriverDevice::StartDoc(std::u16string_view documentName, std::uint32_t jobId) {
  auto* fn = driver_.Hook<PfnDrvStartDoc>(INDEX_DrvStartDoc);
  // The entry is optional, and a driver without it counts as having accepted the document; EndDoc
  // treats its own entry the same way.
  if (!fn) return true;
  const std::u16string name(documentName);
  Trace("DrvStartDoc");
  return fn(surface_, name.c_str(), jobId) != 0;
}

bool DriverDevice::EndDoc(bool abort) {
  auto* fn = driver_.Hook<PfnDrvEndDoc>(INDEX_DrvEndDoc);
  if (!fn) return true;
  Trace("DrvEndDoc");
  return fn(surface_, abort ? ED_ABORTDOC : 0) != 0;
}

std::uint32_t DriverDevice::Escape(std::uint32_t escape, ConstByteSpan input, ByteSpan output) {
  auto* fn = driver_.Hook<PfnDrvEscape>(INDEX_DrvEscape);
  // Zero is also what a caller gets when the driver has no escape entry at all.
  if (!fn) return 0;
  Trace("DrvEscape");
  // Empty spans go over as null pointers with size zero. The cast is there because the entry takes
  // its input through a non-const pointer.
  return fn(surface_, escape, static_cast<std::uint32_t>(input.size()),
            input.empty() ? nullptr : const_cast<std::uint8_t*>(input.data()), static_cast<std::uint32_t>(output.size()),
            output.empty() ? nullptr : output.data());
}

bool DriverDevice::PlayPage(const std::vector<DisplayItem>& items) {
  bool ok = true;
  if (auto* start = driver_.Hook<PfnDrvStartPage>(INDEX_DrvStartPage)) {
    Trace("DrvStartPage");
    ok = start(surface_) != 0;
  }
  // Declared outside the band loop so that surfaces made for one band serve the next. They are
  // deleted when this function returns, after DrvSendPage.
  PageSources sources(items.size());
  if (!IsBanding()) {
    // With a zero origin, page and surface coordinates are the same.
    PlayBand(items, Point{0, 0}, false, sources);
  } else {
    auto* startBanding = driver_.Hook<PfnDrvStartBanding>(INDEX_DrvStartBanding);
    auto* nextBand = driver_.Hook<PfnDrvNextBand>(INDEX_DrvNextBand);
    // A banding surface needs both entries: one gives the first band's origin, the other each
    // following one.
    if (!startBanding || !nextBand) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    // An origin of -1, -1 is the end mark. Starting with it means that a driver which succeeds
    // without writing an origin gets no bands. Origins of (0,0), (0,1000) and then (-1,-1) play
    // two bands.
    Point origin{-1, -1};
    Trace("DrvStartBanding");
    if (!startBanding(surface_, &origin)) return false;
    int bands = 0;
    while (!(origin.x == -1 && origin.y == -1)) {
      // Exactly kMaxBandsPerPage bands can be played; the check stops the page before one more is
      // drawn.
      if (++bands > kMaxBandsPerPage) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
      }
      PlayBand(items, origin, true, sources);
      Trace("DrvNextBand");
      if (!nextBand(surface_, &origin)) return false;
    }
  }
  if (auto* send = driver_.Hook<PfnDrvSendPage>(INDEX_DrvSendPage)) {
    Trace("DrvSendPage");
    // The call stands on the left of the && so that it is made even when ok is already false; an
    // earlier failure still decides the result.
    ok = send(surface_) != 0 && ok;
  }
  return ok;
}

// ---------------------------------------------------------------------------------------------
// Playing a recorded page into the driver

namespace {

// Path points count sixteenths of a pixel while the origin is in whole pixels, hence the factor:
// an origin x of 100 takes 1600 off p.x.
FixPoint Shift(FixPoint p, Point origin) { return {p.x - origin.x * 16, p.y - origin.y * 16}; }

DevicePath ShiftPath(const DevicePath& path, Point origin) {
  // The shift works on a copy, because the recorded path is needed unshifted for the next band.
  DevicePath out = path;
  for (FixPoint& p : out.points) p = Shift(p, origin);
  return out;
}

// How far a stroke reaches beyond its path.
int StrokeReach(const DrawAttributes& a) {
  if (a.cosmeticPen) return 2;
  // Widths under 1 count as 1. A pen 3 wide reaches ceil(3 * 10 / 2) + 2 = 17 pixels. The value
  // may be too large, which costs a needless call, but not too small, which would drop part of a
  // stroke at a band edge.
  return static_cast<int>(std::ceil(std::max(1.0, a.penWidth) * 10.0 / 2.0)) + 2;
}

// The page area a recorded call can touch, in page pixels.
Rect ItemBounds(const DisplayItem& item) {
  Rect r;
  switch (item.kind) {
    case DisplayItem::Kind::LineTo:
      // The right and bottom edges are exclusive, so 1 is added to take in the end pixel and to
      // keep a horizontal or vertical line from having an empty box. A cosmetic line from (10,20)
      // to (5,20) gives 5,20,11,21 before the reach is added.
      r = Rect{std::min(item.from.x, item.to.x), std::min(item.from.y, item.to.y), std::max(item.from.x, item.to.x) + 1,
               std::max(item.from.y, item.to.y) + 1};
      r.Inflate(StrokeReach(item.attrs), StrokeReach(item.attrs));
      return r;
    case DisplayItem::Kind::StrokePath:
    case DisplayItem::Kind::FillPath:
    case DisplayItem::Kind::StrokeAndFillPath:
      r = item.path.Bounds();
      r.Inflate(StrokeReach(item.attrs), StrokeReach(item.attrs));
      return r;
    case DisplayItem::Kind::PatBlt:
      return item.rect.Normalized();
    case DisplayItem::Kind::FillRegion:
      return item.region.Box();
    case DisplayItem::Kind::StretchBlt:
      // A mirrored blit has a negative width or height, which would make the rectangle look empty
      // if it were not normalized.
      return Rect{item.dest.x, item.dest.y, item.dest.x + item.dest.width, item.dest.y + item.dest.height}.Normalized();
    case DisplayItem::Kind::TextOut:
      // The text's recorded rectangle is taken as it is, so the recorder must have filled it in:
      // text with an empty one is skipped by PlayBand.
      return item.rect;
  }
  return Rect{};
}

// The brush object of a fill, and the pen's brush object of a stroke.
struct BrushObjHolder {
  Brush brush;
  BrushObj obj;
  BrushObjHolder(const Brush& b, bool rgbOrder) : brush(b) {
    // A solid brush travels as a colour index alone; any other style carries the marker and is
    // read through engineBrush.
    obj.iSolidColor = brush.style == BS_SOLID ? ColorToIndex(brush.color, rgbOrder) : kBrushNotSolid;
    // This points at the holder's own copy of the brush, so the holder must stay in place until
    // the drawing call has returned.
    obj.engineBrush = &brush;
  }
};

LineAttrs LineAttrsOf(const DrawAttributes& a) {
  LineAttrs la;
  la.penStyle = a.pen.style;
  if (!a.cosmeticPen) {
    la.fl |= LA_GEOMETRIC;
    la.elWidth = static_cast<float>(a.penWidth);
    switch (a.pen.EndCap()) {
      case PS_ENDCAP_SQUARE: la.iEndCap = ENDCAP_SQUARE; break;
      case PS_ENDCAP_FLAT: la.iEndCap = ENDCAP_BUTT; break;
      default: la.iEndCap = ENDCAP_ROUND; break;
    }
    switch (a.pen.Join()) {
      case PS_JOIN_BEVEL: la.iJoin = JOIN_BEVEL; break;
      case PS_JOIN_MITER: la.iJoin = JOIN_MITER; break;
      default: la.iJoin = JOIN_ROUND; break;
    }
  } else {
    // A cosmetic pen is one pixel wide whatever width was recorded, and keeps the default cap and
    // join.
    la.elWidth = 1;
  }
  const std::uint32_t style = a.pen.Style();
  // An inside-frame pen is drawn as an unbroken line, so it is not flagged as styled.
  if (style != PS_SOLID && style != PS_NULL && style != PS_INSIDEFRAME) la.fl |= LA_STYLED;
  return la;
}

std::uint32_t Mix(const DrawAttributes& a) {
  const std::uint32_t rop2 = static_cast<std::uint32_t>(a.rop2);
  // The low byte is the foreground mix and the high byte the background mix; both get the same
  // operation. R2_COPYPEN, which is 13, becomes 0x0D0D.
  return rop2 | (rop2 << 8);
}

}  // namespace

void DriverDevice::PlayBand(const std::vector<DisplayItem>& items, Point origin, bool banding,
                            PageSources& sources) {
  EngSurface* surface = SurfaceOf(surface_);
  if (!surface) return;
  const bool rgbOrder = surface->rgbOrder;
  const std::uint32_t hooked = surface->hooks;
  const Rect band{0, 0, surface_->sizlBitmap.cx, surface_->sizlBitmap.cy};
  // The same band in page coordinates, for comparison with ItemBounds. A 2000 by 500 surface at
  // origin (0,1000) covers 0,1000 to 2000,1500.
  const Rect bandOnPage{origin.x, origin.y, origin.x + band.right, origin.y + band.bottom};

  auto strokePath = [&](SurfObj* pso, const DevicePath& path, ClipObj* clip, const DrawAttributes& a) {
    PathObjHolder po(path);
    BrushObjHolder pen(Brush::Solid(a.pen.color), rgbOrder);
    LineAttrs la = LineAttrsOf(a);
    XformObj xo;
    Point brushOrg = a.brushOrigin;
    // The surface's hook bits choose the route, here and in the calls below, not the presence of
    // an entry in the driver's table. A driver that sets a bit must have handed over the matching
    // entry.
    if (hooked & HOOK_STROKEPATH) {
      Trace("DrvStrokePath");
      driver_.Hook<PfnDrvStrokePath>(INDEX_DrvStrokePath)(pso, po.get(), clip, &xo, &pen.obj, &brushOrg, &la, Mix(a));
    } else {
      EngStrokePath(pso, po.get(), clip, &xo, &pen.obj, &brushOrg, &la, Mix(a));
    }
  };
  auto fillPath = [&](SurfObj* pso, const DevicePath& path, ClipObj* clip, const DrawAttributes& a) {
    PathObjHolder po(path);
    BrushObjHolder fill(a.brush, rgbOrder);
    Point brushOrg = a.brushOrigin;
    const std::uint32_t options = a.polyFillMode == WINDING ? FP_WINDINGMODE : FP_ALTERNATEMODE;
    if (hooked & HOOK_FILLPATH) {
      Trace("DrvFillPath");
      driver_.Hook<PfnDrvFillPath>(INDEX_DrvFillPath)(pso, po.get(), clip, &fill.obj, &brushOrg, Mix(a), options);
    } else {
      EngFillPath(pso, po.get(), clip, &fill.obj, &brushOrg, Mix(a), options);
    }
  };
  // The target comes by value because the entry points want its address; the caller's rectangle is
  // left alone whatever they do with it.
  auto bitBlt = [&](SurfObj* src, ClipObj* clip, XlateObj* xlate, Rect target, Point* srcPoint, BrushObj* brush,
                    Point brushOrg, std::uint32_t rop4) {
    if (hooked & HOOK_BITBLT) {
      Trace("DrvBitBlt");
      driver_.Hook<PfnDrvBitBlt>(INDEX_DrvBitBlt)(surface_, src, nullptr, clip, xlate, &target, srcPoint, nullptr,
                                                  brush, &brushOrg, rop4);
    } else {
      EngBitBlt(surface_, src, nullptr, clip, xlate, &target, srcPoint, nullptr, brush, &brushOrg, rop4);
    }
  };

  for (std::size_t itemIndex = 0; itemIndex < items.size(); ++itemIndex) {
    const DisplayItem& item = items[itemIndex];
    // The band limits the clip; the call is skipped when nothing of it can show in the band.
    std::optional<Region> clipRegion;
    if (item.attrs.clip) {
      Region r = *item.attrs.clip;
      r.Offset(-origin.x, -origin.y);
      // Recorded clips are in page pixels. One spanning y 900 to 1200, in a band 500 high at
      // origin y 1000, becomes -100 to 200 and is cut to 0 to 200.
      clipRegion = Region::Combine(r, Region::FromRect(band), RGN_AND);
    } else if (banding) {
      // Outside banding, an item without a recorded clip keeps no region at all, which means
      // unclipped and is not the same as an empty region.
      clipRegion = Region::FromRect(band);
    }
    if (item.kind == DisplayItem::Kind::FillRegion) {
      Region r = item.region;
      r.Offset(-origin.x, -origin.y);
      // A region fill is drawn as a blit of the region's bounding box, so the region itself has to
      // become part of the clip that shapes it.
      clipRegion = Region::Combine(clipRegion ? *clipRegion : Region::FromRect(band), r, RGN_AND);
    }
    if (clipRegion && clipRegion->IsEmpty()) continue;
    if (Rect::Intersection(ItemBounds(item), bandOnPage).IsEmpty()) continue;
    // The region is moved into the holder, so clipRegion must not be read below. The holder lives
    // to the end of this item's turn, which keeps the clip pointer valid for the call.
    ClipObjHolder clipHolder(std::move(clipRegion));
    ClipObj* clip = item.kind == DisplayItem::Kind::FillRegion || banding || item.attrs.clip ? clipHolder.get()
                                                                                           : nullptr;
    const DrawAttributes& a = item.attrs;

    switch (item.kind) {
      case DisplayItem::Kind::LineTo: {
        if (a.pen.IsNull()) break;
        const Point from{item.from.x - origin.x, item.from.y - origin.y};
        const Point to{item.to.x - origin.x, item.to.y - origin.y};
        // DrvLineTo receives no line attributes, so only a solid cosmetic line that starts at the
        // beginning of its style can go that way. Any other line becomes a two-point path and is
        // stroked.
        const bool simple = a.cosmeticPen && a.pen.Style() == PS_SOLID && item.styleOffset == 0;
        if ((hooked & HOOK_LINETO) && simple) {
          BrushObjHolder pen(Brush::Solid(a.pen.color), rgbOrder);
          Rect bounds{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
                      std::max(from.y, to.y) + 1};
          Trace("DrvLineTo");
          driver_.Hook<PfnDrvLineTo>(INDEX_DrvLineTo)(surface_, clip, &pen.obj, from.x, from.y, to.x, to.y, &bounds,
                                                      Mix(a));
        } else {
          DevicePath line;
          line.MoveTo(FixPoint::FromPoint(from));
          line.LineTo(FixPoint::FromPoint(to));
          strokePath(surface_, line, clip, a);
        }
        break;
      }
      case DisplayItem::Kind::StrokePath:
        if (!a.pen.IsNull()) strokePath(surface_, ShiftPath(item.path, origin), clip, a);
        break;
      case DisplayItem::Kind::FillPath:
        if (!a.brush.IsNull()) fillPath(surface_, ShiftPath(item.path, origin), clip, a);
        break;
      case DisplayItem::Kind::StrokeAndFillPath: {
        const DevicePath path = ShiftPath(item.path, origin);
        // With only a pen or only a brush the item is reduced to a plain stroke or fill, so the
        // combined entry always gets both; with neither, nothing is drawn.
        if (a.pen.IsNull()) {
          if (!a.brush.IsNull()) fillPath(surface_, path, clip, a);
        } else if (a.brush.IsNull()) {
          strokePath(surface_, path, clip, a);
        } else {
          PathObjHolder po(path);
          BrushObjHolder pen(Brush::Solid(a.pen.color), rgbOrder);
          BrushObjHolder fill(a.brush, rgbOrder);
          LineAttrs la = LineAttrsOf(a);
          XformObj xo;
          Point brushOrg = a.brushOrigin;
          const std::uint32_t options = a.polyFillMode == WINDING ? FP_WINDINGMODE : FP_ALTERNATEMODE;
          if (hooked & HOOK_STROKEANDFILLPATH) {
            Trace("DrvStrokeAndFillPath");
            driver_.Hook<PfnDrvStrokeAndFillPath>(INDEX_DrvStrokeAndFillPath)(
                surface_, po.get(), clip, &xo, &pen.obj, &la, &fill.obj, &brushOrg, Mix(a), options);
          } else {
            EngStrokeAndFillPath(surface_, po.get(), clip, &xo, &pen.obj, &la, &fill.obj, &brushOrg, Mix(a), options);
          }
        }
        break;
      }
      case DisplayItem::Kind::PatBlt:
      case DisplayItem::Kind::FillRegion: {
        Rect target = item.kind == DisplayItem::Kind::PatBlt ? item.rect.Normalized() : item.region.Box();
        target.Offset(-origin.x, -origin.y);
        BrushObjHolder brush(item.brush, rgbOrder);
        const std::uint32_t index = Rop3Index(item.rop);
        // The operation code is doubled into a foreground and a background byte, as the blit takes
        // a four-operand code: 0xCC becomes 0xCCCC.
        bitBlt(nullptr, clip, nullptr, target, nullptr, &brush.obj, a.brushOrigin, (index << 8) | index);
        break;
      }
      case DisplayItem::Kind::StretchBlt: {
        const std::uint32_t index = Rop3Index(item.rop);
        // The signs of width and height are kept here, because the stretching calls need them to
        // mirror the picture.
        Rect dest{item.dest.x - origin.x, item.dest.y - origin.y, item.dest.x - origin.x + item.dest.width,
                  item.dest.y - origin.y + item.dest.height};
        BrushObjHolder brush(a.brush, rgbOrder);
        // An operation that ignores the source is a pattern fill, so no source surface is made for
        // it, and the target is normalized since mirroring has no meaning there.
        if (!Rop3UsesSource(item.rop)) {
          bitBlt(nullptr, clip, nullptr, dest.Normalized(), nullptr, &brush.obj, a.brushOrigin, (index << 8) | index);
          break;
        }
        Hsurf source = sources.For(itemIndex, item.source);
        if (!source) break;
        SurfObj* src = EngLockSurface(source);
        // For a monochrome source, pixel value 0 takes the text colour and 1 the background
        // colour. The translation object only points at this array, so the array has to outlive
        // the calls below.
        const std::uint32_t table[2] = {ColorToIndex(a.textColor, rgbOrder), ColorToIndex(a.bkColor, rgbOrder)};
        XlateObj xlate;
        if (item.source.IsMonochrome()) {
          xlate.cEntries = 2;
          xlate.pulXlate = table;
        }
        Rect from{item.src.x, item.src.y, item.src.x + item.src.width, item.src.y + item.src.height};
        // Equal sizes are not enough: with both widths at -50 the rectangles run backwards, so
        // such a blit goes to the stretching calls, which receive the signed rectangles.
        const bool unstretched = item.dest.width == item.src.width && item.dest.height == item.src.height &&
                                 item.dest.width > 0 && item.dest.height > 0;
        Point srcPoint{item.src.x, item.src.y};
        if (unstretched) {
          // DrvCopyBits takes neither a brush nor an operation code, so only the plain source
          // copy, 0xCC, may use it. Without that hook the same copy goes through the general blit.
          if (index == 0xCC && (hooked & HOOK_COPYBITS)) {
            Trace("DrvCopyBits");
            driver_.Hook<PfnDrvCopyBits>(INDEX_DrvCopyBits)(surface_, src, clip, &xlate, &dest, &srcPoint);
          } else {
            bitBlt(src, clip, &xlate, dest, &srcPoint, &brush.obj, a.brushOrigin, (index << 8) | index);
          }
        } else if (index == 0xCC) {
          Point htOrg = a.brushOrigin;
          if (hooked & HOOK_STRETCHBLT) {
            Trace("DrvStretchBlt");
            driver_.Hook<PfnDrvStretchBlt>(INDEX_DrvStretchBlt)(surface_, src, nullptr, clip, &xlate, nullptr, &htOrg,
                                                                &dest, &from, nullptr,
                                                                static_cast<std::uint32_t>(a.stretchMode));
          } else {
            EngStretchBlt(surface_, src, nullptr, clip, &xlate, nullptr, &htOrg, &dest, &from, nullptr,
                          static_cast<std::uint32_t>(a.stretchMode));
          }
        } else {
          Point htOrg = a.brushOrigin;
          if (hooked & HOOK_STRETCHBLTROP) {
            Trace("DrvStretchBltROP");
            driver_.Hook<PfnDrvStretchBltROP>(INDEX_DrvStretchBltROP)(
                surface_, src, nullptr, clip, &xlate, nullptr, &htOrg, &dest, &from, nullptr,
                static_cast<std::uint32_t>(a.stretchMode), &brush.obj, (index << 8) | index);
          } else {
            EngStretchBltROP(surface_, src, nullptr, clip, &xlate, nullptr, &htOrg, &dest, &from, nullptr,
                             static_cast<std::uint32_t>(a.stretchMode), &brush.obj, (index << 8) | index);
          }
        }
        // This ends only the lock taken for this item; the surface itself stays in sources for the
        // next band.
        EngUnlockSurface(src);
        break;
      }
      case DisplayItem::Kind::TextOut: {
        if (!a.font || item.text.empty()) break;
        std::vector<std::int32_t> advances = item.dx;
        // One advance per character is needed. If the recording holds a different number, for
        // instance none, the run is laid out here to get them, and the text is dropped if that
        // fails.
        if (advances.size() != item.text.size()) {
          const std::optional<DeviceRun> run = LayoutDeviceRun(item.from, item.text, item.dx, a);
          if (!run) break;
          advances = run->advances;
        }
        const LogFont& lf = a.font->GetLogFont();
        StrObj str;
        str.cGlyphs = static_cast<std::uint32_t>(item.text.size());
        // The text, advances and font are passed as pointers into the item and the local vector,
        // so both must stay unchanged until the call returns. The length travels in cGlyphs.
        str.pwszOrg = item.text.data();
        str.plAdvances = advances.data();
        str.ptlOrigin = Point{item.from.x - origin.x, item.from.y - origin.y};
        str.rclBkGround = item.rect;
        str.rclBkGround.Offset(-origin.x, -origin.y);
        FontObj font{lf.lfHeight, lf.lfWidth, lf.lfEscapement, a.font.get()};
        BrushObjHolder fore(Brush::Solid(a.textColor), rgbOrder);
        Point brushOrg = a.brushOrigin;
        // Text copies its colour whatever the raster operation, as on the screen.
        constexpr std::uint32_t kCopy = R2_COPYPEN | (R2_COPYPEN << 8);
        if (hooked & HOOK_TEXTOUT) {
          Trace("DrvTextOut");
          driver_.Hook<PfnDrvTextOut>(INDEX_DrvTextOut)(surface_, &str, &font, clip, nullptr, nullptr, &fore.obj,
                                                        nullptr, &brushOrg, kCopy);
        } else {
          EngTextOut(surface_, &str, &font, clip, nullptr, nullptr, &fore.obj, nullptr, &brushOrg, kCopy);
        }
        break;
      }
    }
  }
}

}  // namespace plat
