// Bounded reading of zip packages (minizip), zip writing, and expat over one XML part.

#include "platform/workbook/zip_package.h"

#include <expat.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstring>

namespace plat::workbook_detail {

// Gives bounded access to the entries of a zip file, writes new ones, and runs expat over a part's
// XML. An open package owns one unzip handle with a single current entry, which each Read moves,
// so reads on one package must not overlap. ParseXml passes a context to the expat callbacks,
// which strip namespaces and forward to the caller's handlers. ResolvePart turns the targets found
// in such XML into names that Read accepts.
ZipPackage::~ZipPackage() {
  if (handle_ != nullptr) unzClose(handle_);
}

std::unique_ptr<ZipPackage> ZipPackage::Open(const std::filesystem::path& path, int maxParts) {
  unzFile zip = unzOpen64(path.c_str());
  if (zip == nullptr) return nullptr;
  // Takes ownership of the handle before the listing starts, so each early return below also
  // closes the file.
  auto package = std::unique_ptr<ZipPackage>(new ZipPackage);
  package->handle_ = zip;
  int status = unzGoToFirstFile(zip);
  while (status == UNZ_OK) {
    // Checked before an entry is added: a package with exactly maxParts entries opens, and one
    // more is refused.
    if (int(package->names_.size()) >= maxParts) return nullptr;
    char name[1024];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) return nullptr;
    package->names_.emplace_back(name);
    status = unzGoToNextFile(zip);
  }
  // The walk must finish by reaching the end of the list; another status means the directory is
  // damaged and the names are incomplete.
  if (status != UNZ_END_OF_LIST_OF_FILE) return nullptr;
  return package;
}

bool ZipPackage::Has(const std::string& name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::optional<std::string> ZipPackage::Read(const std::string& name, std::uint64_t maxBytes) {
  // Part names compare without regard to case, as the package format says.
  if (unzLocateFile(handle_, name.c_str(), 2) != UNZ_OK) return std::nullopt;
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(handle_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return std::nullopt;
  // Refuses an entry that admits to being too large before anything is unpacked.
  if (info.uncompressed_size > maxBytes) return std::nullopt;
  if (unzOpenCurrentFile(handle_) != UNZ_OK) return std::nullopt;
  std::string out;
  // Reserves at most 16 MiB up front, so a false size in the header cannot force a large
  // allocation.
  out.reserve(std::size_t(std::min<std::uint64_t>(info.uncompressed_size, 1u << 24)));
  char buffer[65536];
  int got;
  // The stated size is not trusted: what inflates past the bound is refused.
  while ((got = unzReadCurrentFile(handle_, buffer, sizeof buffer)) > 0) {
    if (out.size() + std::size_t(got) > maxBytes) {
      unzCloseCurrentFile(handle_);
      return std::nullopt;
    }
    out.append(buffer, std::size_t(got));
  }
  const int closed = unzCloseCurrentFile(handle_);
  // Closing reports a checksum mismatch once the entry has been read to its end, so its result
  // matters as much as the last read's.
  if (got < 0 || closed != UNZ_OK) return std::nullopt;
  return out;
}

bool WriteZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& parts) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return false;
  bool ok = true;
  for (const auto& [name, bytes] : parts) {
    zip_fileinfo info{};
    if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, bytes.size() >= 0xFFFFFFFFull) != ZIP_OK ||
        zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size())) != ZIP_OK || zipCloseFileInZip(zip) != ZIP_OK) {
      ok = false;
      break;
    }
  }
  // zipClose comes first in the test, so it runs after a failed entry too and the handle is
  // released. It also writes the directory, without which the file is no zip.
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

