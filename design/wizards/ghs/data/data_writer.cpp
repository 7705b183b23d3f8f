/*
 * Sets up a generator's process, with the settings folder switched before the resources and the
 * application object are touched.
 */
#include "design/wizards/ghs/data/data_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "design/shell/tavik_app.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"

std::optional<std::filesystem::path> StartDataWriter(const char* tool, const std::filesystem::path& resources,
                                                     const std::filesystem::path& out) {
  // For the tool make_ghs_data and the output /data/ghs this is /data/.make_ghs_data_settings.
  const std::filesystem::path settings = out.parent_path() / (std::string(".") + tool + "_settings");
  std::filesystem::create_directories(settings);
  setenv("TAVIK_SETTINGS_DIR", settings.c_str(), 1);
  // Settings read before the switch must not linger.
  plat::ResetSettingsCache();
  std::string error;
  auto english = plat::ResourceSet::LoadFolder(resources, &error);
  if (!english) {
    std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
    return std::nullopt;
  }
  plat::SetProgramResources(plat::Resources(nullptr, std::move(english)));
  theApp().m_ansiCodePage = 1252;
  return settings;
}
