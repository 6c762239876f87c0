#include "platform/sim/registry_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "registry_values.h"

namespace platform::sim {
namespace {

using simtest::Bytes;
using simtest::ExpectSameValue;
using simtest::Query;
using simtest::Subkeys;
using simtest::Text;
using simtest::Values;

constexpr RegRoot kLm = RegRoot::kLocalMachine;
constexpr RegRoot kCu = RegRoot::kCurrentUser;

RegistryStore ParseOk(const std::string& text) {
  try {
    return ParseRegistryText(text, "test.reg");
  } catch (const RegistryFormatError& e) {
    ADD_FAILURE() << e.what();
    return RegistryStore();
  }
}

// ---- The text form ----------------------------------------------------------

TEST(RegistryText, WritesTheRegedit4Layout) {
  RegistryStore store;
  ASSERT_EQ(store.CreateKey(kLm, "Software\\Maker\\Empty"), kRegOk);
  ASSERT_EQ(store.SetValue(kLm, "Software\\Maker", "", Text(kRegSz, "Default")), kRegOk);
  ASSERT_EQ(store.SetValue(kLm, "Software\\Maker", "Path", Text(kRegSz, "C:\\Pro \"x\"")), kRegOk);
  ASSERT_EQ(store.SetValue(kLm, "Software\\Maker", "Count", Bytes(kRegDword, {10, 0, 0, 0})),
            kRegOk);
  ASSERT_EQ(store.SetValue(kLm, "Software\\Maker", "Bin", Bytes(kRegBinary, {1, 0, 0xab})), kRegOk);
  ASSERT_EQ(store.SetValue(kLm, "Software\\Maker", "Exp", Text(kRegExpandSz, "%W%")), kRegOk);
  ASSERT_EQ(store.SetValue(kLm, "Software\\Maker", "Multi", Bytes(kRegMultiSz, {'a', 0, 0})),
            kRegOk);
  ASSERT_EQ(store.SetValue(kLm, "Software\\Maker", "None", Bytes(kRegNone, {})), kRegOk);
  ASSERT_EQ(store.SetValue(kLm, "Software\\Maker", "Qword", Bytes(11, {1, 2, 3, 4, 5, 6, 7, 8})),
            kRegOk);
  ASSERT_EQ(store.SetValue(kCu, "", "Root\\\"Name", Text(kRegSz, "")), kRegOk);
  EXPECT_EQ(FormatRegistryText(store),
            "REGEDIT4\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER]\r\n"
            "\"Root\\\\\\\"Name\"=\"\"\r\n"
            "\r\n"
            "[HKEY_LOCAL_MACHINE\\Software]\r\n"
            "\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Maker]\r\n"
            "@=\"Default\"\r\n"
            "\"Bin\"=hex:01,00,ab\r\n"
            "\"Count\"=dword:0000000a\r\n"
            "\"Exp\"=hex(2):25,57,25,00\r\n"
            "\"Multi\"=hex(7):61,00,00\r\n"
            "\"None\"=hex(0):\r\n"
            "\"Path\"=\"C:\\\\Pro \\\"x\\\"\"\r\n"
            "\"Qword\"=hex(b):01,02,03,04,05,06,07,08\r\n"
            "\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Maker\\Empty]\r\n"
            "\r\n");
}

TEST(RegistryText, EveryKindOfValueReadsBackUnchanged) {
  const std::vector<std::pair<std::string, RegValue>> cases = {
      {"sz", Text(kRegSz, "plain")},
      {"sz escapes", Text(kRegSz, "a\\b\"c\\\\\"")},
      {"sz trailing backslash", Text(kRegSz, "C:\\")},
      {"sz empty", Text(kRegSz, "")},
      {"sz cp1252", Text(kRegSz, "Caf\xe9 \x80 \x9f \xff")},
      {"sz tab and brackets", Text(kRegSz, "\t[x]=\"@\"; y")},
      {"sz without terminator", Bytes(kRegSz, {'a', 'b'})},
      {"sz no data", Bytes(kRegSz, {})},
      {"sz embedded zero", Bytes(kRegSz, {'a', 0, 'b', 0})},
      {"sz two terminators", Bytes(kRegSz, {'a', 0, 0})},
      {"sz line break", Text(kRegSz, "two\r\nlines")},
      {"expand", Text(kRegExpandSz, "%SystemRoot%\\x")},
      {"multi", Bytes(kRegMultiSz, {'a', 0, 'b', 'c', 0, 0})},
      {"binary zeros", Bytes(kRegBinary, {0, 0, 0, 0xff, 0})},
      {"binary empty", Bytes(kRegBinary, {})},
      {"dword", Bytes(kRegDword, {0x78, 0x56, 0x34, 0x12})},
      {"dword max", Bytes(kRegDword, {0xff, 0xff, 0xff, 0xff})},
      {"dword short", Bytes(kRegDword, {1, 2, 3})},
      {"dword long", Bytes(kRegDword, {1, 2, 3, 4, 5})},
      {"none", Bytes(kRegNone, {9})},
      {"big endian dword", Bytes(5, {0, 0, 0, 1})},
      {"highest type", Bytes(0xffffffffu, {1})},
  };
  RegistryStore store;
  ASSERT_EQ(store.CreateKey(kLm, "Types"), kRegOk);
  for (const auto& [name, value] : cases)
    ASSERT_EQ(store.SetValue(kLm, "Types", name, value), kRegOk);
  const std::string text = FormatRegistryText(store);
  RegistryStore back = ParseOk(text);
  for (const auto& [name, value] : cases) {
    SCOPED_TRACE(name);
    ExpectSameValue(Query(back, kLm, "Types", name), value);
  }
  EXPECT_EQ(FormatRegistryText(back), text);
  EXPECT_NE(text.find("\"sz embedded zero\"=hex(1):61,00,62,00\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"dword short\"=hex(4):01,02,03\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"sz cp1252\"=\"Caf\xe9 \x80 \x9f \xff\"\r\n"), std::string::npos)
      << "Windows-1252 bytes are written as they are";
}

TEST(RegistryText, KeyNamesWithOddCharactersReadBack) {
  RegistryStore store;
  for (const char* key :
       {"a]b", " lead and trail ", "x[y]", "semi;colon", "\"q\"", "\xe9t\xe9", "@"})
    ASSERT_EQ(store.CreateKey(kCu, std::string("Odd\\") + key), kRegOk) << key;
  RegistryStore back = ParseOk(FormatRegistryText(store));
  EXPECT_EQ(Subkeys(back, kCu, "Odd"), Subkeys(store, kCu, "Odd"));
  EXPECT_EQ(FormatRegistryText(back), FormatRegistryText(store));
}

TEST(RegistryText, LongValuesWrapAndReadBack) {
  RegistryStore store;
  ASSERT_EQ(store.CreateKey(kLm, "Long"), kRegOk);
  std::vector<uint8_t> data(1000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  ASSERT_EQ(store.SetValue(kLm, "Long", "Blob", Bytes(kRegBinary, data)), kRegOk);
  const std::string longName(120, 'N');
  ASSERT_EQ(store.SetValue(kLm, "Long", longName, Bytes(kRegMultiSz, {'x', 0, 0})), kRegOk);
  const std::string text = FormatRegistryText(store);

  std::istringstream lines(text);
  std::string line;
  int continued = 0;
  while (std::getline(lines, line)) {
    if (line.find(longName) != std::string::npos) {
      EXPECT_EQ(line, "\"" + longName + "\"=hex(7):\\\r") << "a long name wraps before the bytes";
      continue;
    }
    EXPECT_LE(line.size(), 80u) << line;
    if (line.size() >= 2 && line[line.size() - 2] == '\\') ++continued;
  }
  EXPECT_GE(continued, 1000 / 26);

  RegistryStore back = ParseOk(text);
  ExpectSameValue(Query(back, kLm, "Long", "blob"), Bytes(kRegBinary, data));
  ExpectSameValue(Query(back, kLm, "Long", longName), Bytes(kRegMultiSz, {'x', 0, 0}));
}

TEST(RegistryText, ReadsHandEditedFiles) {
  const std::string text =
      "REGEDIT4  \n"
      "; a comment\n"
      "\n"
      "[hkey_local_machine\\Software\\Maker\\]\n"
      "@ = \"def\"\n"
      "\"Hex\"=HEX:0A,0b,\\\n"
      "\t  0C,\\\n"
      "   0d,\n"
      "\"Empty\"=hex:\n"
      "\"Dw\"=DWORD:FF  \n"
      "\"Typed\"=hex(B):01\n"
      "\"Twice\"=\"first\"\n"
      "  [HKEY_LOCAL_MACHINE\\Software\\Other]  \r\n"
      "\"s\"=\"first\"\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\MAKER]\n"
      "\"twice\"=\"replaced later in the file\"\n"
      "\"Added\"=\"x\"";  // no line end at the end of the file
  RegistryStore store = ParseOk(text);
  EXPECT_EQ(Subkeys(store, kLm, "Software"), (std::vector<std::string>{"Maker", "Other"}));
  ExpectSameValue(Query(store, kLm, "Software\\Maker", ""), Text(kRegSz, "def"));
  ExpectSameValue(Query(store, kLm, "Software\\Maker", "Hex"), Bytes(kRegBinary, {10, 11, 12, 13}));
  ExpectSameValue(Query(store, kLm, "Software\\Maker", "Twice"),
                  Text(kRegSz, "replaced later in the file"));
  EXPECT_EQ(Values(store, kLm, "Software\\Maker"),
            (std::vector<std::string>{"", "Added", "Dw", "Empty", "Hex", "Twice", "Typed"}));
  ExpectSameValue(Query(store, kLm, "Software\\Maker", "Empty"), Bytes(kRegBinary, {}));
  ExpectSameValue(Query(store, kLm, "Software\\Maker", "Dw"), Bytes(kRegDword, {0xff, 0, 0, 0}));
  ExpectSameValue(Query(store, kLm, "Software\\Maker", "Typed"), Bytes(11, {1}));
  ExpectSameValue(Query(store, kLm, "Software\\Maker", "Added"), Text(kRegSz, "x"));
  ExpectSameValue(Query(store, kLm, "Software\\Other", "s"), Text(kRegSz, "first"));

  RegistryStore cont = ParseOk("REGEDIT4\n[HKEY_USERS\\K]\n\"h\"=hex:0a,0b,\\\n  0c,0d\n");
  ExpectSameValue(Query(cont, RegRoot::kUsers, "K", "h"), Bytes(kRegBinary, {10, 11, 12, 13}));
  RegistryStore empty = ParseOk("REGEDIT4\r\n");
  EXPECT_TRUE(Subkeys(empty, kLm, "").empty());
}

struct Damage {
  const char* fault;
  std::string text;
  int line;
  std::string problem;
};

TEST(RegistryText, DamagedFilesNameTheLineAndTheProblem) {
  const std::string head = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\K]\r\n";  // 3 lines
  const std::vector<Damage> cases = {
      {"empty file", "", 1, "missing REGEDIT4 header (found '')"},
      {"other header", "Windows Registry Editor Version 5.00\r\n", 1,
       "missing REGEDIT4 header (found 'Windows Registry Editor Version 5.00')"},
      {"header not first", "\r\nREGEDIT4\r\n", 1, "missing REGEDIT4 header"},
      {"unknown line", head + "\"a\"=\"b\"\r\nname=value\r\n", 5, "unrecognised line 'name=value'"},
      {"bad escape", head + "\"a\"=\"C:\\temp\"\r\n", 4, "bad escape '\\t' in string"},
      {"bad escape in name", head + "\"a\\n\"=\"x\"\r\n", 4, "bad escape '\\n' in value name"},
      {"bad hex byte", head + "\"a\"=hex:01,zz,03\r\n", 4, "bad hex byte 'zz'"},
      {"three-digit hex byte", head + "\"a\"=hex:010\r\n", 4, "bad hex byte '010'"},
      {"one-digit hex byte", head + "\"a\"=hex:1\r\n", 4, "bad hex byte '1'"},
      {"bad hex byte on a continuation line",
       head + "\"a\"=hex:01,02,\\\r\n  03,04,\\\r\n  05,g6\r\n", 6, "bad hex byte 'g6'"},
      {"missing hex byte", head + "\"a\"=hex:01,,02\r\n", 4, "missing hex byte"},
      {"missing comma across lines", head + "\"a\"=hex:01,02\\\r\n  03\r\n", 4,
       "bad hex byte '0203'"},
      {"continuation past the end", head + "\"a\"=hex:01,\\\r\n", 4,
       "hex list continues past the end of the file"},
      {"bad type", head + "\"a\"=hex(q):01\r\n", 4, "bad value type 'q'"},
      {"type too wide", head + "\"a\"=hex(123456789):01\r\n", 4, "bad value type '123456789'"},
      {"unclosed type", head + "\"a\"=hex(2:01\r\n", 4, "bad value type '2:01'"},
      {"no colon after hex", head + "\"a\"=hex 01\r\n", 4, "expected ':' after 'hex'"},
      {"bad dword", head + "\"a\"=dword:0x10\r\n", 4, "bad dword '0x10'"},
      {"dword too wide", head + "\"a\"=dword:123456789\r\n", 4, "bad dword '123456789'"},
      {"empty dword", head + "\"a\"=dword:\r\n", 4, "bad dword ''"},
      {"unknown data", head + "\"a\"=qword:1\r\n", 4, "unknown value data 'qword:1'"},
      {"unterminated string", head + "\"a\"=\"C:\\\"\r\n", 4, "unterminated string"},
      {"unterminated name", head + "\"a=1\r\n", 4, "unterminated value name"},
      {"text after string", head + "\"a\"=\"b\" ; note\r\n", 4,
       "unexpected text after the string: '; note'"},
      {"missing equals", head + "\"a\" \"b\"\r\n", 4, "expected '=' after the value name"},
      {"value before any key", "REGEDIT4\r\n\r\n\"a\"=\"b\"\r\n", 3, "value outside any key"},
      {"default before any key", "REGEDIT4\r\n@=\"b\"\r\n", 2, "value outside any key"},
      {"unknown root", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHIN\\Software]\r\n", 3,
       "unknown root 'HKEY_LOCAL_MACHIN'"},
      {"short root name", "REGEDIT4\r\n[HKLM\\Software]\r\n", 2, "unknown root 'HKLM'"},
      {"unclosed key", "REGEDIT4\r\n[HKEY_USERS\\Software\r\n", 2, "key line without closing ']'"},
      {"empty key name", "REGEDIT4\r\n[HKEY_USERS\\a\\\\b]\r\n", 2, "empty key name"},
      {"key name too long", "REGEDIT4\r\n[HKEY_USERS\\" + std::string(256, 'k') + "]\r\n", 2,
       "key name longer than 255 bytes"},
      {"key deletion", "REGEDIT4\r\n[-HKEY_USERS\\a]\r\n", 2,
       "key deletion entries are not allowed in a stored registry"},
      {"value deletion", head + "\"a\"=-\r\n", 4,
       "value deletion entries are not allowed in a stored registry"},
      {"zero byte", head + std::string("\"a\"=\"b\0\"\r\n", 10), 4, "zero byte in the line"},
      {"value name too long",
       head + "\"" + std::string(kMaxValueNameLength + 1, 'n') + "\"=\"\"\r\n", 4,
       "value name longer than 16383 bytes"},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.fault);
    try {
      ParseRegistryText(d.text, "registry.reg");
      ADD_FAILURE() << "accepted";
    } catch (const RegistryFormatError& e) {
      EXPECT_EQ(e.line(), d.line);
      EXPECT_EQ(e.problem().substr(0, d.problem.size()), d.problem);
      EXPECT_EQ(std::string(e.what()),
                "registry.reg: line " + std::to_string(d.line) + ": " + e.problem());
    }
  }
}

