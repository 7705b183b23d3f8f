#pragma once
// The parts of a zip package read with bounds (inside platform/workbook only).

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plat::workbook_detail {

class ZipPackage {
 public:
  ~ZipPackage();
  // Null when the file is no zip or holds more than `maxParts` entries.
  static std::unique_ptr<ZipPackage> Open(const std::filesystem::path& path, int maxParts);
  const std::vector<std::string>& Names() const { return names_; }
  bool Has(const std::string& name) const;
  // The unpacked part; nothing when missing, broken, or longer than `maxBytes`.
  std::optional<std::string> Read(const std::string& name, std::uint64_t maxBytes);

 private:
  void* handle_ = nullptr;
  std::vector<std::string> names_;
};

// Writes a new zip file of named parts (deflated); false when it cannot.
bool WriteZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& parts);

// Expat over one XML text: element starts with their attributes, element ends, character data.
// Names keep no namespace prefix. False when the XML is broken.
struct XmlHandlers {
  std::function<void(const std::string& name, const std::map<std::string, std::string>& attributes)> start;
  std::function<void(const std::string& name)> end;
  std::function<void(std::string_view text)> text;
};
bool ParseXml(const std::string& xml, const XmlHandlers& handlers);

// A package part's path resolved against the folder of the part that names it.
std::string ResolvePart(const std::string& base, const std::string& target);

}  // namespace plat::workbook_detail
