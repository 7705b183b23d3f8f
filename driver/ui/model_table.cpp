/*
 * Holds the constant description of each model and the bin and form lists that the models share.
 * GetModelTable uses the ModelId value as an index, so the rows of kModels must stay in the order
 * of that enum. The arrays above kModels feed its rows, and some serve several models. FindForm
 * and FindBin search their lists by id and return null when nothing matches.
 */
#include "driver/ui/model_table.h"

#include <array>

namespace {

// Entry 1 repeats entry 0, which keeps 1016 dpi at index 2 as in the other two resolution tables.
constexpr std::array<ResolutionEntry, 9> kResolutionsK9 = {{
    {u"400 dpi", 400, 400}, {u"400 dpi", 400, 400}, {u"1016 dpi", 1016, 1016},
    {u"508 dpi", 508, 508}, {u"338 dpi", 338, 338}, {u"254 dpi", 254, 254},
    {u"127 dpi", 127, 127}, {u"63 dpi", 63, 63}, {u"31 dpi", 31, 31}}};
constexpr std::array<ResolutionEntry, 9> kResolutionsA9A7 = {{
    {u"203 dpi", 203, 203}, {u"406 dpi", 406, 406}, {u"1016 dpi", 1016, 1016},
    {u"508 dpi", 508, 508}, {u"338 dpi", 338, 338}, {u"254 dpi", 254, 254},
    {u"127 dpi", 127, 127}, {u"63 dpi", 63, 63}, {u"31 dpi", 31, 31}}};
constexpr std::array<ResolutionEntry, 9> kResolutionsW4 = {{
    {u"300 dpi", 300, 300}, {u"600 dpi", 600, 600}, {u"1016 dpi", 1016, 1016},
    {u"508 dpi", 508, 508}, {u"338 dpi", 338, 338}, {u"254 dpi", 254, 254},
    {u"127 dpi", 127, 127}, {u"63 dpi", 63, 63}, {u"31 dpi", 31, 31}}};

constexpr std::array<std::u16string_view, 2> kProfilesK9 = {u"qlk9icm.icm", u"qlk9icmg.icm"};
constexpr std::array<std::u16string_view, 2> kProfilesW4 = {u"qlw4icm.icm", u"qlw4icmg.icm"};

// The tape lists are not sorted (16 comes before 15), so they do not suit a binary search.
constexpr std::array<std::int32_t, 9> kTapesK9 = {0, 2, 3, 4, 5, 16, 15, 11, 12};
constexpr std::array<std::int32_t, 6> kTapesA9 = {0, 2, 4, 5, 16, 15};
constexpr std::array<std::int32_t, 15> kTapesAllSheets = {0, 1, 2, 3, 4, 5, 16, 15, 14, 11, 12, 13, 50, 51, 52};
constexpr std::array<std::int32_t, 3> kTapesW4 = {0, 16, 15};
constexpr std::array<std::int32_t, 5> kTapesA7 = {0, 1, 2, 4, 5};
// -1.0 mm to +1.0 mm in 0.1 mm steps.
constexpr std::array<std::int32_t, 21> kLaminateOffsets = {0,  4,  8,  12, 16, 20, 24, 28, 32, 36, 40,
                                                          44, 48, 52, 56, 60, 64, 68, 72, 76, 80};
// Steps are 7 or 8 because 144 is spread over 20 steps. Index 10, the default of
// extLaminateOffsetIndex, is the middle entry: 72 here, 40 in the table above.
constexpr std::array<std::int32_t, 21> kLaminateOffsetsW4 = {0,  8,  15, 22, 29,  36,  43,  50,  57,  64, 72,
                                                            80, 87, 94, 101, 108, 115, 122, 129, 136, 144};

// The ids 7 and 258 equal the defaults of extDefaultSource and extPaperSize, so those defaults are
// found by FindBin and FindForm.
constexpr std::array<BinEntry, 1> kBins = {{{u"Auto", 7}}};
constexpr std::array<FormEntry, 1> kForms = {{{u"User Define", 258}}};

// These numbers must agree with the field table in ext_dmode.cpp. For K9, 720 is the offset of
// extLayoutId, 720 + 284 = 1004 that of extSignature, and 220 + 788 = 1008 the end of that field.
const std::array<ModelTable, kModelCount> kModels = {{
    {ModelId::K9, ExtLayout::K9A9, u"Kel QLP-K9", 0x114, 788, 0x4B39, 0x130, 0x0180030F, true, 720, 284,
     kResolutionsK9, kProfilesK9, 1100, 100, 1000, 400, kTapesK9, kTapesAllSheets, kLaminateOffsets},
    {ModelId::A9, ExtLayout::K9A9, u"Kel QLP-A9", 0x114, 788, 0x4139, 0x130, 0x0180030F, true, 720, 284,
     kResolutionsA9A7, {}, 1100, 100, 1000, 203, kTapesA9, kTapesAllSheets, kLaminateOffsets},
    {ModelId::W4, ExtLayout::W4, u"Kel QLP-W4", 0x11E, 752, 0x5734, 0x130, 0x0180030F, true, 720, 248,
     kResolutionsW4, kProfilesW4, 2100, 300, 2000, 203, kTapesW4, {}, kLaminateOffsetsW4},
    {ModelId::A7, ExtLayout::A7, u"Kel QLP-A7", 0x11E, 692, 0x4137, 0x113, 0x0000030F, false, 688, 220,
     kResolutionsA9A7, {}, 1100, 100, 1000, 203, kTapesA7, {}, kLaminateOffsets},
}};

}  // namespace

// at() throws std::out_of_range for an id without a row.
const ModelTable& GetModelTable(ModelId id) { return kModels.at(static_cast<std::size_t>(id)); }

std::span<const BinEntry> BinTable() { return kBins; }
std::span<const FormEntry> FormTable() { return kForms; }

// The pointer leads into the static list, so the caller must not free it.
const FormEntry* FindForm(std::int16_t id) {
  for (const auto& f : kForms)
    if (f.id == id) return &f;
  return nullptr;
}

const BinEntry* FindBin(std::int16_t id) {
  for (const auto& b : kBins)
    if (b.id == id) return &b;
  return nullptr;
}