TEST(RegistryText, OversizedDataAndDeepKeysAreRefusedWhileReading) {
  std::string hex;
  for (size_t i = 0; i <= kMaxValueData; ++i) hex += i ? ",00" : "00";
  try {
    ParseRegistryText("REGEDIT4\n[HKEY_USERS\\K]\n\"a\"=hex:\\\n" + hex + "\n", "r.reg");
    ADD_FAILURE() << "accepted";
  } catch (const RegistryFormatError& e) {
    EXPECT_EQ(e.line(), 4);
    EXPECT_EQ(e.problem(), "value data longer than 1048576 bytes");
  }

  std::string deep = "[HKEY_USERS";
  for (size_t i = 0; i <= kMaxKeyDepth; ++i) deep += "\\d";
  try {
    ParseRegistryText("REGEDIT4\n" + deep + "]\n", "r.reg");
    ADD_FAILURE() << "accepted";
  } catch (const RegistryFormatError& e) {
    EXPECT_EQ(e.line(), 2);
    EXPECT_EQ(e.problem(), "key path deeper than 512 levels");
  }

  // Each line is 130 KB but names 512 new keys whose sections hold the full
  // path: written out again, a few dozen such lines would be gigabytes.
  std::string file = "REGEDIT4\n";
  const std::string level = "\\" + std::string(kMaxKeyNameLength, 'n');
  for (int i = 0; i < 40; ++i) {
    file += "[HKEY_USERS\\" + std::to_string(i);
    for (size_t d = 1; d < kMaxKeyDepth; ++d) file += level;
    file += "]\n";
  }
  try {
    ParseRegistryText(file, "r.reg");
    ADD_FAILURE() << "accepted";
  } catch (const RegistryFormatError& e) {
    EXPECT_GT(e.line(), 2);
    EXPECT_LT(e.line(), 40);
    EXPECT_EQ(e.problem(), "registry larger than 268435456 bytes when written");
  }
}

