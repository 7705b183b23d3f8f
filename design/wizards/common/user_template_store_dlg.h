#pragma once
// What the user template open and save dialogs do alike on their store: entering the root (or the
// fallback folder), the group combo box, entering a group (or the next one that can be), the
// template list and storing a new location.

#include <filesystem>
#include <string>
#include <vector>

#include "design/wizards/common/user_templates.h"
#include "platform/ui/dialog.h"

namespace plat {
class ComboBox;
class ListView;
}  // namespace plat

namespace user_template_store {

inline constexpr unsigned kMsgFolderUnusable = 43137;
inline constexpr unsigned kMsgNoGroup = 43142;
inline constexpr unsigned kMsgNoGroupCreate = 43141;
inline constexpr unsigned kMsgRegistrationFailed = 43140;
inline constexpr unsigned kMsgGroupUnusable = 34143;
inline constexpr unsigned kMsgOverwrite = 43153;
inline constexpr unsigned kMsgSpecifyLocation = 43151;
inline constexpr unsigned kNewGroupName = 34142;

void Notice(plat::Dialog& dialog, unsigned message);
// The program folder's fallback store of the kind.
std::filesystem::path FallbackFolder(const UserTemplateStoreKind& kind);
// Makes sure `root` can be entered: else says 43137 and takes the fallback folder; when that
// cannot be entered either (or was the root already) the dialog ends cancelled and false returns.
bool EnterRoot(plat::Dialog& dialog, const UserTemplateStoreKind& kind, std::filesystem::path& root);
// The root's group folders into the combo box (and `groups`), in name order; -1 when the root
// cannot be entered.
int FillGroups(plat::ComboBox* combo, const std::filesystem::path& root, std::vector<std::u16string>& groups);
// The group to list: `group` when it can be entered, else (after 34143) the first of the combo
// box that can, selected there; -1 when none can.
int EnterGroup(plat::Dialog& dialog, plat::ComboBox* combo, const std::filesystem::path& root,
               const std::vector<std::u16string>& groups, int group);
// The group's templates: user name and file name, the first item focused but not selected.
void FillTemplates(plat::ListView* list, const std::filesystem::path& group, std::u16string_view extension);
// The store's new root into the application's copy and the settings.
void StoreLocation(const UserTemplateStoreKind& kind, const std::filesystem::path& root);

}  // namespace user_template_store
