#pragma once
// The label-document entry of an open-file filter: one entry whose pattern takes every label
// file kind (.lpb and the .lcb, .lsb and .lgb forms).

#include <string>
#include <string_view>

#include "platform/ui/common_dialogs.h"

// Appends "<name with the other kinds in its brackets>\0*.lpb;*.lcb;*.lsb;*.lgb\0" to `filter`
// and counts one more custom filter. With `defaultExtension`, the extension without its point
// becomes the dialog's default and the new entry its selected one. Nothing when the extension or
// the name is empty.
void AppendDocumentFilter(std::u16string& filter, plat::FileDialogRequest& request, int& customFilters,
                          std::u16string_view filterExtension, std::u16string_view filterName,
                          std::u16string* defaultExtension);
