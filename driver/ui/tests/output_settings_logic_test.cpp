// The Output Settings page's rules as tables: sheet margin, cut margins, the output options by
// method, flags and build, the method comments, and the sheet context's set-up.

#include <gtest/gtest.h>

#include "driver/ui/option_item_arena.h"
#include "driver/ui/output_settings_logic.h"
#include "driver/ui/property_sheets.h"
#include "driver/ui/sheet_context.h"
#include "driver/ui/tests/sheet_test_support.h"

namespace {

using F = ExtField;

// Gives a context whose working record holds the build's defaults, made without a printer.
// InitSheetContext has not run on it, so a test sets the fields it needs or calls that itself.
std::unique_ptr<SheetContext> MakeContext(ModelId model) {
  auto c = std::make_unique<SheetContext>(GetModelTable(model));
  InitDefaultDevmode(c->working, nullptr, u"Label Printer");
  return c;
}

// The margins are in millimetres. With auto cut and feed 1 the long margin decides alone: 112 for
// setting 1, 108 for 0 or 2, for printing and cutting alike. With feed 0 or no auto cut the method
// decides: cutting gets 15 under auto cut and 5 without, the other methods listed get 10.
TEST(OutputSettingsLogicTest, SheetMargin) {
  struct Case {
    int autoCut, feed, longMargin, method, margin;
  } cases[] = {{1, 1, 1, 2, 112}, {1, 1, 1, 1, 112}, {1, 1, 0, 1, 108}, {1, 1, 2, 2, 108}, {1, 0, 1, 2, 15},
               {1, 0, 1, 1, 10},   {1, 2, 0, 4, 10},  {0, 1, 1, 2, 5},   {0, 1, 1, 1, 10},  {0, 0, 0, 8, 10}};
  auto owner = MakeContext(ModelId::K9);
  SheetContext& c = *owner;
  for (const Case& t : cases) {
    c.autoCut = t.autoCut;
    c.fullCutFeed = t.feed;
    c.fullCutLong = t.longMargin;
    c.outputMethod = t.method;
    EXPECT_EQ(GetSheetMargin(c), t.margin) << t.autoCut << t.feed << t.longMargin << " method " << t.method;
  }
}

// The margins are in tenths of a millimetre. Front plus rear agrees with the plain sheet margin:
// cutting under auto cut has 100 + 50, which is 15 mm, cutting without it 0 + 50, which is 5 mm,
// and the other methods 50 + 50, which is 10 mm.
TEST(OutputSettingsLogicTest, CutMarginsByMethodAndAutoCut) {
  struct Case {
    ModelId model;
    int method, autoCut;
    std::int64_t left, front, right, rear;
  } cases[] = {{ModelId::K9, 2, 1, 50, 100, 50, 50}, {ModelId::K9, 2, 0, 50, 0, 50, 50},
               {ModelId::K9, 1, 1, 50, 50, 50, 50},  {ModelId::A7, 4, 0, 50, 50, 50, 50},
               {ModelId::A7, 2, 1, 50, 100, 50, 50}, {ModelId::W4, 8, 1, 50, 50, 50, 50}};
  for (const Case& t : cases) {
    auto owner = MakeContext(t.model);
    SheetContext& c = *owner;
    // No row expects 7, so a margin that SetCutMargins failed to write shows up as a failure.
    for (F f : {F::extCutMarginLeft, F::extCutMarginFront, F::extCutMarginRight, F::extCutMarginRear})
      c.working.Set(f, 7);
    c.outputMethod = t.method;
    c.autoCut = t.autoCut;
    SetCutMargins(c);
    EXPECT_EQ(c.working.Get(F::extCutMarginLeft), t.left);
    EXPECT_EQ(c.working.Get(F::extCutMarginFront), t.front) << t.method << " " << t.autoCut;
    EXPECT_EQ(c.working.Get(F::extCutMarginRight), t.right);
    EXPECT_EQ(c.working.Get(F::extCutMarginRear), t.rear);
  }
}

// The rows go through the rules one build, method and flags value at a time. For Label and
// Cut-frame, bit 12 together with the job's own bit (0x1004, 0x1008) clears all the boxes, while
// flags 35 leaves the method's own rules in force.
TEST(OutputSettingsLogicTest, OutputOptionsByMethodFlagsAndBuild) {
  // The second value of a box is its check mark. It is kept apart from the first because a box can
  // be off and still checked, as the A7 Cut-frame row expects with offChecked.
  constexpr OptionBox on{true, true}, onOff{true, false}, off{false, false}, offChecked{false, true};
  struct Case {
    ModelId model;
    int method, flags;
    OutputOptions in, out;
  } cases[] = {
      // Printing: the ribbon goes with application bit 0 or 12; the K9/A9 film box never stays.
      {ModelId::K9, 1, 35, {false, off, on, on}, {true, {true, false}, on, off}},
      {ModelId::K9, 1, 0x0001, {true, on, on, off}, {true, on, off, off}},
      {ModelId::A9, 1, 0x1000, {true, on, on, off}, {true, on, off, off}},
      {ModelId::K9, 1, 0x0002, {true, on, on, off}, {true, on, on, off}},
      // Cutting clears everything.
      {ModelId::K9, 2, 35, {true, on, on, on}, {false, off, off, off}},
      {ModelId::W4, 2, 35, {true, on, on, on}, {false, off, off, off}},
      // Label, K9/A9: the ribbon follows the film box as it was.
      {ModelId::K9, 4, 35, {true, on, {true, false}, on}, {true, off, off, off}},
      {ModelId::K9, 4, 35, {true, on, on, on}, {true, off, on, off}},
      {ModelId::A9, 4, 35, {true, on, {false, false}, off}, {true, off, onOff, off}},
      {ModelId::K9, 4, 0x1004, {true, on, on, on}, {false, off, off, off}},
      // Cut-frame.
      {ModelId::K9, 8, 35, {true, on, on, on}, {true, off, off, off}},
      {ModelId::K9, 8, 0x1008, {true, on, on, on}, {false, off, off, off}},
      // W4/A7 film rule.
      {ModelId::W4, 1, 35, {true, on, on, on}, {true, on, on, off}},
      {ModelId::W4, 4, 35, {true, on, on, on}, {true, off, on, off}},
      {ModelId::W4, 4, 35, {true, on, onOff, {false, true}}, {true, off, off, on}},
      {ModelId::A7, 4, 35, {true, on, onOff, onOff}, {true, off, onOff, {false, false}}},
      {ModelId::A7, 8, 35, {true, on, on, on}, {true, off, off, offChecked}},
      {ModelId::W4, 8, 0x1008, {true, on, on, on}, {false, off, off, off}},
      {ModelId::W4, 4, 0x1004, {true, on, on, on}, {false, off, off, off}},
      // Any other method leaves the boxes alone.
      {ModelId::K9, 3, 35, {false, on, off, on}, {false, on, off, on}},
  };
  // Failures name the row by its position counted from 0, since the option boxes alone would not
  // tell which row it was.
  int row = 0;
  for (const Case& t : cases) {
    // The rules change the options in place, so they work on a copy and the table row stays as
    // written.
    OutputOptions o = t.in;
    ApplyOutputOptionRules(o, t.model, t.method, t.flags);
    EXPECT_EQ(o, t.out) << "row " << row;
    ++row;
  }
}

// Cutting ignores the three options: all of them set still gives 117 and 360. For Label the ribbon
// goes before the film: with both set the text is 365, and 379 appears only for the film without
// the ribbon. Label and Cut-frame share picture 121 and text 379 for the film.
TEST(OutputSettingsLogicTest, PictureAndCommentOfEachOutputMethod) {
  struct Case {
    int method;
    bool cutArea, ribbon, film;
    unsigned picture, text;
  } cases[] = {{1, false, false, false, 116, 359}, {1, false, true, false, 122, 363}, {1, true, false, false, 120, 362},
               {1, true, true, true, 121, 364},    {2, true, true, true, 117, 360},   {4, false, true, true, 121, 365},
               {4, false, false, true, 121, 379},  {4, true, false, false, 120, 361}, {8, false, false, true, 121, 379},
               {8, false, true, false, 120, 378}};
  for (const Case& t : cases) {
    const MethodComment m = OutputMethodComment(t.method, t.cutArea, t.ribbon, t.film);
    EXPECT_EQ(m.pictureId, t.picture) << t.method << t.cutArea << t.ribbon << t.film;
    EXPECT_EQ(m.stringId, t.text) << t.method << t.cutArea << t.ribbon << t.film;
  }
}

// A printer sheet has the single page 103, while the three document kinds put page 100 before it.
// The help name depends on the build: K9 and A9 bring their own, W4 and A7 leave it empty.
TEST(SheetContextTest, PagesByKindAndHelpFileByBuild) {
  struct Case {
    ModelId model;
    int kind;
    std::vector<unsigned> pages;
    std::u16string help;
  } cases[] = {{ModelId::K9, kSheetDocument, {100, 103}, u"qlk9drvhelp.CHM"},
               {ModelId::A9, kSheetAdvancedDocument, {100, 103}, u"qla9drvhelp.CHM"},
               {ModelId::W4, kSheetUserDefault, {100, 103}, u""},
               {ModelId::A7, kSheetPrinter, {103}, u""}};
  for (const Case& t : cases) {
    SheetContext c(GetModelTable(t.model));
    // A value other than zero, so that the last check of the loop proves SetSheetPages resets the
    // flags.
    c.sheetFlags = 9;
    SetSheetPages(c, t.kind);
    std::vector<unsigned> ids;
    for (const SheetPage& p : c.pages) {
      ids.push_back(p.templateId);
      EXPECT_EQ(p.kind, kDialogPageKind);
    }
    EXPECT_EQ(ids, t.pages);
    EXPECT_EQ(c.helpName, t.help);
    EXPECT_EQ(c.sheetFlags, 0u);
  }
  // An unknown kind leaves the list as it was.
  SheetContext c(GetModelTable(ModelId::K9));
  // Starting from the one-page printer list, a kind that cleared the list or added to it would
  // change the count.
  SetSheetPages(c, kSheetPrinter);
  SetSheetPages(c, 7);
  ASSERT_EQ(c.pages.size(), 1u);
  EXPECT_EQ(c.pages[0].templateId, IDD_VERSION);
}

// The header handed in decides the kind: a device header gives the printer sheet, a document
// header one of the document kinds by its fMode. DM_ADVANCED goes before DM_USER_DEFAULT when both
// are set. Either no-permission flag turns the permission off.
TEST(SheetContextTest, KindRightsAndHelpFromTheCallersHeader) {
  struct Case {
    ModelId model;
    bool device;
    std::uint32_t flags;  // fMode, or the printer header's flags
    int kind;
    bool permission;
    std::u16string help;
  } cases[] = {
      {ModelId::K9, false, DM_PROMPT, kSheetDocument, true, u"/drivers/3/qlk9drvhelp.CHM"},
      {ModelId::K9, false, DM_ADVANCED | DM_USER_DEFAULT, kSheetAdvancedDocument, true, u"/drivers/3/qlk9drvhelp.CHM"},
      {ModelId::A9, false, DM_USER_DEFAULT | DM_NOPERMISSION, kSheetUserDefault, false, u"/drivers/3/qla9drvhelp.CHM"},
      {ModelId::W4, true, DPS_NOPERMISSION, kSheetPrinter, false, u"/drivers/registered.chm"},
      {ModelId::A7, true, 0, kSheetPrinter, true, u"/drivers/registered.chm"},
  };
  for (const Case& t : cases) {
    sheet_test::DriverPrinter printer(u"Label Printer");
    // For K9 and A9 the help path is this directory, then "/3/", then the build's own help name.
    // W4 and A7 have no such name and take the help file registered for the printer instead.
    printer.driverDirectory = u"/drivers";
    DocumentPropertyHeader document;
    document.hPrinter = &printer;
    document.fMode = t.flags;
    DevicePropertyHeader device;
    device.hPrinter = &printer;
    device.flags = std::uint16_t(t.flags);
    // Just one of the two headers is passed, the other being null, because which one is there is
    // what selects the sheet.
    auto c = t.device ? CreateSheetContext(GetModelTable(t.model), nullptr, &device)
                      : CreateSheetContext(GetModelTable(t.model), &document, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(IsValidSheetContext(c.get()));
    EXPECT_EQ(c->mode, t.kind) << int(t.model);
    EXPECT_EQ(c->permission, t.permission) << int(t.model);
    EXPECT_EQ(c->printerName, u"Label Printer");
    EXPECT_EQ(c->helpPath, t.help);
    ASSERT_FALSE(c->pages.empty());
    EXPECT_EQ(c->pages[0].descriptor.flags, t.permission ? plat::CPSUIF_UPDATE_PERMISSION : 0u);
    // The descriptor points at the page object that the same list entry owns, so it is good only
    // as long as that entry lives.
    EXPECT_EQ(c->pages[0].descriptor.page, c->pages[0].page.get());
    EXPECT_EQ(c->pages.size(), t.device ? 1u : 2u);
  }
  // Without either header there is nothing to take a kind or a printer from, and the result is
  // null.
  EXPECT_EQ(CreateSheetContext(GetModelTable(ModelId::K9), nullptr, nullptr), nullptr);
  EXPECT_FALSE(IsValidSheetContext(nullptr));
}

// Lengths are in tenths of a millimetre. Own settings are worked out: 4100 - 100 = 4000 for
// printing, 4100 - 150 = 3950 for cutting under auto cut, and 1100 - 100 = 1000 for the width with
// either. Marker 2001 takes the stored lengths instead. Bit 4 goes before bit 8 when both are set,
// and flags with neither, such as 0x10, fall back to the output mode.
TEST(SheetContextTest, OutputMethodAndLengthsFromTheRecord) {
  struct Case {
    ModelId model;
    std::int64_t marker, flags, outputMode;
    int method;
    std::int32_t outLength, outWidth;
  } cases[] = {
      // Own settings: from the sheet size less the margin (10 mm; 15 mm for cutting under auto cut).
      {ModelId::K9, 0, 0, 1, 1, 4000, 1000},
      {ModelId::K9, 0, 0, 2, 2, 3950, 1000},
      // The application's job: the kind from its flags, the lengths it stored.
      {ModelId::K9, 2001, 8, 1, 8, 1234, 567},
      {ModelId::W4, 2001, 4 | 8, 2, 4, 1234, 567},
      {ModelId::A7, 2001, 0x10, 2, 2, 1234, 567},
      // An older marker is not the application's current block.
      {ModelId::A9, 257, 8, 2, 2, 3950, 1000},
  };
  for (const Case& t : cases) {
    auto owner = MakeContext(t.model);
    SheetContext& c = *owner;
    c.working.Set(F::extSheetLength, 4100);
    c.working.Set(F::extSheetWidth, 1100);
    c.working.Set(F::extAppMarker, t.marker);
    c.working.Set(F::extAppFlags, t.flags);
    c.working.Set(F::extOutputMode, t.outputMode);
    // 1234 and 567 cannot come out of the sheet size, so the result shows whether the lengths were
    // stored ones or worked out.
    c.working.Set(F::extOutLength, 1234);
    c.working.Set(F::extOutWidth, 567);
    c.working.Set(F::extAutoCut, 1);
    // Without the full cut feed the margin depends on the method alone, which keeps it at 10 or 15
    // mm in these rows.
    c.working.Set(F::extFullCutFeed, 0);
    InitSheetContext(c);
    EXPECT_EQ(c.outputMethod, t.method) << int(t.model) << " flags " << t.flags;
    EXPECT_EQ(c.outLength, t.outLength) << int(t.model) << " flags " << t.flags;
    EXPECT_EQ(c.outWidth, t.outWidth);
    // After set-up the length edit is still guarded while the general message guard has been
    // released.
    EXPECT_EQ(c.lengthEditGuard, 1);
    EXPECT_EQ(c.messageGuard, 0);
    // The width in hundredths of an inch: 1100 - 100 = 1000, or 100 mm, is 3.937 inch. It comes
    // from the sheet width even in the application's rows, where the stored 567 is the output
    // width.
    EXPECT_EQ(c.ownWidthInch, 394);
    EXPECT_EQ(c.dpi, c.working.pdm().pdmDpi);
  }
  auto k9Owner = MakeContext(ModelId::K9);
  SheetContext& k9 = *k9Owner;
  InitSheetContext(k9);
  // 7874 is the digits of 78.74 inch, or 2000 mm, which is also the longest length the settings
  // page takes. The W4 leaves the same entry at 0.
  EXPECT_EQ(k9.cutShapeLimits[4].maximum, 7874);
  EXPECT_EQ(k9.cutShapeLimits[0].minimum, 4);
  EXPECT_EQ(k9.cutShapeAreaMessage, 486u);
  auto w4Owner = MakeContext(ModelId::W4);
  SheetContext& w4 = *w4Owner;
  InitSheetContext(w4);
  EXPECT_EQ(w4.cutShapeLimits[4].maximum, 0);
}

// The arena is given room for two items up front. The first error is kept together with the count
// that caused it, and from then on additions are ignored.
TEST(OptionItemArenaTest, OnePlaceholderPerPageAndTheOverflowBox) {
  OptionItemArena arena;
  AllocItemArena(arena, 2);
  AddPlaceholderItem(arena, 100);
  AddPlaceholderItem(arena, 101);
  ASSERT_EQ(arena.items.size(), 2u);
  EXPECT_EQ(arena.items[1].dmPubId, 101);
  EXPECT_EQ(arena.items[0].cbSize, 88);
  EXPECT_EQ(arena.items[0].flags, OPTIF_CALLBACK);
  EXPECT_EQ(arena.items[0].name, 64734u);
  EXPECT_EQ(arena.items[0].sel, 64000);
  // The recorder is in place before the first report, so the single box counted at the end also
  // proves that a report without an error shows none.
  sheet_test::MessageBoxRecorder boxes;
  EXPECT_TRUE(ReportArenaError(arena));
  // A third item overflows the table; the error stays and later additions do nothing.
  AddPlaceholderItem(arena, 102);
  // This would be the fourth item, yet the message still says 3: the count belongs to the addition
  // that failed first.
  AddPlaceholderItem(arena, 103);
  EXPECT_EQ(arena.error, kArenaItemsFull);
  EXPECT_EQ(arena.items.size(), 2u);
  // False tells the caller that the items could not be built; the same call shows the box.
  EXPECT_FALSE(ReportArenaError(arena));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, u"ItemTable OverFlow!!\n( 3 )");
  EXPECT_EQ(boxes.boxes[0].caption, u"TreeViewMakeError");

  const std::pair<int, const char16_t*> texts[] = {
      {2, u"TypeTable OverFlow!!\n( 7 )"},          {4, u"TextTable OverFlow!!\n( 7 )"},
      {5, u"HTSetupTable OverFlow!!\n( 7 )"},       {7, u"ExtPushButtonTable OverFlow!!\n( 7 )"},
      {8, u"NotEqual AddParam!!\n"},                {9, u"Invalid Parameter!!\n"},
      {12, u"Internal Error!!\n( 12 )"}};
  // The number passed, 7 here, is printed by the table overflows only. Codes 8 and 9 print no
  // number, and code 12 prints the code itself.
  for (auto [code, text] : texts) EXPECT_EQ(ArenaErrorText(code, 7), text) << code;
}

}  // namespace
