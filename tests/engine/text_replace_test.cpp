#include "engine/text_replace.h"

#include <gtest/gtest.h>

#include "engine/macros.h"
#include "engine/shortcut_location.h"

using engine::CollapseDoubleBackslashes;
using engine::ReplaceAll;

namespace {

// Shift-JIS: these bytes open a two-byte character whose second byte may be
// 0x5C ("\"), 0x5B ("[") or 0x5D ("]").
bool ShiftJisLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

TEST(TextReplace, OnePassLeftToRight) {
  std::string text = "aaaa";
  EXPECT_EQ(ReplaceAll(text, "aa", "a"), 2);
  EXPECT_EQ(text, "aa");
  text = "xyx";
  EXPECT_EQ(ReplaceAll(text, "x", "xx"), 2);  // what came in is not searched again
  EXPECT_EQ(text, "xxyxx");
  EXPECT_EQ(ReplaceAll(text, "", "z"), 0);
  EXPECT_EQ(text, "xxyxx");
  text = "\\\\\\\\\\";  // five
  CollapseDoubleBackslashes(text);
  EXPECT_EQ(text, "\\\\\\");
}

TEST(TextReplace, SecondByteOfACharacterIsNeverMatched) {
  // "so" in Shift-JIS ends in 0x5C, then a real separator.
  const std::string so = "\x83\x5C";
  std::string text = so + "\\x";
  CollapseDoubleBackslashes(text, ShiftJisLead);
  EXPECT_EQ(text, so + "\\x");
  CollapseDoubleBackslashes(text);  // read as single bytes the separator is lost
  EXPECT_EQ(text, so + "x");
  // A real pair after a two-byte character still collapses.
  text = so + "\\\\x";
  CollapseDoubleBackslashes(text, ShiftJisLead);
  EXPECT_EQ(text, so + "\\x");
}

TEST(TextReplace, MacrosInADoubleByteCodePage) {
  engine::FolderSet folders;
  folders.productName = "App";
  folders.tempFolder = "C:\\TEMP\\";
  folders.appData = "C:\\AD";
  folders.desktop = "C:\\Desk";
  engine::ScriptVariables variables;
  const std::string bracketKanji = "\x83\x5B";  // second byte is "["
  engine::MacroExpander frame(engine::MacroVariant::kFrame, folders, variables, ShiftJisLead);
  EXPECT_EQ(frame.ExpandMacros(bracketKanji + "[ProductName] <"), bracketKanji + "App <");
  engine::MacroExpander engineSide(engine::MacroVariant::kEngine, folders, variables, ShiftJisLead);
  const std::string so = "\x83\x5C";
  EXPECT_EQ(engineSide.ExpandMacros("<TempFolder>" + so + "\\x"), "C:\\TEMP\\" + so + "\\x");
  // An "A" that is the second byte of a character does not start a name.
  const std::string location = std::string("\x83") + "Active Desktop";
  EXPECT_EQ(engine::ExpandShortcutLocation(location, folders, ShiftJisLead),
            std::string("\x83") + "Active C:\\Desk");
}

}  // namespace
