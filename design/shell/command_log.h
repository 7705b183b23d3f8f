#pragma once
// The command log: one 8-bit text file a day in the log folder, a line per command the user runs
// and a version line at every start. A file never grows past about 2 MB: once full it is
// overwritten from the top in a ring, its first characters holding the next write position.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "design/shell/model_flags.h"
#include "platform/base/local_time.h"

class CTavikApp;

class CDailyLogFile {
 public:
  static constexpr std::uintmax_t kWrapSize = 2020000;
  static constexpr std::string_view kBanner = "                [TavikLog]                \n";
  static constexpr std::string_view kCommandHeader =
      "[YYYY-MM-DD hh:mm:ss],[Sheet(H)],[Sheet(L)],[Label(W)],[Label(H)],[Label(R)],[Label(PitchH)],"
      "[Label(PitchV)],[Label(Col)],[Label(Row)],[MainCommand],[AddInfo]\n";
  static constexpr std::string_view kVersionHeader =
      "[YYYY-MM-DD hh:mm:ss],[LogVer],[Tavik.exe Ver],[OS],[Architecture]\n";

  explicit CDailyLogFile(CTavikApp* app);
  virtual ~CDailyLogFile() = default;

  // 1 when the line was written, 0 when the file cannot be opened.
  int WriteEntry(const std::u16string& text, bool versionFlag);

  // The day's file for the application's current model.
  std::filesystem::path FilePath(const plat::LocalTime& now) const;
  // "UNKNOWN" for no model, the model code for one bit, else the word in hexadecimal.
  std::u16string ModelName(ModelFlags flags) const;

  // Where the date and time of entries come from.
  std::function<plat::LocalTime()> m_clock = plat::GetLocalTime;

 protected:
  CTavikApp* m_pApp;
  std::map<ModelFlags, std::u16string> MODEL_NAME_TABLE;
};

// What a command line of the log says about the active document's page.
struct CommandLogPage {
  int tapeWidthMm = 0;
  int pageLengthMm = 0;
  bool labelSheetMode = false;
  int labelWidth = 0, labelHeight = 0, cornerRadius = 0, pitchH = 0, pitchV = 0, columns = 0, rows = 0;
};

class CCommandLog : public CDailyLogFile {
 public:
  explicit CCommandLog(CTavikApp* app);
  int Write(std::uint32_t id, std::u16string extra);

 private:
  std::map<std::uint32_t, std::u16string> m_names;
};

class CVersionLog : public CDailyLogFile {
 public:
  using CDailyLogFile::CDailyLogFile;
  int Write(const std::u16string& programVersion, const std::u16string& osVersion, const std::u16string& architecture);
};

// The short name barcode commands log as their extra text.
std::u16string GetBarCodeLogName(int kind);

// The program's own file version, as the About box shows it.
std::u16string GetOwnFileVersion();
// The system's version for the log: the os-release file's PRETTY_NAME (else "xx"), a colon and
// the kernel release (else "xxxxx"); "NODATA" when no os-release file can be read. Without an
// argument the system's own files (/etc/os-release, then /usr/lib/os-release) are read.
std::u16string GetSystemVersionText();
std::u16string GetSystemVersionText(const std::filesystem::path& osRelease);
