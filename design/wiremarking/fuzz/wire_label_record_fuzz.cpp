// Hostile wire-marking records: the first byte picks the class (label body, wrap-around or flag
// label), the rest is read as its record; whatever loads is stored and drawn.
#include <cstdint>
#include <memory>

#include "design/document/tavik_doc.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/wrap_around.h"
#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/memory_file.h"
#include "platform/gdi/dc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::unique_ptr<CFrame> obj;
  switch (data[0] % 3) {
    case 0: obj = std::make_unique<CDrawRectWireMarking>(); break;
    case 1: obj = std::make_unique<CWrapAround>(); break;
    default: obj = std::make_unique<CFlagTypeP>(); break;
  }
  CTavikDoc doc;
  doc.m_versionCode = 2300;
  doc.m_extendedRecords = true;
  try {
    plat::MemoryFile file(std::vector<std::uint8_t>(data + 1, data + size));
    plat::Archive ar(file, plat::Archive::Mode::load);
    ar.SetDocument(&doc);
    obj->Serialize(ar);
  } catch (const plat::ArchiveException&) {
    return 0;
  }
  obj->m_pDocument = nullptr;
  plat::MemoryFile out;
  plat::Archive store(out, plat::Archive::Mode::store);
  obj->Serialize(store);
  // Drawn only where the program keeps objects: inside the coordinate range, at an angle of 0 to
  // 359 (a record placed past it is the shape targets' concern as well, not drawn there either).
  if (obj->m_nAngle < 0 || obj->m_nAngle > 359 ||
      !obj->IsInCoordinateRange(obj->m_rcBase, obj->m_ptCenter.x, obj->m_ptCenter.y, obj->m_nAngle) ||
      !obj->IsInCoordinateRange(obj->m_rcPosition, 0, 0, 0))
    return 0;
  plat::Dc dc = plat::Dc::CreateRecording(plat::DeviceCaps::ForPixels(256, 256));
  obj->m_nOutputMode = 4;
  obj->Draw(dc);
  return 0;
}
