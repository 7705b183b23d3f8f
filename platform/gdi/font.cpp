/*
 * Turns font descriptions into shared, read-only font objects and puts off the costly work until
 * it is asked for. Making a font only stores its description; the first need of a face runs the
 * lookup in FontDatabase, and Realize then produces the instance for one pixel size. Instances are
 * cached twice: a weak map inside the font, keyed by size, and behind it a process-wide map that
 * holds them strongly, keyed by description, face and size. Locks are taken in that order too, the
 * font's own first and the shared one inside it.
 */
#include "platform/gdi/font.h"

#include <array>

#include "platform/gdi/font_database.h"
#include "platform/gdi/text_metrics.h"

namespace plat {

void LogFont::SetFaceName(std::u16string_view face) {
  // The limit counts UTF-16 units: a name of 40 units keeps its first 31, a shorter or empty one
  // is stored whole.
  lfFaceName.assign(face.substr(0, kMaxFaceNameLength));
}

std::shared_ptr<const Font> Font::Create(const LogFont& description) {
  LogFont lf = description;
  // Copying a LogFont does not shorten a name that was written straight into lfFaceName, so the
  // cut is made here.
  lf.SetFaceName(description.lfFaceName);
  return std::make_shared<const Font>(lf);
}

std::shared_ptr<const Font> Font::Create(int height, int width, int escapement, int orientation, int weight,
                                         bool italic, bool underline, bool strikeOut, int charSet, int outPrecision,
                                         int clipPrecision, int quality, int pitchAndFamily,
                                         std::u16string_view faceName) {
  LogFont lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  lf.SetFaceName(faceName);
  return std::make_shared<const Font>(lf);
}

std::shared_ptr<const Font> Font::Stock(int id) {
  // Made once and shared, as stock objects are.
  static const std::array<std::shared_ptr<const Font>, 4> stock = [] {
    // The order of the array built below is what the switch relies on: 0 system, 1 GUI, 2 fixed, 3
    // variable.
    LogFont system;
    system.lfHeight = 16;
    system.lfWeight = FW_BOLD;
    system.lfFaceName = u"System";
    LogFont gui;
    gui.lfHeight = -11;
    gui.lfWeight = FW_NORMAL;
    gui.lfFaceName = u"MS Shell Dlg";
    LogFont fixed;
    fixed.lfHeight = 16;
    fixed.lfWeight = FW_NORMAL;
    fixed.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    fixed.lfFaceName = u"Courier New";
    LogFont var;
    var.lfHeight = -11;
    var.lfWeight = FW_NORMAL;
    var.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    var.lfFaceName = u"MS Sans Serif";
    return std::array<std::shared_ptr<const Font>, 4>{std::make_shared<const Font>(system),
                                                      std::make_shared<const Font>(gui),
                                                      std::make_shared<const Font>(fixed),
                                                      std::make_shared<const Font>(var)};
  }();
  switch (id) {
    case DEFAULT_GUI_FONT: return stock[1];
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return stock[2];
    case ANSI_VAR_FONT: return stock[3];
    default: return stock[0];
  }
}

std::shared_ptr<const Font> Font::CreateResolved(const LogFont& description, const ResolvedFace& face) {
  auto font = std::make_shared<Font>(description);
  // Using up the once_flag here makes Resolved() skip its own lookup, so the font keeps this face
  // even where the database would choose another for the same description.
  std::call_once(font->resolvedOnce_, [&] { font->resolved_ = face; });
  return font;
}

Font::Font(const LogFont& description) : logFont_(description) {}
Font::~Font() = default;

const ResolvedFace& Font::Resolved() const {
  // If the lookup throws, the flag stays unset and the next call tries again. After it succeeds
  // resolved_ no longer changes, so the returned reference can be read without a lock for as long
  // as the font lives.
  std::call_once(resolvedOnce_, [this] { resolved_ = FontDatabase::Instance().Resolve(logFont_); });
  return resolved_;
}

std::u16string Font::FaceUsed() const {
  const ResolvedFace& r = Resolved();
  if (!r.face) return {};
  return (r.vertical ? u"@" : u"") + r.face->Family();
}

namespace {

// A font realised at a size depends only on its description, its face and the size, so equal
// fonts share it: drawing code makes its fonts afresh at every draw (every label of a merge
// print), and realising one works out its metrics and names again.
struct InstanceKey {
  LogFont description;
  const FontFace* face;  // kept alive by the instance the key maps to
  bool vertical, simulateItalic, simulateBold;
  int charSet, em, width;
  friend bool operator==(const InstanceKey&, const InstanceKey&) = default;
};

struct InstanceKeyHash {
  std::size_t operator()(const InstanceKey& k) const {
    // Fields left out of the hash, such as italic or the character set, only cause collisions: the
    // defaulted equality still compares every field.
    std::size_t h = std::hash<std::u16string>()(k.description.lfFaceName) ^ std::hash<const void*>()(k.face);
    for (const int v : {k.description.lfHeight, k.description.lfWidth, k.description.lfEscapement,
                        k.description.lfWeight, k.em, k.width})
      h = h * 1000003u ^ std::size_t(unsigned(v));
    return h;
  }
};

std::shared_ptr<const FontInstance> SharedInstance(const LogFont& description, const ResolvedFace& face, int em,
                                                   int width) {
  static std::mutex mutex;
  static std::unordered_map<InstanceKey, std::shared_ptr<const FontInstance>, InstanceKeyHash> shared;
  InstanceKey key{description, face.face.get(), face.vertical, face.simulateItalic, face.simulateBold,
                  face.charSet, em, width};
  // Held while the instance is built, so that two threads do not make the same one. The
  // FontInstance constructor must therefore not come back into this function, as std::mutex is not
  // recursive.
  std::lock_guard lock(mutex);
  if (auto it = shared.find(key); it != shared.end()) return it->second;
  auto instance = std::make_shared<const FontInstance>(description, face, em, width);
  // A label uses a handful of fonts; sizes that many are not worth keeping.
  if (shared.size() >= 1024) shared.clear();
  // Inserted after any clearing, so the new instance stays in the map. Instances dropped by a
  // clearing live on with their holders, but a later equal request builds another.
  shared.emplace(std::move(key), instance);
  return instance;
}

}  // namespace

std::shared_ptr<const FontInstance> Font::Realize(int emPixels, int widthPixels) const {
  // The casts to 32 bits come before the widening, or a negative width would spread its sign over
  // the height's half. Height 20 and width 7 give 0x0000001400000007.
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(emPixels)) << 32) |
                            static_cast<std::uint32_t>(widthPixels);
  std::lock_guard lock(cacheMutex_);
  if (auto it = cache_.find(key); it != cache_.end())
    if (std::shared_ptr<const FontInstance> kept = it->second.lock()) return kept;
  const ResolvedFace& r = Resolved();
  // Without a face there is nothing to realise; callers get null, and nothing is cached for it.
  if (!r.face) return nullptr;
  auto instance = SharedInstance(logFont_, r, emPixels, widthPixels);
  // Fonts live as long as the objects that draw with them; a handful of sizes per font is usual.
  if (cache_.size() > 64) cache_.clear();
  // An expired weak entry may still sit under this key. A plain emplace would leave it there, so
  // the entry is overwritten.
  cache_.insert_or_assign(key, instance);
  return instance;
}

}  // namespace plat
