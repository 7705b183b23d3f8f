#pragma once
// The DXF import command of the label document (File, Import, "DXF File").

#include <cstdint>

class CTavikDoc;
class CDocumentView;
namespace plat {
class Window;
}

inline constexpr std::uint32_t ID_DXF_INPORT = 32928;

// Runs the import into `doc`: the file dialog, the settings dialog and the conversion. `view`
// gives the colour of the new objects; `owner` parents the dialogs.
void OnDxfInport(CTavikDoc& doc, CDocumentView* view, plat::Window* owner);