// Damaged bytes anywhere must give either a tree or a format error, and a
// tree that is read must write out and read back to the same text.
TEST(RegistryText, RandomDamageNeverCrashes) {
  RegistryStore store;
  ASSERT_EQ(store.CreateKey(kLm, "Software\\Maker\\Sub"), kRegOk);
  ASSERT_EQ(store.SetValue(kLm, "Software\\Maker", "s", Text(kRegSz, "a\\b\"c")), kRegOk);
  ASSERT_EQ(store.SetValue(kLm, "Software\\Maker", "", Bytes(kRegDword, {1, 2, 3, 4})), kRegOk);
  ASSERT_EQ(store.SetValue(kLm, "Software\\Maker", "b",
                           Bytes(kRegBinary, std::vector<uint8_t>(90, 0x5a))),
            kRegOk);
  ASSERT_EQ(store.SetValue(kLm, "Software\\Maker", "m", Bytes(kRegMultiSz, {'x', 0, 0})), kRegOk);
  const std::string good = FormatRegistryText(store);
  const std::string alphabet = std::string("\\\"[]@=:,;-() \r\n\0hexdword09afzHKEY_", 34) + "\xff";
  std::mt19937 rng(20240601);
  int parsed = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = good;
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      size_t at = rng() % text.size();
      switch (rng() % 3) {
        case 0:
          text[at] = alphabet[rng() % alphabet.size()];
          break;
        case 1:
          text.erase(at, 1 + rng() % 8);
          break;
        default:
          text.insert(at, 1, alphabet[rng() % alphabet.size()]);
          break;
      }
      if (text.empty()) text = "R";
    }
    try {
      RegistryStore back = ParseRegistryText(text, "fuzz.reg");
      ++parsed;
      const std::string again = FormatRegistryText(back);
      EXPECT_EQ(FormatRegistryText(ParseRegistryText(again, "again.reg")), again);
    } catch (const RegistryFormatError& e) {
      EXPECT_GE(e.line(), 1);
    }
  }
  EXPECT_GT(parsed, 0);
}

