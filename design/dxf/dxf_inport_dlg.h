#pragma once
// "DXF File Import Settings" and "DXF File Layers": the face, size ratio and width of imported
// text, the layers, the dimension, leader and auxiliary-line switches, each line type's switch
// and width in inches, the polyline fill and the fill of the whole block.

#include <array>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CDxfImportContext;

class CDxfLayerSelectDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 223;
  static constexpr unsigned IDC_LAYER_LIST = 1509;

  explicit CDxfLayerSelectDlg(plat::Window* parent = nullptr);

  // Every layer of the drawing, in table order, and the selection (in and out).
  std::vector<std::u16string> m_allLayers;
  std::vector<std::u16string>* m_pSelection = nullptr;

  bool OnInitDialog() override;
  void OnOK() override;
};

class CDxfInportDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 222;
  static constexpr unsigned IDC_FONT = 1483, IDC_SIZE_RATIO = 1485, IDC_TEXT_WIDTH = 1487;
  static constexpr unsigned IDC_ALL_LAYERS = 1490, IDC_SELECTED_LAYERS = 1492, IDC_LAYERS = 1505;
  static constexpr unsigned IDC_NO_DIMENSIONS = 1491, IDC_NO_LEADERS = 1499, IDC_NO_AUX_LINES = 1500;
  static constexpr unsigned IDC_FILL_BLOCK = 1742;
  static constexpr unsigned IDC_AUTO_FILL = 1496, IDC_LINE_SEGMENTS = 1497;
  // The six line types' boxes and widths, in the settings' order (CONTINUOUS, CENTER, DOT,
  // PHANTOM, DASHED, OTHER).
  static constexpr std::array<unsigned, 6> kLineTypeBoxes = {1501, 1510, 1517, 1518, 1519, 1521};
  static constexpr std::array<unsigned, 6> kLineTypeWidths = {1502, 1511, 1512, 1513, 1514, 1516};
  static constexpr unsigned IDS_BAD_FONT = 43079, IDS_BAD_SIZE_RATIO = 43081, IDS_BAD_TEXT_WIDTH = 43082;
  static constexpr unsigned IDS_NO_LAYERS = 43083, IDS_BAD_CONTINUOUS_WIDTH = 43084;

  explicit CDxfInportDlg(plat::Window* parent = nullptr);

  CDxfImportContext* m_pContext = nullptr;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnAllLayers();
  void OnSelectedLayers();
  const plat::CommandMap& GetCommandMap() const override;

 private:
  std::vector<std::u16string> DrawingLayers() const;
  void ShowLayerMode(bool all);
  // Refuses an entry: its message, the focus on its control, the dialog stays open.
  void Refuse(unsigned message, unsigned control);

  std::vector<std::u16string> m_layers;  // the working array of layer names
};

// The layer text cut at every "," and blank, empty pieces dropped.
std::vector<std::u16string> SplitLayerText(std::u16string_view text);
