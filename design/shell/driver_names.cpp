/*
 * Maps a model bit to the source of its driver name: a fixed text, a string resource or a text of
 * the model definition. The table only says where the name comes from; turning an id into text is
 * left to the caller.
 */
#include "design/shell/driver_names.h"

namespace {

constexpr DriverNameSource Fixed(std::u16string_view text) { return {text, 0, 0}; }
constexpr DriverNameSource String(std::uint32_t id) { return {u"", id, 0}; }
constexpr DriverNameSource Definition(int md) { return {u"", 0, md}; }

// The position is the model bit, so bit 11 is Definition(17). Rows must not be reordered, and a
// dropped row would shift those after it and leave an empty last entry without a compile error.
constexpr std::array<DriverNameSource, kModelCount> kDriverNames = {
    Fixed(u"Kel QT-1AR"), Fixed(u"Kel ZK-2A"),  Fixed(u"Kel QT-2AR"), Fixed(u"Kel VN-1A"), Fixed(u"Kel ZK-3A"),
    Fixed(u"Kel QLP-A1"), Fixed(u"Kel QLP-B1"), String(43002),        String(43003),       String(43006),
    String(43007),        Definition(17),       Definition(18),       Fixed(u"Kel QLP-C1"), String(43028),
    String(43030),        String(43032),        String(43033),        String(43034),       String(43035),
    String(43132),        String(43133),        String(43154),        String(43156),       String(43158),
    String(43246),        String(62604),        String(62606),        String(62608),       String(62610),
    String(62612),        String(62614),        String(62616),        String(62618),       String(62620),
    String(62622),
};

}  // namespace

// at() throws std::out_of_range for a bit beyond the table; a negative bit becomes a huge index
// and throws too.
const DriverNameSource& DriverNameOf(int bit) { return kDriverNames.at(std::size_t(bit)); }
