/*
 * Runs the file, folder and colour dialogs over Qt's and turns their answers into the program's
 * own types. Each entry point first asks an installed hook, then TellUnansweredModal, and only
 * then starts the UI runtime and shows a dialog. File requests take the longest path: the filter
 * text is split into pairs and rewritten for Qt, an optional choice list is added, and the caller
 * may refuse a name before it is accepted. The hooks are one shared set that
 * ScopedCommonDialogHooks swaps in and out.
 */
#include "platform/ui/common_dialogs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>

#include <functional>

#include "platform/system/process.h"
#include "platform/system/settings_store.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/window.h"
#include "platform/ui/window_widget.h"

namespace plat {

namespace {

CommonDialogHooks& Hooks() {
  static CommonDialogHooks hooks;
  return hooks;
}

// Takes the top-level window around the owner's widget, so the dialog belongs to the whole window
// even when the owner is a child. Without an owner the dialog has no parent.
QWidget* OwnerWidget(Window* owner) { return owner && owner->widget() ? owner->widget()->window() : nullptr; }

// A file dialog that asks its caller before it takes a name.
class ConfirmingFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  std::function<bool()> confirm;
  void accept() override {
    // A refusal skips the base accept, the step that would end the dialog with Accepted; the user
    // can then pick another name.
    if (confirm && !confirm()) return;
    QFileDialog::accept();
  }
};
// One filter as the file dialog reads it: the description, then its patterns in the one pair of
// brackets that ends it, blank-separated. Descriptions that name their patterns already ("Label
// Files (*.lpb, *.lcb)") have that part replaced, or the dialog would take the whole text for
// patterns and list nothing. "*.*" matches every file, and case does not count, as on Windows.
QString QtNameFilter(std::u16string_view description, std::u16string_view patterns) {
  QString text = ToQString(description).trimmed();
  // The closing brackets are cut only if a '*' follows the last '('. "Label Files (*.lpb)" with
  // "*.lpb;*.lcb" becomes "Label Files (*.lpb *.LPB *.lcb *.LCB)", while "Report (old)" keeps its
  // brackets and gets a second pair.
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

// Reads description and pattern in turn, separated by '|' or by embedded null characters.
// "Text|*.txt|All|*.*||" gives two pairs: the extra '|' adds an empty fifth part that has no
// partner.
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
  // Keeps the last pattern when the text ends without a separator.
  if (!current.empty()) parts.push_back(current);
  std::vector<std::pair<std::u16string, std::u16string>> pairs;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    // An empty description ends the list, so pairs after a doubled separator are not read.
    if (parts[i].empty()) break;
    pairs.emplace_back(parts[i], parts[i + 1]);
  }
  return pairs;
}