// ---- Files -----------------------------------------------------------------

class RegistryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "regstoreXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/registry.reg";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  // A tree whose text is several write chunks long.
  static RegistryStore Sample(const std::string& marker) {
    RegistryStore store;
    EXPECT_EQ(store.CreateKey(kLm, "Software\\Maker"), kRegOk);
    EXPECT_EQ(store.SetValue(kLm, "Software\\Maker", "Marker", Text(kRegSz, marker)), kRegOk);
    EXPECT_EQ(store.SetValue(kLm, "Software\\Maker", "Blob",
                             Bytes(kRegBinary, std::vector<uint8_t>(8000, 0x42))),
              kRegOk);
    return store;
  }

  std::string dir_;
  std::string path_;
};

TEST_F(RegistryFile, SavesAndLoads) {
  std::string error;
  RegistryStore loaded;
  EXPECT_EQ(LoadRegistryFile(path_, &loaded, &error), RegistryLoad::kMissing);
  RegistryStore store = Sample("one");
  ASSERT_TRUE(SaveRegistryFile(store, path_, &error)) << error;
  EXPECT_EQ(ReadAll(path_), FormatRegistryText(store));
  EXPECT_FALSE(std::filesystem::exists(path_ + ".tmp"));
  ASSERT_EQ(LoadRegistryFile(path_, &loaded, &error), RegistryLoad::kLoaded) << error;
  EXPECT_EQ(FormatRegistryText(loaded), FormatRegistryText(store));
}

