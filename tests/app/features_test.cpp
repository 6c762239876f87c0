/*
 * Checks the feature table that a setup script fills: names load in script order with every state
 * selected, a minimal list is built from the entries that mention Minimal, lookups strip bars and
 * treat unknown names as selected, and the table stops at its maximum size. The fixture opens a
 * scratch machine. Load reads one media script twice, first into the full feature list and then
 * into the minimal list. Some tests read descriptions or tree items straight from the script, and
 * one maps radio-button names to setup types.
 */
#include "app/features.h"

#include <gtest/gtest.h>

#include "support/log_lines.h"
#include "support/scratch_machine.h"

using app::FeatureTable;
using app::kFeatureNotSelected;
using app::kFeatureSelected;
using app::kFeatureUnknown;

namespace {

class Features : public ::testing::Test {
 protected:
  // An assert that fails in SetUp ends the test before its body runs, so no body runs against a
  // machine that did not open.
  void SetUp() override { ASSERT_TRUE(sim.ok()); }
  // The full list is loaded before the minimal list; ReloadingReplacesTheTable shows that a second
  // Load rebuilds both rather than appending to them.
  void Load(const std::string& file) {
    const std::string script = sim.Media(file);
    table.LoadFeatures(sim.platform().profile, script, log.logger());
    table.LoadMinimalFeatures(sim.platform().profile, script, log.logger());
  }
  testsupport::ScratchMachine sim;
  // Collects what the loaders report through its logger: a well-formed script leaves it empty, and
  // a bounded or refused section adds one line.
  testsupport::LogLines log;
  FeatureTable table;
};

TEST_F(Features, LoadsNamesInScriptOrderAllSelected) {
  Load("features.inf");
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table.features()[0].name, "Program");
  EXPECT_EQ(table.features()[3].name, "Tools");
  for (const auto& f : table.features()) EXPECT_EQ(f.state, kFeatureSelected);
  EXPECT_TRUE(log.lines.empty());
  // Index 1 is the second feature in script order, the first Tools entry, so the description is
  // found by position.
  EXPECT_EQ(app::ReadFeatureDescription(sim.platform().profile, sim.Media("features.inf"), 1),
            "Command-line tools");
}

TEST_F(Features, MinimalListFromEntriesThatMentionMinimal) {
  Load("features.inf");
  // Typical and Custom entries add nothing; nested names lose their
  // backslashes; "Minimal" anywhere counts.
  EXPECT_EQ(table.minimalList(), "Program;Tools;ExtrasSamples;Minimal Docs;");
  EXPECT_TRUE(table.InMinimalList("Tools"));
  EXPECT_TRUE(table.InMinimalList("|Tools|"));
  // Bars are stripped before the lookup, and an empty name counts as being in the list.
  EXPECT_TRUE(table.InMinimalList(""));
  EXPECT_FALSE(table.InMinimalList("Help"));
  EXPECT_FALSE(table.InMinimalList("Tool"));  // whole names only
  EXPECT_FALSE(table.InMinimalList("Docs"));
  EXPECT_FALSE(table.InMinimalList("tools"));
}

TEST_F(Features, LookupsWithBarsAndUnknownNames) {
  Load("features.inf");
  table.SetFeatureState("Help", kFeatureNotSelected);
  EXPECT_EQ(table.GetFeatureState("Help"), kFeatureNotSelected);
  EXPECT_FALSE(table.IsFeatureSelected("Help"));
  EXPECT_FALSE(table.IsFeatureSelected("|Help|"));
  EXPECT_FALSE(table.IsFeatureSelected("|He|lp"));
  // Names are compared case-sensitively, so "help" is an unknown name.
  EXPECT_TRUE(table.IsFeatureSelected("help"));  // exact names: unknown is selected
  EXPECT_TRUE(table.IsFeatureSelected("Missing"));
  EXPECT_TRUE(table.IsFeatureSelected(""));
  EXPECT_TRUE(table.IsFeatureSelected("|"));  // nothing left: unknown
  EXPECT_EQ(table.GetFeatureState("Missing"), kFeatureUnknown);
  // Any state but 0 and -1 is not selected.
  table.SetFeatureState("Program", 1);
  EXPECT_FALSE(table.IsFeatureSelected("Program"));
  table.SetFeatureState("Program", kFeatureSelected);
  EXPECT_TRUE(table.IsFeatureSelected("Program"));
  // An unknown name changes nothing.
  table.SetFeatureState("Missing", kFeatureNotSelected);
  EXPECT_EQ(table.GetFeatureState("Missing"), kFeatureUnknown);
  // The engine-side helper gives the same answer as the table, bars included.
  EXPECT_TRUE(engine::FeatureSelected(table, "|Program|"));
}

