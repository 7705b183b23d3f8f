// The store steps the user template dialogs share.
#include "design/wizards/common/user_template_store_dlg.h"

#include "design/document/dialogs/template_folders.h"
#include "design/shell/tavik_app.h"
#include "platform/base/path.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace fs = std::filesystem;
using template_folders::IsReadableFolder;

namespace user_template_store {

// Gives both template dialogs one way through their store, keeping no state of its own: root,
// group names and controls belong to the caller. EnterRoot goes first, as it may change the root
// handed to the later calls. FillGroups then fills the combo box and the vector in the same order,
// which lets EnterGroup use one index for both.
void Notice(plat::Dialog& dialog, unsigned message) {
  plat::MessageBoxById(message, plat::MB_OK | plat::MB_ICONEXCLAMATION, &dialog);
}

fs::path FallbackFolder(const UserTemplateStoreKind& kind) {
  return plat::ToFileSystemPath(CTavikApp::GetModuleFolder()) / plat::ToFileSystemPath(kind.fallback);
}

bool EnterRoot(plat::Dialog& dialog, const UserTemplateStoreKind& kind, fs::path& root) {
  if (IsReadableFolder(root)) return true;
  const fs::path fallback = FallbackFolder(kind);
  Notice(dialog, kMsgFolderUnusable);
  // A root equal to the fallback has just failed the check, so there is nothing left to try.
  // `root` keeps its value then.
  if (root == fallback || !IsReadableFolder(fallback)) {
    dialog.EndDialog(plat::IDCANCEL);
    return false;
  }
  root = fallback;
  return true;
}

int FillGroups(plat::ComboBox* combo, const fs::path& root, std::vector<std::u16string>& groups) {
  if (combo == nullptr) return -1;
  combo->ResetContent();
  // Emptied along with the combo box before the root is checked, so an unreadable root leaves both
  // empty.
  groups.clear();
  if (!IsReadableFolder(root)) return -1;
  groups = template_folders::ListGroups(root);
  for (const auto& group : groups) combo->AddString(group);
  return static_cast<int>(groups.size());
}

int EnterGroup(plat::Dialog& dialog, plat::ComboBox* combo, const fs::path& root, const std::vector<std::u16string>& groups,
               int group) {
  const auto enterable = [&](int i) {
    // The range is checked before indexing, so a combo box's -1 is allowed. An empty name would
    // test the root itself.
    return i >= 0 && i < static_cast<int>(groups.size()) && !groups[static_cast<std::size_t>(i)].empty() &&
           IsReadableFolder(root / plat::ToFileSystemPath(groups[static_cast<std::size_t>(i)]));
  };
  if (enterable(group)) return group;
  Notice(dialog, kMsgGroupUnusable);
  // Searches from the start, not from `group`: if 1 was asked for and only 2 can be entered, the
  // result is 2.
  for (int i = 0; i < static_cast<int>(groups.size()); ++i) {
    if (enterable(i)) {
      combo->SetCurSel(i);
      return i;
    }
  }
  return -1;
}

void FillTemplates(plat::ListView* list, const fs::path& group, std::u16string_view extension) {
  if (list == nullptr) return;
  list->DeleteAllItems();
  for (const UserTemplateFile& file : ListUserTemplates(group, extension)) {
    // Inserting at the current count appends, which keeps the order of the listing.
    const int item = list->InsertItem(list->GetItemCount(), file.userName);
    list->SetItemText(item, 1, file.fileName);
  }
}

void StoreLocation(const UserTemplateStoreKind& kind, const fs::path& root) {
  std::u16string* buffer = kind.locationBuffer();
  *buffer = plat::FromFileSystemPath(root);
  theApp().SetRegString(kind.locationSetting, *buffer);
}

}  // namespace user_template_store
