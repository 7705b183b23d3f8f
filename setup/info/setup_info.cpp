/*
 * Answers, for one operating system, which printers, port monitors and USB drivers a setup
 * description in INI form offers and which files they need. Load parses the description, finds the
 * number of the OS line that names the system, and builds three lists from the bottom up, in which
 * an entry refers to the list below by position. Names and services are then looked up in the
 * shared document on demand, while LoadPrinter, LoadPortMonitor and LoadUsbDriver copy one entry
 * in full into its own member. They depend on the lists, disk folders and OS number left by Load,
 * so it has to succeed first.
 */
#include "setup/info/setup_info.h"

#include <algorithm>
#include <new>

#include "platform/base/text.h"
#include "platform/system/profile_file.h"

namespace kpssetup {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kValueBufferChars = 4096;
constexpr std::size_t kMaxFieldChars = 255;
// At most 255 entries keeps list positions within 0 to 254, which the std::uint8_t references of
// BuildList can hold.
constexpr std::size_t kMaxEntries = 255;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Case-blind text order, as the version compare needs it.
int CompareNoCase(std::u16string_view a, std::u16string_view b) {
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return lower(a[i]) < lower(b[i]) ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A medium path of the description ('\' between folders) as a file-system folder ending in '/'.
fs::path FolderPath(std::u16string text) {
  // Slashes are turned first, so that a trailing '\' counts as the ending and is not doubled.
  // Empty text stays empty instead of becoming the root "/".
  std::replace(text.begin(), text.end(), u'\\', u'/');
  if (text.empty()) return {};
  if (text.back() != u'/') text += u'/';
  return fs::path(plat::ToUtf8(text));
}

// The folder as text ending in '/'.
std::u16string FolderText(const fs::path& folder) {
  std::u16string text = plat::FromUtf8(folder.string());
  if (text.empty() || text.back() != u'/') text += u'/';
  return text;
}

}  // namespace

// A missing document or key and an overlong value all come back as empty text, which callers take
// for "not given".
std::u16string CProfileFile::Value(std::u16string_view key) const {
  const std::u16string* value = document_ ? document_->FindValue(section_, key) : nullptr;
  if (!value) return {};
  std::u16string text = plat::UnquoteProfileValue(*value);
  // A value that fills the buffer may have been cut: it is not trusted.
  if (text.size() >= kValueBufferChars - 1) return {};
  return text;
}

// Fields count from 1, and one that is not there is empty: in "'Model A' , SEC, 2" field 1 is
// Model A and field 4 is empty. Commas split before quotes are looked at, so a quoted comma still
// separates.
std::u16string CProfileFile::SplitField(std::u16string_view value, int n) {
  if (n < 1) return {};
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const std::size_t comma = value.find(u',', start);
    if (comma == std::u16string_view::npos) return {};
    start = comma + 1;
  }
  // After the last comma find gives npos, and npos - start still reaches past the end, so substr
  // takes the rest.
  std::u16string_view field = value.substr(start, value.find(u',', start) - start);
  while (!field.empty() && IsBlank(field.front())) field.remove_prefix(1);
  while (!field.empty() && IsBlank(field.back())) field.remove_suffix(1);
  // Quotes go after the blanks, one from either end, so blanks inside quotes are kept. The second
  // test for empty covers a field that was a single quote mark.
  if (!field.empty() && (field.front() == u'\'' || field.front() == u'"')) field.remove_prefix(1);
  if (!field.empty() && (field.back() == u'\'' || field.back() == u'"')) field.remove_suffix(1);
  return std::u16string(field.substr(0, kMaxFieldChars));
}

// Reads the leading digits only: "12ab" is 12, and "", "-5" and "x" are 0.
int CProfileFile::ReadNumber(std::u16string_view text) {
  long long n = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    // Capped at every step, so n * 10 + 9 stays far inside long long however many digits come.
    n = std::min<long long>(n * 10 + (c - u'0'), 0x7FFFFFFF);
  }
  return static_cast<int>(n);
}

std::u16string CProfileFile::Field(std::u16string_view key, int n) const { return SplitField(Value(key), n); }

// The default stands in for an empty field only; text without leading digits is 0.
int CProfileFile::Number(std::u16string_view key, int n, int defaultValue) const {
  const std::u16string field = Field(key, n);
  return field.empty() ? defaultValue : ReadNumber(field);
}

std::u16string CProfileFile::NumberedKey(int number) const {
  return prefix_ + plat::FromUtf8(std::to_string(number));
}