TEST_F(Features, DuplicateNamesSetTheLastReadTheFirst) {
  Load("features.inf");
  table.SetFeatureState("Tools", kFeatureNotSelected);
  // Both Tools entries (index 1 and index 3) share the name: the setter changes the later one and
  // the lookup reads the earlier one, which is still selected.
  EXPECT_EQ(table.features()[1].state, kFeatureSelected);
  EXPECT_EQ(table.features()[3].state, kFeatureNotSelected);
  EXPECT_TRUE(table.IsFeatureSelected("Tools"));
}

TEST_F(Features, WithoutSetupTypeEveryFeatureIsSelected) {
  // A missing script leaves the table empty, and an empty table reports any name as selected.
  table.LoadFeatures(sim.platform().profile, sim.machine().MediaRoot() + "missing.inf");
  EXPECT_EQ(table.size(), 0u);
  EXPECT_TRUE(table.IsFeatureSelected("Program"));
  // A negative TOTAL loads no features and builds no minimal list.
  Load("features_negative_total.inf");
  EXPECT_EQ(table.size(), 0u);
  EXPECT_EQ(table.minimalList(), "");
}

TEST_F(Features, TableHoldsOneHundredAndRefusesTheRest) {
  Load("features_over_100.inf");
  ASSERT_EQ(table.size(), FeatureTable::kMaxFeatures);
  // The hundredth kept entry is F99, so the names in this script count from F0.
  EXPECT_EQ(table.features().back().name, "F99");
  ASSERT_EQ(log.lines.size(), 1u);
  // The single log line gives the count that went over the limit, 101.
  EXPECT_NE(log.lines[0].find("101"), std::string::npos);
  // The refused feature is unknown, so whatever names it installs.
  EXPECT_EQ(table.GetFeatureState("F100"), kFeatureUnknown);
  // Add also refuses once the table is full.
  EXPECT_FALSE(table.Add("Extra"));
}

TEST_F(Features, ReloadingReplacesTheTable) {
  Load("features.inf");
  table.SetFeatureState("Help", kFeatureNotSelected);
  Load("features.inf");
  EXPECT_EQ(table.size(), 4u);
  EXPECT_EQ(table.GetFeatureState("Help"), kFeatureSelected);
  EXPECT_EQ(table.minimalList(), "Program;Tools;ExtrasSamples;Minimal Docs;");
}

TEST_F(Features, HostileCountsAreBounded) {
  Load("features_hostile_counts.inf");
  EXPECT_EQ(table.size(), FeatureTable::kMaxFeatures);
  EXPECT_EQ(table.features()[0].name, "Only");
  // Only the first entry has a name; the rest of the table up to the cap holds empty names.
  EXPECT_EQ(table.features()[1].name, "");
  EXPECT_EQ(table.minimalList(), "Only;");
  auto items = app::ReadFeatureTreeItems(sim.platform().profile,
                                         sim.Media("features_hostile_counts.inf"), log.logger());
  EXPECT_EQ(items.size(), FeatureTable::kMaxFeatures);
  // The two loads and the tree read each bound their section once.
  EXPECT_EQ(log.lines.size(), 3u);  // one per section
}

TEST_F(Features, FeatureTreeItems) {
  auto items = app::ReadFeatureTreeItems(sim.platform().profile, sim.Media("features.inf"));
  EXPECT_EQ(items, (std::vector<std::string>{"Program", "Tools"}));
}

TEST(SetupType, FromTheRadioButtons) {
  EXPECT_EQ(app::SetupTypeForControl("IDC_TYPICAL"), app::kSetupTypeTypical);
  EXPECT_EQ(app::SetupTypeForControl("IDC_MINIMAL"), app::kSetupTypeMinimal);
  EXPECT_EQ(app::SetupTypeForControl("IDC_CUSTOM"), app::kSetupTypeCustom);
  // Control names must match exactly; any other name gives the not-chosen type.
  EXPECT_EQ(app::SetupTypeForControl("idc_custom"), app::kSetupTypeNotChosen);
}

}  // namespace