namespace {

std::string LocalName(const char* name) {
  // Expat runs with namespaces on and the separator '|': "uri|local".
  const char* bar = std::strrchr(name, '|');
  // Cuts at the last bar, so "uri|sheet" becomes "sheet"; a name in no namespace has no bar and is
  // kept whole.
  return bar != nullptr ? bar + 1 : name;
}

// Expat hands its callbacks one pointer, so this bundles the caller's handlers with the parser
// that OnEntityDecl has to stop.
struct ParseContext {
  const XmlHandlers* handlers;
  XML_Parser parser;
};

void XMLCALL OnStart(void* data, const char* name, const char** attrs) {
  const XmlHandlers* h = static_cast<ParseContext*>(data)->handlers;
  if (!h->start) return;
  std::map<std::string, std::string> attributes;
  // Expat passes names and values alternately in one array ended by a null. Two attributes that
  // differ only in namespace share a key here, and the later one stays.
  for (int i = 0; attrs[i] != nullptr; i += 2) attributes[LocalName(attrs[i])] = attrs[i + 1];
  h->start(LocalName(name), attributes);
}

void XMLCALL OnEnd(void* data, const char* name) {
  const XmlHandlers* h = static_cast<ParseContext*>(data)->handlers;
  if (h->end) h->end(LocalName(name));
}

void XMLCALL OnText(void* data, const char* text, int length) {
  const XmlHandlers* h = static_cast<ParseContext*>(data)->handlers;
  // The text is not null-terminated, so the length must go with it.
  if (h->text) h->text(std::string_view(text, std::size_t(length)));
}

// Entity declarations are refused: the workbook formats use none, and they are the way to
// blow a small part up into a large text.
void XMLCALL OnEntityDecl(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                          const XML_Char*, const XML_Char*) {
  // XML_FALSE makes the stop final: XML_Parse returns an error and ParseXml reports the part as
  // broken.
  XML_StopParser(static_cast<ParseContext*>(data)->parser, XML_FALSE);
}

}  // namespace

// The handlers are used only during the call. Callbacks may already have run when it returns
// false, so callers must discard what they gathered.
bool ParseXml(const std::string& xml, const XmlHandlers& handlers) {
  XML_Parser parser = XML_ParserCreateNS(nullptr, '|');
  if (parser == nullptr) return false;
  ParseContext context{&handlers, parser};
  XML_SetUserData(parser, &context);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  XML_SetEntityDeclHandler(parser, OnEntityDecl);
  bool ok = true;
  // Parts larger than an int are fed in pieces.
  std::size_t at = 0;
  // The body runs at least once, so an empty text still reaches expat, which rejects it for having
  // no element. A 1.5 GiB part goes in two calls, and only the second is marked as last.
  do {
    const std::size_t n = std::min<std::size_t>(xml.size() - at, 1u << 30);
    const bool last = at + n == xml.size();
    if (XML_Parse(parser, xml.data() + at, int(n), last) != XML_STATUS_OK) {
      ok = false;
      break;
    }
    at += n;
  } while (at < xml.size());
  XML_ParserFree(parser);
  return ok;
}

std::string ResolvePart(const std::string& base, const std::string& target) {
  // A target with a leading slash starts from the package root, so the base folder is not used.
  if (!target.empty() && target[0] == '/') return target.substr(1);
  std::string folder = base.substr(0, base.rfind('/') == std::string::npos ? 0 : base.rfind('/') + 1);
  std::vector<std::string> parts;
  std::string whole = folder + target;
  std::size_t at = 0;
  // A target ending in a slash gives one more, empty piece, which is dropped like other empty
  // pieces.
  while (at <= whole.size()) {
    std::size_t end = whole.find('/', at);
    if (end == std::string::npos) end = whole.size();
    const std::string piece = whole.substr(at, end - at);
    if (piece == "..") {
      // With base "xl/workbook.xml", "../data/a.xml" becomes "data/a.xml". Steps above the root
      // are ignored, so the result stays inside the package.
      if (!parts.empty()) parts.pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts.push_back(piece);
    }
    at = end + 1;
  }
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

}  // namespace plat::workbook_detail
