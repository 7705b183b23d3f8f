/*
 * Turns the text of a DIALOG block into a DialogTemplate. Load fetches the block from the
 * program's resources and hands it to Parse, which takes one line of tokens at a time and lets the
 * line's first word choose how the rest is read. The helper readers work on the same token list
 * from an index, so each part of a statement starts where the one before it ended. The first error
 * ends the parse: the caller gets null and a cause, not a half-filled template.
 */
#include "platform/ui/dialog_template.h"

#include <map>

#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/script_tokens.h"

namespace plat {

namespace {

using script::Token;

// Statements whose first argument is a quoted text. Which of the two tables holds a word decides
// the grammar of its line, not just the control's kind.
const std::map<std::string, ControlKind, std::less<>> kTextKinds = {
    {"PUSHBUTTON", ControlKind::PushButton},     {"DEFPUSHBUTTON", ControlKind::DefPushButton},
    {"CHECKBOX", ControlKind::CheckBox},         {"AUTOCHECKBOX", ControlKind::AutoCheckBox},
    {"STATE3", ControlKind::State3},             {"AUTO3STATE", ControlKind::Auto3State},
    {"RADIOBUTTON", ControlKind::RadioButton},   {"AUTORADIOBUTTON", ControlKind::AutoRadioButton},
    {"GROUPBOX", ControlKind::GroupBox},         {"LTEXT", ControlKind::LeftText},
    {"RTEXT", ControlKind::RightText},           {"CTEXT", ControlKind::CenterText},
};
// Statements that go straight from the word to the control's id and rectangle.
const std::map<std::string, ControlKind, std::less<>> kPlainKinds = {
    {"EDITTEXT", ControlKind::Edit},   {"COMBOBOX", ControlKind::ComboBox}, {"LISTBOX", ControlKind::ListBox},
    {"LISTVIEW", ControlKind::ListView}, {"TREEVIEW", ControlKind::TreeView}, {"GRID", ControlKind::Grid}, {"UPDOWN", ControlKind::UpDown}, {"SLIDER", ControlKind::Slider},
    {"PROGRESS", ControlKind::Progress}, {"FRAME", ControlKind::Frame}, {"SCROLLBAR", ControlKind::ScrollBar},
    {"TABCONTROL", ControlKind::TabControl},
};
// Styles a control may carry.
const std::set<std::string, std::less<>> kControlStyles = {
    "GROUP", "TABSTOP", "NOTABSTOP", "DISABLED", "HIDDEN", "BORDER",
    // edits
    "NUMBER", "READONLY", "PASSWORD", "MULTILINE", "AUTOHSCROLL", "UPPERCASE", "RIGHT", "CENTER", "WANTRETURN",
    // combo and list boxes
    "DROPDOWN", "DROPDOWNLIST", "SIMPLE", "SORT", "OWNERDRAW", "HASSTRINGS", "VSCROLL", "HSCROLL",
    "MULTIPLESEL", "EXTENDEDSEL", "NOINTEGRALHEIGHT", "LOWERCASE",
    // statics
    "NOTIFY", "SUNKEN", "BLACKFRAME", "GRAYFRAME", "ETCHEDFRAME", "WHITERECT", "CENTERIMAGE", "NOPREFIX",
    // buttons
    "MULTILINEBUTTON", "LEFTTEXT", "PUSHLIKE",
    // list views
    "REPORT", "SINGLESEL", "SHOWSELALWAYS", "NOCOLUMNHEADER", "ICONVIEW", "LISTMODE",
    // up-down, slider, progress
    "AUTOBUDDY", "SETBUDDYINT", "ARROWKEYS", "HORZ", "NOTHOUSANDS", "VERT", "AUTOTICKS", "NOTICKS",
    "BOTH", "SMOOTH",
};

std::string Narrow(const std::u16string& s) { return ToUtf8(s); }

// Reads "a, b, c, d" from tokens starting at `i`.
bool ReadNumbers(const std::vector<Token>& t, std::size_t& i, int count, int* out) {
  // Commas are required between the numbers but not before the first. On success `i` rests on the
  // token after the last number, so a following comma is left for the caller. On failure `i` and
  // `out` may be partly advanced.
  for (int n = 0; n < count; ++n) {
    if (n > 0) {
      if (i >= t.size() || t[i].kind != Token::Kind::Punct || t[i].text != u",") return false;
      ++i;
    }
    if (i >= t.size() || t[i].kind != Token::Kind::Number) return false;
    out[n] = int(t[i].number);
    ++i;
  }
  return true;
}

// Reads the optional tail of a statement, ", A | B", up to the end of the line. A line that ends
// at `i` simply has no styles, and a null `allowed` accepts any word. Words read before an error
// stay in `styles`.
bool ReadStyles(const std::vector<Token>& t, std::size_t i, std::set<std::string>& styles, std::string& cause,
                const std::set<std::string, std::less<>>* allowed) {
  if (i >= t.size()) return true;
  if (t[i].kind != Token::Kind::Punct || t[i].text != u",") {
    cause = "styles follow a comma";
    return false;
  }
  ++i;
  // Flips with each token, so words and bars must alternate. ", GROUP | TABSTOP" ends with it
  // false and passes; ", GROUP |" or a lone comma ends with it true and is refused below.
  bool wantWord = true;
  for (; i < t.size(); ++i) {
    if (wantWord) {
      if (t[i].kind != Token::Kind::Word) {
        cause = "a style is a word";
        return false;
      }
      const std::string word = Narrow(t[i].text);
      if (allowed && !allowed->count(word)) {
        cause = "unknown style " + word;
        return false;
      }
      styles.insert(word);
    } else if (t[i].kind != Token::Kind::Punct || t[i].text != u"|") {
      cause = "styles are joined by |";
      return false;
    }
    wantWord = !wantWord;
  }
  if (wantWord) {
    cause = "a style is missing after | or ,";
    return false;
  }
  return true;
}

}  // namespace

// The first control with this id, which for a shared id such as -1 is just the earliest one. The
// pointer goes into `controls`, so it is good only until that vector changes.
const ControlTemplate* DialogTemplate::Find(int id) const {
  for (const auto& c : controls)
    if (c.id == id) return &c;
  return nullptr;
}

std::unique_ptr<DialogTemplate> DialogTemplate::Parse(std::string_view block, std::string* error) {
  auto result = std::make_unique<DialogTemplate>();
  int lineNo = 0;
  std::string cause;
  // Captures `lineNo` by reference, so the message carries the line reached at the moment of
  // failure.
  auto fail = [&](const std::string& why) -> std::unique_ptr<DialogTemplate> {
    if (error) *error = "dialog line " + std::to_string(lineNo) + ": " + why;
    return nullptr;
  };
  bool haveSize = false;
  while (!block.empty()) {
    auto tokens = script::TakeLineTokens(block, lineNo, &cause);
    if (!tokens) return fail(cause);
    const auto& t = *tokens;
    if (t.empty()) continue;
    if (t[0].kind != Token::Kind::Word) return fail("a line starts with a word such as CAPTION or LTEXT");
    const std::string word = Narrow(t[0].text);
    std::size_t i = 1;
    if (word == "CAPTION") {
      if (t.size() != 2 || t[1].kind != Token::Kind::Text) return fail("CAPTION takes one text");
      result->caption = t[1].text;
    } else if (word == "SIZE") {
      int n[2];
      // ReadNumbers stops after the height, so the test on `i` refuses anything left on the line.
      if (!ReadNumbers(t, i, 2, n) || i != t.size() || n[0] <= 0 || n[1] <= 0) return fail("SIZE takes a width and a height");
      result->size = {n[0], n[1]};
      haveSize = true;
    } else if (word == "FONT") {
      int pts = 0;
      // For FONT 9, "Arial" there are four tokens and `i` is 2 after the number, so `i + 2` must
      // equal the token count. That test comes before t[i] and t[i + 1] are read, which keeps both
      // indexes in range.
      if (!ReadNumbers(t, i, 1, &pts) || pts <= 0 || i + 2 != t.size() || t[i].text != u"," || t[i + 1].kind != Token::Kind::Text)
        return fail("FONT takes a size in points and a face name");
      result->fontPoints = pts;
      result->fontFace = t[i + 1].text;
    } else if (word == "STYLE") {
      // Dialog styles are not checked against a table, and tokens other than words are passed
      // over. Several STYLE lines add up in the set.
      for (; i < t.size(); ++i)
        if (t[i].kind == Token::Kind::Word) result->styles.insert(Narrow(t[i].text));
    } else {
      ControlTemplate c;
      if (auto k = kTextKinds.find(word); k != kTextKinds.end()) {
        c.kind = k->second;
        if (i >= t.size() || t[i].kind != Token::Kind::Text) return fail(word + " starts with its text");
        c.text = t[i++].text;
        if (i >= t.size() || t[i].text != u",") return fail("a comma follows the text");
        // Steps over the comma, because ReadNumbers expects its first number directly at `i`.
        ++i;
      } else if (auto p = kPlainKinds.find(word); p != kPlainKinds.end()) {
        c.kind = p->second;
      } else if (word == "ICON" || word == "BITMAP") {
        c.kind = word == "ICON" ? ControlKind::Icon : ControlKind::Picture;
        int res = 0;
        // The resource number is read on its own, ahead of the five common numbers: in ICON 128,
        // -1, 11, 17, 21, 20 the 128 is taken here and -1 becomes the control's id below.
        if (!ReadNumbers(t, i, 1, &res) || res <= 0 || i >= t.size() || t[i].text != u",") return fail(word + " starts with its resource");
        c.resourceId = unsigned(res);
        ++i;
      } else {
        return fail("unknown statement " + word);
      }
      int n[5];
      if (!ReadNumbers(t, i, 5, n)) return fail(word + " needs an id, x, y, width and height");
      if (n[3] < 0 || n[4] < 0) return fail("a control has no negative size");
      c.id = n[0];
      // The block gives width and height, the Rect keeps edges: 149, 7, 50, 14 becomes left 149,
      // top 7, right 199, bottom 21.
      c.rect = {n[1], n[2], n[1] + n[3], n[2] + n[4]};
      if (!ReadStyles(t, i, c.styles, cause, &kControlStyles)) return fail(cause);
      // Only positive ids must be unique, so any number of labels can share -1. The check runs
      // before the control is added, or it would find itself.
      if (c.id > 0 && result->Find(c.id)) return fail("the id " + std::to_string(c.id) + " is used twice");
      result->controls.push_back(std::move(c));
    }
  }
  // SIZE is the one statement a block cannot do without; the caption may stay empty and the font
  // keeps its defaults.
  if (!haveSize) return fail("the dialog has no SIZE");
  return result;
}

std::unique_ptr<DialogTemplate> DialogTemplate::Load(unsigned id, std::string* error) {
  const std::string* block = ProgramResources().FindBlock("DIALOG", id);
  if (!block) {
    if (error) *error = "no DIALOG " + std::to_string(id) + " in the resources";
    return nullptr;
  }
  auto t = Parse(*block, error);
  if (t) t->id = id;
  else if (error) *error = "DIALOG " + std::to_string(id) + ", " + *error;
  return t;
}

}  // namespace plat
