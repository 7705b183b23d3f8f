#pragma once
// The shared window table: every running design window with the path of its open document, and
// the scan owner (the design window that receives symbols from the scan application). A named
// shared-memory block with a fixed layout that the scan application maps as well; it lives while
// one process has it open. A window handle here is the process id of the window's program; the
// program's start time is kept beside it, after the fixed part, so a slot whose program has ended
// is recognised as stale even when the system has given its id to a new process since.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/system/shared_memory.h"

using WindowHandle = std::uint32_t;

class CFileMapping {
 public:
  static constexpr std::u16string_view kName = u"FileMappingObjectForTavikStudio";
  static constexpr int kSlots = 255;
  static constexpr std::size_t kPathUnits = 260;
  static constexpr std::size_t kPathsOffset = 1020;
  static constexpr std::size_t kCountOffset = 133620;
  static constexpr std::size_t kScanOwnerOffset = 133624;
  static constexpr std::size_t kStartTimesOffset = 133628;  // a u64 per slot
  static constexpr std::size_t kSize = kStartTimesOffset + kSlots * 8;

  // Another name gives a private table (tests).
  explicit CFileMapping(std::u16string_view name = kName);
  virtual ~CFileMapping();

  bool Create();
  void Close();
  bool Reset();
  bool Register(WindowHandle window);
  bool Unregister();
  bool RemoveSlot(int slot);
  bool ClearOwnPath();
  bool SetOwnPath(std::u16string_view path);
  // True when a live window lists the path (compared ignoring case); a stale slot met on the way
  // is freed.
  bool FindPath(std::u16string_view path);
  WindowHandle GetWindow(int slot);
  std::int32_t GetCount();
  WindowHandle GetScanOwner();
  bool SetScanOwner(WindowHandle window);
  bool SetScanOwnerToSelf();
  bool ClearScanOwner();

  // Whether a window handle still names the program that registered it (started at startTime).
  static bool IsWindowAlive(WindowHandle window, std::uint64_t startTime);
  // Whether the slot's window still exists (its program runs); false for a free slot.
  bool IsSlotAlive(int slot);

  WindowHandle m_ownWindow = 0;
  int m_ownSlot = -1;

 private:
  class View;
  std::u16string m_name;
  std::unique_ptr<plat::SharedMemory> m_hMapping;
  // Instances register at the same moment; every pass over the block holds this lock.
  plat::NamedLock m_lock;
};

// The socket a design window takes symbols from the scan application on, in the user's runtime
// folder; empty when there is no runtime folder.
std::filesystem::path SymbolSocketPathOf(WindowHandle window);
