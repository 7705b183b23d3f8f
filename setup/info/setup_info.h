#pragma once
// The setup description file: which printer models, port monitors and USB drivers can be set up
// on which systems, where their files lie on the installation medium, and which option-UI
// services belong to each. CSetupInfo parses it once per wizard run into small lists of what
// the running system is offered, and loads one entry's full details on request.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class ProfileDocument;
}

namespace kpssetup {

// Newest description version the wizard reads.
inline constexpr std::u16string_view kNewestVersion = u"1.50";
// Connection kinds of a printer entry.
inline constexpr unsigned kConnectParallel = 0x1;
inline constexpr unsigned kConnectUsb = 0x10;
inline constexpr unsigned kConnectLan = 0x100;

// The description file's reader: values split into fields at commas, numbered keys, and the
// key names of a whole section. A value of 4,095 characters or more (the size of the value
// buffer of the medium's own tools) reads as empty.
class CProfileFile {
 public:
  explicit CProfileFile(std::shared_ptr<const plat::ProfileDocument> document) : document_(std::move(document)) {}
  void SetSection(std::u16string section) { section_ = std::move(section); }
  void SetKeyPrefix(std::u16string prefix) { prefix_ = std::move(prefix); }

  // The value of `key`, empty when it is missing or fills the whole value buffer.
  std::u16string Value(std::u16string_view key) const;
  // Field n (from 1) of the value: blanks and one quote at each end removed, at most 255
  // characters.
  std::u16string Field(std::u16string_view key, int n) const;
  // A field read as a decimal number (digits up to the first other character).
  int Number(std::u16string_view key, int n, int defaultValue) const;
  // Prefix + number, as in Name3 or OS2.
  std::u16string NumberedKey(int number) const;
  // The key names of the current section.
  std::vector<std::u16string> KeyNames() const;

  static std::u16string SplitField(std::u16string_view value, int n);
  static int ReadNumber(std::u16string_view text);

 private:
  std::shared_ptr<const plat::ProfileDocument> document_;
  std::u16string section_;
  std::u16string prefix_;
};

// A list reference resolved: the folder the files lie in, and their names.
struct FileList {
  std::filesystem::path folder;
  std::vector<std::u16string> files;
};

struct OptionUiService {
  std::u16string serviceName;
  std::u16string file;
  FileList dependFiles;  // in a folder of its own: the owner's dependent files keep theirs
};

struct PrinterEntry {
  std::u16string modelName;
  std::filesystem::path sourceFolder;
  int disk = 0;
  std::u16string infFile, driverFile, graphicsFile, userInterfaceFile, userModeFile, helpFile, dataFile, dataType;
  std::u16string manufacturer, oemUrl, hardwareId, provider;
  bool checkInf = true;
  bool expandedFile = false;
  std::u16string deviceKey;
  FileList dependFiles;
  OptionUiService optionUi;
  std::u16string langMonName, langMonFile;
  FileList langMonDependFiles;
  OptionUiService langMonOptionUi;
  FileList icmDependFiles;
};

struct PortMonitorEntry {
  std::u16string displayName;
  std::filesystem::path sourceFolder;
  int disk = 0;
  std::u16string portMonInf, portMonFile;
  bool checkInf = true;
  bool expandedFile = false;
  FileList dependFiles;
  OptionUiService optionUi;
};

struct UsbDriverEntry {
  std::u16string displayName;
  std::filesystem::path sourceFolder;
  int disk = 0;
  std::u16string wdmInf, wdmFile, wdmIds;
  bool checkInf = true;
  bool expandedFile = false;
  FileList dependFiles;
};

class CSetupInfo {
 public:
  // Parses `fileName` in `folder` (the wizard library's own folder) for the system of `osCode`.
  // False for an OS code outside 1 to 24, a Version after kNewestVersion, or no memory; a missing
  // file reads as empty.
  bool Load(int osCode, std::u16string_view fileName, const std::filesystem::path& folder);

  const std::u16string& products() const { return products_; }
  int osIndex() const { return osIndex_; }
  int portMonitorFlag() const { return portMonitorFlag_; }

  int PrinterCount() const { return static_cast<int>(printers_.size()); }
  std::u16string PrinterName(int i) const;
  unsigned ConnectionKinds(int i) const;
  int PortMonitorCount(int i) const;
  std::u16string PortMonitorName(int i, int m) const;
  int UsbDriverCount(int i, int m) const;
  std::u16string PrinterServiceName(int i) const;
  std::u16string LangMonServiceName(int i) const;
  std::u16string PortMonitorServiceName(int i, int m) const;

  // Fill the loaded entry of that kind; false (nothing loaded) for an index out of range.
  bool LoadPrinter(int i);
  bool LoadPortMonitor(int i, int m);
  bool LoadUsbDriver(int i, int m, int w);
  const PrinterEntry& printer() const { return printer_; }
  const PortMonitorEntry& portMonitor() const { return portMonitor_; }
  const UsbDriverEntry& usbDriver() const { return usbDriver_; }

  // The OS tag of a code (1 to 24), empty for any other.
  static std::u16string_view OsTag(int osCode);

 private:
  struct Listed {
    int nameNumber = 0;                // its Name key's number
    std::vector<std::uint8_t> refs;    // positions in the list below it
  };
  // The entry's [S] OS<index> field n.
  std::u16string OsField(std::u16string_view entrySection, int n) const;
  std::u16string EntrySection(std::u16string_view section, int nameNumber) const;
  std::filesystem::path ResolveFileRef(std::u16string_view ref, int* disk = nullptr) const;
  FileList ReadListRef(std::u16string_view value) const;
  OptionUiService ReadOptionUi(std::u16string_view section) const;
  std::vector<Listed> BuildList(std::u16string_view section, const std::vector<Listed>* below,
                                std::u16string_view belowSection) const;
  const Listed* PortMonitorOf(int i, int m) const;

  std::filesystem::path folder_;
  std::shared_ptr<const plat::ProfileDocument> file_;  // the description, parsed once
  std::u16string products_;
  int osIndex_ = 0;
  int portMonitorFlag_ = 0;
  std::vector<std::filesystem::path> disks_;
  std::vector<Listed> usbDrivers_, portMonitors_, printers_;
  PrinterEntry printer_;
  PortMonitorEntry portMonitor_;
  UsbDriverEntry usbDriver_;
};

}  // namespace kpssetup
