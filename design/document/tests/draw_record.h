#pragma once
// What one drawing object draws, as the recording device takes it down: on the screen, or as a
// printer draws it (the device's technology says which).

#include <vector>

#include "design/document/frame.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording_backend.h"

namespace draw_record {

inline std::vector<plat::DisplayItem> Drawn(CFrame& object, bool printing, int pixels = 4000) {
  plat::DeviceCaps caps = plat::DeviceCaps::ForPixels(pixels, pixels);
  if (printing) caps.technology = plat::DT_RASPRINTER;
  plat::Dc dc = plat::Dc::CreateRecording(caps);
  object.Draw(dc);
  return static_cast<plat::RecordingBackend&>(dc.Backend()).TakeItems();
}

}  // namespace draw_record
