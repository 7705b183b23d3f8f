// Code 128 symbol characters with caller-chosen code sets, function characters and shifts.
#include "platform/barcode/code128.h"

#include <array>

namespace plat {
namespace {

// Bar and space widths of the symbol values 0 to 106 (106, the stop, has a seventh element).
constexpr std::array<const char*, 107> kPatterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

constexpr int kShift = 98, kCodeC = 99, kCodeB = 100, kCodeA = 101, kFnc1 = 102, kStartA = 103, kStop = 106;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of character c in code set A or B; -1 when the set cannot take it.
int ValueIn(int set, unsigned char c) {
  if (c >= 0x20 && c <= 0x5F) return c - 0x20;
  if (set == 0 && c >= 0x60 && c <= 0x7E) return c - 0x60 + 64;  // the control characters of set A
  if (set == 1 && c >= 0x60 && c <= 0x7F) return c - 0x20;
  return -1;
}

}  // namespace

std::vector<int> EncodeCode128(std::string_view data, int startSet, bool gs1) {
  int set = startSet >= 0 && startSet <= 2 ? startSet : 1;
  std::vector<int> values{kStartA + set};
  if (gs1) values.push_back(kFnc1);
  auto switchTo = [&](int to) {
    if (to == set) return;
    values.push_back(to == 0 ? kCodeA : to == 1 ? kCodeB : kCodeC);
    set = to;
  };
  for (std::size_t i = 0; i < data.size(); ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    if (c > 0x7F) return {};
    if (c == '@' && i + 1 < data.size()) {
      const char e = data[++i];
      if (e == 'A' || e == 'B' || e == 'C') {
        switchTo(e - 'A');
        continue;
      }
      if (e == '1') {
        values.push_back(kFnc1);
        continue;
      }
      if (e == '2' || e == '3' || e == '4' || e == 'D') {
        // Set C has no FNC2 to FNC4 nor value 95: they are taken in set B.
        if (set == 2) switchTo(1);
        values.push_back(e == '2' ? 97 : e == '3' ? 96 : e == 'D' ? 95 : set == 0 ? kCodeA : kCodeB);
        continue;
      }
      if (e == 'S') {
        if (set != 2 && i + 1 < data.size()) {
          if (const int v = ValueIn(1 - set, static_cast<unsigned char>(data[i + 1])); v >= 0) {
            values.push_back(kShift);
            values.push_back(v);
            ++i;
          }
        }
        continue;
      }
      // "@@" is one at sign; before any other character the "@" is dropped.
      if (e != '@') --i;
      if (e != '@') continue;
    }
    if (set == 2) {
      if (IsDigit(data[i]) && i + 1 < data.size() && IsDigit(data[i + 1])) {
        values.push_back((data[i] - '0') * 10 + (data[i + 1] - '0'));
        ++i;
        continue;
      }
      switchTo(1);
    }
    const int v = ValueIn(set, static_cast<unsigned char>(data[i]));
    if (v < 0) {
      switchTo(set == 0 ? 1 : 0);
      values.push_back(ValueIn(set, static_cast<unsigned char>(data[i])));
    } else {
      values.push_back(v);
    }
  }
  int sum = values[0];
  for (std::size_t k = 1; k < values.size(); ++k) sum += values[k] * static_cast<int>(k);
  values.push_back(sum % 103);
  values.push_back(kStop);
  return values;
}

std::vector<int> Code128Elements(const std::vector<int>& values) {
  std::vector<int> widths;
  for (int v : values)
    for (const char* p = kPatterns[v]; *p != 0; ++p) widths.push_back(*p - '0');
  return widths;
}

}  // namespace plat