namespace {

// The file dialog remembers its history and view in the toolkit's own settings file: it lives
// beside the user's settings (QtProject.conf), so it goes where they go, a test's store included.
void KeepToolkitStateWithTheSettings() {
  // QSettings::setPath affects only settings objects created afterwards, so callers run this
  // before they build a dialog. Both formats are redirected to the folder that holds the user's
  // settings file.
  const QString folder = QString::fromStdString(SettingsFilePath(Hive::CurrentUser).parent_path().string());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

}  // namespace

FileDialogResult RunFileDialog(const FileDialogRequest& request) {
  // A hook answers in place of the dialog, before the runtime or any widget is touched. When
  // TellUnansweredModal says true, the caller gets an empty result.
  if (Hooks().file) return Hooks().file(request);
  if (TellUnansweredModal(u"file dialog \"" + request.title + u"\"")) return {};
  EnsureUiRuntime();
  KeepToolkitStateWithTheSettings();
  // No folder named: the user's documents, never the folder the program happened to start in.
  const QString folder = request.initialFolder.empty() ? QString::fromStdString(DocumentsFolder().string())
                                                       : ToQString(request.initialFolder);
  ConfirmingFileDialog dialog(OwnerWidget(request.owner), ToQString(request.title), folder);
  QComboBox* choices = nullptr;
  if (!request.choiceItems.empty()) {
    // The added list needs the platform's own dialog, whose layout takes another row.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    choices = new QComboBox(&dialog);
    for (const auto& [id, text] : request.choiceItems) {
      // The id is stored as the item's data, so the choice comes back as an id whatever its
      // position in the list.
      choices->addItem(ToQString(text), id);
      if (id == request.choice) choices->setCurrentIndex(choices->count() - 1);
    }
    if (auto* grid = dynamic_cast<QGridLayout*>(dialog.layout())) {
      // rowCount is one past the last row in use, so the label and list land below the existing
      // controls.
      const int row = grid->rowCount();
      grid->addWidget(new QLabel(ToQString(request.choiceLabel), &dialog), row, 0);
      grid->addWidget(choices, row, 1);
    }
    if (request.choiceActive) {
      // Enables the list according to the selected file, or an empty name when nothing is
      // selected. The reference captures hold because the dialog and the request both outlive
      // exec.
      const auto update = [&dialog, choices, &request] {
        const QStringList picked = dialog.selectedFiles();
        choices->setEnabled(request.choiceActive(picked.isEmpty() ? std::u16string() : FromQString(picked.front())));
      };
      QObject::connect(&dialog, &QFileDialog::currentChanged, choices, update);
      QObject::connect(&dialog, &QFileDialog::filterSelected, choices, update);
      // Typing a name does not change the current file, so the edit field is watched as well. It
      // is found by the object name Qt gives it, and a dialog without such a field simply skips
      // this.
      if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) {
        QObject::connect(name, &QLineEdit::textChanged, choices, [choices, &request](const QString& text) {
          choices->setEnabled(request.choiceActive(FromQString(text)));
        });
      }
    }
  }
  // Called from accept with the first selected file and the choice at that moment. Without a list
  // the request's own choice is passed through, and without a confirm callback each name is
  // accepted.
  dialog.confirm = [&request, choices, &dialog] {
    if (!request.confirm) return true;
    const QStringList picked = dialog.selectedFiles();
    return request.confirm(picked.isEmpty() ? std::u16string() : FromQString(picked.front()),
                           choices != nullptr ? choices->currentData().toInt() : request.choice);
  };
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // When saving, the name may be new. When opening, allowMultiple wins over fileMustExist, and
  // ExistingFiles requires existing files in either case.
  dialog.setFileMode(request.save ? QFileDialog::AnyFile
                                  : request.allowMultiple ? QFileDialog::ExistingFiles
                                  : request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!request.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(ToQString(request.defaultExtension));
  QStringList filters;
  for (const auto& [description, patterns] : SplitFileFilter(request.filter)) filters << QtNameFilter(description, patterns);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // The request counts filters from 1, the list from 0. With three filters, 0 selects the first
    // and 9 the last.
    const int index = std::clamp(request.filterIndex, 1, int(filters.size())) - 1;
    dialog.selectNameFilter(filters[index]);
  }
  if (!request.fileName.empty()) dialog.selectFile(ToQString(request.fileName));
  FileDialogResult result;
  if (dialog.exec() != QDialog::Accepted) return result;
  result.ok = true;
  for (const QString& f : dialog.selectedFiles()) result.files.push_back(FromQString(f));
  result.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
  result.choice = choices != nullptr ? choices->currentData().toInt() : request.choice;
  // indexOf gives -1 for a filter not in the list, which becomes 0 above; the requested index is
  // then returned unchanged, without clamping.
  if (result.filterIndex <= 0) result.filterIndex = request.filterIndex;
  return result;
}

std::optional<std::u16string> BrowseForFolder(std::u16string_view title, std::u16string_view initial, Window* owner) {
  if (Hooks().folder) return Hooks().folder(title, initial);
  if (TellUnansweredModal(u"folder dialog \"" + std::u16string(title) + u"\"")) return std::nullopt;
  EnsureUiRuntime();
  const QString folder = QFileDialog::getExistingDirectory(OwnerWidget(owner), ToQString(title), ToQString(initial));
  // Qt reports a cancelled folder dialog as an empty path.
  if (folder.isEmpty()) return std::nullopt;
  return FromQString(folder);
}

std::optional<COLORREF> ChooseColor(COLORREF initial, Window* owner, std::array<COLORREF, 16>* custom) {
  if (Hooks().color) return Hooks().color(initial);
  if (TellUnansweredModal(u"colour dialog")) return std::nullopt;
  EnsureUiRuntime();
  KeepToolkitStateWithTheSettings();
  // Qt keeps the custom colours itself rather than per call, so the caller's sixteen are loaded
  // before the dialog opens.
  if (custom)
    for (int i = 0; i < 16; ++i) {
      const COLORREF c = (*custom)[i];
      QColorDialog::setCustomColor(i, QColor(RedOf(c), GreenOf(c), BlueOf(c)));
    }
  const QColor chosen = QColorDialog::getColor(QColor(RedOf(initial), GreenOf(initial), BlueOf(initial)), OwnerWidget(owner));
  // Read back before the chosen colour is tested, so the caller's array is updated even when the
  // user cancels.
  if (custom)
    for (int i = 0; i < 16; ++i) {
      const QColor c = QColorDialog::customColor(i);
      (*custom)[i] = RgbColor(c.red(), c.green(), c.blue());
    }
  // Cancelling yields an invalid QColor, which keeps it apart from choosing black.
  if (!chosen.isValid()) return std::nullopt;
  return RgbColor(chosen.red(), chosen.green(), chosen.blue());
}

// Replaces all the hooks at once: one left empty in the new set leads on to the real dialog, not
// to the previous hook. Scopes must end in reverse order to restore the right set.
ScopedCommonDialogHooks::ScopedCommonDialogHooks(CommonDialogHooks hooks) : previous_(std::move(Hooks())) {
  Hooks() = std::move(hooks);
}
ScopedCommonDialogHooks::~ScopedCommonDialogHooks() { Hooks() = std::move(previous_); }

}  // namespace plat
