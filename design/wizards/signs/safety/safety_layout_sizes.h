#pragma once
// The sizes of a safety sign (1/10 mm). A symbol sign keeps its template's proportions and is at
// least 50 mm on each side; a marking takes any width from 30 mm and height from 10 mm that the
// page can hold, with a stripe value of 10 to 5000.

#include <cstdint>

#include "design/wizards/ghs/ghs_layout_area.h"
#include "platform/base/geometry.h"

class CTavikDoc;

class SafetyLayoutArea : public WizardLayoutArea {
 public:
  static constexpr int kMinSide = 500;
  static constexpr int kMaxSide = 10000;
  static constexpr std::uint32_t kMsgHeight = 2956;
  static constexpr std::uint32_t kMsgWidth = 2957;
  static constexpr std::uint32_t kMsgMinimum = 2914;

  SafetyLayoutArea();
};

class SafetyMarkingLayout {
 public:
  static constexpr int kMinHeight = 100;
  static constexpr int kMinWidth = 300;
  static constexpr int kMinStripe = 10;
  static constexpr int kMaxStripe = 5000;
  static constexpr std::uint32_t kMsgHeight = 2958;
  static constexpr std::uint32_t kMsgWidth = 2959;

  // Refused with a message for a side below its minimum or a size the page cannot take.
  bool SetSize(int width, int height, const CTavikDoc* document);
  bool SetStripeValue(int value);
  bool GetSize(int* width, int* height) const;
  plat::Rect GetPageRect() const { return {0, 0, m_width, m_height}; }
  int GetStripeValue() const { return m_stripeValue; }

  std::int32_t m_present = 1;
  std::int32_t m_height = 1500;
  std::int32_t m_width = 1000;
  std::int32_t m_stripeValue = 450;
};
