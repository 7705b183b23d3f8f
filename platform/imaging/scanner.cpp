// Scanning through SANE.
#include "platform/imaging/scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

// Holds one open SANE device for a scope. `Scan` leaves by many returns and relies on the
// destructor to end the scan and release the device on each of them.
class Device {
 public:
  explicit Device(const std::string& name) {
    if (sane_open(name.c_str(), &handle_) != SANE_STATUS_GOOD) handle_ = nullptr;
  }
  ~Device() {
    if (!handle_) return;
    // SANE wants a scan ended by a cancel even after its last byte was read, and this must come
    // before the close.
    sane_cancel(handle_);
    sane_close(handle_);
  }
  SANE_Handle get() const { return handle_; }

  // Sets a named option when the device has it and it can be set; the rest stay as they are.
  void SetOption(const char* name, int number, const char* text) {
    // Option 0 of every SANE device holds the number of options, itself included, so the search
    // starts at 1.
    SANE_Int count = 0;
    if (sane_control_option(handle_, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return;
    for (SANE_Int i = 1; i < count; ++i) {
      const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle_, i);
      if (!d || !d->name || std::strcmp(d->name, name) != 0 || !SANE_OPTION_IS_SETTABLE(d->cap)) continue;
      if (d->type == SANE_TYPE_INT) {
        SANE_Int v = number;
        sane_control_option(handle_, i, SANE_ACTION_SET_VALUE, &v, nullptr);
      } else if (d->type == SANE_TYPE_FIXED) {
        // SANE fixed-point values have 16 fraction bits: 300 is passed as 19660800.
        SANE_Fixed v = SANE_FIX(number);
        sane_control_option(handle_, i, SANE_ACTION_SET_VALUE, &v, nullptr);
      } else if (d->type == SANE_TYPE_STRING && text) {
        std::string v(text);
        // The backend may write the value it really chose back into this buffer, up to the
        // option's declared size. "Gray" for an option of size 10 gets 10 bytes, and there is
        // always room for the closing zero.
        v.resize(std::max<std::size_t>(v.size() + 1, std::size_t(d->size)), '\0');
        sane_control_option(handle_, i, SANE_ACTION_SET_VALUE, v.data(), nullptr);
      }
      return;
    }
  }

 private:
  SANE_Handle handle_ = nullptr;
};

// SANE is initialised once for the whole process, so this flag admits one session at a time.
bool g_open = false;

// The frame as a bottom-up DIB: RGB as 24 bits, grey as 8 bits, line art (1 = black) as 1 bit.
std::optional<Dib> FrameToDib(const SANE_Parameters& p, const std::vector<std::uint8_t>& data, std::string* error) {
  const int w = p.pixels_per_line;
  const int bytesPerLine = p.bytes_per_line;
  if (w <= 0 || bytesPerLine <= 0) return std::nullopt;
  // The height comes from the bytes received, not from the parameters, since a scanner may not
  // know its line count beforehand. 25245000 bytes at 7650 a line make 3300 rows; an incomplete
  // last line is dropped.
  const int h = int(data.size() / std::size_t(bytesPerLine));
  if (h <= 0) {
    if (error) *error = "the scanner delivered no lines";
    return std::nullopt;
  }
  const bool rgb = p.format == SANE_FRAME_RGB;
  if (!rgb && p.format != SANE_FRAME_GRAY) {
    if (error) *error = "the scanner delivers its colours in separate passes";
    return std::nullopt;
  }
  if (p.depth != 1 && p.depth != 8 && p.depth != 16) {
    if (error) *error = "unsupported scanner depth";
    return std::nullopt;
  }
  const int bitCount = rgb ? 24 : (p.depth == 1 ? 1 : 8);
  Dib dib = Dib::Create(w, h, bitCount);
  // Low byte first, the sample 0xABCD lies as CD AB, so `step - 1` picks AB; for 8-bit samples it
  // adds nothing.
  const int step = p.depth == 16 ? 2 : 1;  // 16-bit samples: the high byte (little-endian host)
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = &data[std::size_t(y) * std::size_t(bytesPerLine)];
    // SANE delivers the top line first; it goes into the last DIB row.
    std::uint8_t* row = &dib.bits[std::size_t(h - 1 - y) * std::size_t(dib.Stride())];
    if (bitCount == 1) {
      for (int i = 0; i < (w + 7) / 8; ++i) row[i] = std::uint8_t(~src[i]);  // SANE: 1 is black
    } else if (bitCount == 8) {
      for (int x = 0; x < w; ++x) row[x] = src[x * step + (step - 1)];
    } else {
      for (int x = 0; x < w; ++x) {
        // SANE sends red, green, blue; the DIB wants blue first.
        row[x * 3] = src[(x * 3 + 2) * step + (step - 1)];
        row[x * 3 + 1] = src[(x * 3 + 1) * step + (step - 1)];
        row[x * 3 + 2] = src[(x * 3) * step + (step - 1)];
      }
    }
  }
  return dib;
}

}  // namespace

