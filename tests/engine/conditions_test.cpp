/*
 * Tests CompareOperands, ConditionEvaluator, CConditionAPI and ConditionTable. The evaluator finds
 * a name in the table, with the last record of that name counting; it expands both operands
 * through its MacroExpander each time it evaluates and compares them with CompareOperands. When
 * the condition holds and an action API was given, it runs the record's actions in order through
 * that API. "==" and "!=" compare texts exactly, while ">", "<", ">=" and "=<" compare the numbers
 * read from the front of each text; any other operator never holds. The fixture puts two
 * evaluators over one table and one folder set: frame with a kFrame expander and an API feeding
 * RecordingHost, and engine with a kEngine expander and no API.
 */
#include "engine/conditions.h"

#include <gtest/gtest.h>

#include "condition_test_support.h"

using engine::CompareOperands;
using engine::ConditionEvaluator;
using engine::ConditionRecord;
using engine::ConditionTable;
using engine::kConditionFails;
using engine::kConditionHolds;

namespace {

class Conditions : public ::testing::Test {
 protected:
  // Version 2.10, which the numeric operators read as 2.1.
  Conditions() { folders.productVersion = "2.10"; }

  void AddRecord(const std::string& name, const std::string& left, const std::string& op,
                 const std::string& right, const std::string& page = "",
                 std::vector<std::string> actions = {}) {
    // Add refuses a record once the table holds 30, and the ASSERT then fails the test.
    ASSERT_TRUE(table.Add(ConditionRecord{name, left, op, right, page, std::move(actions)}));
  }