std::vector<std::u16string> CProfileFile::KeyNames() const {
  if (section_.empty() || !document_) return {};
  return document_->KeyNames(section_);
}

std::u16string_view CSetupInfo::OsTag(int osCode) {
  static constexpr std::u16string_view kTags[] = {
      u"95",    u"98",      u"ME",     u"NT",     u"2000",  u"XP",      u"2003",  u"XP64",
      u"200364", u"VISTA",  u"VISTA64", u"2008",  u"200864", u"Win7",   u"Win764", u"2008R2",
      u"Win8",  u"Win864",  u"2012",   u"Win81",  u"Win8164", u"2012R2", u"Win10", u"Win1064"};
  return osCode >= 1 && osCode <= 24 ? kTags[osCode - 1] : std::u16string_view();
}

// Turns "2:drivers\x64" into the folder of disk 2 plus drivers/x64/. Without a colon, or with a
// number outside 1 to the disk count, the result is empty and *disk stays 0; "2:" alone is the
// disk folder itself.
fs::path CSetupInfo::ResolveFileRef(std::u16string_view ref, int* disk) const {
  if (disk) *disk = 0;
  const std::size_t colon = ref.find(u':');
  if (colon == std::u16string_view::npos) return {};
  const int number = CProfileFile::ReadNumber(ref.substr(0, colon));
  if (number < 1 || number > static_cast<int>(disks_.size())) return {};
  if (disk) *disk = number;
  const std::u16string_view rest = ref.substr(colon + 1);
  // A path from the medium's root: this system has no drives, so it starts at the root folder.
  if (!rest.empty() && rest.front() == u'\\') return FolderPath(std::u16string(rest));
  return FolderPath(FolderText(disks_[number - 1]) + std::u16string(rest));
}

// The value names a section and a folder, as in "SEC, 1:sub". The key names of that section are
// the file names; an empty value gives an empty list.
FileList CSetupInfo::ReadListRef(std::u16string_view value) const {
  FileList list;
  const std::u16string section = CProfileFile::SplitField(value, 1);
  list.folder = ResolveFileRef(CProfileFile::SplitField(value, 2));
  CProfileFile reader(file_);
  reader.SetSection(section);
  list.files = reader.KeyNames();
  return list;
}

std::u16string CSetupInfo::EntrySection(std::u16string_view section, int nameNumber) const {
  CProfileFile reader(file_);
  reader.SetSection(std::u16string(section));
  reader.SetKeyPrefix(u"Name");
  return reader.Field(reader.NumberedKey(nameNumber), 2);
}

// Reads the entry's line for the loaded system, OS2 when osIndex_ is 2. Field 1 names the detail
// section, field 2 is the source folder and field 3, for printers, the connection kinds.
std::u16string CSetupInfo::OsField(std::u16string_view entrySection, int n) const {
  CProfileFile reader(file_);
  reader.SetSection(std::u16string(entrySection));
  reader.SetKeyPrefix(u"OS");
  return reader.Field(reader.NumberedKey(osIndex_), n);
}

// Keeps the NameN lines whose section has a line for the loaded system, so osIndex_ must be set
// before. below is null for the lowest list, whose entries refer to nothing.
std::vector<CSetupInfo::Listed> CSetupInfo::BuildList(std::u16string_view section, const std::vector<Listed>* below,
                                                      std::u16string_view belowSection) const {
  CProfileFile reader(file_);
  reader.SetSection(std::u16string(section));
  reader.SetKeyPrefix(u"Name");
  const int count = std::min<int>(reader.Number(u"Entry", 1, 0), kMaxEntries);
  std::vector<Listed> list;
  for (int n = 1; n <= count; ++n) {
    const std::u16string value = reader.Value(reader.NumberedKey(n));
    const std::u16string entrySection = CProfileFile::SplitField(value, 2);
    CProfileFile os(file_);
    os.SetSection(entrySection);
    os.SetKeyPrefix(u"OS");
    // Skipped lines make positions and numbers drift apart: if only Name1 and Name3 apply, Name3
    // is at position 1. That is why nameNumber is kept.
    if (entrySection.empty() || os.Value(os.NumberedKey(osIndex_)).empty()) continue;
    Listed entry;
    entry.nameNumber = n;
    if (below) {
      // Room for one reference per entry of the section below.
      CProfileFile counter(file_);
      counter.SetSection(std::u16string(belowSection));
      const std::size_t room = std::min<int>(counter.Number(u"Entry", 1, 0), kMaxEntries);
      const std::size_t fields = std::count(value.begin(), value.end(), u',') + 1;
      // From field 3 on, the fields are NameN numbers of the section below, stored as positions.
      // With below holding 1, 3 and 4, "Model A, SEC, 3, 2, 4" gives the refs 1 and 2; number 2 is
      // not in the list and is dropped. Text that is no number reads as 0 and matches nothing, as
      // numbers start at 1.
      for (std::size_t f = 3; f <= fields && entry.refs.size() < room; ++f) {
        const int number = CProfileFile::ReadNumber(CProfileFile::SplitField(value, static_cast<int>(f)));
        for (std::size_t pos = 0; pos < below->size(); ++pos) {
          if ((*below)[pos].nameNumber == number) {
            entry.refs.push_back(static_cast<std::uint8_t>(pos));
            break;
          }
        }
      }
    }
    list.push_back(std::move(entry));
  }
  return list;
}

