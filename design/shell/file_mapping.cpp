/*
 * Keeps a table of running program instances in named shared memory, so that each can find out
 * whether another has a file open. Create must succeed first; until then the other calls return
 * false or 0. Register claims a slot with a process id and its start time, SetOwnPath fills in the
 * path, and FindPath looks for it, releasing the slot it finds if its process has ended. The
 * contents are accessed through a View, which holds the named lock for as long as it exists.
 */
#include "design/shell/file_mapping.h"

#include <cstring>
#include <mutex>
#include <string>

#include "platform/base/le_bytes.h"
#include "platform/base/text.h"
#include "platform/system/process.h"

// One locked pass over the block.
class CFileMapping::View {
 public:
  // Dereferences m_hMapping, so each method tests it for null before making a View.
  explicit View(CFileMapping& owner) : guard_(owner.m_lock), bytes_(owner.m_hMapping->data(), kSize) {}

  // Handles lie at the start of the block, four bytes each, so slot 3 is at byte 12. The slot is
  // not range-checked here; callers do that.
  WindowHandle Window(int slot) const { return plat::GetU32(bytes_, std::size_t(slot) * 4); }
  void SetWindow(int slot, WindowHandle w) { plat::PutU32(bytes_, std::size_t(slot) * 4, w); }
  std::uint64_t StartTime(int slot) const { return plat::GetLe(bytes_, kStartTimesOffset + std::size_t(slot) * 8, 8); }
  void SetStartTime(int slot, std::uint64_t t) { plat::PutLe(bytes_, kStartTimesOffset + std::size_t(slot) * 8, 8, t); }
  std::int32_t Count() const { return std::int32_t(plat::GetU32(bytes_, kCountOffset)); }
  void SetCount(std::int32_t n) { plat::PutU32(bytes_, kCountOffset, std::uint32_t(n)); }
  WindowHandle ScanOwner() const { return plat::GetU32(bytes_, kScanOwnerOffset); }
  void SetScanOwner(WindowHandle w) { plat::PutU32(bytes_, kScanOwnerOffset, w); }

  std::u16string Path(int slot) const {
    std::u16string path;
    const std::size_t base = kPathsOffset + std::size_t(slot) * kPathUnits * 2;
    // Stops at the first zero unit, or at the end of the field if there is none.
    for (std::size_t i = 0; i < kPathUnits; ++i) {
      const char16_t c = char16_t(plat::GetU16(bytes_, base + 2 * i));
      if (c == 0) break;
      path.push_back(c);
    }
    return path;
  }
  void SetPath(int slot, std::u16string_view path) {
    const std::size_t base = kPathsOffset + std::size_t(slot) * kPathUnits * 2;
    // Clears the whole field first, so a shorter path leaves no tail of the longer one before it.
    std::memset(bytes_.data() + base, 0, kPathUnits * 2);
    // At most kPathUnits - 1 units are copied, which keeps a terminating zero in the field.
    const std::size_t n = std::min(path.size(), kPathUnits - 1);
    for (std::size_t i = 0; i < n; ++i) plat::PutU16(bytes_, base + 2 * i, path[i]);
  }
  void Free(int slot) {
    SetPath(slot, u"");
    // Has to come before the handle is cleared, as the handle is what tells whether the slot was
    // in use.
    if (Window(slot) != 0) SetCount(Count() - 1);  // a free slot is never counted twice
    SetWindow(slot, 0);
    SetStartTime(slot, 0);
  }

 private:
  std::lock_guard<plat::NamedLock> guard_;
  plat::ByteSpan bytes_;
};

CFileMapping::CFileMapping(std::u16string_view name) : m_name(name), m_lock(std::u16string(name) + u".lock") {}
CFileMapping::~CFileMapping() = default;

bool CFileMapping::Create() {
  // The first opener gets a zero-filled block, which is the reset state; resetting it again here
  // could wipe a slot that a second instance registered in between.
  m_hMapping = plat::SharedMemory::Open(m_name, kSize);
  return m_hMapping != nullptr;
}

void CFileMapping::Close() { m_hMapping.reset(); }

