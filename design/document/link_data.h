#pragma once
// The link-data file: the field values that a print requested on the command line carries, for
// the linked objects to read while that print runs. It is a profile (INI) file in UTF-16LE with
// a byte-order mark:
//   [InfFile]   Path=<the data file named after "prep">
//   [LinkField] Key01..Key05=<field name of "linkdata1".."linkdata5">
//   [LinkData]  <field name>=<value>
// It lives in the user's data folder: an installed program's folder is not writable, and a
// file there would be shared by every user of the computer.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class CTavikCmdLineInfo;

inline constexpr std::u16string_view kLinkDataNotFound = u"Not FieldKey Found!";
inline constexpr char kLinkDataFileName[] = "TavikSTIF.MIF";

// The user's link-data file; empty without a home folder.
std::filesystem::path LinkDataFilePath();

enum class LinkDataWrite {
  Written,  // at least one value was written
  Nothing,  // no path and no link values: the file holds the byte-order mark alone
  Failed,   // the file could not be made or a name or value cannot be stored (see the error)
};

// Writes the link-data file of a "prep" command line. Nothing clears `info.m_bPrep`, so that the
// print takes its values from the record grid. On Failed, `badText` names what could not be
// stored (empty when the file itself could not be written).
LinkDataWrite WriteLinkDataFile(CTavikCmdLineInfo& info, const std::filesystem::path& file,
                                std::u16string* badText = nullptr);

// While a command-line print with "prep" runs: the link-data file's value of `field` as the
// profile functions read it into 256 characters, kLinkDataNotFound when it has none; nullopt
// otherwise (the record grid answers).
std::optional<std::u16string> CommandLineLinkData(std::u16string_view field);

// The command-line print being carried out, for the lifetime of the object: while its record has
// "prep", the document's field lookups read the link-data file.
class CommandLinePrint {
 public:
  explicit CommandLinePrint(CTavikCmdLineInfo& info);
  ~CommandLinePrint();
  CommandLinePrint(const CommandLinePrint&) = delete;
  CommandLinePrint& operator=(const CommandLinePrint&) = delete;

  static CTavikCmdLineInfo* Current();

 private:
  CTavikCmdLineInfo* previous_;
};
