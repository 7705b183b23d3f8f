#include "driver/ui/model_table.h"

#include <array>

namespace {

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

constexpr std::array<BinEntry, 1> kBins = {{{u"Auto", 7}}};
constexpr std::array<FormEntry, 1> kForms = {{{u"User Define", 258}}};

const std::array<ModelTable, kModelCount> kModels = {{
    {ModelId::K9, ExtLayout::K9A9, u"Kel QLP-K9", 0x114, 788, 0x4B39, 0x130, 0x0180030F, true, 720, 284,
     kResolutionsK9, kProfilesK9, 1100, 100, 1000, 400},
    {ModelId::A9, ExtLayout::K9A9, u"Kel QLP-A9", 0x114, 788, 0x4139, 0x130, 0x0180030F, true, 720, 284,
     kResolutionsA9A7, {}, 1100, 100, 1000, 203},
    {ModelId::W4, ExtLayout::W4, u"Kel QLP-W4", 0x11E, 752, 0x5734, 0x130, 0x0180030F, true, 720, 248,
     kResolutionsW4, kProfilesW4, 2100, 300, 2000, 203},
    {ModelId::A7, ExtLayout::A7, u"Kel QLP-A7", 0x11E, 692, 0x4137, 0x113, 0x0000030F, false, 688, 220,
     kResolutionsA9A7, {}, 1100, 100, 1000, 203},
}};

}  // namespace

const ModelTable& GetModelTable(ModelId id) { return kModels.at(static_cast<std::size_t>(id)); }

std::span<const BinEntry> BinTable() { return kBins; }
std::span<const FormEntry> FormTable() { return kForms; }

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