TEST_F(RegistryFile, LoadReportsDamageAndKeepsTheTree) {
  WriteAll(path_, "REGEDIT4\r\n\r\n[HKEY_USERS\\K]\r\n\"v\"=hex:01,zz\r\n");
  RegistryStore store = Sample("kept");
  std::string error;
  EXPECT_EQ(LoadRegistryFile(path_, &store, &error), RegistryLoad::kFailed);
  EXPECT_EQ(error, path_ + ": line 4: bad hex byte 'zz'");
  ExpectSameValue(Query(store, kLm, "Software\\Maker", "Marker"), Text(kRegSz, "kept"));

  EXPECT_EQ(LoadRegistryFile(dir_, &store, &error), RegistryLoad::kFailed);
  EXPECT_EQ(error, dir_ + ": not a regular file");
}

// The save writes a temporary file, syncs it and renames it over the old
// one: a failure at any step, or a crash, leaves the old file or the new.
TEST_F(RegistryFile, SaveLeavesTheOldFileOrTheNewOne) {
  std::string error;
  ASSERT_TRUE(SaveRegistryFile(Sample("old"), path_, &error)) << error;
  const std::string oldText = ReadAll(path_);
  const RegistryStore next = Sample("new");

  struct Fault {
    SaveStep step;
    size_t afterBytes;
    const char* message;
  };
  for (const Fault& f : {Fault{SaveStep::kCreateTemp, 0, "cannot create "},
                         Fault{SaveStep::kWrite, 4096, "cannot write "},
                         Fault{SaveStep::kSyncTemp, 0, "cannot sync "},
                         Fault{SaveStep::kRename, 0, "cannot rename "}}) {
    SCOPED_TRACE(f.message);
    size_t bytesWhenFailed = 0;
    auto hook = [&](SaveStep step, size_t written) {
      if (step != f.step || written < f.afterBytes) return true;
      bytesWhenFailed = written;
      return false;
    };
    EXPECT_FALSE(SaveRegistryFile(next, path_, &error, hook));
    EXPECT_EQ(error, std::string(f.message) + path_ + ".tmp" +
                         (f.step == SaveStep::kRename ? " to " + path_ : "") +
                         ": Input/output error");
    if (f.step == SaveStep::kWrite) {
      EXPECT_EQ(bytesWhenFailed, 4096u) << "failed part-way";
    }
    EXPECT_EQ(ReadAll(path_), oldText);
    EXPECT_FALSE(std::filesystem::exists(path_ + ".tmp"));
  }

  // A process that died while writing the next version left half of it.
  const std::string newText = FormatRegistryText(next);
  WriteAll(path_ + ".tmp", newText.substr(0, newText.size() / 2));
  RegistryStore loaded;
  ASSERT_EQ(LoadRegistryFile(path_, &loaded, &error), RegistryLoad::kLoaded) << error;
  ExpectSameValue(Query(loaded, kLm, "Software\\Maker", "Marker"), Text(kRegSz, "old"));

  ASSERT_TRUE(SaveRegistryFile(next, path_, &error)) << error;
  EXPECT_EQ(ReadAll(path_), newText);
  EXPECT_FALSE(std::filesystem::exists(path_ + ".tmp"));
  ASSERT_EQ(LoadRegistryFile(path_, &loaded, &error), RegistryLoad::kLoaded) << error;
  ExpectSameValue(Query(loaded, kLm, "Software\\Maker", "Marker"), Text(kRegSz, "new"));
}

TEST_F(RegistryFile, SaveKeepsThePermissionsOfTheFile) {
  std::string error;
  ASSERT_TRUE(SaveRegistryFile(Sample("a"), path_, &error)) << error;
  ASSERT_EQ(chmod(path_.c_str(), 0600), 0);
  ASSERT_TRUE(SaveRegistryFile(Sample("b"), path_, &error)) << error;
  struct stat st;
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace platform::sim
