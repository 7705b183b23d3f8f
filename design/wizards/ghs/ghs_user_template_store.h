#pragma once
// The user template store on disk: its root folder holds group folders, which hold the templates.

#include <filesystem>

inline constexpr char16_t kGhsFirstGroupName[] = u"GHS Labels";

// The store's root made, with a first group folder when it has none, so that the open and save
// dialogs find a group on a fresh installation. False when it cannot be made.
bool PrepareUserTemplateStore(const std::filesystem::path& root);