// Starts from an empty object, so nothing of an earlier description survives. An unknown code, a
// version above kNewestVersion or running out of memory gives false and leaves the object empty.
bool CSetupInfo::Load(int osCode, std::u16string_view fileName, const fs::path& folder) {
  *this = CSetupInfo();
  const std::u16string_view tag = OsTag(osCode);
  if (tag.empty()) return false;
  try {
    folder_ = folder;
    file_ = std::make_shared<const plat::ProfileDocument>(plat::ReadProfileDocument(folder / plat::ToUtf8(fileName)));
    CProfileFile reader(file_);
    reader.SetSection(u"Information");
    const std::u16string version = reader.Value(u"Version");
    if (!version.empty() && CompareNoCase(version, kNewestVersion) > 0) {
      *this = CSetupInfo();
      return false;
    }
    products_ = reader.Value(u"Products").substr(0, kMaxFieldChars);

    reader.SetSection(u"OS");
    reader.SetKeyPrefix(u"OS");
    const int osKeys = std::min<int>(reader.Number(u"Entry", 1, 0), kMaxEntries);
    for (int n = 1; n <= osKeys; ++n) {
      const std::u16string value = reader.Value(reader.NumberedKey(n));
      const std::size_t fields = std::count(value.begin(), value.end(), u',') + 1;
      for (std::size_t f = 1; f <= fields; ++f) {
        // The break leaves only the loop over fields, so when several OS lines name the system the
        // last one counts: with OS1=Win7,Win10 and OS2=Win10 the index is 2.
        if (plat::EqualsNoCase(CProfileFile::SplitField(value, static_cast<int>(f)), tag)) {
          osIndex_ = n;
          break;
        }
      }
    }

    reader.SetSection(u"DiskInfo");
    reader.SetKeyPrefix(u"");
    const int disks = std::min<int>(reader.Number(u"Entry", 1, 0), kMaxEntries);
    for (int n = 1; n <= disks; ++n) {
      // A folder is pushed for every number, even when the key is missing, because disk n is
      // looked up at disks_[n - 1]. An empty field stands for the description's own folder.
      const std::u16string field = reader.Field(reader.NumberedKey(n), 2);
      if (!field.empty() && field.front() == u'\\') disks_.push_back(FolderPath(field));
      else disks_.push_back(FolderPath(FolderText(folder) + field));
    }

    // The order matters: BuildList looks numbers up in the finished list below and stores
    // positions in it, so a list must not be sorted or shortened afterwards.
    usbDrivers_ = BuildList(u"WDM", nullptr, u"");
    portMonitors_ = BuildList(u"PortMonitor", &usbDrivers_, u"WDM");
    printers_ = BuildList(u"PrinterDriver", &portMonitors_, u"PortMonitor");
    reader.SetSection(u"PortMonitor");
    portMonitorFlag_ = reader.Number(u"Flag", 1, 0);
    return true;
  } catch (const std::bad_alloc&) {
    *this = CSetupInfo();
    return false;
  }
}

std::u16string CSetupInfo::PrinterName(int i) const {
  if (i < 0 || i >= PrinterCount()) return {};
  CProfileFile reader(file_);
  reader.SetSection(u"PrinterDriver");
  reader.SetKeyPrefix(u"Name");
  return reader.Field(reader.NumberedKey(printers_[i].nameNumber), 1);
}

