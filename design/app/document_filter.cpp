/*
 * Adds one entry to a file-dialog filter, a shown name and a pattern list that each end in a null
 * character.
 */
#include "design/app/document_filter.h"

#include "platform/system/resources.h"

void AppendDocumentFilter(std::u16string& filter, plat::FileDialogRequest& request, int& customFilters,
                          std::u16string_view filterExtension, std::u16string_view filterName,
                          std::u16string* defaultExtension) {
  if (filterExtension.empty() || filterName.empty()) return;
  if (defaultExtension) {
    *defaultExtension = std::u16string(filterExtension.substr(filterExtension.front() == u'.' ? 1 : 0));
    request.defaultExtension = *defaultExtension;
    // The index counts from one and is taken before the counter goes up, so the first entry gets
    // 1.
    request.filterIndex = customFilters + 1;
  }
  const plat::Resources& res = plat::ProgramResources();
  const std::u16string lcb = res.String(129), lsb = res.String(161), lgb = res.String(44800);
  const std::size_t start = filter.size();
  filter += filterName;
  // The search starts at this entry's own name, so brackets of earlier entries stay untouched.
  const std::size_t close = filter.find(u')', start);
  if (close != std::u16string::npos) filter.insert(close, u", *" + lgb + u", *" + lsb + u", *" + lcb);
  filter += u'\0';
  filter += u"*" + std::u16string(filterExtension) + u";*" + lcb + u";*" + lsb + u";*" + lgb;
  filter += u'\0';
  ++customFilters;
}
