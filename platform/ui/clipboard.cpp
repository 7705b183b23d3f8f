// The clipboard and drag data over Qt's clipboard and MIME data.

#include "platform/ui/clipboard.h"
#include "platform/ui/window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QDrag>
#include <QWidget>
#include <QMimeData>
#include <QUrl>

#include <mutex>

#include "platform/base/text.h"
#include "platform/ui/ui_runtime.h"

namespace plat {

namespace {

// Numbers are handed out from here upward, so 0 stays free as the answer for an empty name, and
// anything lower is turned away as unknown in ClipboardFormatMimeType.
constexpr unsigned kFirstPrivateFormat = 0xC000;

std::mutex g_formatsMutex;
// Append only: a name's position is part of the number already given out, so removing or
// reordering entries would make old numbers mean other names. The third name registered gets
// 0xC002.
std::vector<std::u16string> g_formats;  // index + kFirstPrivateFormat is the number

QString MimeTypeOf(unsigned format) { return QString::fromStdString(ClipboardFormatMimeType(format)); }

}  // namespace

// Finds an earlier registration without regard to case, and the first spelling is the one kept.
// One lock covers both the search and the append; otherwise two threads could add the same name
// twice and get different numbers.
unsigned RegisterClipboardFormat(std::u16string_view name) {
  if (name.empty()) return 0;
  std::lock_guard lock(g_formatsMutex);
  for (std::size_t i = 0; i < g_formats.size(); ++i) {
    if (EqualsNoCase(g_formats[i], name)) return kFirstPrivateFormat + unsigned(i);
  }
  g_formats.emplace_back(name);
  return kFirstPrivateFormat + unsigned(g_formats.size() - 1);
}

// Copies the name under the lock and builds the type after releasing it. "My Format_2" becomes
// "application/x-my-format-2": any character outside letters, digits, '.' and '+' turns into '-'.
std::string ClipboardFormatMimeType(unsigned format) {
  std::u16string name;
  {
    std::lock_guard lock(g_formatsMutex);
    // The lower bound is tested first because the subtraction is unsigned and would wrap for a
    // smaller number.
    if (format < kFirstPrivateFormat || format - kFirstPrivateFormat >= g_formats.size()) return {};
    name = g_formats[format - kFirstPrivateFormat];
  }
  std::string type = "application/x-";
  for (char16_t c : name) {
    if (c >= u'A' && c <= u'Z') type.push_back(char(c - u'A' + 'a'));
    else if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'+') type.push_back(char(c));
    else type.push_back('-');
  }
  return type;
}

DataObject DataObject::FromClipboard() {
  // QGuiApplication's clipboard needs the application object, so the runtime comes first here and
  // in the functions below.
  EnsureUiRuntime();
  QClipboard* clipboard = QGuiApplication::clipboard();
  return DataObject(clipboard != nullptr ? clipboard->mimeData(QClipboard::Clipboard) : nullptr);
}

bool DataObject::IsDataAvailable(unsigned format) const {
  const QString type = MimeTypeOf(format);
  return data_ != nullptr && !type.isEmpty() && data_->hasFormat(type);
}

std::optional<std::vector<std::uint8_t>> DataObject::GetData(unsigned format) const {
  // An absent format gives nullopt, whereas a format offered with no bytes gives an empty vector.
  if (!IsDataAvailable(format)) return std::nullopt;
  const QByteArray bytes = data_->data(MimeTypeOf(format));
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::vector<std::filesystem::path> DataObject::GetFileNames() const {
  std::vector<std::filesystem::path> files;
  if (data_ == nullptr || !data_->hasUrls()) return files;
  for (const QUrl& url : data_->urls()) {
    // URLs that name no local file, such as a dragged web link, are skipped, so the list can be
    // empty although URLs were offered.
    if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
  }
  return files;
}

namespace {

DragHook& CurrentDragHook() {
  static DragHook hook;
  return hook;
}

}  // namespace

// The hook in force is moved out before the new one goes in, and the destructor puts it back.
// Nested scopes therefore have to end in reverse order.
ScopedDragHook::ScopedDragHook(DragHook hook) : previous_(std::move(CurrentDragHook())) {
  CurrentDragHook() = std::move(hook);
}

ScopedDragHook::~ScopedDragHook() { CurrentDragHook() = std::move(previous_); }

unsigned DoDragDrop(Window* source, unsigned format, std::span<const std::uint8_t> bytes) {
  // Asked before any check, so a hooked drag needs neither a source window nor a registered
  // format.
  if (const DragHook& hook = CurrentDragHook()) return hook(format, bytes);
  const QString type = MimeTypeOf(format);
  if (type.isEmpty() || source == nullptr || source->widget() == nullptr) return DROPEFFECT_NONE;
  auto* drag = new QDrag(source->widget());  // deleted by Qt once the drag ends
  auto* data = new QMimeData;
  data->setData(type, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
  drag->setMimeData(data);
  // Blocks until the drag is over. Move is the action proposed by default; an ignored drop or a
  // cancelled drag falls to the default case.
  switch (drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction)) {
    case Qt::MoveAction: return DROPEFFECT_MOVE;
    case Qt::CopyAction: return DROPEFFECT_COPY;
    default: return DROPEFFECT_NONE;
  }
}

bool SetClipboardData(unsigned format, std::span<const std::uint8_t> bytes) {
  const QString type = MimeTypeOf(format);
  if (type.isEmpty()) return false;
  EnsureUiRuntime();
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  // Allocated only after every early return, since nothing else owns it until setMimeData takes it
  // over.
  auto* data = new QMimeData;
  data->setData(type, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
  clipboard->setMimeData(data, QClipboard::Clipboard);  // the clipboard owns it
  return true;
}

bool SetClipboardText(std::u16string_view text) {
  EnsureUiRuntime();
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(QString::fromUtf16(text.data(), qsizetype(text.size())), QClipboard::Clipboard);
  return true;
}

std::optional<std::u16string> GetClipboardText() {
  EnsureUiRuntime();
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard != nullptr ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return data->text().toStdU16String();
}

bool IsClipboardTextAvailable() {
  EnsureUiRuntime();
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard != nullptr ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
  return data != nullptr && data->hasText();
}

}  // namespace plat