unsigned CSetupInfo::ConnectionKinds(int i) const {
  if (i < 0 || i >= PrinterCount()) return 0;
  const std::u16string kinds = OsField(EntrySection(u"PrinterDriver", printers_[i].nameNumber), 3);
  // The whole field must match, so the order of the parts matters: "LPT/USB" gives both bits,
  // "USB/LPT" gives 0.
  static constexpr std::pair<std::u16string_view, unsigned> kTable[] = {
      {u"LPT", kConnectParallel},
      {u"USB", kConnectUsb},
      {u"LAN", kConnectLan},
      {u"LPT/USB", kConnectParallel | kConnectUsb},
      {u"LPT/LAN", kConnectParallel | kConnectLan},
      {u"USB/LAN", kConnectUsb | kConnectLan},
      {u"LPT/USB/LAN", kConnectParallel | kConnectUsb | kConnectLan}};
  for (const auto& [text, bits] : kTable)
    if (plat::EqualsNoCase(kinds, text)) return bits;
  return 0;
}

// Gives null when either index is out of range. The pointer is into portMonitors_, so it does not
// outlast the next Load.
const CSetupInfo::Listed* CSetupInfo::PortMonitorOf(int i, int m) const {
  if (i < 0 || i >= PrinterCount() || m < 0 || m >= static_cast<int>(printers_[i].refs.size())) return nullptr;
  return &portMonitors_[printers_[i].refs[m]];
}

int CSetupInfo::PortMonitorCount(int i) const {
  return i < 0 || i >= PrinterCount() ? 0 : static_cast<int>(printers_[i].refs.size());
}

std::u16string CSetupInfo::PortMonitorName(int i, int m) const {
  const Listed* monitor = PortMonitorOf(i, m);
  if (!monitor) return {};
  CProfileFile reader(file_);
  reader.SetSection(u"PortMonitor");
  reader.SetKeyPrefix(u"Name");
  return reader.Field(reader.NumberedKey(monitor->nameNumber), 1);
}

int CSetupInfo::UsbDriverCount(int i, int m) const {
  const Listed* monitor = PortMonitorOf(i, m);
  return monitor ? static_cast<int>(monitor->refs.size()) : 0;
}

namespace {
// [section] key names an option-UI section; its ServiceName.
std::u16string ServiceOf(const std::shared_ptr<const plat::ProfileDocument>& file, std::u16string_view section, std::u16string_view key) {
  CProfileFile reader(file);
  reader.SetSection(std::u16string(section));
  const std::u16string optionUi = reader.Field(key, 1);
  // Without an option-UI section there is nothing to look up, so the reader is not switched to an
  // empty section name.
  if (optionUi.empty()) return {};
  reader.SetSection(optionUi);
  return reader.Field(u"ServiceName", 1);
}
}  // namespace

std::u16string CSetupInfo::PrinterServiceName(int i) const {
  if (i < 0 || i >= PrinterCount()) return {};
  return ServiceOf(file_, OsField(EntrySection(u"PrinterDriver", printers_[i].nameNumber), 1), u"PrinterOptionUI");
}

std::u16string CSetupInfo::LangMonServiceName(int i) const {
  if (i < 0 || i >= PrinterCount()) return {};
  return ServiceOf(file_, OsField(EntrySection(u"PrinterDriver", printers_[i].nameNumber), 1), u"LangMonOptionUI");
}

std::u16string CSetupInfo::PortMonitorServiceName(int i, int m) const {
  const Listed* monitor = PortMonitorOf(i, m);
  if (!monitor) return {};
  return ServiceOf(file_, OsField(EntrySection(u"PortMonitor", monitor->nameNumber), 1), u"PortMonOptionUI");
}

OptionUiService CSetupInfo::ReadOptionUi(std::u16string_view section) const {
  OptionUiService service;
  if (section.empty()) return service;
  CProfileFile reader(file_);
  reader.SetSection(std::u16string(section));
  service.serviceName = reader.Field(u"ServiceName", 1);
  service.file = reader.Field(u"OptionUIFile", 1);
  // The whole value is passed on, as ReadListRef splits the section and the folder itself; Field
  // would lose the folder.
  service.dependFiles = ReadListRef(reader.Value(u"OptionUIDependFiles"));
  return service;
}

