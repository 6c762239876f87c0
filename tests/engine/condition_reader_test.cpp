/*
 * Tests ReadConditions, which reads condition records from an INF file on the sim machine's media
 * through the platform's profile interface, and ConditionEvaluator acting on the table it returns.
 * The table holds at most 30 records; reading stops there and logs once. Each record's action
 * count is bounded by kMaxConditionActions, and action keys join the record index and the action
 * index as decimal text with no separator, so different pairs can share a key. A missing file, or
 * a total that is zero or negative, yields an empty table.
 */
#include "engine/condition_reader.h"

#include <gtest/gtest.h>

#include "condition_test_support.h"
#include "engine/conditions.h"
#include "support/log_lines.h"
#include "support/scratch_machine.h"

using engine::ConditionActionKey;
using engine::ReadConditions;

namespace {

TEST(ConditionReader, ReadsEveryField) {
  testsupport::ScratchMachine sim;
  ASSERT_TRUE(sim.ok());
  const std::string script = sim.Media("conditions.inf");
  // The operator is kept as written even when it is not one CompareOperands accepts, as record 1's
  // "<=" shows.
  engine::ConditionTable table = ReadConditions(sim.platform().profile, script);
  ASSERT_EQ(table.size(), 3u);
  const auto& r = table.records();
  EXPECT_EQ(r[0].name, "IsXP");
  EXPECT_EQ(r[0].left, "<ProductVersion>");
  EXPECT_EQ(r[0].op, ">=");
  EXPECT_EQ(r[0].right, "2.5");
  EXPECT_EQ(r[0].page, "license.lcd");
  // Actions keep their order in the file, each as its full text with the trailing semicolon.
  EXPECT_EQ(r[0].actions,
            (std::vector<std::string>{"ShowMessage(Version is new);", "CancelInstall();"}));
  EXPECT_EQ(r[1].op, "<=");
  EXPECT_TRUE(r[1].actions.empty());
  EXPECT_EQ(r[2].actions, std::vector<std::string>{"ShowMessage(Hello);"});
}

TEST(ConditionReader, ReadScriptDrivesTheWizard) {
  testsupport::ScratchMachine sim;
  ASSERT_TRUE(sim.ok());
  engine::ConditionTable table =
      ReadConditions(sim.platform().profile, sim.Media("conditions.inf"));
  engine::FolderSet folders;
  folders.productName = "Tallyo";
  folders.productVersion = "2.10";
  engine::ScriptVariables variables;
  // A frame expander and a CConditionAPI over RecordingHost, so actions that run show up in
  // host.calls.
  engine::MacroExpander expander(engine::MacroVariant::kFrame, folders, variables);
  enginetest::RecordingHost host;
  engine::CConditionAPI api(host);
  engine::ConditionEvaluator frame(table, expander, &api);
  // Only records whose page is license.lcd are evaluated: at version 2.10, read as 2.1 and below
  // 2.5, only the third holds; at 3.0 the first holds too, and its two actions run before the
  // third's.
  frame.EvaluatePageConditions("license.lcd");
  EXPECT_EQ(host.calls, std::vector<std::string>{"message:Hello"});  // 2.10 < 2.5
  host.calls.clear();
  folders.productVersion = "3.0";
  frame.EvaluatePageConditions("license.lcd");
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"message:Version is new", "cancel", "message:Hello"}));
  // "Never" uses "<=", which is not accepted, so it fails.
  EXPECT_FALSE(frame.ConditionHolds("Never"));  // "<=" is no operator
}

TEST(ConditionReader, TableStopsAtThirtyAndSaysSo) {
  testsupport::ScratchMachine sim;
  ASSERT_TRUE(sim.ok());
  testsupport::LogLines log;
  engine::ConditionTable table = ReadConditions(
      sim.platform().profile, sim.Media("conditions_over_30_records.inf"), log.logger());
  ASSERT_EQ(table.size(), 30u);
  EXPECT_EQ(table.records().back().name, "C29");
  ASSERT_EQ(log.lines.size(), 1u);
  // Only one log line, however many records lie past the limit.
  EXPECT_NE(log.lines[0].find("32"), std::string::npos);
  // Records past the 30th do not exist for lookups: the name is unknown.
  engine::FolderSet folders;
  engine::ScriptVariables variables;
  engine::MacroExpander expander(engine::MacroVariant::kEngine, folders, variables);
  engine::ConditionEvaluator evaluator(table, expander);
  // C31 was never stored, so it is an unknown name, and unknown names hold.
  EXPECT_TRUE(evaluator.ConditionHolds("C31"));
}

TEST(ConditionReader, ActionKeysAreAmbiguous) {
  // Keys are plain concatenations: (1,10) and (11,0) both give "110".
  EXPECT_EQ(ConditionActionKey(1, 10), "110");
  EXPECT_EQ(ConditionActionKey(11, 0), "110");
  EXPECT_EQ(ConditionActionKey(0, 0), "00");
  testsupport::ScratchMachine sim;
  ASSERT_TRUE(sim.ok());
  engine::ConditionTable table =
      ReadConditions(sim.platform().profile, sim.Media("conditions_shared_action_keys.inf"));
  ASSERT_EQ(table.size(), 12u);
  // Record 1's eleventh action (index 10) reads key "110", the same key as record 11's first
  // action, so both get the one stored value.
  ASSERT_EQ(table.records()[1].actions.size(), 11u);
  EXPECT_EQ(table.records()[1].actions[0], "ShowMessage(one-0);");
  EXPECT_EQ(table.records()[1].actions[9], "ShowMessage(one-9);");
  // Both readers of key "110" get its one value.
  EXPECT_EQ(table.records()[1].actions[10], "ShowMessage(shared);");
  EXPECT_EQ(table.records()[11].actions, std::vector<std::string>{"ShowMessage(shared);"});
}

TEST(ConditionReader, HostileCountsAreBounded) {
  testsupport::ScratchMachine sim;
  ASSERT_TRUE(sim.ok());
  testsupport::LogLines log;
  engine::ConditionTable table = ReadConditions(
      sim.platform().profile, sim.Media("conditions_hostile_counts.inf"), log.logger());
  ASSERT_EQ(table.size(), 2u);
  // The action count is clamped to kMaxConditionActions; actions with no key in the file read as
  // empty text.
  ASSERT_EQ(table.records()[0].actions.size(), static_cast<size_t>(engine::kMaxConditionActions));
  EXPECT_EQ(table.records()[0].actions[0], "ShowMessage(first);");
  EXPECT_EQ(table.records()[0].actions[1], "");
  EXPECT_TRUE(table.records()[1].actions.empty());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Huge"), std::string::npos);
}

TEST(ConditionReader, MissingZeroOrNegativeTotalMeansNone) {
  testsupport::ScratchMachine sim;
  ASSERT_TRUE(sim.ok());
  auto& profile = sim.platform().profile;
  EXPECT_TRUE(ReadConditions(profile, sim.Media("conditions_negative_total.inf")).empty());
  // A file that does not exist gives an empty table, not an error.
  EXPECT_TRUE(ReadConditions(profile, sim.machine().MediaRoot() + "missing.inf").empty());
}

}  // namespace
