#pragma once
// Cable cross-section profiles: named shapes and sizes that both wire-marking wizards list, kept
// in one profile file ("WireMarking.ini", section "WireShape_V1"): the count under "Entry" and one
// key per profile whose value is the 48-byte record in the structure encoding (two hexadecimal
// digits a byte and a checksum byte). A value that does not read back as a record is no profile.
//
// The file ships with the program; it is written where it lies when it is this user's own file
// in a program folder they may write, else (another user's file in a folder several users share,
// a folder closed to them) in a copy in the user's data folder made from the shipped one. Each
// change reads, counts and writes under one lock and lands in one replacement of the file, so
// that two programs registering at once lose neither and a change cut short leaves no half.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A value as its text printed with `format` reads back (a box shows it so).
double PrintedValue(double v, const char* format);

struct WireShapeProfile {
  std::int32_t shape = 0;  // 0 Circle, 1 Oval, 2 Rectangle, 3 Others
  double diameter = 0;     // millimetres, all five
  double thickness = 0;
  double width = 0;
  float cornerRadius = 0;
  double circumference = 0;

  static constexpr std::size_t kSize = 48;
  std::array<std::uint8_t, kSize> ToBytes() const;
  static WireShapeProfile FromBytes(const std::array<std::uint8_t, kSize>& bytes);
  // The record the editor stores for lengths typed in inches: each cut to whole thousandths
  // (hundredths for the corner radius) of an inch, converted and rounded as the application does,
  // and kept as its "%.3f" ("%.2f") text reads back: 0.236 inch is 5.99 mm.
  static WireShapeProfile FromInches(int shape, double diameter, double thickness, double width, float cornerRadius,
                                     double circumference);
  bool operator==(const WireShapeProfile&) const = default;
};

// The file's name, section and count key.
inline constexpr char16_t kWireMarkingProfileFile[] = u"WireMarking.ini";
inline constexpr char16_t kWireShapeSection[] = u"WireShape_V1";
inline constexpr char16_t kWireShapeEntryKey[] = u"Entry";
inline constexpr int kMaxWireShapeProfiles = 500;

// The file the profiles are read from and written to (see above); `programFolder` holds the
// shipped file.
std::filesystem::path WireShapeProfilePath(const std::filesystem::path& programFolder);

// The profiles' names in file order; keys that are not profiles ("Entry" among them) are left out.
std::vector<std::u16string> ListWireShapeProfiles(const std::filesystem::path& file);
std::optional<WireShapeProfile> ReadWireShapeProfile(const std::filesystem::path& file, const std::u16string& name);
// The stored count ("Entry"; 0 when missing).
int WireShapeProfileCount(const std::filesystem::path& file);

// Busy: another program holds the file's lock; WriteFailed: the file could not be read or
// written (it stays as it was).
// LockRefused: the lock file beside the profile file is not this user's own (another user put one
// there in a shared folder), so no change can be made until it is removed.
enum class ProfileChange { Done, Full, Missing, Busy, LockRefused, WriteFailed };
// Writes the profile under `name`, counting it when the name is new; Full when it is new and the
// count has reached the limit.
ProfileChange StoreWireShapeProfile(const std::filesystem::path& file, const std::u16string& name,
                                    const WireShapeProfile& profile);
// Removes the profile and counts one less; Missing when the name is no profile.
ProfileChange DeleteWireShapeProfile(const std::filesystem::path& file, const std::u16string& name);
