// Barcode data tokens and checks.
#include "design/barcode/bar_code_data.h"

#include <array>

#include "design/barcode/draw_bar_code.h"
#include "design/numbering/numbering.h"

namespace {

// The names of the control characters 1 to 31 (index = code).
constexpr std::array<const char16_t*, 32> kControlNames = {
    u"<NUL>", u"<SOH>", u"<STX>", u"<ETX>", u"<EOT>", u"<ENQ>", u"<ACK>", u"<BEL>", u"<BS>",  u"<HT>", u"<LF>",
    u"<VT>",  u"<FF>",  u"<CR>",  u"<SO>",  u"<SI>",  u"<DLE>", u"<DC1>", u"<DC2>", u"<DC3>", u"<DC4>", u"<NAC>",
    u"<SYN>", u"<ETB>", u"<CAN>", u"<EM>",  u"<SUB>", u"<ESC>", u"<FS>",  u"<GS>",  u"<RS>",  u"<US>"};

// The search resumes behind the inserted text, so a replacement is not itself searched again. The
// search string must not be empty, because an empty one matches at every position and the loop
// would not end.
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool IsEanUpc(int s) { return s == kBarEan13 || s == kBarEan8 || s == kBarUpcA || s == kBarUpcE; }

// Lower case counts as upper case, and a character outside the set weighs nothing in the sum, just
// like "0".
int Code39Value(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  switch (c) {
    case u'-': return 36;
    case u'.': return 37;
    case u' ': return 38;
    case u'$': return 39;
    case u'/': return 40;
    case u'+': return 41;
    case u'%': return 42;
    default: return 0;
  }
}

}  // namespace

// Which token form applies depends on the symbology: matrix codes get the real control characters,
// Code 128 and EAN-128 get "@" escapes that BuildCode128ReadableText later walks, and other
// symbologies get their text back unchanged.
std::u16string ExpandBarCodeTokens(int symbology, std::u16string text) {
  if (IsMatrixSymbology(symbology)) {
    // Starts at 1, so "<NUL>" stays in the text as typed.
    for (int code = 1; code < 32; ++code) ReplaceAll(text, kControlNames[code], std::u16string(1, char16_t(code)));
    ReplaceAll(text, u"<DEL>", u"\x7f");
  } else if (symbology == kBarCode128 || symbology == kBarEan128) {
    // Code set A places control characters where set B has 0x60 onwards, so "<HT>" (9) becomes
    // 0x69, "i". The loop stops before 31, which would land on 0x7F; "<US>" and "<DEL>" share the
    // escape "@D" instead.
    for (int code = 0; code < 31; ++code) ReplaceAll(text, kControlNames[code], std::u16string(1, char16_t(0x60 + code)));
    ReplaceAll(text, u"<US>", u"@D");
    ReplaceAll(text, u"<DEL>", u"@D");
    const std::array<std::pair<const char16_t*, const char16_t*>, 9> escapes = {{{u"<FNC1>", u"@1"},
                                                                                 {u"<FNC2>", u"@2"},
                                                                                 {u"<FNC3>", u"@3"},
                                                                                 {u"<FNC4>", u"@4"},
                                                                                 {u"<CodeA>", u"@A"},
                                                                                 {u"<CodeB>", u"@B"},
                                                                                 {u"<CodeC>", u"@C"},
                                                                                 {u"<SHIFT>", u"@S"},
                                                                                 {u"<@>", u"@@"}}};
    for (const auto& [token, escape] : escapes) ReplaceAll(text, token, escape);
  }
  return text;
}

bool IsDigitText(const std::u16string& text) {
  const std::uint32_t c = CNumbering::ClassifyText(text);
  return c != 0 && (c & (CNumbering::kOther | CNumbering::kLetter | CNumbering::kFullDigit | CNumbering::kFullLetter)) == 0;
}

// Rebuilds the eleven UPC-A digits, without check digit, from the six of UPC-E; the sixth digit
// selects where the zeros go. "123450" gives "01200000345". Shorter text comes back as it is.
std::u16string ExpandUpcE(const std::u16string& d) {
  if (d.size() < 6) return d;
  const std::u16string s = d.substr(0, 5);
  switch (d[5]) {
    case u'0': case u'1': case u'2': return u"0" + d.substr(0, 2) + d[5] + u"0000" + d.substr(2, 3);
    case u'3': return u"0" + d.substr(0, 3) + u"00000" + d.substr(3, 2);
    case u'4': return u"0" + d.substr(0, 4) + u"00000" + d.substr(4, 1);
    default: return u"0" + s + u"0000" + d[5];
  }
}

