// The plan options value: its record in the data file, the saved copy, the
// presets with the chain through the plan window's box, and the captions of
// the reason codes.
#include "engine/plopcje.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> Written(const TPlanOptions& o) {
  TMemoryStream s;
  o.Write(s);
  return s.Bytes();
}

TEST(PlanOptionsRecord, ANewValueWritesTheDefaults) {
  TPlanOptions o;
  TMemoryStream s;
  o.Write(s);
  // A new value writes 37 bytes. Bytes 0 to 26 are the 27 signals, all on. Byte 27 is bezKasu = 1,
  // and bytes 28 to 31 are reserved = 0. Bytes 32 to 36 are bezOkienekOddz, szczegWOczku,
  // wpisujSale, zespBlokCalyWeWsadzie and tylkoPrzedmDziel, which give 1, 1, 1, 0, 1.
  std::vector<uint8_t> expected(27, 1);
  for (uint8_t b : {1, 0, 0, 0, 0, 1, 1, 1, 0, 1}) expected.push_back(b);
  EXPECT_EQ(s.Bytes(), expected);
}

TEST(PlanOptionsRecord, EveryFieldSurvivesTheRoundTrip) {
  TPlanOptions o;
  // Codes 1, 4, 7 and so on are turned on and the rest off, so a mix-up between two signal bytes
  // would show in the comparison.
  for (int c = 0; c < kVariantCodeCount; ++c) o.SetSignal(c, c % 3 == 1);
  o.bezKasu = false;
  o.bezOkienekOddz = false;
  o.szczegWOczku = true;
  o.wpisujSale = false;
  o.zespBlokCalyWeWsadzie = true;
  o.tylkoPrzedmDziel = false;
  // -123456 is 0xFFFE1DC0 in 32-bit two's complement. Written low byte first, that gives C0 1D FE
  // FF at offsets 28 to 31.
  o.reserved = -123456;
  TMemoryStream s;
  o.Write(s);
  ASSERT_EQ(s.Size(), kPlanOptionsRecordSize);
  // The reserved value little-endian at offset 28, BezKasu before it.
  const std::vector<uint8_t>& b = s.Bytes();
  EXPECT_EQ(b[27], 0);
  EXPECT_EQ((std::vector<uint8_t>(b.begin() + 28, b.begin() + 32)),
            (std::vector<uint8_t>{0xC0, 0x1D, 0xFE, 0xFF}));
  // Offsets 32 to 36 are bezOkienekOddz false, szczegWOczku true, wpisujSale false,
  // zespBlokCalyWeWsadzie true and tylkoPrzedmDziel false.
  EXPECT_EQ((std::vector<uint8_t>(b.begin() + 32, b.end())), (std::vector<uint8_t>{0, 1, 0, 1, 0}));

  TPlanOptions back;
  s.Seek(0);
  back.Read(s);
  EXPECT_EQ(back, o);
  // Writing the value read back must give the same bytes again. This checks Read and Write against
  // each other, not only against the value in memory.
  EXPECT_EQ(Written(back), b);
}

TEST(PlanOptionsRecord, AnyNonZeroByteIsCheckedAndWritesBackAsOne) {
  std::vector<uint8_t> bytes(kPlanOptionsRecordSize, 0);
  // Offset 3 is signal 3, 27 is bezKasu and 36 is tylkoPrzedmDziel. Values other than 1 test that
  // any non-zero byte reads as on.
  bytes[3] = 2;
  bytes[27] = 0xFF;
  bytes[36] = 7;
  TMemoryStream s(bytes);
  TPlanOptions o;
  o.Read(s);
  EXPECT_TRUE(o.Signal(3));
  EXPECT_FALSE(o.Signal(4));
  EXPECT_TRUE(o.bezKasu);
  EXPECT_TRUE(o.tylkoPrzedmDziel);
  EXPECT_FALSE(o.szczegWOczku);
  bytes[3] = bytes[27] = bytes[36] = 1;
  EXPECT_EQ(Written(o), bytes);
}

