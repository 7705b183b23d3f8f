#pragma once
// The desktop clipboard and what a drag carries: private formats registered by name, the data
// offered (formats and dragged files), and putting one format's bytes on the clipboard. A
// private format travels between programs as a MIME type made from its name.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;

namespace plat {

// The answers of a drop target: nothing, a copy, a move.
inline constexpr unsigned DROPEFFECT_NONE = 0;
inline constexpr unsigned DROPEFFECT_COPY = 1;
inline constexpr unsigned DROPEFFECT_MOVE = 2;

// The number of a private format (0xC000 and up); the same name gives the same number for the
// whole run. 0 for an empty name.
unsigned RegisterClipboardFormat(std::u16string_view name);
// "application/x-" and the name in lower case with blanks as '-'; empty for an unknown number.
std::string ClipboardFormatMimeType(unsigned format);

// What the clipboard or a drag offers. It refers to data the platform keeps: valid during the
// call it is handed to (a drop), or until the clipboard changes (FromClipboard).
class DataObject {
 public:
  explicit DataObject(const QMimeData* data) : data_(data) {}
  // The clipboard's offer now; not open when the program has no clipboard.
  static DataObject FromClipboard();

  bool IsOpen() const { return data_ != nullptr; }
  bool IsDataAvailable(unsigned format) const;
  // The format's bytes; none when it is not offered.
  std::optional<std::vector<std::uint8_t>> GetData(unsigned format) const;
  // The local files carried, as a file manager drags them.
  std::vector<std::filesystem::path> GetFileNames() const;

 private:
  const QMimeData* data_;
};

class Window;

// Drags `bytes` in `format` from `source` and returns when the drag ends (dropped, dropped nowhere
// or cancelled): the effect the target took, DROPEFFECT_NONE for none. The target may move or
// copy.
unsigned DoDragDrop(Window* source, unsigned format, std::span<const std::uint8_t> bytes);
// Tests stand in for the user's drag: the hook gets what would be dragged and answers the effect.
using DragHook = std::function<unsigned(unsigned format, std::span<const std::uint8_t> bytes)>;
class ScopedDragHook {
 public:
  explicit ScopedDragHook(DragHook hook);
  ~ScopedDragHook();
  ScopedDragHook(const ScopedDragHook&) = delete;
  ScopedDragHook& operator=(const ScopedDragHook&) = delete;

 private:
  DragHook previous_;
};

// Puts `bytes` on the clipboard as its only format; the clipboard keeps its own copy. False when
// the program has no clipboard or the format is unknown.
bool SetClipboardData(unsigned format, std::span<const std::uint8_t> bytes);

// The clipboard's Unicode text: put as its only content, or read (none when it holds no text).
bool SetClipboardText(std::u16string_view text);
std::optional<std::u16string> GetClipboardText();
// Whether the clipboard offers Unicode text now (without reading it).
bool IsClipboardTextAvailable();

}  // namespace plat