std::unique_ptr<ScannerSession> ScannerSession::Open() {
  if (g_open) return nullptr;
  SANE_Int version = 0;
  if (sane_init(&version, nullptr) != SANE_STATUS_GOOD) return nullptr;
  // Set only after SANE has started, so a failed attempt does not block the next one.
  g_open = true;
  return std::unique_ptr<ScannerSession>(new ScannerSession());
}

ScannerSession::~ScannerSession() {
  // Any device must be closed before this call; `Scan` keeps its `Device` local, so none is left
  // open between calls.
  sane_exit();
  g_open = false;
}

std::vector<std::string> ScannerSession::Devices() {
  std::vector<std::string> names;
  const SANE_Device** list = nullptr;
  if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list) return names;
  // The list ends with a null entry and belongs to SANE, so the names are copied out.
  for (int i = 0; list[i]; ++i) names.emplace_back(list[i]->name);
  return names;
}

std::optional<ScannedPage> ScannerSession::Scan(const std::string& device, int dpi, bool colour, std::string* error) {
  Device d(device);
  if (!d.get()) {
    if (error) *error = "cannot open the scanner";
    return std::nullopt;
  }
  // Options must be set before `sane_start`, as they shape the frame it begins.
  d.SetOption(SANE_NAME_SCAN_RESOLUTION, dpi, nullptr);
  d.SetOption(SANE_NAME_SCAN_MODE, 0, colour ? SANE_VALUE_SCAN_MODE_COLOR : SANE_VALUE_SCAN_MODE_GRAY);
  SANE_Status status = sane_start(d.get());
  if (status != SANE_STATUS_GOOD) {
    if (error) *error = sane_strstatus(status);
    return std::nullopt;
  }
  SANE_Parameters p{};
  if (sane_get_parameters(d.get(), &p) != SANE_STATUS_GOOD) {
    if (error) *error = "the scanner gives no picture size";
    return std::nullopt;
  }
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> chunk(64 * 1024);
  // A scan of unknown length ends at its end of file; an endless one is cut at 2 GB.
  constexpr std::size_t kMaxBytes = std::size_t(2) << 30;
  for (;;) {
    SANE_Int got = 0;
    status = sane_read(d.get(), chunk.data(), SANE_Int(chunk.size()), &got);
    if (status == SANE_STATUS_EOF) break;
    if (status != SANE_STATUS_GOOD) {
      if (error) *error = sane_strstatus(status);
      return std::nullopt;
    }
    // A read may deliver less than the chunk holds, so only `got` bytes are appended.
    data.insert(data.end(), chunk.begin(), chunk.begin() + got);
    // Tested after the append, so `data` passes the bound by one chunk at most.
    if (data.size() > kMaxBytes) {
      if (error) *error = "the scan is too large";
      return std::nullopt;
    }
  }
  // Parameters are final once the frame has been read.
  sane_get_parameters(d.get(), &p);
  auto dib = FrameToDib(p, data, error);
  if (!dib) return std::nullopt;
  return ScannedPage{std::move(*dib), dpi};
}

}  // namespace plat
