/*
 * Moves values between a dialog's controls and the caller's variables, in the direction fixed by
 * `save_`. Dialog::UpdateData runs DoDataExchange with such an object; each exchange call records
 * its control id, so a check must directly follow the exchange of the value it tests. A refusal
 * ends in Fail, whose exception UpdateData turns into false. Values are stored as they are read,
 * so those saved before a refusal stay changed.
 */
#include "platform/ui/data_exchange.h"

#include <cfloat>

#include "platform/base/text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"

namespace plat {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// A whole number with blanks around it; false for anything else (an empty text included).
bool ParseWhole(const std::u16string& text, long long& out) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::size_t used = 0;
  const std::u16string rest = text.substr(i);
  // `out` is overwritten even if the text is then refused, so callers parse into a local and store
  // it only on success.
  out = ParseInteger(rest, 10, &used);
  if (used == 0) return false;
  // `used` counts within `rest`: " 42 " leaves "42 " with 2 used, and the last blank passes.
  for (std::size_t k = used; k < rest.size(); ++k)
    if (!IsBlank(rest[k])) return false;
  return true;
}

bool ParseReal(const std::u16string& text, double& out) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::size_t used = 0;
  const std::u16string rest = text.substr(i);
  out = ParseDouble(rest, &used);
  if (used == 0) return false;
  for (std::size_t k = used; k < rest.size(); ++k)
    if (!IsBlank(rest[k])) return false;
  return true;
}

// At FLT_DIG (6) digits the float 0.1 shows as 0.1, without the noise of its widening to double.
std::u16string RealText(double v, int digits) { return Format(u"%.*g", digits, v); }

}  // namespace

void DataExchange::Fail(const std::u16string& message) {
  if (!message.empty()) MessageBox(&dialog_, message, {}, MB_OK | MB_ICONEXCLAMATION);
  // Id 0 means nothing was exchanged yet, so the focus stays put.
  if (lastId_) dialog_.GotoDlgCtrl(lastId_);
  throw DataExchangeFailure();
}

void DataExchange::Text(unsigned id, std::u16string& value) {
  Prepare(id, true);
  // An id without a control reads as empty text: it empties a string here, while the number
  // overloads refuse it.
  if (save_) value = dialog_.GetDlgItemText(id);
  else dialog_.SetDlgItemText(id, value);
}

void DataExchange::Text(unsigned id, int& value) {
  Prepare(id, true);
  if (!save_) {
    dialog_.SetDlgItemText(id, Format(u"%d", value));
    return;
  }
  long long v = 0;
  // The range is tested in 64 bits before narrowing: 3000000000 parses, exceeds INT32_MAX and is
  // refused with `value` untouched.
  if (!ParseWhole(dialog_.GetDlgItemText(id), v) || v < INT32_MIN || v > INT32_MAX) Fail(u"Please enter an integer.");
  value = int(v);
}

void DataExchange::Text(unsigned id, unsigned& value) {
  Prepare(id, true);
  if (!save_) {
    dialog_.SetDlgItemText(id, Format(u"%u", value));
    return;
  }
  long long v = 0;
  // Without the sign test, -1 would wrap to 4294967295 in the cast.
  if (!ParseWhole(dialog_.GetDlgItemText(id), v) || v < 0 || v > UINT32_MAX) Fail(u"Please enter a positive integer.");
  value = unsigned(v);
}

void DataExchange::Text(unsigned id, float& value) {
  Prepare(id, true);
  if (!save_) {
    dialog_.SetDlgItemText(id, RealText(value, FLT_DIG));
    return;
  }
  double v = 0;
  // Tested as a double because converting one beyond float's range, such as 1e39, is undefined.
  if (!ParseReal(dialog_.GetDlgItemText(id), v) || v > FLT_MAX || v < -FLT_MAX) Fail(u"Please enter a number.");
  value = float(v);
}

void DataExchange::Text(unsigned id, double& value) {
  Prepare(id, true);
  if (!save_) {
    dialog_.SetDlgItemText(id, RealText(value, DBL_DIG));
    return;
  }
  double v = 0;
  if (!ParseReal(dialog_.GetDlgItemText(id), v)) Fail(u"Please enter a number.");
  value = v;
}

void DataExchange::Check(unsigned id, int& value) {
  Prepare(id, false);
  // Loading shows a value outside 0 to 2, such as -1, as unchecked.
  if (save_) value = dialog_.IsDlgButtonChecked(id);
  else dialog_.CheckDlgButton(id, value >= 0 && value <= 2 ? value : 0);
}

void DataExchange::Check(unsigned id, bool& value) {
  int v = value ? 1 : 0;
  Check(id, v);
  // Indeterminate (2) saves as false; when loading, this leaves `value` as it was.
  value = v == 1;
}

void DataExchange::Radio(unsigned firstId, int& value) {
  Prepare(firstId, false);
  auto* first = dialog_.Item<Button>(firstId);
  // With no button at `firstId` the value is kept, not set to -1.
  if (!first) return;
  const auto& group = first->radioGroup();
  if (save_) {
    value = -1;
    for (std::size_t i = 0; i < group.size(); ++i)
      if (group[i]->GetCheck() == 1) {
        value = int(i);
        break;
      }
  } else {
    // A value outside the group, such as -1, clears every radio.
    for (std::size_t i = 0; i < group.size(); ++i) group[i]->SetCheck(int(i) == value ? 1 : 0);
  }
}

void DataExchange::ComboIndex(unsigned id, int& value) {
  Prepare(id, false);
  if (auto* c = dialog_.Item<ComboBox>(id)) {
    if (save_) value = c->GetCurSel();
    else c->SetCurSel(value);
  }
}

void DataExchange::ListIndex(unsigned id, int& value) {
  Prepare(id, false);
  if (auto* l = dialog_.Item<ListBox>(id)) {
    if (save_) value = l->GetCurSel();
    else l->SetCurSel(value);
  }
}

void DataExchange::SliderPos(unsigned id, int& value) {
  Prepare(id, false);
  if (auto* s = dialog_.Item<Slider>(id)) {
    if (save_) value = s->GetPos();
    else s->SetPos(value);
  }
}

void DataExchange::MaxChars(const std::u16string& value, int count) {
  if (!save_) {
    // Only an Edit gets the typing limit; for other controls the length is checked on saving
    // alone.
    if (auto* e = dialog_.Item<Edit>(lastId_)) e->SetLimitText(count);
    return;
  }
  // Counts UTF-16 units, so a character outside the basic plane takes two.
  if (int(value.size()) > count) Fail(Format(u"Enter no more than %d characters.", count));
}

// Both bounds are allowed values.
void DataExchange::MinMax(int value, int min, int max) {
  if (save_ && (value < min || value > max)) Fail(Format(u"Please enter an integer between %d and %d.", min, max));
}

void DataExchange::MinMax(unsigned value, unsigned min, unsigned max) {
  if (save_ && (value < min || value > max)) Fail(Format(u"Please enter an integer between %u and %u.", min, max));
}

void DataExchange::MinMax(float value, float min, float max) {
  if (save_ && (value < min || value > max))
    Fail(u"Please enter a number between " + RealText(min, FLT_DIG) + u" and " + RealText(max, FLT_DIG) + u".");
}

void DataExchange::MinMax(double value, double min, double max) {
  if (save_ && (value < min || value > max))
    Fail(u"Please enter a number between " + RealText(min, DBL_DIG) + u" and " + RealText(max, DBL_DIG) + u".");
}

}  // namespace plat
