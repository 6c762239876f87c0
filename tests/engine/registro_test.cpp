// The registry phase and CRegistro on a sim machine: key creation, every
// value type, exact root names, unexpanded subkeys and the uninstall log.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/action_support.h"
#include "install_scenario.h"

using enginetest::InstallScenario;
using platform::RegRoot;

namespace {

// Each script starts with this head: a1 supplies the text that <ProductName> expands to below, and
// the merge-module section has no entries.
const char kHead[] =
    "[APPINFO]\r\na1=Test Product\r\na3={5A0C1E22-0000-4000-8000-000000000001}\r\n"
    "a14=No\r\n[MERGEMODULES]\r\nTOTAL=0\r\n";

// The bytes a value stores; with terminator set a trailing NUL is added, so Bytes("01 02", true)
// is 6 bytes.
std::vector<uint8_t> Bytes(const std::string& text, bool terminator) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  if (terminator) bytes.push_back(0);
  return bytes;
}

TEST(RegistryPhase, KeysAreCreatedWithTheirParentsAndLoggedExpanded) {
  InstallScenario s;
  // The trailing backslash of the first key and its macro are gone in the logged and created
  // names.
  s.Script(std::string(kHead) +
           "[REGISTRYKEYS]\r\nTOTAL=2\r\n0=HKEY_LOCAL_MACHINE\\Software\\Maker\\<ProductName>\\\r\n"
           "1=HKEY_CURRENT_USER\\Software\\Maker\\A\\B\\C\r\n");
  s.DataInf({});
  s.Run();
  auto& reg = s.platform().registry;
  EXPECT_EQ(reg.KeyExists(RegRoot::kLocalMachine, "Software\\Maker\\Test Product"),
            platform::kRegOk);
  EXPECT_EQ(reg.KeyExists(RegRoot::kCurrentUser, "Software\\Maker\\A\\B\\C"), platform::kRegOk);
  EXPECT_EQ(s.LogLinesOf("REGKEY"),
            (std::vector<std::string>{"HKEY_LOCAL_MACHINE\\Software\\Maker\\Test Product",
                                      "HKEY_CURRENT_USER\\Software\\Maker\\A\\B\\C"}));
}