// Fills a local entry and moves it in at the end, so a bad index or an exception before that
// leaves the earlier printer_ as it was.
bool CSetupInfo::LoadPrinter(int i) {
  if (i < 0 || i >= PrinterCount()) return false;
  PrinterEntry e;
  e.modelName = PrinterName(i);
  const std::u16string entry = EntrySection(u"PrinterDriver", printers_[i].nameNumber);
  const std::u16string os = OsField(entry, 1);
  e.sourceFolder = ResolveFileRef(OsField(entry, 2), &e.disk);
  CProfileFile t(file_);
  t.SetSection(os);
  e.infFile = t.Field(u"InfFile", 1);
  e.driverFile = t.Field(u"DriverFile", 1);
  e.graphicsFile = t.Field(u"GraphicsFile", 1);
  e.userInterfaceFile = t.Field(u"UserInterfaceFile", 1);
  e.userModeFile = t.Field(u"UserModeFile", 1);
  e.helpFile = t.Field(u"HelpFile", 1);
  e.dataFile = t.Field(u"DataFile", 1);
  e.dataType = t.Field(u"DataType", 1);
  e.manufacturer = t.Field(u"Manufacturer", 1);
  e.oemUrl = t.Field(u"OEMUrl", 1);
  e.hardwareId = t.Field(u"HardwareID", 1);
  e.provider = t.Field(u"Provider", 1);
  // CheckInf is on when not given, and ExpandedFile is off.
  e.checkInf = t.Number(u"CheckInf", 1, 1) != 0;
  e.expandedFile = t.Number(u"ExpandedFile", 1, 0) != 0;
  e.deviceKey = t.Field(u"DeviceKey", 1);
  e.dependFiles = ReadListRef(t.Value(u"DependFiles"));
  e.optionUi = ReadOptionUi(t.Field(u"PrinterOptionUI", 1));
  e.langMonName = t.Field(u"LangMonName", 1);
  e.langMonFile = t.Field(u"LangMonFile", 1);
  e.langMonDependFiles = ReadListRef(t.Value(u"LangMonDependFiles"));
  e.langMonOptionUi = ReadOptionUi(t.Field(u"LangMonOptionUI", 1));
  e.icmDependFiles = ReadListRef(t.Value(u"ICMDependFiles"));
  printer_ = std::move(e);
  return true;
}

bool CSetupInfo::LoadPortMonitor(int i, int m) {
  const Listed* monitor = PortMonitorOf(i, m);
  if (!monitor) return false;
  PortMonitorEntry e;
  e.displayName = PortMonitorName(i, m);
  const std::u16string entry = EntrySection(u"PortMonitor", monitor->nameNumber);
  e.sourceFolder = ResolveFileRef(OsField(entry, 2), &e.disk);
  CProfileFile t(file_);
  t.SetSection(OsField(entry, 1));
  e.portMonInf = t.Field(u"PortMonInf", 1);
  e.portMonFile = t.Field(u"PortMonFile", 1);
  e.checkInf = t.Number(u"CheckInf", 1, 1) != 0;
  e.expandedFile = t.Number(u"ExpandedFile", 1, 0) != 0;
  e.dependFiles = ReadListRef(t.Value(u"PortMonDependFiles"));
  e.optionUi = ReadOptionUi(t.Field(u"PortMonOptionUI", 1));
  portMonitor_ = std::move(e);
  return true;
}

bool CSetupInfo::LoadUsbDriver(int i, int m, int w) {
  const Listed* monitor = PortMonitorOf(i, m);
  if (!monitor || w < 0 || w >= static_cast<int>(monitor->refs.size())) return false;
  // Two steps of references, printer to monitor to USB driver; w was checked above against this
  // monitor's own refs.
  const Listed& usb = usbDrivers_[monitor->refs[w]];
  UsbDriverEntry e;
  CProfileFile names(file_);
  names.SetSection(u"WDM");
  names.SetKeyPrefix(u"Name");
  e.displayName = names.Field(names.NumberedKey(usb.nameNumber), 1);
  const std::u16string entry = EntrySection(u"WDM", usb.nameNumber);
  e.sourceFolder = ResolveFileRef(OsField(entry, 2), &e.disk);
  CProfileFile t(file_);
  t.SetSection(OsField(entry, 1));
  e.wdmInf = t.Field(u"WDMInf", 1);
  e.wdmFile = t.Field(u"WDMFile", 1);
  e.wdmIds = t.Field(u"WDMIDs", 1);
  e.checkInf = t.Number(u"CheckInf", 1, 1) != 0;
  e.expandedFile = t.Number(u"ExpandedFile", 1, 0) != 0;
  e.dependFiles = ReadListRef(t.Value(u"WDMDependFiles"));
  usbDriver_ = std::move(e);
  return true;
}

}  // namespace kpssetup
