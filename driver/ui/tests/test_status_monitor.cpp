// A stand-in status monitor library for the binding's tests: the five exports, answering as
// TEST_SMON_ANSWERS says ("wake=1 status=1 version=1 show=0 window=2 firmware=261 smon=73216") and
// appending "<export> <printer name bytes in hex>" to the file TEST_SMON_LOG names.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

long Answer(const char* key, long fallback) {
  const char* all = std::getenv("TEST_SMON_ANSWERS");
  if (!all) return fallback;
  const std::string text(all);
  const std::string needle = std::string(key) + "=";
  std::size_t at = text.find(needle);
  while (at != std::string::npos && at > 0 && text[at - 1] != ' ') at = text.find(needle, at + 1);
  if (at == std::string::npos) return fallback;
  return std::strtol(text.c_str() + at + needle.size(), nullptr, 0);
}

void Log(const char* what, const char* name) {
  const char* path = std::getenv("TEST_SMON_LOG");
  if (!path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s ", what);
    for (const char* p = name; *p; ++p) std::fprintf(f, "%02x", unsigned(static_cast<unsigned char>(*p)));
    std::fprintf(f, "\n");
    std::fclose(f);
  }
}

}  // namespace

#define SMON_EXPORT extern "C" __attribute__((visibility("default")))

SMON_EXPORT std::int32_t SmaWakeupSmon(const char* name) {
  Log("wake", name);
  return std::int32_t(Answer("wake", 1));
}

SMON_EXPORT std::int32_t SmaGetPrinterStatus(const char* name, std::uint8_t* buffer, std::int32_t size) {
  Log("status", name);
  if (size != 148 && size != 176) return 0;  // the record sizes of the builds
  const long firmware = Answer("firmware", 0x0105);
  buffer[18] = std::uint8_t(firmware & 0xFF);  // a little-endian word
  buffer[19] = std::uint8_t((firmware >> 8) & 0xFF);
  return std::int32_t(Answer("status", 1));
}

SMON_EXPORT std::int32_t SmaGetSmonVersion(const char* name, std::int32_t* version) {
  Log("version", name);
  *version = std::int32_t(Answer("smon", 0x011E00));
  return std::int32_t(Answer("version", 1));
}

SMON_EXPORT std::int32_t SmaSmonShow(const char* name) {
  Log("show", name);
  return std::int32_t(Answer("show", 1));
}

SMON_EXPORT std::int32_t SmaGetSmonStatus(const char* name, std::uint16_t* state) {
  Log("window", name);
  *state = std::uint16_t(Answer("window", 2));
  return 1;
}
