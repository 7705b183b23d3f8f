// The pictogram page's window-free rules.
#include "design/wizards/ghs/ghs_pictogram_choice.h"

#include <filesystem>

#include "design/shell/tavik_app.h"
#include "platform/base/path.h"

namespace fs = std::filesystem;

bool PictogramTypeFromPath(std::u16string_view path, std::int32_t* type) {
  std::u16string appPath;
  theApp().GetRegString(0, &appPath);
  // The folder compared as a folder, not as text cut out of the path, so that the same words
  // elsewhere in the path cannot make a file of another folder pass.
  const fs::path folder =
      plat::ToFileSystemPath(appPath + CTavikApp::LoadStringRes(GhsLabelState::kMsgPictogramFolder)).lexically_normal();
  const fs::path file = plat::ToFileSystemPath(path).lexically_normal();
  if (file.parent_path() != folder) return false;
  // The title as written: the folder look-up may have matched another case of the name.
  const std::u16string_view name = path.substr(path.find_last_of(u"/\\") + 1);
  if (!name.ends_with(u".lcb")) return false;
  const std::u16string title(name.substr(0, name.size() - 4));
  for (std::int32_t t = 0; t < GhsPictogramSlot::kTypeCount; ++t) {
    GhsPictogramSlot slot;
    slot.m_type = t;
    if (!title.empty() && slot.GetTypeName() == title) {
      *type = t;
      return true;
    }
  }
  return false;
}

GhsPictogramRowState PictogramRowState(const GhsPictogramSlot& slot) {
  GhsPictogramRowState row;
  if (slot.m_available != 1) return row;
  row.enabled = true;
  row.changeEnabled = slot.m_enabled == 1;
  row.showsName = true;
  row.name = slot.GetTypeName();
  return row;
}
