#pragma once
// The user template store on disk: its root folder holds group folders, which hold the templates.

#include <filesystem>

#include <string_view>

inline constexpr char16_t kGhsFirstGroupName[] = u"GHS Labels";
inline constexpr char16_t kSafetyFirstGroupName[] = u"Safety Signs";

// The store's root made, with a first group folder when it has none, so that the open and save
// dialogs find a group on a fresh installation. False when it cannot be made. The GHS and the
// safety-sign wizards each keep a store of their own.
bool PrepareUserTemplateStore(const std::filesystem::path& root, std::u16string_view firstGroup);