  engine::FolderSet folders;
  engine::ScriptVariables variables;
  // Both expanders are given the same folders and variables, so a change to folders in a test
  // shows in the next evaluation of either evaluator.
  engine::MacroExpander frameExpander{engine::MacroVariant::kFrame, folders, variables};
  engine::MacroExpander engineExpander{engine::MacroVariant::kEngine, folders, variables};
  ConditionTable table;
  enginetest::RecordingHost host;
  engine::CConditionAPI api{host};
  ConditionEvaluator frame{table, frameExpander, &api};
  // Built with no action API, so conditions evaluated here never run their actions.
  ConditionEvaluator engine{table, engineExpander};
};

TEST(CompareOperands, EveryOperator) {
  EXPECT_TRUE(CompareOperands("abc", "==", "abc"));
  EXPECT_FALSE(CompareOperands("abc", "==", "ABC"));  // case-sensitive
  EXPECT_FALSE(CompareOperands("1.0", "==", "1"));    // texts, not numbers
  EXPECT_TRUE(CompareOperands("abc", "!=", "ABC"));
  EXPECT_FALSE(CompareOperands("x", "!=", "x"));

  // Ordered operators compare numbers, so "3" > "2.5" holds even though it is the shorter text.
  EXPECT_TRUE(CompareOperands("3", ">", "2.5"));
  EXPECT_FALSE(CompareOperands("2.5", ">", "2.5"));
  EXPECT_TRUE(CompareOperands("2", "<", "2.5"));
  EXPECT_FALSE(CompareOperands("2.5", "<", "2.5"));
  EXPECT_TRUE(CompareOperands("2.5", ">=", "2.5"));
  EXPECT_FALSE(CompareOperands("2.4", ">=", "2.5"));
  // Less-or-equal is spelt "=<"; the usual spelling is rejected below.
  EXPECT_TRUE(CompareOperands("2.5", "=<", "2.5"));
  EXPECT_TRUE(CompareOperands("-1", "=<", "0"));
  EXPECT_FALSE(CompareOperands("3", "=<", "2.5"));
}

TEST(CompareOperands, MissingAndUnknownOperatorsNeverHold) {
  // The operator must match exactly: "<=", "=>", "=" and one with a leading blank are all unknown.
  EXPECT_FALSE(CompareOperands("1", "<=", "2"));
  EXPECT_FALSE(CompareOperands("1", "<=", "1"));
  EXPECT_FALSE(CompareOperands("1", "", "1"));
  EXPECT_FALSE(CompareOperands("1", "=", "1"));
  EXPECT_FALSE(CompareOperands("1", " ==", "1"));
  EXPECT_FALSE(CompareOperands("2", "=>", "1"));
}

TEST(CompareOperands, NumbersAreReadAsAtofDoes) {
  EXPECT_TRUE(CompareOperands("5.1.2600", "==", "5.1.2600"));
  // "5.1.2600" reads as 5.1, so it is numerically equal to "5.1" and both "=<" and ">=" hold.
  EXPECT_TRUE(CompareOperands("5.1.2600", "=<", "5.1"));  // reads 5.1
  EXPECT_TRUE(CompareOperands("5.1.2600", ">=", "5.1"));
  // Text with no leading number reads as 0: ">=" 0 holds and ">" 0 does not.
  EXPECT_TRUE(CompareOperands("abc", ">=", "0"));  // no number reads 0
  EXPECT_FALSE(CompareOperands("abc", ">", "0"));
  EXPECT_TRUE(CompareOperands("  12MB", ">", "9"));
  EXPECT_TRUE(CompareOperands("1e3", ">", "999"));
  EXPECT_FALSE(CompareOperands("0x10", ">", "1"));  // hexadecimal is not read
  EXPECT_FALSE(CompareOperands("inf", ">", "1"));
  // "!=" stays a text comparison, so two "nan" texts are equal whatever they would read as.
  EXPECT_FALSE(CompareOperands("nan", "!=", "nan"));    // texts equal
  // A number too large reads as a huge value that still compares greater; one too small reads as
  // 0.
  EXPECT_TRUE(CompareOperands("1e999", ">", "1e308"));  // overflow is huge, not NaN
  EXPECT_TRUE(CompareOperands("1e-999", "=<", "0"));
}

TEST_F(Conditions, NoConditionEmptyAndUnknownNamesHold) {
  AddRecord("Never", "1", "==", "2");
  AddRecord("No Condition", "1", "==", "2");
  // "No Condition" holds even though a failing record carries that name.
  EXPECT_TRUE(frame.ConditionHolds("No Condition"));  // without looking at records
  EXPECT_TRUE(frame.ConditionHolds(""));
  EXPECT_TRUE(frame.ConditionHolds("Unknown"));
  EXPECT_TRUE(frame.ConditionHolds("never"));  // names compare exactly
  EXPECT_FALSE(frame.ConditionHolds("Never"));
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(Conditions, EmptyTableHolds) {
  EXPECT_TRUE(engine.ConditionHolds("Anything"));
}

TEST_F(Conditions, VersionsCompareAsNumbers) {
  AddRecord("New", "<ProductVersion>", ">=", "2.5");
  // 2.10 reads as 2.1, which is below 2.5; "3" reads as 3.
  EXPECT_FALSE(engine.ConditionHolds("New"));  // 2.10 reads 2.1
  folders.productVersion = "3";
  EXPECT_TRUE(engine.ConditionHolds("New"));
}

TEST_F(Conditions, LessOrEqualWrittenTheUsualWayNeverHolds) {
  AddRecord("Le", "1", "<=", "2");
  AddRecord("El", "1", "=<", "2");
  EXPECT_FALSE(frame.ConditionHolds("Le"));
  EXPECT_TRUE(frame.ConditionHolds("El"));
}

TEST_F(Conditions, LastOfTwoRecordsNamedAlikeCounts) {
  AddRecord("Twice", "1", "==", "1", "", {"ShowMessage(first);"});
  AddRecord("Twice", "1", "==", "2", "", {"ShowMessage(second);"});
  EXPECT_FALSE(frame.ConditionHolds("Twice"));
  // The earlier record with the same name was never evaluated, so its action did not run.
  EXPECT_TRUE(host.calls.empty());  // the first one was not evaluated
  AddRecord("Twice", "a", "!=", "b", "", {"ShowMessage(third);"});
  EXPECT_TRUE(frame.ConditionHolds("Twice"));
  EXPECT_EQ(host.calls, std::vector<std::string>{"message:third"});
}

TEST_F(Conditions, OperandsAreExpandedWhenEvaluated) {
  AddRecord("Named", "<ProductName>", "==", "Tallyo");
  EXPECT_FALSE(engine.ConditionHolds("Named"));
  folders.productName = "Tallyo";
  EXPECT_TRUE(engine.ConditionHolds("Named"));
  // The wizard's square brackets need an angle bracket in the operand.
  AddRecord("Square", "[ProductName]", "==", "Tallyo");
  AddRecord("SquareAngle", "[ProductName]<", "==", "Tallyo<");
  EXPECT_FALSE(frame.ConditionHolds("Square"));
  // "[ProductName]<" expands to "Tallyo<", which matches; "[ProductName]" alone is left as it is.
  EXPECT_TRUE(frame.ConditionHolds("SquareAngle"));
}

TEST_F(Conditions, ActionsRunInOrderOnTheWizardSideOnly) {
  AddRecord("Holds", "1", "==", "1", "",
            {"ShowMessage(Disk space is low);", "CancelInstall();", "Unknown();"});
  // The engine evaluator has no API, so nothing runs; the frame runs ShowMessage and CancelInstall
  // in order, and "Unknown();" adds no host call.
  EXPECT_EQ(engine.EvaluateCondition(0), kConditionHolds);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(frame.EvaluateCondition(0), kConditionHolds);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"message:Disk space is low", "cancel"}));
}

