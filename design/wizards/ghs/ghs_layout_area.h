#pragma once
// The size of a wizard's label being built (1/10 mm): its rectangle, height and width, the aspect
// ratio the template fixes, and whether its outline has rounded corners. The GHS and safety-sign
// wizards share the rules and differ in their limits and messages.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/geometry.h"

class CTavikDoc;

struct WizardLayoutLimits {
  int minSide;
  int maxSide;
  std::uint32_t msgHeight;   // the side's name in the minimum message
  std::uint32_t msgWidth;
  std::uint32_t msgMinimum;  // a format taking the minimum as one floating-point value
  double (*shownMinimum)();  // the minimum in the unit the message states
};

class WizardLayoutArea {
 public:
  explicit WizardLayoutArea(const WizardLayoutLimits& limits) : m_limits(&limits) {}

  // A template's label size: 1 when both sides lie within the limits, else 0 and nothing changes.
  // Sets the aspect ratio (height / width), which nothing else changes.
  int SetSize(int width, int height);
  // The new height and the width that keeps the aspect ratio; refused (with a message, nothing
  // changed) for an unsized area, a side below the minimum, or a size the document's page cannot take.
  bool FitToHeight(int height, const CTavikDoc* document);
  // Rounded when both corner values of the label's cut frame are at least 1.
  bool SetRoundedFromCorners(int first, int second);
  bool GetSize(int* width, int* height) const;
  plat::Rect GetRect() const { return m_area; }
  double GetAspectRatio() const { return m_aspectRatio; }
  int IsRounded() const { return m_rounded; }

 private:
  void Store(int width, int height);
  void ShowMinimum(std::uint32_t sideName) const;

  const WizardLayoutLimits* m_limits;
  plat::Rect m_area;
  std::int32_t m_height = 0;
  std::int32_t m_width = 0;
  double m_aspectRatio = 0.0;
  std::int32_t m_rounded = 1;
};

class GhsLayoutArea : public WizardLayoutArea {
 public:
  static constexpr int kMinSide = 300;
  static constexpr int kMaxSide = 10000;
  static constexpr std::uint32_t kMsgHeight = 44808;
  static constexpr std::uint32_t kMsgWidth = 44809;
  static constexpr std::uint32_t kMsgMinimum = 44008;

  GhsLayoutArea();
};

// A side as the size page shows it: inches with two decimals.
std::u16string GhsInchText(int tenthMm);
// The other side while the user types one side in inches, the aspect ratio (height / width)
// kept and rounded as FitToHeight rounds; empty for an empty text or an area without a ratio.
std::u16string GhsOtherSideText(std::u16string_view typed, double aspectRatio, bool typedHeight);