TEST(PlanOptionsRecord, AShortRecordChangesNothing) {
  TPlanOptions o;
  o.reserved = 5;
  const TPlanOptions before = o;
  // 36 bytes is one short of a full record. The read throws, and the check below requires that no
  // field was changed before the throw.
  TMemoryStream s(std::vector<uint8_t>(36, 0));
  EXPECT_THROW(o.Read(s), EStreamError);
  EXPECT_EQ(o, before);
}

TEST(PlanOptionsRecord, TheEnabledStateAndTheSavedCopyAreNotStored) {
  TPlanSettings settings;
  // AutomaticPreset turns signalsEnabled off. The later load must leave it off, which shows the
  // record does not carry it.
  settings.AutomaticPreset();
  settings.options.SetSignal(5, false);
  const TPlanOptionsRecord r = settings.options.ToRecord();
  settings.options.SetSignal(5, true);
  settings.options.FromRecord(r);
  EXPECT_FALSE(settings.options.Signal(5));
  EXPECT_FALSE(settings.options.signalsEnabled);  // still disabled after the load
  settings.ManualPreset();
  EXPECT_TRUE(settings.options.signalsEnabled);
  EXPECT_FALSE(settings.options.Signal(5));
}

TEST(PlanOptions, SavesDoNotNestAndTheSignalsAreNotSaved) {
  TPlanOptions o;
  // Only the first push keeps a copy. The second push, after bezKasu and zespBlokCalyWeWsadzie
  // were changed, must not overwrite it.
  o.PushOptions();
  o.bezKasu = false;
  o.zespBlokCalyWeWsadzie = true;
  o.PushOptions();  // ignored: the first copy stays
  o.szczegWOczku = false;
  o.SetSignal(9, false);
  o.PopOptions();
  EXPECT_TRUE(o.bezKasu);
  EXPECT_FALSE(o.zespBlokCalyWeWsadzie);
  EXPECT_TRUE(o.szczegWOczku);
  // Signal 9 stays off after the pop, so the saved copy does not include the signal states.
  EXPECT_FALSE(o.Signal(9));
  EXPECT_FALSE(o.optionsSaved);
  o.wpisujSale = false;
  // After a pop, optionsSaved is false, so a second pop has nothing to restore and wpisujSale
  // keeps the value set here.
  o.PopOptions();  // nothing saved: nothing changes
  EXPECT_FALSE(o.wpisujSale);
}

TEST(PlanOptions, CodesWithoutASignalAnswerFalse) {
  TPlanOptions o;
  // Codes 0 to 26 have signals. 27, kVariantAccepted and negative codes fall outside the table and
  // read as off.
  EXPECT_TRUE(o.Signal(26));
  EXPECT_FALSE(o.Signal(27));
  EXPECT_FALSE(o.Signal(kVariantAccepted));
  EXPECT_FALSE(o.Signal(-1));
  // SetSignal ignores a code without a signal, so the value stays equal to a new one.
  o.SetSignal(kVariantAccepted, true);  // ignored
  EXPECT_EQ(o, TPlanOptions());
}

TEST(VariantCodes, CaptionsAreTheSystemsTextsInCp1250) {
  EXPECT_EQ(VariantCodeCaption(0), PL("Nauczyciel ma zakaz wpisu"));
  EXPECT_EQ(VariantCodeCaption(19), "W Przydziale okre\x9Clono inn\xB9 sal\xEA");
  EXPECT_EQ(VariantCodeCaption(26), "Rezerwa7");
  // A code without a signal has an empty caption. Codes 19 and 20 are checked for visibility, one
  // on each side.
  EXPECT_EQ(VariantCodeCaption(27), "");
  EXPECT_EQ(VariantCodeCaption(kVariantAccepted), "");
  EXPECT_STREQ(VariantCodeText(12)->component, "BlokadaBox");
  EXPECT_TRUE(VariantCodeVisible(19));
  EXPECT_FALSE(VariantCodeVisible(20));
}

// ------------------------------------------------------------ presets