TEST_F(Conditions, FailingConditionRunsNoAction) {
  AddRecord("Fails", "1", "==", "2", "", {"CancelInstall();"});
  EXPECT_EQ(frame.EvaluateCondition(0), kConditionFails);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(Conditions, IndexOutsideTheTableFails) {
  AddRecord("Holds", "1", "==", "1");
  // EvaluateCondition takes an index from 0 to size-1, and any index outside that fails, whereas
  // an unknown name holds.
  EXPECT_EQ(frame.EvaluateCondition(-1), kConditionFails);
  EXPECT_EQ(frame.EvaluateCondition(1), kConditionFails);
  EXPECT_EQ(frame.EvaluateCondition(30), kConditionFails);
}

TEST_F(Conditions, PageConditionsRunForTheirPageOnly) {
  AddRecord("A", "1", "==", "1", "license.lcd", {"ShowMessage(a);"});
  AddRecord("B", "1", "==", "1", "", {"ShowMessage(b);"});
  AddRecord("C", "1", "==", "2", "license.lcd", {"ShowMessage(c);"});
  // Page names compare exactly, so "License.lcd" does not match; C is on the page but fails, and A
  // and E act in table order.
  AddRecord("D", "1", "==", "1", "License.lcd", {"ShowMessage(d);"});
  AddRecord("E", "2", "==", "2", "license.lcd", {"ShowMessage(e);"});
  frame.EvaluatePageConditions("license.lcd");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"message:a", "message:e"}));
  host.calls.clear();
  frame.EvaluatePageConditions("");  // records without a page are never page conditions
  EXPECT_TRUE(host.calls.empty());
}

TEST(ConditionApi, MessageTextDropsTwoCharactersWhateverTheyAre) {
  std::string text;
  // MessageText takes the text after "ShowMessage(" and drops its last two characters, so "Hi"
  // gives "H", and text shorter than two gives "". Without "(" it returns false.
  ASSERT_TRUE(engine::CConditionAPI::MessageText("ShowMessage(Disk space is low);", &text));
  EXPECT_EQ(text, "Disk space is low");
  ASSERT_TRUE(engine::CConditionAPI::MessageText("ShowMessage(Hi)", &text));
  EXPECT_EQ(text, "H");
  ASSERT_TRUE(engine::CConditionAPI::MessageText("ShowMessage(a(b));", &text));
  EXPECT_EQ(text, "a(b)");
  ASSERT_TRUE(engine::CConditionAPI::MessageText("ShowMessage(", &text));
  EXPECT_EQ(text, "");
  ASSERT_TRUE(engine::CConditionAPI::MessageText("ShowMessage(x", &text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(engine::CConditionAPI::MessageText("ShowMessage", &text));
}

TEST(ConditionApi, ExecuteMatchesExactlyOrByContainment) {
  enginetest::RecordingHost host;
  std::vector<std::string> log;
  engine::CConditionAPI api(host, [&](const std::string& line) { log.push_back(line); });
  // CancelInstall runs only on the exact text "CancelInstall();", and ShowMessage only where
  // "ShowMessage(" appears, with case kept. "xShowMessage(Hi);y" gives "Hi)" because only ";y" is
  // dropped.
  api.Execute("CancelInstall()");  // not exactly the action
  api.Execute(" CancelInstall();");
  api.Execute("cancelinstall();");
  EXPECT_TRUE(host.calls.empty());
  api.Execute("xShowMessage(Hi);y");  // anywhere in the text; two characters dropped
  api.Execute("ShowMessage no bracket");
  api.Execute("showmessage(x);");
  EXPECT_EQ(host.calls, std::vector<std::string>{"message:Hi)"});
  EXPECT_EQ(log.size(), 1u);
}

TEST(ConditionTable, HoldsThirty) {
  ConditionTable table;
  std::vector<std::string> log;
  auto logger = [&](const std::string& line) { log.push_back(line); };
  auto named = [](const std::string& name) {
    ConditionRecord r;
    r.name = name;
    return r;
  };
  // The first 30 adds succeed; the 31st is refused, the size stays 30, and one line is logged.
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(table.Add(named("C" + std::to_string(i)), logger));
  EXPECT_FALSE(table.Add(named("C30"), logger));
  EXPECT_EQ(table.size(), 30u);
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace
