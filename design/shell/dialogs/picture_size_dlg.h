#pragma once
// What the "Picture Properties" dialogs of pictures and OLE objects and the linked image's "Linked
// Image Properties" share: the width and height in inches (kept in the object's proportions while
// either is typed, where the dialog's command map follows them), "Fix Position", "CMYK Print" and
// the one ink the object prints in without process colours, and OK's coordinate-range check. The
// opener fills the values and the range test of the edited object and applies the values after OK.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "design/shell/dialogs/color_combo.h"
#include "design/shell/model_flags.h"
#include "platform/base/geometry.h"
#include "platform/ui/dialog.h"

// The text ("%.2f" inches) of the other side when `typed` inches are typed into the height
// (`heightTyped`) or the width edit; `ratio` is height / width. The other side is counted in whole
// 0.1 mm as its text of one decimal place begins. Nothing when the text is empty or the typed side
// lies outside 0..3200 mm.
std::optional<std::u16string> FollowingSideText(std::u16string_view typed, double ratio, bool heightTyped);

class CPictureSizeDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDC_WIDTH = 1243, IDC_HEIGHT = 1244, IDC_COLOR = 1245;
  static constexpr unsigned IDC_FIX_POSITION = 1758, IDC_CMYK_PRINT = 1769, IDC_SINGLE_COLOR_LABEL = 1770;
  static constexpr unsigned IDS_CANNOT_DISPLAY_SIZE = 34084;

  // The colour indices the list offers before the model's filter, in order.
  static constexpr int kColorIndices[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 38, 39, 40};

  // The shared fields' controls: the picture dialogs' ids above, or a template's own.
  struct Controls {
    unsigned width, height, color, colorLabel, fixPosition, cmykPrint;
  };
  static constexpr Controls kPictureControls{IDC_WIDTH, IDC_HEIGHT, IDC_COLOR, IDC_SINGLE_COLOR_LABEL, IDC_FIX_POSITION,
                                             IDC_CMYK_PRINT};

  ~CPictureSizeDlg() override;

  float m_fHeight = 0;  // inches
  float m_fWidth = 0;
  int m_bFixPosition = 0;
  int m_bCmykPrint = 1;
  int m_nColorIndex = 1;
  double m_dAspectRatio = 1.0;  // height / width of the object when the dialog opened

  // The context: the model, the base rectangle's top-left and the edited object's test of an
  // unturned rectangle about its centre (its coordinate range).
  ModelFlags m_modelFlags = 0;
  plat::Point m_ptBaseTopLeft;
  std::function<bool(const plat::Rect& rect)> m_isInCoordinateRange;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnChangeHeight();
  void OnChangeWidth();
  void OnCmykPrint();
  const plat::CommandMap& GetCommandMap() const override;

 protected:
  // How a control that does not apply is taken out of play: the OLE dialog hides it, the picture
  // dialog greys it.
  enum class Unusable { Hidden, Greyed };
  CPictureSizeDlg(unsigned idd, Unusable unusable, plat::Window* parent, const Controls& controls = kPictureControls);
  CColorComboBox* ColorList() const { return m_colors.get(); }

 private:
  // Only the edit the user types into leads: the text written into the other does not start the
  // twin handler.
  void FollowSize(unsigned typed, unsigned other, bool heightTyped);
  void SetUsable(unsigned id, bool usable);
  void SetColorListUsable(bool usable);

  Unusable m_unusable;
  Controls m_controls;
  std::unique_ptr<CColorComboBox> m_colors;
  // The texts the dialog writes while it starts are not typing: no side follows them.
  bool m_bFollowing = false;
};
