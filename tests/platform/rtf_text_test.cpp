// What a rich-edit control shows for a document: the text of the body.
#include "platform/sim/rtf_text.h"

#include <gtest/gtest.h>

#include <string>

using platform::sim::RichTextToPlain;

TEST(RichTextToPlain, BodyTextWithParagraphsAndNoTables) {
  const std::string document =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}{\\colortbl;\\red0\\green0\\blue0;}\r\n"
      "\\f0\\fs16\r\n{\\b TITLE}\\par\r\n\\par\r\nBody {\\i text}.\\par\r\n}";
  EXPECT_EQ(RichTextToPlain(document), "TITLE\r\n\r\nBody text.");
}

TEST(RichTextToPlain, SymbolsEscapesAndUnicode) {
  EXPECT_EQ(RichTextToPlain("{\\rtf1 a\\\\b\\{c\\}d\\tab e\\~f\\'e9g}"), "a\\b{c}d\te f\xe9g");
  // \u with its fallback character dropped; \uc0 drops none.
  EXPECT_EQ(RichTextToPlain("{\\rtf1 x\\u233?y\\u8364?z}"), "x\xe9y?z");
  EXPECT_EQ(RichTextToPlain("{\\rtf1\\uc0 x\\u233 y}"), "x\xe9y");
  // Groups marked \* are hidden, however deep.
  EXPECT_EQ(RichTextToPlain("{\\rtf1 a{\\*\\generator Writer;}b{\\*\\x{\\y c}}d}"), "abd");
}

TEST(RichTextToPlain, BrokenDocumentsGiveTextNotFailures) {
  EXPECT_EQ(RichTextToPlain(""), "");
  EXPECT_EQ(RichTextToPlain("plain"), "plain");
  EXPECT_EQ(RichTextToPlain("{\\rtf1 open"), "open");
  EXPECT_EQ(RichTextToPlain("}}}a{"), "a");
  EXPECT_EQ(RichTextToPlain("{\\rtf1 a\\"), "a");
  EXPECT_EQ(RichTextToPlain("{\\rtf1 \\'4"), "");
  // An absurd character number shows as unknown; "x" is its fallback.
  EXPECT_EQ(RichTextToPlain("{\\rtf1 \\u99999999999999 xy}"), "?y");
  // Nesting deeper than the limit is skipped, and what follows it is kept.
  std::string deep =
      "{\\rtf1 a" + std::string(5000, '{') + "hidden" + std::string(5000, '}') + "b}";
  std::string shown = RichTextToPlain(deep);
  EXPECT_EQ(shown.front(), 'a');
  EXPECT_EQ(shown.back(), 'b');
}
