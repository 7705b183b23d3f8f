#pragma once
// The wizards' user template stores on disk: a root folder of group folders holding the
// templates, named by the wizard's tag part up to "[END]" and the user's name. The GHS and the
// safety-sign wizards keep one store each; what differs between them is a parameter set.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What one wizard's store and its two dialogs are made of.
struct UserTemplateStoreKind {
  unsigned openDialog, saveDialog;  // dialog templates
  std::u16string_view extension;    // ".lgb"
  int locationSetting;              // the settings value under \Path holding the root
  std::u16string* (*locationBuffer)();  // the application's copy of the root
  std::u16string_view fallback;     // below the program folder, when the root cannot be entered
  std::u16string_view firstGroup;   // the group a fresh store gets
  // Open dialog: file list, group combo box, preview, location button; save dialog: location.
  unsigned openFiles, openGroups, openPreview, openLocation, saveLocation;
};

extern const UserTemplateStoreKind kGhsUserTemplates;
extern const UserTemplateStoreKind kSafetySignUserTemplates;

// The store's root made, with the first group folder `firstGroup` when it has none, so that the
// open and save dialogs find a group on a fresh installation. False when it cannot be made.
bool PrepareUserTemplateStore(const std::filesystem::path& root, std::u16string_view firstGroup);

// A template of a group as the dialogs list it: the text after the first "[END]" (extension
// included) and the whole file name.
struct UserTemplateFile {
  std::u16string userName, fileName;
  bool operator==(const UserTemplateFile&) const = default;
};
// The group's files ending in `extension` whose name holds "[END]" followed by more than four
// characters, in name order.
std::vector<UserTemplateFile> ListUserTemplates(const std::filesystem::path& group, std::u16string_view extension);
