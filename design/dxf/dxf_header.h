#pragma once
// The header variables of a DXF drawing: the 163 names the import recognises, their kinds and
// defaults, and the values read from the HEADER section.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class DxfHeaderKind { kText, kReal, kShort, kPoint2, kPoint3, kUserReal };

struct DxfHeaderVariable {
  const char16_t* name;
  DxfHeaderKind kind;
  double defaults[3];
  const char16_t* text;  // default of a text variable
};

// Every recognised variable, in the header's field order.
std::span<const DxfHeaderVariable> DxfHeaderVariables();

class CDxfHeader {
 public:
  struct Value {
    std::u16string text;
    double real[3] = {0.0, 0.0, 0.0};  // a real in [0]; a point's X, Y, Z
    std::int16_t number = 0;
  };

  CDxfHeader();

  // The variable's index in DxfHeaderVariables(), or -1 for a name that is not recognised
  // (names compare exactly, case-sensitively).
  static int Find(std::u16string_view name);

  const Value& Get(int index) const { return m_values[std::size_t(index)]; }
  Value& Get(int index) { return m_values[std::size_t(index)]; }
  // By name; the name must be a recognised variable.
  const Value& Get(std::u16string_view name) const { return m_values[std::size_t(Find(name))]; }

 private:
  std::vector<Value> m_values;
};
