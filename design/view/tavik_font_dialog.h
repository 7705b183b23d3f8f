#pragma once
// "Font": the list of the faces the ribbon's font-name box knows, opened by the font box button
// below it with the box's face chosen.

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CTavikFontDialog : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 466;
  static constexpr unsigned IDC_FONT_LIST = 2556;

  explicit CTavikFontDialog(plat::Window* parent = nullptr);

  // In: the face to show; after OK the chosen one (empty when nothing is chosen).
  std::u16string m_strFont;
  // The faces to list; the list sorts them.
  std::vector<std::u16string> m_fontNames;
  // Where the dialog opens: centred on the left edge of the font box button, 70 pixels below it
  // (main window in screen coordinates, the button within it). An empty button leaves the
  // platform's place.
  plat::Rect m_rcMainWindow, m_rcFontBoxButton;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnListDoubleClick();
  const plat::CommandMap& GetCommandMap() const override;
};

// The entry whose text begins with `prefix` (any case), searched from the entry after `start`
// round to `start` itself; -1 when none does or the prefix is empty.
int FindStringPrefix(const std::vector<std::u16string>& entries, int start, const std::u16string& prefix);
