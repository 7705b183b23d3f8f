#pragma once
// The standard dialogs: open and save a file with type filters, pick a folder, choose a colour.
// Tests answer them through a hook instead of a user.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ui_types.h"

namespace plat {

class Window;

struct FileDialogRequest {
  bool save = false;
  std::u16string title;
  std::u16string initialFolder;
  std::u16string fileName;     // proposed name
  std::u16string defaultExtension;  // added to a typed name without one ("lpb")
  // Pairs of description and patterns, separated by '|' or by null characters, the pattern
  // list itself separated by ';': "Label Files (*.lpb)|*.lpb|All Files (*.*)|*.*||".
  std::u16string filter;
  int filterIndex = 1;         // 1-based
  bool allowMultiple = false;
  bool overwritePrompt = true;
  bool fileMustExist = true;
  Window* owner = nullptr;
  // A list added below the file name, under a label: items by id and the selected id. While
  // `choiceActive` says no for the name typed, the list is shown but takes no choice.
  std::u16string choiceLabel;
  std::vector<std::pair<int, std::u16string>> choiceItems;
  int choice = -1;
  std::function<bool(std::u16string_view fileName)> choiceActive;
  // Asked when the user confirms a name, with the chosen item; false keeps the dialog open.
  std::function<bool(std::u16string_view fileName, int choice)> confirm;
};

struct FileDialogResult {
  bool ok = false;
  std::vector<std::u16string> files;
  int filterIndex = 1;
  int choice = -1;  // the added list's chosen item id
};

// The filter's pairs of description and patterns.
std::vector<std::pair<std::u16string, std::u16string>> SplitFileFilter(std::u16string_view filter);

FileDialogResult RunFileDialog(const FileDialogRequest& request);
// The chosen folder, or nothing when cancelled.
std::optional<std::u16string> BrowseForFolder(std::u16string_view title, std::u16string_view initialFolder, Window* owner = nullptr);
// The chosen colour, or nothing when cancelled. `customColors` (16 entries) are offered and
// take the dialog's custom colours back.
std::optional<COLORREF> ChooseColor(COLORREF initial, Window* owner = nullptr, std::array<COLORREF, 16>* customColors = nullptr);

// Hooks that stand in for the user; an unset member leaves that dialog to the user.
struct CommonDialogHooks {
  std::function<FileDialogResult(const FileDialogRequest&)> file;
  std::function<std::optional<std::u16string>(std::u16string_view title, std::u16string_view initial)> folder;
  std::function<std::optional<COLORREF>(COLORREF initial)> color;
};

class ScopedCommonDialogHooks {
 public:
  explicit ScopedCommonDialogHooks(CommonDialogHooks hooks);
  ~ScopedCommonDialogHooks();
  ScopedCommonDialogHooks(const ScopedCommonDialogHooks&) = delete;
  ScopedCommonDialogHooks& operator=(const ScopedCommonDialogHooks&) = delete;

 private:
  CommonDialogHooks previous_;
};

}  // namespace plat
