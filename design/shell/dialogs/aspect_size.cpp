#include "design/shell/dialogs/aspect_size.h"

#include "design/shell/tavik_app.h"
#include "platform/base/text.h"

std::optional<std::u16string> FollowingSideText(std::u16string_view typed, double ratio, bool heightTyped) {
  if (typed.empty()) return std::nullopt;
  const int v = CTavikApp::InchToTenthMm(float(plat::ParseDouble(typed)));
  if (const double mm = v / 10.0; mm < 0 || mm > 3200) return std::nullopt;
  const double follow = heightTyped ? v / ratio : v * ratio;
  const int tenths = int(plat::ParseDouble(plat::Format(u"%.1f", follow)));
  return plat::Format(u"%.2f", CTavikApp::TenthMmToInch(tenths));
}