// Weights run 3, 1, 3 from the right, so one loop serves every length. "400638133393" sums to 89
// and gives "1"; the outer remainder turns a 10 into "0". UPC-E is summed over its expanded form:
// "123450" gives "5".
char16_t CalcEanUpcCheckDigit(int symbology, const std::u16string& digits) {
  const std::u16string d = symbology == kBarUpcE ? ExpandUpcE(digits) : digits;
  int sum = 0;
  bool three = true;
  for (auto it = d.rbegin(); it != d.rend(); ++it, three = !three) sum = (sum + (*it - u'0') * (three ? 3 : 1)) % 10;
  return char16_t(u'0' + (10 - (sum + 10) % 10) % 10);
}

// Returns 0 when the data is accepted, -11 for a wrong length, -12 for a non-digit and -13 for a
// wrong check digit. A correct check digit is removed from the text, so the caller is left with
// data digits only.
std::int16_t CheckEanUpcData(int symbology, bool addOnAllowed, std::u16string& text) {
  if (!IsEanUpc(symbology)) return 0;
  const std::size_t l = symbology == kBarEan13 ? 12 : symbology == kBarEan8 ? 7 : symbology == kBarUpcA ? 11 : 6;
  // Empty text skips this test and is reported as a wrong length.
  if (!text.empty() && !IsDigitText(text)) return -12;
  const std::size_t n = text.size();
  auto checkAt = [&](std::size_t at) -> std::int16_t {
    if (text[at] != CalcEanUpcCheckDigit(symbology, text.substr(0, l))) return -13;
    text.erase(at, 1);
    return 0;
  };
  if (!addOnAllowed) {
    if (n == l) return 0;
    if (n == l + 1) return checkAt(l);
    return -11;
  }
  // With the flag set, a two or five digit add-on must be present. The check digit stands before
  // it, at index l: EAN-13 takes 14 or 17 digits without one, 15 or 18 with one.
  if (n == l + 2 || n == l + 5) return 0;
  if (n == l + 3 || n == l + 6) return checkAt(l);
  return -11;
}

// The order of kChars must match the values of Code39Value. "A1" sums to 10 + 1 = 11, which gives
// "B".
std::u16string CalcCode39CheckChar(int symbology, const std::u16string& text) {
  if (symbology != kBarCode39) return {};
  static constexpr char16_t kChars[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
  int sum = 0;
  for (char16_t c : text) sum += Code39Value(c);
  return std::u16string(1, kChars[sum % 43]);
}

std::int16_t CheckCode128Ascii(int symbology, const std::u16string& text) {
  if (symbology != kBarCode128 && symbology != kBarEan128) return 0;
  for (char16_t c : text)
    if (c > 0x7F) return -12;
  return 0;
}

std::u16string ToUpperLetters(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  return text;
}

std::u16string BuildCode128ReadableText(const std::u16string& expanded, int symbology, int startCode) {
  if (symbology != kBarCode128 && symbology != kBarEan128) return expanded;
  // The function characters and value 95 go first, each of them everywhere, before the walk
  // looks at escapes: an "@@" before "1" is thereby lost with the "1".
  std::u16string t = expanded;
  for (const char16_t* function : {u"@1", u"@2", u"@3", u"@4", u"@D"}) ReplaceAll(t, function, u"");
  // Sets are numbered 0 for A, 1 for B and 2 for C, as in the "@A" to "@C" escapes below.
  int set = startCode;
  bool shift = false;
  std::u16string out;
  auto endShift = [&] {
    if (shift) {
      shift = false;
      set = set == 0 ? 1 : set == 1 ? 0 : set;
    }
  };
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char16_t c = t[i];
    if (c == u'@' && i + 1 < t.size()) {
      const char16_t e = t[++i];
      if (e == u'@') {
        out += u'@';
        endShift();
      } else if (e == u'A' || e == u'B' || e == u'C') {
        set = e - u'A';
        // Drops a pending shift, otherwise endShift would flip the set just chosen.
        shift = false;
      } else if (e == u'S') {
        // Shift only swaps A and B, for one character; in C, or when already pending, it has no
        // effect.
        if (!shift && set != 2) {
          set = 1 - set;
          shift = true;
        }
      } else {
        // Stepping back lets the loop's increment land on that character again.
        --i;  // the "@" is dropped; the character after it is looked at as any other
      }
      continue;
    }
    if (set == 0) {
      // In set A these stand for control characters and are not shown, though they still use up a
      // shift. From set A, "i@SiA" reads "iA".
      if (c < 0x60 || c > 0x7E) out += c;
    } else {
      // A non-digit leaves set C for B, and the walk stays there until another escape.
      if (set == 2 && !(c >= u'0' && c <= u'9')) set = 1;
      out += c;
    }
    endShift();
  }
  return out;
}
