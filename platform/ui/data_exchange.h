#pragma once
// Data exchange between a dialog's members and its controls, and the checks of the values read.
// Loading writes members into controls; saving reads them back and checks them. A value that is
// not a number, or out of its range, is refused the platform's way: a message, the focus back
// on the control (its text selected), and the exchange stops (UpdateData answers false, so the
// dialog stays open).

#include <exception>
#include <string>

namespace plat {

class Dialog;

struct DataExchangeFailure : std::exception {
  const char* what() const noexcept override { return "data exchange refused a value"; }
};

class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool saveAndValidate) : dialog_(dialog), save_(saveAndValidate) {}

  bool saving() const { return save_; }
  Dialog& dialog() { return dialog_; }

  void Text(unsigned id, std::u16string& value);
  void Text(unsigned id, int& value);
  void Text(unsigned id, unsigned& value);
  void Text(unsigned id, float& value);
  void Text(unsigned id, double& value);
  // 0 unchecked, 1 checked, 2 indeterminate.
  void Check(unsigned id, int& value);
  void Check(unsigned id, bool& value);
  // The index of the checked radio in the group that starts at `firstId`; -1 for none.
  void Radio(unsigned firstId, int& value);
  // Selected index of a combo or list box (-1 none), position of a slider.
  void ComboIndex(unsigned id, int& value);
  void ListIndex(unsigned id, int& value);
  void SliderPos(unsigned id, int& value);

  // Checks of the value exchanged last (only while saving).
  void MaxChars(const std::u16string& value, int count);
  void MinMax(int value, int min, int max);
  void MinMax(unsigned value, unsigned min, unsigned max);
  void MinMax(float value, float min, float max);
  void MinMax(double value, double min, double max);

  // Tells the user `message` (when not empty), puts the focus back on the last control and
  // stops the exchange.
  [[noreturn]] void Fail(const std::u16string& message = {});

 private:
  void Prepare(unsigned id, bool edit) { lastId_ = id; lastWasEdit_ = edit; }
  Dialog& dialog_;
  bool save_;
  unsigned lastId_ = 0;
  bool lastWasEdit_ = false;
};

}  // namespace plat