TEST(RegistryPhase, ValueTypesFollowTheirTextRules) {
  InstallScenario s;
  // A names the key (with a trailing backslash), B the value name, C the data and D the type.
  s.Script(std::string(kHead) +
           "[REGISTRYKEYS]\r\nTOTAL=1\r\n0=HKEY_LOCAL_MACHINE\\Software\\T\r\n"
           "[REGISTRY]\r\nTOTAL=6\r\n"
           "A0=HKEY_LOCAL_MACHINE\\Software\\T\\\r\nB0=Hex\r\nC0=0x10\r\nD0=1\r\n"
           "A1=HKEY_LOCAL_MACHINE\\Software\\T\\\r\nB1=Dec\r\nC1=16\r\nD1=DWORD\r\n"
           "A2=HKEY_LOCAL_MACHINE\\Software\\T\\\r\nB2=Bin\r\nC2=01 02\r\nD2=Binary\r\n"
           "A3=HKEY_LOCAL_MACHINE\\Software\\T\\\r\nB3=\r\nC3=<ProductName>\r\nD3=0\r\n"
           "A4=HKEY_LOCAL_MACHINE\\Software\\T\\\r\nB4=Odd\r\nC4=x\r\nD4=3\r\n"
           "A5=HKEY_LOCAL_MACHINE\\Software\\T\\\r\nB5=Neg\r\nC5=-1\r\nD5=DWORD\r\n");
  s.DataInf({});
  s.Run();
  auto hex = s.Value(RegRoot::kLocalMachine, "Software\\T", "Hex");
  EXPECT_EQ(hex.type, platform::kRegDword);
  // The text 0x10 under type 1 is stored as a DWORD of 0, so the prefix is not read as hex.
  EXPECT_EQ(hex.data, (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(s.Value(RegRoot::kLocalMachine, "Software\\T", "Dec").data,
            (std::vector<uint8_t>{16, 0, 0, 0}));
  EXPECT_EQ(s.Value(RegRoot::kLocalMachine, "Software\\T", "Neg").data,
            (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
  auto bin = s.Value(RegRoot::kLocalMachine, "Software\\T", "Bin");
  EXPECT_EQ(bin.type, platform::kRegBinary);
  // Binary keeps the text itself plus a NUL rather than parsing it: five characters and a
  // terminator make 6 bytes.
  EXPECT_EQ(bin.data, Bytes("01 02", true));
  EXPECT_EQ(bin.data.size(), 6u);
  auto def = s.Value(RegRoot::kLocalMachine, "Software\\T", "");
  EXPECT_EQ(def.type, platform::kRegSz);
  EXPECT_EQ(def.data, Bytes("Test Product", true));
  // Type 3 writes nothing, yet its line is still counted among the 6 logged.
  EXPECT_EQ(s.Value(RegRoot::kLocalMachine, "Software\\T", "Odd").type, platform::kRegNone);
  const auto vals = s.LogLinesOf("REGVAL");
  ASSERT_EQ(vals.size(), 6u);
  EXPECT_EQ(vals[0], "HKEY_LOCAL_MACHINE\\Software\\T\\Hex");
  // The empty value name sets the key's default value and logs the key path ending in a backslash.
  EXPECT_EQ(vals[3], "HKEY_LOCAL_MACHINE\\Software\\T\\");
}

TEST(RegistryPhase, MacroSubkeyOfAValueIsNotExpanded) {
  InstallScenario s;
  s.Script(std::string(kHead) +
           "[REGISTRYKEYS]\r\nTOTAL=1\r\n0=HKEY_CURRENT_USER\\Software\\<ProductName>\r\n"
           "[REGISTRY]\r\nTOTAL=1\r\n"
           "A0=HKEY_CURRENT_USER\\Software\\<ProductName>\\\r\nB0=V\r\nC0=1\r\nD0=String\r\n");
  s.DataInf({});
  s.Run();
  // The key exists expanded, the value was aimed at the literal name.
  EXPECT_EQ(s.platform().registry.KeyExists(RegRoot::kCurrentUser, "Software\\Test Product"),
            platform::kRegOk);
  // The value is aimed at the literal key name Software\<ProductName>, which does not exist, so
  // the expanded key gets no V.
  EXPECT_EQ(s.Value(RegRoot::kCurrentUser, "Software\\Test Product", "V").type, platform::kRegNone);
  EXPECT_EQ(s.LogLinesOf("REGVAL"),
            (std::vector<std::string>{"HKEY_CURRENT_USER\\Software\\<ProductName>\\V"}));
}

TEST(RegistryPhase, MacroSubkeyLandsWhenTheLiteralKeyExists) {
  InstallScenario s;
  s.Script(std::string(kHead) +
           "[REGISTRY]\r\nTOTAL=1\r\n"
           "A0=HKEY_CURRENT_USER\\Software\\<ProductName>\\\r\nB0=V\r\nC0=<ProductName>\r\n"
           "D0=String\r\n");
  s.DataInf({});
  s.platform().registry.CreateKey(RegRoot::kCurrentUser, "Software\\<ProductName>");
  s.Run();
  // With the literal key present the value lands there, and its data is still expanded.
  EXPECT_EQ(s.platform().registry.GetString(RegRoot::kCurrentUser, "Software\\<ProductName>", "V"),
            "Test Product");
}

TEST(RegistryPhase, RootNamesAreExact) {
  InstallScenario s;
  s.Script(std::string(kHead) +
           "[REGISTRYKEYS]\r\nTOTAL=1\r\n0=hkey_local_machine\\Software\\Lower\r\n"
           "[REGISTRY]\r\nTOTAL=1\r\n"
           "A0=hkey_local_machine\\Software\\Lower\\\r\nB0=V\r\nC0=1\r\nD0=String\r\n");
  s.DataInf({});
  // The key exists under the real root, so the missing value shows that the lowercase name was not
  // matched at all.
  s.platform().registry.CreateKey(RegRoot::kLocalMachine, "Software\\Lower");
  s.Run();
  EXPECT_TRUE(s.LogLinesOf("REGKEY").empty());
  EXPECT_EQ(s.Value(RegRoot::kLocalMachine, "Software\\Lower", "V").type, platform::kRegNone);
  // Still logged: failures are silent.
  EXPECT_EQ(s.LogLinesOf("REGVAL").size(), 1u);
}

TEST(RegistryPhase, ValueWithoutItsKeyIsNotWrittenButLogged) {
  InstallScenario s;
  s.Script(std::string(kHead) +
           "[REGISTRY]\r\nTOTAL=1\r\nA0=HKEY_LOCAL_MACHINE\\Software\\Nowhere\\\r\nB0=V\r\n"
           "C0=1\r\nD0=String\r\n");
  s.DataInf({});
  s.Run();
  // The registry phase does not create a missing key for a value.
  EXPECT_EQ(s.platform().registry.KeyExists(RegRoot::kLocalMachine, "Software\\Nowhere"),
            platform::kRegNotFound);
  EXPECT_EQ(s.LogLinesOf("REGVAL"),
            (std::vector<std::string>{"HKEY_LOCAL_MACHINE\\Software\\Nowhere\\V"}));
}

TEST(RegistryPhase, HugeTotalsAreCutToTheEntryTableAndSaidSo) {
  InstallScenario s;
  s.Script(std::string(kHead) +
           "[REGISTRYKEYS]\r\nTOTAL=2147483647\r\n0=HKEY_CURRENT_USER\\Software\\Big\r\n"
           "[REGISTRY]\r\nTOTAL=2147483647\r\nA0=HKEY_CURRENT_USER\\Software\\Big\\\r\n"
           "B0=V\r\nC0=x\r\nD0=String\r\n");
  s.DataInf({});
  s.Run();
  EXPECT_EQ(s.Value(RegRoot::kCurrentUser, "Software\\Big", "V").type, platform::kRegSz);
  // Only entry 0 is in the script, yet 4096 REGVAL lines are logged, so every index up to the cut
  // is handled even when its lines are absent.
  EXPECT_EQ(s.LogLinesOf("REGVAL").size(), static_cast<size_t>(engine::kMaxActionEntries));
  for (const char* line : {"REGISTRYKEYS: TOTAL 2147483647 cut to 4096 entries",
                           "REGISTRY: TOTAL 2147483647 cut to 4096 entries"})
    EXPECT_NE(std::find(s.events.begin(), s.events.end(), line), s.events.end()) << line;
}

TEST(CRegistroTest, TextsAreCutAt255AndDeleteValueSelectors) {
  InstallScenario s;
  engine::CRegistro reg(s.platform().registry);
  ASSERT_TRUE(reg.CreateMachineKey("Software\\Cut"));
  ASSERT_TRUE(reg.WriteMachineString("Software\\Cut", "Long", std::string(400, 'x')));
  // 400 characters are written and 255 come back.
  EXPECT_EQ(reg.ReadMachineString("Software\\Cut", "Long"), std::string(255, 'x'));
  EXPECT_EQ(reg.ReadMachineString("Software\\Cut", "Missing"), "");
  // Writing fails when the key is absent; no key is created.
  EXPECT_FALSE(reg.WriteUserString("Software\\NoSuchKey", "V", "x"));
  // Selector 2 does not reach the machine value that selector 1 deletes.
  EXPECT_FALSE(reg.DeleteValue(2, "Software\\Cut", "Long"));
  EXPECT_TRUE(reg.DeleteValue(1, "Software\\Cut", "Long"));
  // Worked: both occurrences of HKEY_USERS are dropped from the path, leaving .DEFAULT\X\Y under
  // the users root.
  EXPECT_TRUE(reg.CreateKeyPath("HKEY_USERS", "HKEY_USERS\\.DEFAULT\\X\\HKEY_USERS\\Y"));
  EXPECT_EQ(s.platform().registry.KeyExists(RegRoot::kUsers, ".DEFAULT\\X\\Y"), platform::kRegOk);
  EXPECT_FALSE(reg.CreateKeyPath("HKEY_NOWHERE", "Software\\Z"));
}

}  // namespace