class PresetTest : public ::testing::Test {
 protected:
  TPlanSettings settings;
  std::vector<PlanPreset> ran;
  int scopeClicks = 0;
  void SetUp() override {
    // Every preset that runs is recorded, including those started again by the automatic-entry
    // box's own handler.
    settings.SubscribePresets([this](PlanPreset p) { ran.push_back(p); });
    // The count of scope-box handler runs shows whether a preset changed that box's state.
    settings.scopeFromCursor.Subscribe([this](bool) { ++scopeClicks; });
  }
  // The other options and every signal, which no preset touches.
  void ExpectUntouched(const TPlanOptions& before) {
    EXPECT_EQ(settings.options.signalStates, before.signalStates);
    EXPECT_EQ(settings.options.bezKasu, before.bezKasu);
    EXPECT_EQ(settings.options.bezOkienekOddz, before.bezOkienekOddz);
    EXPECT_EQ(settings.options.wpisujSale, before.wpisujSale);
    EXPECT_EQ(settings.options.zespBlokCalyWeWsadzie, before.zespBlokCalyWeWsadzie);
    EXPECT_EQ(settings.options.reserved, before.reserved);
  }
  // The fields are set opposite to the presets' values, so any field a preset must not touch would
  // show a change in ExpectUntouched.
  void Scramble() {
    for (int c = 0; c < kVariantCodeCount; ++c) settings.options.SetSignal(c, c % 2 == 0);
    settings.options.bezKasu = false;
    settings.options.bezOkienekOddz = false;
    settings.options.wpisujSale = false;
    settings.options.zespBlokCalyWeWsadzie = true;
    settings.options.tylkoPrzedmDziel = false;
  }
};

TEST_F(PresetTest, ANewValueHasTheStartUpStates) {
  const TPlanOptions& o = settings.options;
  for (int c = 0; c < kVariantCodeCount; ++c) EXPECT_TRUE(o.Signal(c)) << c;
  EXPECT_TRUE(o.signalsEnabled);
  EXPECT_TRUE(o.bezKasu && o.bezOkienekOddz && o.szczegWOczku && o.wpisujSale && o.tylkoPrzedmDziel);
  EXPECT_FALSE(o.zespBlokCalyWeWsadzie);
  EXPECT_FALSE(o.optionsSaved);
  EXPECT_EQ(o.reserved, 0);
  EXPECT_FALSE(settings.autoEntry.Checked());
  EXPECT_TRUE(settings.scopeFromCursor.Checked());
}

TEST_F(PresetTest, AutomaticPresetSetsItsThreeOptionsAndLeavesTheRest) {
  Scramble();
  const TPlanOptions before = settings.options;
  settings.AutomaticPreset();
  EXPECT_FALSE(settings.options.signalsEnabled);
  EXPECT_FALSE(settings.options.szczegWOczku);
  EXPECT_TRUE(settings.options.tylkoPrzedmDziel);
  EXPECT_TRUE(settings.autoEntry.Checked());
  EXPECT_TRUE(settings.scopeFromCursor.Checked());
  ExpectUntouched(before);
  // The box was unchecked: checking it ran its handler, the preset once more.
  EXPECT_EQ(ran, (std::vector<PlanPreset>{PlanPreset::Automatic, PlanPreset::Automatic}));
}

TEST_F(PresetTest, ManualPresetSetsItsOptionsAndBothBoxes) {
  settings.AutomaticPreset();
  // Unchecking the scope box beforehand lets the test see ManualPreset check it again and fire its
  // handler once.
  settings.scopeFromCursor.SetChecked(false);
  Scramble();
  const TPlanOptions before = settings.options;
  ran.clear();
  scopeClicks = 0;
  settings.ManualPreset();
  EXPECT_TRUE(settings.options.signalsEnabled);
  EXPECT_TRUE(settings.options.szczegWOczku);
  EXPECT_TRUE(settings.options.tylkoPrzedmDziel);
  EXPECT_TRUE(settings.scopeFromCursor.Checked());
  EXPECT_FALSE(settings.autoEntry.Checked());
  ExpectUntouched(before);
  EXPECT_EQ(scopeClicks, 1);  // its handler ran once, as for a click
  // The automatic box was checked by the earlier AutomaticPreset. ManualPreset unchecks it, and
  // its handler runs the manual preset a second time.
  EXPECT_EQ(ran, (std::vector<PlanPreset>{PlanPreset::Manual, PlanPreset::Manual}));
}

