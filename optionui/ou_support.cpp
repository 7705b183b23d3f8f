#include "optionui/ou_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "optionui/ou_messages.h"
#include "platform/base/text.h"
#include "platform/system/library.h"
#include "platform/system/message_pipe.h"

namespace {

constexpr std::uint32_t kEnd = 0xFFFFFFFF;
constexpr std::uint32_t kOutOfMemory = 0x1002;

// Copies as much of `text` as fits with its terminator.
void CopyOut(std::u16string_view text, char16_t* buffer, std::size_t capacity) {
  if (!buffer || capacity == 0) return;
  const std::size_t n = std::min(text.size(), capacity - 1);
  std::copy_n(text.begin(), n, buffer);
  buffer[n] = 0;
}

template <class Char>
Char* NewText(std::basic_string_view<Char> text) {
  auto* out = static_cast<Char*>(std::malloc((text.size() + 1) * sizeof(Char)));
  if (!out) {
    CouSetLastError(kOutOfMemory);
    return nullptr;
  }
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  return out;
}

void PutU32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(v >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* at) {
  return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

constexpr std::size_t kItemHeader = 12;

}  // namespace

extern "C" {

OU_REFCOUNT_ALLOC_tag* CouRefCountHeapInit() { return new (std::nothrow) OU_REFCOUNT_ALLOC_tag; }

void* CouRefCountHeapAlloc(OU_REFCOUNT_ALLOC_tag* allocator, std::size_t size) {
  if (!allocator) return nullptr;
  void* block = std::calloc(1, std::max<std::size_t>(size, 1));
  if (!block) return nullptr;
  std::lock_guard hold(allocator->lock);
  allocator->blocks.push_front({block, 1});
  return block;
}

int CouRefCountHeapAddRef(OU_REFCOUNT_ALLOC_tag* allocator, void* block) {
  if (!allocator || !block) return 1;
  std::lock_guard hold(allocator->lock);
  for (auto& entry : allocator->blocks)
    if (entry.block == block) {
      ++entry.count;
      return 1;
    }
  return 0;
}

int CouRefCountHeapFree(OU_REFCOUNT_ALLOC_tag* allocator, void* block) {
  if (!allocator || !block) return 1;
  std::lock_guard hold(allocator->lock);
  for (auto it = allocator->blocks.begin(); it != allocator->blocks.end(); ++it)
    if (it->block == block) {
      if (--it->count <= 0) {
        std::free(it->block);
        allocator->blocks.erase(it);
      }
      return 1;
    }
  return 0;
}

int CouRefCountHeapDestroy(OU_REFCOUNT_ALLOC_tag* allocator) {
  if (!allocator) return 1;
  for (auto& entry : allocator->blocks) std::free(entry.block);
  delete allocator;
  return 1;
}

void CouFlagsValueToString(const OU_KEY_STR_tag* table, std::uint32_t flags, char16_t* buffer, std::size_t capacity) {
  std::u16string text;
  for (const OU_KEY_STR_tag* row = table; row && row->value != kEnd; ++row) {
    if (!(row->value & flags)) continue;
    if (!text.empty()) text += u" | ";
    text += row->name;
  }
  CopyOut(text, buffer, capacity);
}

void CouEnumValueToString(const OU_KEY_STR_tag* table, std::uint32_t value, char16_t* buffer, std::size_t capacity) {
  for (const OU_KEY_STR_tag* row = table; row && row->value != kEnd; ++row)
    if (row->value == value) return CopyOut(row->name, buffer, capacity);
  CopyOut(u"<unknown>", buffer, capacity);
}

char16_t* CouA2W(const char* text) {
  const std::u16string wide = plat::FromUtf8(text ? text : "");
  return NewText<char16_t>(wide);
}

char* CouW2A(const char16_t* text) {
  const std::string narrow = plat::ToUtf8(text ? std::u16string_view(text) : std::u16string_view());
  return NewText<char>(narrow);
}

void CouFreeText(void* text) { std::free(text); }

int CouGetModuleName(char16_t* buffer, std::size_t capacity) {
  const std::filesystem::path file = plat::ModulePathOf(reinterpret_cast<const void*>(&CouGetModuleName));
  const std::u16string name = plat::FromUtf8(file.stem().string());
  if (file.empty() || buffer == nullptr || name.size() + 1 > capacity) return 0;
  std::copy(name.begin(), name.end(), buffer);
  buffer[name.size()] = u'\0';
  return 1;
}

// Sockets and eventfds wait together in one poll, whatever their number, so the 64-handle groups
// of a handle wait are not needed here.
std::uint32_t CouWaitForMultipleObjects(std::uint32_t count, const plat::ManualEvent* const* events, int waitAll,
                                        std::uint32_t milliseconds) {
  const int timeout = milliseconds == OU_NO_TIMEOUT ? -1 : int(std::min<std::uint32_t>(milliseconds, 0x7FFFFFFF));
  const int result = plat::WaitForEvents(events, count, waitAll != 0, timeout);
  if (result == -1) return OU_WAIT_TIMEOUT;
  if (result < 0) return OU_WAIT_FAILED;
  return OU_WAIT_OBJECT_0 + std::uint32_t(result);
}

const OU_KEY_STR_tag keystrDevmode_dmFields[] = {
    {0x1, u"DM_ORIENTATION"},
    {0x2, u"DM_PAPERSIZE"},
    {0x4, u"DM_PAPERLENGTH"},
    {0x8, u"DM_PAPERWIDTH"},
    {0x10, u"DM_SCALE"},
    {0x100, u"DM_COPIES"},
    {0x200, u"DM_DEFAULTSOURCE"},
    {0x400, u"DM_PRINTQUALITY"},
    {0x20, u"DM_POSITION"},
    {0x800, u"DM_COLOR"},
    {0x1000, u"DM_DUPLEX"},
    {0x2000, u"DM_YRESOLUTION"},
    {0x4000, u"DM_TTOPTION"},
    {0x8000, u"DM_COLLATE"},
    {0x10000, u"DM_FORMNAME"},
    {0x20000, u"DM_LOGPIXELS"},
    {0x40000, u"DM_BITSPERPEL"},
    {0x80000, u"DM_PELSWIDTH"},
    {0x100000, u"DM_PELSHEIGHT"},
    {0x200000, u"DM_DISPLAYFLAGS"},
    {0x40, u"DM_NUP"},
    {0x400000, u"DM_DISPLAYFREQUENCY"},
    {0x800000, u"DM_ICMMETHOD"},
    {0x1000000, u"DM_ICMINTENT"},
    {0x2000000, u"DM_MEDIATYPE"},
    {0x4000000, u"DM_DITHERTYPE"},
    {0x8000000, u"DM_PANNINGWIDTH"},
    {0x10000000, u"DM_PANNINGHEIGHT"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrDevmode_dmOrientation[] = {
    {0x1, u"DMORIENT_PORTRAIT"},
    {0x2, u"DMORIENT_LANDSCAPE"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrDevmode_dmPaperSize[] = {
    {0x1, u"DMPAPER_LETTER"},
    {0x2, u"DMPAPER_LETTERSMALL"},
    {0x3, u"DMPAPER_TABLOID"},
    {0x4, u"DMPAPER_LEDGER"},
    {0x5, u"DMPAPER_LEGAL"},
    {0x6, u"DMPAPER_STATEMENT"},
    {0x7, u"DMPAPER_EXECUTIVE"},
    {0x8, u"DMPAPER_A3"},
    {0x9, u"DMPAPER_A4"},
    {0xA, u"DMPAPER_A4SMALL"},
    {0xB, u"DMPAPER_A5"},
    {0xC, u"DMPAPER_B4"},
    {0xD, u"DMPAPER_B5"},
    {0xE, u"DMPAPER_FOLIO"},
    {0xF, u"DMPAPER_QUARTO"},
    {0x10, u"DMPAPER_10X14"},
    {0x11, u"DMPAPER_11X17"},
    {0x12, u"DMPAPER_NOTE"},
    {0x13, u"DMPAPER_ENV_9"},
    {0x14, u"DMPAPER_ENV_10"},
    {0x15, u"DMPAPER_ENV_11"},
    {0x16, u"DMPAPER_ENV_12"},
    {0x17, u"DMPAPER_ENV_14"},
    {0x18, u"DMPAPER_CSHEET"},
    {0x19, u"DMPAPER_DSHEET"},
    {0x1A, u"DMPAPER_ESHEET"},
    {0x1B, u"DMPAPER_ENV_DL"},
    {0x1C, u"DMPAPER_ENV_C5"},
    {0x1D, u"DMPAPER_ENV_C3"},
    {0x1E, u"DMPAPER_ENV_C4"},
    {0x1F, u"DMPAPER_ENV_C6"},
    {0x20, u"DMPAPER_ENV_C65"},
    {0x21, u"DMPAPER_ENV_B4"},
    {0x22, u"DMPAPER_ENV_B5"},
    {0x23, u"DMPAPER_ENV_B6"},
    {0x24, u"DMPAPER_ENV_ITALY"},
    {0x25, u"DMPAPER_ENV_MONARCH"},
    {0x26, u"DMPAPER_ENV_PERSONAL"},
    {0x27, u"DMPAPER_FANFOLD_US"},
    {0x28, u"DMPAPER_FANFOLD_STD_GERMAN"},
    {0x29, u"DMPAPER_FANFOLD_LGL_GERMAN"},
    {0x2A, u"DMPAPER_ISO_B4"},
    {0x2B, u"DMPAPER_JAPANESE_POSTCARD"},
    {0x2C, u"DMPAPER_9X11"},
    {0x2D, u"DMPAPER_10X11"},
    {0x2E, u"DMPAPER_15X11"},
    {0x2F, u"DMPAPER_ENV_INVITE"},
    {0x30, u"DMPAPER_RESERVED_48"},
    {0x31, u"DMPAPER_RESERVED_49"},
    {0x32, u"DMPAPER_LETTER_EXTRA"},
    {0x33, u"DMPAPER_LEGAL_EXTRA"},
    {0x34, u"DMPAPER_TABLOID_EXTRA"},
    {0x35, u"DMPAPER_A4_EXTRA"},
    {0x36, u"DMPAPER_LETTER_TRANSVERSE"},
    {0x37, u"DMPAPER_A4_TRANSVERSE"},
    {0x38, u"DMPAPER_LETTER_EXTRA_TRANSVERSE"},
    {0x39, u"DMPAPER_A_PLUS"},
    {0x3A, u"DMPAPER_B_PLUS"},
    {0x3B, u"DMPAPER_LETTER_PLUS"},
    {0x3C, u"DMPAPER_A4_PLUS"},
    {0x3D, u"DMPAPER_A5_TRANSVERSE"},
    {0x3E, u"DMPAPER_B5_TRANSVERSE"},
    {0x3F, u"DMPAPER_A3_EXTRA"},
    {0x40, u"DMPAPER_A5_EXTRA"},
    {0x41, u"DMPAPER_B5_EXTRA"},
    {0x42, u"DMPAPER_A2"},
    {0x43, u"DMPAPER_A3_TRANSVERSE"},
    {0x44, u"DMPAPER_A3_EXTRA_TRANSVERSE"},
    {0x45, u"DMPAPER_DBL_JAPANESE_POSTCARD"},
    {0x46, u"DMPAPER_A6"},
    {0x47, u"DMPAPER_JENV_KAKU2"},
    {0x48, u"DMPAPER_JENV_KAKU3"},
    {0x49, u"DMPAPER_JENV_CHOU3"},
    {0x4A, u"DMPAPER_JENV_CHOU4"},
    {0x4B, u"DMPAPER_LETTER_ROTATED"},
    {0x4C, u"DMPAPER_A3_ROTATED"},
    {0x4D, u"DMPAPER_A4_ROTATED"},
    {0x4E, u"DMPAPER_A5_ROTATED"},
    {0x4F, u"DMPAPER_B4_JIS_ROTATED"},
    {0x50, u"DMPAPER_B5_JIS_ROTATED"},
    {0x51, u"DMPAPER_JAPANESE_POSTCARD_ROTATED"},
    {0x52, u"DMPAPER_DBL_JAPANESE_POSTCARD_ROTATED"},
    {0x53, u"DMPAPER_A6_ROTATED"},
    {0x54, u"DMPAPER_JENV_KAKU2_ROTATED"},
    {0x55, u"DMPAPER_JENV_KAKU3_ROTATED"},
    {0x56, u"DMPAPER_JENV_CHOU3_ROTATED"},
    {0x57, u"DMPAPER_JENV_CHOU4_ROTATED"},
    {0x58, u"DMPAPER_B6_JIS"},
    {0x59, u"DMPAPER_B6_JIS_ROTATED"},
    {0x5A, u"DMPAPER_12X11"},
    {0x5B, u"DMPAPER_JENV_YOU4"},
    {0x5C, u"DMPAPER_JENV_YOU4_ROTATED"},
    {0x5D, u"DMPAPER_P16K"},
    {0x5E, u"DMPAPER_P32K"},
    {0x5F, u"DMPAPER_P32KBIG"},
    {0x60, u"DMPAPER_PENV_1"},
    {0x61, u"DMPAPER_PENV_2"},
    {0x62, u"DMPAPER_PENV_3"},
    {0x63, u"DMPAPER_PENV_4"},
    {0x64, u"DMPAPER_PENV_5"},
    {0x65, u"DMPAPER_PENV_6"},
    {0x66, u"DMPAPER_PENV_7"},
    {0x67, u"DMPAPER_PENV_8"},
    {0x68, u"DMPAPER_PENV_9"},
    {0x69, u"DMPAPER_PENV_10"},
    {0x6A, u"DMPAPER_P16K_ROTATED"},
    {0x6B, u"DMPAPER_P32K_ROTATED"},
    {0x6C, u"DMPAPER_P32KBIG_ROTATED"},
    {0x6D, u"DMPAPER_PENV_1_ROTATED"},
    {0x6E, u"DMPAPER_PENV_2_ROTATED"},
    {0x6F, u"DMPAPER_PENV_3_ROTATED"},
    {0x70, u"DMPAPER_PENV_4_ROTATED"},
    {0x71, u"DMPAPER_PENV_5_ROTATED"},
    {0x72, u"DMPAPER_PENV_6_ROTATED"},
    {0x73, u"DMPAPER_PENV_7_ROTATED"},
    {0x74, u"DMPAPER_PENV_8_ROTATED"},
    {0x75, u"DMPAPER_PENV_9_ROTATED"},
    {0x76, u"DMPAPER_PENV_10_ROTATED"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrDevmode_dmDefaultSource[] = {
    {0x1, u"DMBIN_UPPER"},
    {0x1, u"DMBIN_ONLYONE"},
    {0x2, u"DMBIN_LOWER"},
    {0x3, u"DMBIN_MIDDLE"},
    {0x4, u"DMBIN_MANUAL"},
    {0x5, u"DMBIN_ENVELOPE"},
    {0x6, u"DMBIN_ENVMANUAL"},
    {0x7, u"DMBIN_AUTO"},
    {0x8, u"DMBIN_TRACTOR"},
    {0x9, u"DMBIN_SMALLFMT"},
    {0xA, u"DMBIN_LARGEFMT"},
    {0xB, u"DMBIN_LARGECAPACITY"},
    {0xE, u"DMBIN_CASSETTE"},
    {0xF, u"DMBIN_FORMSOURCE"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrDevmode_dmPrintQuality[] = {
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrDevmode_dmColor[] = {
    {0x1, u"DMCOLOR_MONOCHROME"},
    {0x2, u"DMCOLOR_COLOR"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrDevmode_dmDuplex[] = {
    {0x1, u"DMDUP_SIMPLEX"},
    {0x2, u"DMDUP_VERTICAL"},
    {0x3, u"DMDUP_HORIZONTAL"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrDevmode_dmTTOption[] = {
    {0x1, u"DMTT_BITMAP"},
    {0x2, u"DMTT_DOWNLOAD"},
    {0x3, u"DMTT_SUBDEV"},
    {0x4, u"DMTT_DOWNLOAD_OUTLINE"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrDevmode_dmCollate[] = {
    {0x0, u"DMCOLLATE_FALSE"},
    {0x1, u"DMCOLLATE_TRUE"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrDevmode_dmDisplayFlags[] = {
    {0x4, u"DMDISPLAYFLAGS_TEXTMODE"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrDevmode_dmDisplayOrientation[] = {
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrDevmode_dmDisplayFixedOutput[] = {
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrDevmode_dmNup[] = {
    {0x1, u"DMNUP_SYSTEM"},
    {0x2, u"DMNUP_ONEUP"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrDevmode_dmICMMethod[] = {
    {0x1, u"DMICMMETHOD_NONE"},
    {0x2, u"DMICMMETHOD_SYSTEM"},
    {0x3, u"DMICMMETHOD_DRIVER"},
    {0x4, u"DMICMMETHOD_DEVICE"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrDevmode_dmICMIntent[] = {
    {0x1, u"DMICM_SATURATE"},
    {0x2, u"DMICM_CONTRAST"},
    {0x3, u"DMICM_COLORIMETRIC"},
    {0x4, u"DMICM_ABS_COLORIMETRIC"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrDevmode_dmMediaType[] = {
    {0x1, u"DMMEDIA_STANDARD"},
    {0x2, u"DMMEDIA_TRANSPARENCY"},
    {0x3, u"DMMEDIA_GLOSSY"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrDevmode_dmDitherType[] = {
    {0x1, u"DMDITHER_NONE"},
    {0x2, u"DMDITHER_COARSE"},
    {0x3, u"DMDITHER_FINE"},
    {0x4, u"DMDITHER_LINEART"},
    {0x5, u"DMDITHER_ERRORDIFFUSION"},
    {0x6, u"DMDITHER_RESERVED6"},
    {0x7, u"DMDITHER_RESERVED7"},
    {0x8, u"DMDITHER_RESERVED8"},
    {0x9, u"DMDITHER_RESERVED9"},
    {0xA, u"DMDITHER_GRAYSCALE"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrPrinterInfo1Flags[] = {
    {0x4000, u"PRINTER_ENUM_EXPAND"},
    {0x8000, u"PRINTER_ENUM_CONTAINER"},
    {0x10000, u"PRINTER_ENUM_ICON1"},
    {0x20000, u"PRINTER_ENUM_ICON2"},
    {0x40000, u"PRINTER_ENUM_ICON3"},
    {0x80000, u"PRINTER_ENUM_ICON4"},
    {0x100000, u"PRINTER_ENUM_ICON5"},
    {0x200000, u"PRINTER_ENUM_ICON6"},
    {0x400000, u"PRINTER_ENUM_ICON7"},
    {0x800000, u"PRINTER_ENUM_ICON8"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrPrinterInfo2Attributes[] = {
    {0x4, u"PRINTER_ATTRIBUTE_DEFAULT"},
    {0x2, u"PRINTER_ATTRIBUTE_DIRECT"},
    {0x200, u"PRINTER_ATTRIBUTE_DO_COMPLETE_FIRST"},
    {0x800, u"PRINTER_ATTRIBUTE_ENABLE_BIDI"},
    {0x80, u"PRINTER_ATTRIBUTE_ENABLE_DEVQ"},
    {0x100, u"PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS"},
    {0x1, u"PRINTER_ATTRIBUTE_QUEUED"},
    {0x8, u"PRINTER_ATTRIBUTE_SHARED"},
    {0x400, u"PRINTER_ATTRIBUTE_WORK_OFFLINE"},
    {0x2000, u"PRINTER_ATTRIBUTE_PUBLISHED"},
    {0x10, u"PRINTER_ATTRIBUTE_NETWORK"},
    {0x20, u"PRINTER_ATTRIBUTE_HIDDEN"},
    {0x40, u"PRINTER_ATTRIBUTE_LOCAL"},
    {0x1000, u"PRINTER_ATTRIBUTE_RAW_ONLY"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrPrinterInfo4Attributes[] = {
    {0x40, u"PRINTER_ATTRIBUTE_LOCAL"},
    {0x10, u"PRINTER_ATTRIBUTE_NETWORK"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrPrinterInfo5Attributes[] = {
    {0x4, u"PRINTER_ATTRIBUTE_DEFAULT"},
    {0x2, u"PRINTER_ATTRIBUTE_DIRECT"},
    {0x200, u"PRINTER_ATTRIBUTE_DO_COMPLETE_FIRST"},
    {0x800, u"PRINTER_ATTRIBUTE_ENABLE_BIDI"},
    {0x80, u"PRINTER_ATTRIBUTE_ENABLE_DEVQ"},
    {0x100, u"PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS"},
    {0x1, u"PRINTER_ATTRIBUTE_QUEUED"},
    {0x8, u"PRINTER_ATTRIBUTE_SHARED"},
    {0x400, u"PRINTER_ATTRIBUTE_WORK_OFFLINE"},
    {0x2000, u"PRINTER_ATTRIBUTE_PUBLISHED"},
    {0x10, u"PRINTER_ATTRIBUTE_NETWORK"},
    {0x20, u"PRINTER_ATTRIBUTE_HIDDEN"},
    {0x40, u"PRINTER_ATTRIBUTE_LOCAL"},
    {0x1000, u"PRINTER_ATTRIBUTE_RAW_ONLY"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrPrinterInfo6dwStatus[] = {
    {0x200, u"PRINTER_STATUS_BUSY"},
    {0x400000, u"PRINTER_STATUS_DOOR_OPEN"},
    {0x2, u"PRINTER_STATUS_ERROR"},
    {0x8000, u"PRINTER_STATUS_INITIALIZING"},
    {0x100, u"PRINTER_STATUS_IO_ACTIVE"},
    {0x20, u"PRINTER_STATUS_MANUAL_FEED"},
    {0x40000, u"PRINTER_STATUS_NO_TONER"},
    {0x1000, u"PRINTER_STATUS_NOT_AVAILABLE"},
    {0x80, u"PRINTER_STATUS_OFFLINE"},
    {0x200000, u"PRINTER_STATUS_OUT_OF_MEMORY"},
    {0x800, u"PRINTER_STATUS_OUTPUT_BIN_FULL"},
    {0x80000, u"PRINTER_STATUS_PAGE_PUNT"},
    {0x8, u"PRINTER_STATUS_PAPER_JAM"},
    {0x10, u"PRINTER_STATUS_PAPER_OUT"},
    {0x40, u"PRINTER_STATUS_PAPER_PROBLEM"},
    {0x1, u"PRINTER_STATUS_PAUSED"},
    {0x4, u"PRINTER_STATUS_PENDING_DELETION"},
    {0x400, u"PRINTER_STATUS_PRINTING"},
    {0x4000, u"PRINTER_STATUS_PROCESSING"},
    {0x20000, u"PRINTER_STATUS_TONER_LOW"},
    {0x100000, u"PRINTER_STATUS_USER_INTERVENTION"},
    {0x2000, u"PRINTER_STATUS_WAITING"},
    {0x10000, u"PRINTER_STATUS_WARMING_UP"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrPrinterInfo7dwAction[] = {
    {0x1, u"DSPRINT_PUBLISH"},
    {0x4, u"DSPRINT_UNPUBLISH"},
    {0x2, u"DSPRINT_UPDATE"},
    {0x80000000, u"DSPRINT_PENDING"},
    {0x8, u"DSPRINT_REPUBLISH"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrPrinterChange[] = {
    {0x1, u"PRINTER_CHANGE_ADD_PRINTER"},
    {0x2, u"PRINTER_CHANGE_SET_PRINTER"},
    {0x4, u"PRINTER_CHANGE_DELETE_PRINTER"},
    {0x8, u"PRINTER_CHANGE_FAILED_CONNECTION_PRINTER"},
    {0x100, u"PRINTER_CHANGE_ADD_JOB"},
    {0x200, u"PRINTER_CHANGE_SET_JOB"},
    {0x400, u"PRINTER_CHANGE_DELETE_JOB"},
    {0x800, u"PRINTER_CHANGE_WRITE_JOB"},
    {0x10000, u"PRINTER_CHANGE_ADD_FORM"},
    {0x20000, u"PRINTER_CHANGE_SET_FORM"},
    {0x40000, u"PRINTER_CHANGE_DELETE_FORM"},
    {0x100000, u"PRINTER_CHANGE_ADD_PORT"},
    {0x200000, u"PRINTER_CHANGE_CONFIGURE_PORT"},
    {0x400000, u"PRINTER_CHANGE_DELETE_PORT"},
    {0x1000000, u"PRINTER_CHANGE_ADD_PRINT_PROCESSOR"},
    {0x4000000, u"PRINTER_CHANGE_DELETE_PRINT_PROCESSOR"},
    {0x10000000, u"PRINTER_CHANGE_ADD_PRINTER_DRIVER"},
    {0x20000000, u"PRINTER_CHANGE_SET_PRINTER_DRIVER"},
    {0x40000000, u"PRINTER_CHANGE_DELETE_PRINTER_DRIVER"},
    {0x80000000, u"PRINTER_CHANGE_TIMEOUT"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrJobInfo1Status[] = {
    {0x1, u"JOB_STATUS_PAUSED"},
    {0x2, u"JOB_STATUS_ERROR"},
    {0x4, u"JOB_STATUS_DELETING"},
    {0x8, u"JOB_STATUS_SPOOLING"},
    {0x10, u"JOB_STATUS_PRINTING"},
    {0x20, u"JOB_STATUS_OFFLINE"},
    {0x40, u"JOB_STATUS_PAPEROUT"},
    {0x80, u"JOB_STATUS_PRINTED"},
    {0x100, u"JOB_STATUS_DELETED"},
    {0x200, u"JOB_STATUS_BLOCKED_DEVQ"},
    {0x400, u"JOB_STATUS_USER_INTERVENTION"},
    {0x800, u"JOB_STATUS_RESTART"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrJobInfo1Priority[] = {
    {0x0, u"NO_PRIORITY"},
    {0x63, u"MAX_PRIORITY"},
    {0x1, u"MIN_PRIORITY"},
    {0x1, u"DEF_PRIORITY"},
    {kEnd, nullptr},
};

const OU_KEY_STR_tag keystrOptUIEventFlags[] = {
    {0x1, u"RTOU_PM_NOTIFY_PRINTER_ADD"},
    {0x2, u"RTOU_PM_NOTIFY_PRINTER_DELETE"},
    {0x4, u"RTOU_PM_NOTIFY_PRINTER_RENAME"},
    {0x8, u"RTOU_PM_NOTIFY_PRINTER_STATUS_CHANGE"},
    {0x100, u"RTOU_PM_NOTIFY_JOB_CREATE"},
    {0x200, u"RTOU_PM_NOTIFY_JOB_STATUS_CHANGE"},
    {0x400, u"RTOU_PM_NOTIFY_JOB_DELETE"},
    {kEnd, nullptr},
};

}  // extern "C"

// --- COU_PortableStruct ---

COU_PortableStruct::~COU_PortableStruct() { std::free(buffer_); }

bool COU_PortableStruct::Append(std::uint32_t id, std::uint32_t value) {
  std::uint8_t bytes[4];
  PutU32(bytes, value);
  return AppendItem(kDword, id, bytes, 4);
}

bool COU_PortableStruct::Append(std::uint32_t id, const char16_t* text) {
  const std::u16string_view view = text ? std::u16string_view(text) : std::u16string_view();
  std::u16string terminated(view);
  terminated.push_back(0);
  return AppendItem(kText, id, terminated.data(), std::uint32_t(terminated.size() * sizeof(char16_t)));
}

bool COU_PortableStruct::Append(std::uint32_t id, const void* data, std::uint32_t length) {
  return AppendItem(kBinary, id, data, length);
}

bool COU_PortableStruct::AppendItem(std::uint32_t type, std::uint32_t id, const void* data, std::uint32_t length) {
  const std::size_t needed = length_ + kItemHeader + length;
  if (needed > capacity_) {
    std::size_t grown = capacity_ == 0 ? 10240 : capacity_ * 2;
    if (grown < needed) grown = needed * 2;
    auto* bigger = static_cast<std::uint8_t*>(std::realloc(buffer_, grown));
    if (!bigger) {
      CouSetLastError(kOutOfMemory);
      return false;
    }
    buffer_ = bigger;
    capacity_ = grown;
  }
  std::uint8_t* at = buffer_ + length_;
  PutU32(at, type);
  PutU32(at + 4, id);
  PutU32(at + 8, length);
  if (length) std::memcpy(at + kItemHeader, data, length);
  length_ = needed;
  return true;
}

const COU_PortableStruct::StaticStructDef* COU_PortableStruct::FindField(const StaticStructDef* table, std::uint32_t id,
                                                                        std::uint32_t type) {
  for (const StaticStructDef* row = table; row && row->type != 0; ++row)
    if (row->id == id) return row->type == type ? row : nullptr;
  return nullptr;
}

void COU_PortableStruct::BuildStaticStruct_SetDWORD(std::uint8_t* structure, const StaticStructDef& field,
                                                    std::uint32_t value) {
  std::memcpy(structure + field.offset, &value, sizeof value);
}

void COU_PortableStruct::BuildStaticStruct_SetBinary(std::uint8_t* structure, const StaticStructDef& field,
                                                     std::uint8_t* place, const std::uint8_t* data, std::uint32_t length) {
  std::memcpy(structure + field.offset, &place, sizeof place);
  if (length) std::memcpy(place, data, length);
}

void* COU_PortableStruct::BuildStaticStruct(const StaticStructDef* table, std::size_t size) const {
  // A field that would be written past the fixed part makes the table unusable.
  for (const StaticStructDef* row = table; row && row->type != 0; ++row) {
    const std::size_t width = row->type == kDword ? sizeof(std::uint32_t) : sizeof(void*);
    if (row->offset > size || size - row->offset < width) return nullptr;
  }
  std::size_t variable = 0;
  for (std::size_t at = 0; at + kItemHeader <= length_;) {
    const std::uint32_t type = GetU32(buffer_ + at), length = GetU32(buffer_ + at + 8);
    if (type == kText || type == kBinary) variable += length;
    at += kItemHeader + length;
  }
  auto* structure = static_cast<std::uint8_t*>(std::calloc(1, size + variable + 1));
  if (!structure) {
    CouSetLastError(kOutOfMemory);
    return nullptr;
  }
  std::uint8_t* place = structure + size;
  for (std::size_t at = 0; at + kItemHeader <= length_;) {
    const std::uint32_t type = GetU32(buffer_ + at), id = GetU32(buffer_ + at + 4), length = GetU32(buffer_ + at + 8);
    const std::uint8_t* data = buffer_ + at + kItemHeader;
    if (type == kDword) {
      if (const StaticStructDef* field = FindField(table, id, kDword); field && length >= 4)
        BuildStaticStruct_SetDWORD(structure, *field, GetU32(data));
    } else if (type == kText || type == kBinary) {
      // Texts and data keep their room whether or not a field takes them.
      const StaticStructDef* field = FindField(table, id, kText);
      if (!field) field = FindField(table, id, kBinary);
      if (field) BuildStaticStruct_SetBinary(structure, *field, place, data, length);
      place += length;
    }
    at += kItemHeader + length;
  }
  return structure;
}

void COU_PortableStruct::FreeStaticStruct(void* structure) { std::free(structure); }