bool CFileMapping::Reset() {
  if (!m_hMapping) return false;
  View view(*this);
  std::memset(m_hMapping->data(), 0, kSize);
  return true;
}

bool CFileMapping::Register(WindowHandle window) {
  if (!m_hMapping) return false;
  View view(*this);
  for (int slot = 0; slot < kSlots; ++slot) {
    if (view.Window(slot) == 0) {
      view.SetWindow(slot, window);
      // The start time is kept because process ids are reused: a later process with the same id
      // has a different one.
      view.SetStartTime(slot, plat::ProcessIdentity::Of(static_cast<pid_t>(window)).startTime);
      view.SetCount(view.Count() + 1);
      // Remembered only once a slot is taken; with a full table the method returns false and these
      // members stay as they were.
      m_ownWindow = window;
      m_ownSlot = slot;
      return true;
    }
  }
  return false;
}

bool CFileMapping::Unregister() {
  if (!m_hMapping) return false;
  View view(*this);
  // A slot of -1 means none is held, so a second call changes nothing and still returns true.
  if (m_ownSlot >= 0) view.Free(m_ownSlot);
  m_ownSlot = -1;
  return true;
}

bool CFileMapping::RemoveSlot(int slot) {
  if (!m_hMapping || slot >= kSlots) return false;
  View view(*this);
  // A negative slot is accepted and ignored with true, whereas one of kSlots or more was refused
  // above.
  if (slot >= 0) view.Free(slot);
  return true;
}

bool CFileMapping::ClearOwnPath() { return SetOwnPath(u""); }

bool CFileMapping::SetOwnPath(std::u16string_view path) {
  if (!m_hMapping) return false;
  View view(*this);
  if (m_ownSlot >= 0) view.SetPath(m_ownSlot, path);
  return true;
}

bool CFileMapping::FindPath(std::u16string_view path) {
  // Free slots hold an empty path, so an empty search would match one of them.
  if (!m_hMapping || path.empty()) return false;
  View view(*this);
  for (int slot = 0; slot < kSlots; ++slot) {
    if (!plat::EqualsNoCase(view.Path(slot), path)) continue;
    if (IsWindowAlive(view.Window(slot), view.StartTime(slot))) return true;
    view.Free(slot);  // its program ended without unregistering
    return false;
  }
  return false;
}

WindowHandle CFileMapping::GetWindow(int slot) {
  if (!m_hMapping || slot < 0 || slot >= kSlots) return 0;
  View view(*this);
  return view.Window(slot);
}

std::int32_t CFileMapping::GetCount() {
  if (!m_hMapping) return 0;
  View view(*this);
  return view.Count();
}

WindowHandle CFileMapping::GetScanOwner() {
  if (!m_hMapping) return 0;
  View view(*this);
  return view.ScanOwner();
}

bool CFileMapping::SetScanOwner(WindowHandle window) {
  if (!m_hMapping) return false;
  View view(*this);
  view.SetScanOwner(window);
  return true;
}

bool CFileMapping::SetScanOwnerToSelf() { return SetScanOwner(m_ownWindow); }
bool CFileMapping::ClearScanOwner() { return SetScanOwner(0); }

bool CFileMapping::IsSlotAlive(int slot) {
  if (!m_hMapping || slot < 0 || slot >= kSlots) return false;
  View view(*this);
  // A free slot has handle 0, which counts as not alive.
  return IsWindowAlive(view.Window(slot), view.StartTime(slot));
}

std::filesystem::path SymbolSocketPathOf(WindowHandle window) {
  const std::filesystem::path folder = plat::UserRuntimeFolder();
  // Without a runtime folder the result is an empty path; otherwise window 1234 gives
  // tavikdesign-1234.sock in it.
  if (folder.empty()) return {};
  return folder / ("tavikdesign-" + std::to_string(window) + ".sock");
}

bool CFileMapping::IsWindowAlive(WindowHandle window, std::uint64_t startTime) {
  // Zero marks a free slot, so it is ruled out before the process is looked up.
  return window != 0 && plat::ProcessIdentity{static_cast<std::int32_t>(window), startTime}.IsAlive();
}