TEST_F(PresetTest, TheChainStopsAtABoxAlreadyInItsState) {
  struct Case {
    const char* what;
    bool autoBefore;
    void (*act)(TPlanSettings&);
    std::vector<PlanPreset> ran;
    bool autoAfter;
  };
  const Case cases[] = {
      {"manual, box unchecked",
       false,
       [](TPlanSettings& s) { s.ManualPreset(); },
       {PlanPreset::Manual},
       false},
      {"manual, box checked",
       true,
       [](TPlanSettings& s) { s.ManualPreset(); },
       {PlanPreset::Manual, PlanPreset::Manual},
       false},
      {"automatic, box checked",
       true,
       [](TPlanSettings& s) { s.AutomaticPreset(); },
       {PlanPreset::Automatic},
       true},
      {"automatic, box unchecked",
       false,
       [](TPlanSettings& s) { s.AutomaticPreset(); },
       {PlanPreset::Automatic, PlanPreset::Automatic},
       true},
      {"box checked by the user",
       false,
       [](TPlanSettings& s) { s.autoEntry.SetChecked(true); },
       {PlanPreset::Automatic},
       true},
      {"box unchecked by the user",
       true,
       [](TPlanSettings& s) { s.autoEntry.SetChecked(false); },
       {PlanPreset::Manual},
       false},
      {"box set to its own state", true, [](TPlanSettings& s) { s.autoEntry.SetChecked(true); }, {}, true},
  };
  // In each case the preset runs once by itself. It runs a second time only if the box had to
  // flip. A box set by hand runs the preset that matches its new state once, and setting the box
  // to the state it already has runs nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPlanSettings s;
    s.autoEntry.SetChecked(c.autoBefore);
    std::vector<PlanPreset> got;
    s.SubscribePresets([&](PlanPreset p) { got.push_back(p); });
    c.act(s);
    EXPECT_EQ(got, c.ran);
    EXPECT_EQ(s.autoEntry.Checked(), c.autoAfter);
    // After every case, szczegWOczku and signalsEnabled are both the opposite of the automatic
    // box.
    EXPECT_EQ(s.options.szczegWOczku, !c.autoAfter);
    EXPECT_EQ(s.options.signalsEnabled, !c.autoAfter);
  }
}

TEST_F(PresetTest, ZamknijChecksTheBoxExactlyWhenDetailsAreOff) {
  settings.options.szczegWOczku = false;
  // With details off, the box is checked, and its handler runs the automatic preset.
  settings.SyncAutoEntry();
  EXPECT_TRUE(settings.autoEntry.Checked());
  EXPECT_EQ(ran, (std::vector<PlanPreset>{PlanPreset::Automatic}));  // through the box's handler
  ran.clear();
  settings.options.szczegWOczku = true;
  settings.SyncAutoEntry();
  EXPECT_FALSE(settings.autoEntry.Checked());
  EXPECT_EQ(ran, (std::vector<PlanPreset>{PlanPreset::Manual}));
  ran.clear();
  settings.SyncAutoEntry();  // already in step: nothing runs
  EXPECT_TRUE(ran.empty());
}

TEST(CheckState, HandlersRunOnChangesOnlyAndCanLeave) {
  TCheckState box(false);
  std::vector<bool> seen;
  const int id = box.Subscribe([&](bool on) { seen.push_back(on); });
  box.SetChecked(false);
  box.SetChecked(true);
  box.SetChecked(true);
  // Disabling the box does not stop handlers: the change to unchecked below is still reported.
  box.SetEnabled(false);
  box.SetChecked(false);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(box.Enabled());
  // After Unsubscribe, a real change to checked reaches no handler, so seen keeps its two entries.
  box.Unsubscribe(id);
  box.SetChecked(true);
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
