#include "platform/sim/ini_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace {

using platform::sim::IniDocument;

IniDocument Parse(std::string_view bytes) {
  return IniDocument::FromBytes(bytes);
}

std::optional<std::string> ValueOf(std::string_view bytes, std::string_view section,
                                   std::string_view key) {
  return Parse(bytes).Value(section, key);
}

TEST(IniDocumentLookup, NamesCompareWithoutCaseAndBlanks) {
  std::string text = "[Setup]\r\n  Product Name \t= \x0b Quillon  \r\n";
  EXPECT_EQ(ValueOf(text, "SETUP", "product name"), "Quillon");
  EXPECT_EQ(ValueOf(text, " \tsetup ", "\tPRODUCT NAME "), "Quillon");
  EXPECT_EQ(ValueOf(text, "Setup", "ProductName"), std::nullopt);
  // Only ASCII letters fold: the code page's accented letters do not.
  EXPECT_EQ(ValueOf("[\xe9]\nk=1\n", "\xc9", "k"), std::nullopt);
  // The no-break space is not a blank.
  EXPECT_EQ(ValueOf("[S]\nk=\xa0v\xa0\n", "S", "k"), "\xa0v\xa0");
}

TEST(IniDocumentLookup, FirstSectionAndFirstKeyWin) {
  std::string text = "[A]\nk=1\nK=2\n[a]\nk=3\nother=4\n";
  EXPECT_EQ(ValueOf(text, "a", "k"), "1");
  // A later section of the same name is never consulted.
  EXPECT_EQ(ValueOf(text, "A", "other"), std::nullopt);
  // A key line without '=' hides a later key of that name.
  EXPECT_EQ(ValueOf("[S]\ndup\ndup=x\n", "S", "dup"), std::nullopt);
}

TEST(IniDocumentLookup, OnePairOfEnclosingQuotesIsRemoved) {
  struct Case {
    const char* stored;
    const char* read;
  } cases[] = {
      {"\"quoted\"", "quoted"},
      {"'single'", "single"},
      {"\"open", "\"open"},
      {"close\"", "close\""},
      {"\"a\"b\"", "a\"b"},
      {"\"  in  \"", "  in  "},
      {"\"\"", ""},
      {"\"", "\""},
      {"\"x'", "\"x'"},
      {"''''", "''"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValueOf(std::string("[S]\nk=") + c.stored + "\n", "S", "k"), c.read) << c.stored;
  }
}

TEST(IniDocumentLookup, CommentsAndOddLinesAreKeys) {
  std::string text = "[S]\n;c=1\n#h=2\nrem=a ; not a comment\n=empty name\n";
  EXPECT_EQ(ValueOf(text, "S", ";c"), "1");
  EXPECT_EQ(ValueOf(text, "S", "#h"), "2");
  EXPECT_EQ(ValueOf(text, "S", "rem"), "a ; not a comment");
  EXPECT_EQ(ValueOf(text, "S", ""), "empty name");
  // ';' keys and keys without '=' are not listed; '#' keys are.
  std::string listed = "[S]\n;c=1\nodd line\n#h=2\n=v\nk=\n";
  EXPECT_EQ(Parse(listed).KeyNames("s"), (std::vector<std::string>{"#h", "", "k"}));
}

TEST(IniDocumentLookup, SectionHeaders) {
  std::string text =
      "pre=1\n[ Sp ]\na=1\n[Trail] junk\nb=2\n[Open\nc=3\n[a]b]\nd=4\n[]\ne=5\n[x]=1\nf=6";
  IniDocument doc = Parse(text);
  EXPECT_EQ(doc.SectionNames(), (std::vector<std::string>{"Sp", "Trail", "a]b", "x"}));
  EXPECT_EQ(doc.Value("", "pre"), "1");
  EXPECT_EQ(doc.Value("Trail", "c"), "3");  // "[Open" is a key line of Trail
  EXPECT_EQ(doc.Value("a]b", "d"), "4");
  EXPECT_EQ(doc.Value("x", "f"), "6");          // last line without a newline
  EXPECT_EQ(doc.Value("", "e"), std::nullopt);  // "[]" is shadowed by the first lines
  // Listing compares the section name untrimmed.
  EXPECT_TRUE(doc.KeyNames(" Sp ").empty());
  EXPECT_EQ(doc.KeyNames("sp"), (std::vector<std::string>{"a"}));
}

TEST(IniDocumentLookup, LineEndsAndZeroBytes) {
  IniDocument doc = Parse("[A]\rk=1\r[B]\n\rj=2\r\n\r\nl=3");
  EXPECT_EQ(doc.Value("A", "k"), "1");
  EXPECT_EQ(doc.KeyNames("B"), (std::vector<std::string>{"j", "l"}));
  using namespace std::string_literals;
  IniDocument zeros = Parse("[Z]\nv1=x \0y\nv2=\"a\0\"\n\0hidden=2\n[T \0x]\nk=1\n"s);
  EXPECT_EQ(zeros.Value("Z", "v1"), "x ");   // trimmed before the cut
  EXPECT_EQ(zeros.Value("Z", "v2"), "\"a");  // cut before the quotes
  EXPECT_EQ(zeros.Value("Z", "hidden"), std::nullopt);
  EXPECT_EQ(zeros.SectionNames(), (std::vector<std::string>{"Z", "T "}));
}

