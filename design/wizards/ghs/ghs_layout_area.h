#pragma once
// The size of the GHS label being built (1/10 mm): its rectangle, height and width, the aspect
// ratio the template fixes, and whether its outline has rounded corners.

#include <cstdint>

#include "platform/base/geometry.h"

class CTavikDoc;

class GhsLayoutArea {
 public:
  static constexpr int kMinSide = 300;
  static constexpr int kMaxSide = 10000;
  static constexpr std::uint32_t kMsgHeight = 44808;
  static constexpr std::uint32_t kMsgWidth = 44809;
  static constexpr std::uint32_t kMsgMinimum = 44008;

  // A template's label size: 1 when both sides lie within 300..10000, else 0 and nothing changes.
  // Sets the aspect ratio (height / width), which nothing else changes.
  int SetSize(int width, int height);
  // The new height and the width that keeps the aspect ratio; refused (with a message, nothing
  // changed) for an unsized area, a side below 300, or a size the document's page cannot take.
  bool FitToHeight(int height, const CTavikDoc* document);
  // Rounded when both corner values of the label's cut frame are at least 1.
  bool SetRoundedFromCorners(int first, int second);
  bool GetSize(int* width, int* height) const;
  plat::Rect GetRect() const { return m_area; }
  double GetAspectRatio() const { return m_aspectRatio; }
  int IsRounded() const { return m_rounded; }

 private:
  void Store(int width, int height);

  plat::Rect m_area;
  std::int32_t m_height = 0;
  std::int32_t m_width = 0;
  double m_aspectRatio = 0.0;
  std::int32_t m_rounded = 1;
};
