#include "platform/ui/common_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>

#include "platform/ui/ui_runtime.h"
#include "platform/ui/window.h"
#include "platform/ui/window_widget.h"

namespace plat {

namespace {

CommonDialogHooks& Hooks() {
  static CommonDialogHooks hooks;
  return hooks;
}

QWidget* OwnerWidget(Window* owner) { return owner && owner->widget() ? owner->widget()->window() : nullptr; }

// One filter as the file dialog reads it: the description, then its patterns in the one pair of
// brackets that ends it, blank-separated. Descriptions that name their patterns already ("Label
// Files (*.lpb, *.lcb)") have that part replaced, or the dialog would take the whole text for
// patterns and list nothing. "*.*" matches every file, and case does not count, as on Windows.
QString QtNameFilter(std::u16string_view description, std::u16string_view patterns) {
  QString text = ToQString(description).trimmed();
  if (text.endsWith(')'))
    if (const qsizetype open = text.lastIndexOf('('); open >= 0 && text.indexOf('*', open) > open)
      text = text.left(open).trimmed();
  QStringList list;
  for (QString p : ToQString(patterns).split(';', Qt::SkipEmptyParts)) {
    p = p.trimmed();
    if (p.isEmpty()) continue;
    if (p == "*.*") p = "*";
    list << p;
    // Files from Windows machines often carry upper-case names; the dialog tells case apart.
    if (p.toUpper() != p) list << p.toUpper();
  }
  return text + " (" + list.join(' ') + ")";
}

}  // namespace

std::vector<std::pair<std::u16string, std::u16string>> SplitFileFilter(std::u16string_view filter) {
  std::vector<std::u16string> parts;
  std::u16string current;
  for (char16_t c : filter) {
    if (c == u'|' || c == u'\0') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  std::vector<std::pair<std::u16string, std::u16string>> pairs;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;
    pairs.emplace_back(parts[i], parts[i + 1]);
  }
  return pairs;
}

FileDialogResult RunFileDialog(const FileDialogRequest& request) {
  if (Hooks().file) return Hooks().file(request);
  EnsureUiRuntime();
  QFileDialog dialog(OwnerWidget(request.owner), ToQString(request.title), ToQString(request.initialFolder));
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile
                                  : request.allowMultiple ? QFileDialog::ExistingFiles
                                  : request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!request.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(ToQString(request.defaultExtension));
  QStringList filters;
  for (const auto& [description, patterns] : SplitFileFilter(request.filter)) filters << QtNameFilter(description, patterns);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const int index = std::clamp(request.filterIndex, 1, int(filters.size())) - 1;
    dialog.selectNameFilter(filters[index]);
  }
  if (!request.fileName.empty()) dialog.selectFile(ToQString(request.fileName));
  FileDialogResult result;
  if (dialog.exec() != QDialog::Accepted) return result;
  result.ok = true;
  for (const QString& f : dialog.selectedFiles()) result.files.push_back(FromQString(f));
  result.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (result.filterIndex <= 0) result.filterIndex = request.filterIndex;
  return result;
}

std::optional<std::u16string> BrowseForFolder(std::u16string_view title, std::u16string_view initial, Window* owner) {
  if (Hooks().folder) return Hooks().folder(title, initial);
  EnsureUiRuntime();
  const QString folder = QFileDialog::getExistingDirectory(OwnerWidget(owner), ToQString(title), ToQString(initial));
  if (folder.isEmpty()) return std::nullopt;
  return FromQString(folder);
}

std::optional<COLORREF> ChooseColor(COLORREF initial, Window* owner, std::array<COLORREF, 16>* custom) {
  if (Hooks().color) return Hooks().color(initial);
  EnsureUiRuntime();
  if (custom)
    for (int i = 0; i < 16; ++i) {
      const COLORREF c = (*custom)[i];
      QColorDialog::setCustomColor(i, QColor(RedOf(c), GreenOf(c), BlueOf(c)));
    }
  const QColor chosen = QColorDialog::getColor(QColor(RedOf(initial), GreenOf(initial), BlueOf(initial)), OwnerWidget(owner));
  if (custom)
    for (int i = 0; i < 16; ++i) {
      const QColor c = QColorDialog::customColor(i);
      (*custom)[i] = RgbColor(c.red(), c.green(), c.blue());
    }
  if (!chosen.isValid()) return std::nullopt;
  return RgbColor(chosen.red(), chosen.green(), chosen.blue());
}

ScopedCommonDialogHooks::ScopedCommonDialogHooks(CommonDialogHooks hooks) : previous_(std::move(Hooks())) {
  Hooks() = std::move(hooks);
}
ScopedCommonDialogHooks::~ScopedCommonDialogHooks() { Hooks() = std::move(previous_); }

}  // namespace plat