TEST(IniDocumentEncoding, ByteOrderMarksAreReadAndKept) {
  std::string utf8 = "\xef\xbb\xbf[S]\r\ne=\xe2\x82\xac\r\ncjk=\xe4\xb8\xad\r\nbad=\xff\xfex\r\n";
  IniDocument doc = Parse(utf8);
  EXPECT_EQ(doc.encoding(), IniDocument::Encoding::kUtf8);
  EXPECT_EQ(doc.Value("S", "e"), "\x80");
  EXPECT_EQ(doc.Value("S", "cjk"), "?");
  EXPECT_EQ(doc.Value("S", "bad"), "??x");
  ASSERT_TRUE(doc.SetValue("S", "n", "\xe9"));
  // The character the code page cannot show survives the rewrite.
  EXPECT_EQ(doc.ToBytes(),
            "\xef\xbb\xbf[S]\r\ne=\xe2\x82\xac\r\ncjk=\xe4\xb8\xad\r\n"
            "bad=\xef\xbf\xbd\xef\xbf\xbdx\r\nn=\xc3\xa9\r\n");

  std::string le("\xff\xfe[\0S\0]\0\n\0k\0=\0\xe9\0", 16);
  EXPECT_EQ(Parse(le).Value("S", "k"), "\xe9");
  EXPECT_EQ(Parse(le).ToBytes(), std::string("\xff\xfe[\0S\0]\0\r\0\n\0k\0=\0\xe9\0\r\0\n\0", 22));
  std::string be("\xfe\xff\0[\0S\0]\0\n\0k\0=\0v", 16);
  EXPECT_EQ(Parse(be).Value("S", "k"), "v");
  // Without a mark, UTF-16 is just bytes.
  EXPECT_TRUE(Parse(std::string("[\0S\0]\0\n\0", 8)).SectionNames().empty());
}

TEST(IniDocumentEdit, RewritesInTheSystemsForm) {
  IniDocument doc = Parse("; head\n\n[One]\n  a = 1  \n;c = x\nodd  line  \n\n[Two]\nb=2");
  EXPECT_TRUE(doc.SetValue("one", "A", "new"));
  EXPECT_EQ(doc.ToBytes(), "; head\r\n[One]\r\na=new\r\n;c=x\r\nodd  line\r\n[Two]\r\nb=2\r\n");
}

TEST(IniDocumentEdit, AddsKeysAndSectionsAtTheEnd) {
  IniDocument doc = Parse("[One]\na=1\n[Two]\nb=2\n");
  EXPECT_TRUE(doc.SetValue("One", "x", "y"));
  EXPECT_TRUE(doc.SetValue(" New ", " key ", " \tvalue "));
  EXPECT_TRUE(doc.SetValue("", "top", "1"));
  // New names lose leading blanks only; values lose leading blanks only.
  EXPECT_EQ(doc.ToBytes(),
            "top=1\r\n[One]\r\na=1\r\nx=y\r\n[Two]\r\nb=2\r\n[New ]\r\nkey =value \r\n");
}

TEST(IniDocumentEdit, ReportsWhetherAnythingChanged) {
  IniDocument doc = Parse("[S]\nk=1\nodd\n");
  EXPECT_FALSE(doc.SetValue("s", "K", "  1"));
  EXPECT_TRUE(doc.SetValue("S", "k", "1 "));
  EXPECT_FALSE(doc.RemoveKey("S", "missing"));
  EXPECT_FALSE(doc.RemoveKey("T", "k"));
  EXPECT_FALSE(doc.RemoveSection("T"));
  EXPECT_TRUE(doc.SetValue("S", "odd", ""));  // no value -> empty value
  EXPECT_EQ(doc.ToBytes(), "[S]\r\nk=1 \r\nodd=\r\n");
}

TEST(IniDocumentEdit, RemovesOnlyTheFirstOfAName) {
  IniDocument doc = Parse("[D]\nk=1\nK=2\n[X]\nx=1\n[d]\nb=2\n");
  EXPECT_TRUE(doc.RemoveKey("d", "K"));
  EXPECT_EQ(doc.ToBytes(), "[D]\r\nK=2\r\n[X]\r\nx=1\r\n[d]\r\nb=2\r\n");
  EXPECT_TRUE(doc.RemoveSection("d"));
  EXPECT_EQ(doc.ToBytes(), "[X]\r\nx=1\r\n[d]\r\nb=2\r\n");
  EXPECT_TRUE(doc.RemoveSection(""));
}

std::string RandomBytes(std::mt19937& random, std::string_view alphabet) {
  std::string bytes(random() % 200, '\0');
  for (char& c : bytes) c = alphabet[random() % alphabet.size()];
  return bytes;
}

// Whatever the bytes, parsing never fails and every listed name reads back.
TEST(IniDocumentHostile, AnyBytesParse) {
  std::mt19937 random(99);
  std::string all(256, '\0');
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes = RandomBytes(random, all);
    if (round % 3 == 0) bytes = "\xff\xfe" + bytes;
    if (round % 3 == 1) bytes = "\xef\xbb\xbf" + bytes;
    IniDocument doc = Parse(bytes);
    for (const std::string& section : doc.SectionNames()) {
      for (const std::string& key : doc.KeyNames(section)) (void)doc.Value(section, key);
    }
    (void)Parse(doc.ToBytes());
  }
}

// The rewritten form is stable: reading a rewritten file and writing it
// again gives the same bytes. (Byte-order marks are left out: dropping a
// blank first line can turn the next line's bytes into a mark.)
TEST(IniDocumentHostile, RewriteIsStable) {
  std::mt19937 random(1234);
  using namespace std::string_literals;
  std::string alphabet = "[]=;\"' \t\r\n\0\x0b\xe9"s + "abcAB";
  for (int round = 0; round < 2000; ++round) {
    std::string bytes = RandomBytes(random, alphabet);
    std::string twice = Parse(Parse(bytes).ToBytes()).ToBytes();
    EXPECT_EQ(Parse(twice).ToBytes(), twice) << testing::PrintToString(bytes);
  }
}

}  // namespace
