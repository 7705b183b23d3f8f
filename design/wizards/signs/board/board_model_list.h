#pragma once
// Construction boards and the two board model lists: "BoardModelList.txt" shipped with the
// program and "BoardModelListU.txt", the user's own boards ("my boards"). One board a line, ten
// header fields and a braced group of twelve fields per frame, in code page 932 whatever the
// interface language (the board texts are Japanese in every language).
//
// Texts are written as the format gives them (a line break as "¶", a comma as a tab, inside
// double quotes, a quote doubled; a quote that another writer left single reads back too); what
// that form cannot carry back (a tab, a "¶", a lone CR or LF, and a comma or line break in a
// caption or font face) is written with the escape character U+0001 and a letter, so every line
// reads back as it was written, and lines without such characters are written byte for byte in
// the plain form. Lines are read whole, whatever their length; a
// line that does not follow the format is skipped and reported.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// One frame of a board.
struct BoardWizardTextItem {
  std::int32_t height = 0;  // 0.1 mm
  std::u16string caption;
  std::u16string text;  // lines separated by CR LF
  std::int32_t width = 0;
  std::u16string secondCaption;
  std::u16string secondText;
  std::int32_t secondWidth = 0;
  std::int32_t split = 0;
  std::int32_t noPrint = 0;
  std::int32_t peelOff = 0;
  std::int32_t secondNoPrint = 0;
  std::int32_t secondPeelOff = 0;
  bool operator==(const BoardWizardTextItem&) const = default;
};

struct BoardLayout {
  std::u16string name;
  std::int32_t colour = 0;  // 0 dark green, 1 white, 2 black
  std::int32_t width = 0;   // 0.1 mm
  std::int32_t height = 0;
  std::int32_t frameCount = 0;
  std::int32_t contentRow = 0;  // 1-based
  std::int32_t largestCharacterSize = 0;
  std::u16string fontFace;
  std::vector<BoardWizardTextItem> frames;
  std::int32_t overlay = 0;
  std::int32_t evenSpacing = 0;
  std::u16string strings[8];
  bool operator==(const BoardLayout&) const = default;

  // The board the size page starts from: 450 x 300 mm, four frames.
  static BoardLayout Default(const std::u16string& fontFace);
};

inline constexpr char16_t kBoardModelListFile[] = u"BoardModelList.txt";
inline constexpr char16_t kUserBoardModelListFile[] = u"BoardModelListU.txt";
inline constexpr int kBoardListCodePage = 932;
inline constexpr int kMaxUserBoards = 100;

// The line of `board` saved under `saveName` (no line end). A split frame and its right half
// (the next frame) make one group.
std::u16string FormatBoardLine(const BoardLayout& board, const std::u16string& saveName);
// The stored entry of one line: one frame a group, the right half's flags in its last fields;
// nothing when the line does not follow the format.
std::optional<BoardLayout> ParseBoardLine(std::u16string_view line);
// The text before the first comma of a line (the whole line without one): a user line's key.
std::u16string BoardLineName(std::u16string_view line);

struct BoardModelLists {
  std::vector<BoardLayout> boards;  // the user's first, then the shipped ones
  int userCount = 0;                // lines of the user list
  std::vector<int> userLineOf;      // the user list's line of each of the user's boards
  struct Skipped {
    std::filesystem::path file;
    int line = 0;  // 1-based
  };
  std::vector<Skipped> skipped;  // lines that do not follow the format
};

// Where the user list lives: the program folder when this user may write it and the list there
// is missing or this user's own, else the user's data folder (a program folder that users share
// gives each their own list; a link at its name is never taken).
std::filesystem::path UserBoardListPath(const std::filesystem::path& programFolder);
// A list that is there but cannot be read.
struct BoardListReadError {
  std::filesystem::path file;
  std::error_code error;
};
// Both lists, the user's first (read from `userList`); nothing when neither yields a line. Lists
// that are there but cannot be read go to `unreadable`.
std::optional<BoardModelLists> LoadBoardModelLists(const std::filesystem::path& programFolder,
                                                   const std::filesystem::path& userList,
                                                   std::vector<BoardListReadError>* unreadable = nullptr);
// The lines of a list as text (code page 932, LF or CR LF ends); empty when it cannot be read.
std::vector<std::u16string> ReadBoardListLines(const std::filesystem::path& file);
// The index of the user line saved under `name` (compared exactly), or -1.
int FindUserBoardLine(const std::filesystem::path& userList, const std::u16string& name);
// The board as line `index` of the user list (the line FindUserBoardLine gave for `saveName`,
// looked for again under the lock should it have moved), or as a new first line for -1; the list is
// replaced whole and atomically, under the writers' lock beside it (waited for a bounded time),
// so that writers in several processes keep each other's boards. False when it cannot be
// written.
bool WriteUserBoard(const std::filesystem::path& userList, int index, const BoardLayout& board,
                    const std::u16string& saveName);
// Removes the user board `name` (line `index` when it read so; looked for again under the lock),
// under the same lock; true also when another writer took it away meanwhile.
bool DeleteUserBoardLine(const std::filesystem::path& userList, int index, const std::u16string& name);
