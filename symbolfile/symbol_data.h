#pragma once
// The in-memory symbol that crosses between the scan application and the symbol file library,
// and the error codes and module-wide state the library keeps for its callers.

#include <cstdint>
#include <string>

extern "C" {

// The first 256 bytes of a symbol file, byte for byte: magic, version, width, height, reserved.
struct TAG_SymbolHeader {
  std::uint8_t bytes[256];
};

struct TAG_SymbolPoint {
  std::int32_t x;
  std::int32_t y;
};

// Arrays filled by the reader belong to the library and go back through TavikSymbolDataFree.
struct TAG_SymbolData {
  TAG_SymbolHeader header;
  std::int32_t count;
  TAG_SymbolPoint* points;
  std::uint8_t* codes;
};

}  // extern "C"

namespace tvsymbolrw {

inline constexpr char kSymbolMagic[] = "Tavik PictSign";
inline constexpr char kSymbolVersion[] = "Ver.0.00";
inline constexpr int kHeaderSize = 256;
inline constexpr int kPointRecordSize = 9;
inline constexpr int kHeaderWidthOffset = 80;
inline constexpr int kHeaderHeightOffset = 84;
inline constexpr int kNameUnits = 260;

// The codes the library leaves for its caller; messages are the strings whose ids are the
// absolute values.
enum ErrorCode : std::int32_t {
  kOk = 0,
  kErrSelectFailed = -101,
  kErrReadFailed = -102,
  kErrWriteFailed = -103,
  kErrMemory = -111,
  kErrMissingArgument = -121,
  kErrNotAFolder = -122,
  kErrFolderNotFound = -123,
  kErrPathIsFolder = -124,
  kErrFileNotFound = -125,
  kErrBadFileName = -126,
  kErrCannotCreate = -127,
  kErrCannotRead = -128,
  kErrNoCard = -129,
  kErrNoCardDrive = -130,
};

// The module-wide store: one code for the last operation, and the name of the last file written
// and the folder it went into (empty at load, emptied by every write attempt).
std::int32_t ErrorCodeStore();
void SetErrorCode(std::int32_t code);
char16_t* LastWrittenName();
std::u16string& LastWrittenFolder();

void SymbolDataInit(TAG_SymbolData* data);
void SymbolDataFree(TAG_SymbolData* data);

}  // namespace tvsymbolrw
