#include "platform/sim/registry_store.h"

#include <gtest/gtest.h>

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

// ---- The tree ---------------------------------------------------------------

TEST(RegistryStoreTree, CreateKeyMakesParentsAndIgnoresTrailingBackslash) {
  RegistryStore store;
  EXPECT_EQ(store.CreateKey(kLm, "Software\\Maker\\Product\\"), kRegOk);
  EXPECT_EQ(store.KeyExists(kLm, "Software"), kRegOk);
  EXPECT_EQ(store.KeyExists(kLm, "Software\\Maker"), kRegOk);
  EXPECT_EQ(store.KeyExists(kLm, "Software\\Maker\\Product"), kRegOk);
  EXPECT_EQ(store.KeyExists(kLm, "Software\\Maker\\Product\\"), kRegOk);
  EXPECT_EQ(store.KeyExists(kCu, "Software"), kRegNotFound) << "roots are separate trees";
  EXPECT_EQ(store.KeyExists(kLm, ""), kRegOk) << "the root itself";
  EXPECT_EQ(Subkeys(store, kLm, "Software\\Maker"), std::vector<std::string>{"Product"});
}

TEST(RegistryStoreTree, NamesCompareWithoutCaseAndKeepTheirFirstCase) {
  RegistryStore store;
  ASSERT_EQ(store.CreateKey(kLm, "SOFTWARE\\Maker"), kRegOk);
  ASSERT_EQ(store.CreateKey(kLm, "software\\MAKER\\Sub"), kRegOk);
  EXPECT_EQ(Subkeys(store, kLm, ""), std::vector<std::string>{"SOFTWARE"});
  EXPECT_EQ(Subkeys(store, kLm, "Software"), std::vector<std::string>{"Maker"});

  ASSERT_EQ(store.SetValue(kLm, "software\\maker", "InstallDir", Text(kRegSz, "C:\\A")), kRegOk);
  ASSERT_EQ(store.SetValue(kLm, "SOFTWARE\\MAKER", "INSTALLDIR", Text(kRegSz, "C:\\B")), kRegOk);
  EXPECT_EQ(Values(store, kLm, "Software\\Maker"), std::vector<std::string>{"InstallDir"});
  ExpectSameValue(Query(store, kLm, "Software\\Maker", "installdir"), Text(kRegSz, "C:\\B"));

  // Windows-1252 letters fold too: e acute / E acute, s caron / S caron, y / Y diaeresis.
  ASSERT_EQ(store.CreateKey(kLm, "Caf\xe9\\\x9a\xff"), kRegOk);
  EXPECT_EQ(store.KeyExists(kLm, "CAF\xc9\\\x8a\x9f"), kRegOk);
  EXPECT_EQ(Subkeys(store, kLm, "caf\xc9"), std::vector<std::string>{"\x9a\xff"});
  // ...but not the division sign and the multiplication sign, which are not letters.
  ASSERT_EQ(store.CreateKey(kLm, "\xf7"), kRegOk);
  EXPECT_EQ(store.KeyExists(kLm, "\xd7"), kRegNotFound);
}

TEST(RegistryStoreTree, DeleteKeyRefusesSubkeysAndRoots) {
  RegistryStore store;
  ASSERT_EQ(store.CreateKey(kLm, "A\\B"), kRegOk);
  ASSERT_EQ(store.SetValue(kLm, "A", "v", Text(kRegSz, "x")), kRegOk);
  EXPECT_EQ(store.DeleteKey(kLm, "a"), kRegAccessDenied);
  EXPECT_EQ(store.KeyExists(kLm, "A\\B"), kRegOk);
  EXPECT_EQ(store.DeleteKey(kLm, "a\\b\\"), kRegOk);
  EXPECT_EQ(store.KeyExists(kLm, "A\\B"), kRegNotFound);
  EXPECT_EQ(store.DeleteKey(kLm, "A\\B"), kRegNotFound);
  EXPECT_EQ(store.DeleteKey(kLm, "A"), kRegOk) << "values do not keep a key";
  EXPECT_EQ(store.KeyExists(kLm, "A"), kRegNotFound);
  EXPECT_EQ(store.DeleteKey(kLm, ""), kRegAccessDenied);
  EXPECT_EQ(store.DeleteKey(kLm, "\\"), kRegAccessDenied);
  EXPECT_EQ(store.DeleteKey(kLm, "Missing\\Child"), kRegNotFound);
}

TEST(RegistryStoreTree, ValuesNeedTheirKeyAndTheDefaultValueHasNoName) {
  RegistryStore store;
  RegValue v;
  EXPECT_EQ(store.SetValue(kLm, "Missing", "v", Text(kRegSz, "x")), kRegNotFound);
  EXPECT_EQ(store.KeyExists(kLm, "Missing"), kRegNotFound) << "SetValue must not create the key";
  ASSERT_EQ(store.CreateKey(kLm, "K"), kRegOk);
  EXPECT_EQ(store.QueryValue(kLm, "K", "", &v), kRegNotFound);
  ASSERT_EQ(store.SetValue(kLm, "K", "", Text(kRegSz, "default")), kRegOk);
  ASSERT_EQ(store.SetValue(kLm, "K", "@", Text(kRegSz, "at sign")), kRegOk);
  ExpectSameValue(Query(store, kLm, "K", ""), Text(kRegSz, "default"));
  ExpectSameValue(Query(store, kLm, "K", "@"), Text(kRegSz, "at sign"));
  EXPECT_EQ(store.QueryValue(kLm, "K", "", nullptr), kRegOk) << "existence check without data";
  EXPECT_EQ(Values(store, kLm, "K"), (std::vector<std::string>{"", "@"}));
  EXPECT_EQ(store.DeleteValue(kLm, "K", ""), kRegOk);
  EXPECT_EQ(store.DeleteValue(kLm, "K", ""), kRegNotFound);
  EXPECT_EQ(store.DeleteValue(kLm, "Missing", "v"), kRegNotFound);
  EXPECT_EQ(Values(store, kLm, "K"), std::vector<std::string>{"@"});
  // The roots hold values too.
  EXPECT_EQ(store.SetValue(kCu, "", "AtRoot", Text(kRegSz, "r")), kRegOk);
  ExpectSameValue(Query(store, kCu, "\\", "atroot"), Text(kRegSz, "r"));
}

TEST(RegistryStoreTree, EnumerationIsSortedWithoutCase) {
  RegistryStore store;
  for (const char* name : {"beta", "Alpha", "_under", "gamma", "ALPHA2"})
    ASSERT_EQ(store.CreateKey(kLm, std::string("K\\") + name), kRegOk);
  for (const char* name : {"zed", "Mid", "a"})
    ASSERT_EQ(store.SetValue(kLm, "K", name, {}), kRegOk);
  // '_' sorts after the letters, as upper-cased names do.
  EXPECT_EQ(Subkeys(store, kLm, "K"),
            (std::vector<std::string>{"Alpha", "ALPHA2", "beta", "gamma", "_under"}));
  EXPECT_EQ(Values(store, kLm, "K"), (std::vector<std::string>{"a", "Mid", "zed"}));
  std::vector<std::string> names{"stale"};
  EXPECT_EQ(store.EnumSubkeys(kLm, "Nope", &names), kRegNotFound);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(store.EnumValues(kLm, "Nope", &names), kRegNotFound);
}

TEST(RegistryStoreTree, RefusesNamesAndDataTheFileCouldNotHold) {
  RegistryStore store;
  EXPECT_EQ(store.CreateKey(kLm, "A\\\\B"), kRegInvalidParameter);
  EXPECT_EQ(store.CreateKey(kLm, "\\A"), kRegInvalidParameter);
  EXPECT_EQ(store.CreateKey(kLm, "A\\B\\\\"), kRegInvalidParameter);
  EXPECT_EQ(store.CreateKey(kLm, "Line\nBreak"), kRegInvalidParameter);
  EXPECT_EQ(store.CreateKey(kLm, std::string("Zero\0Byte", 9)), kRegInvalidParameter);
  EXPECT_EQ(store.CreateKey(kLm, std::string(256, 'k')), kRegInvalidParameter);
  EXPECT_EQ(store.CreateKey(kLm, std::string(255, 'k')), kRegOk);
  std::string deep;
  for (size_t i = 0; i < kMaxKeyDepth; ++i) deep += (i ? "\\d" : "d");
  EXPECT_EQ(store.CreateKey(kLm, deep), kRegOk);
  EXPECT_EQ(store.CreateKey(kLm, deep + "\\one-too-many"), kRegInvalidParameter);
  EXPECT_EQ(Subkeys(store, kLm, ""), (std::vector<std::string>{"d", std::string(255, 'k')}))
      << "a refused path leaves no partial keys";

  ASSERT_EQ(store.CreateKey(kLm, "K"), kRegOk);
  EXPECT_EQ(store.SetValue(kLm, "K", "a\rb", {}), kRegInvalidParameter);
  EXPECT_EQ(store.SetValue(kLm, "K", std::string(kMaxValueNameLength + 1, 'n'), {}),
            kRegInvalidParameter);
  EXPECT_EQ(store.SetValue(kLm, "K", std::string(kMaxValueNameLength, 'n'), {}), kRegOk);
  RegValue big{kRegBinary, std::vector<uint8_t>(kMaxValueData + 1, 7)};
  EXPECT_EQ(store.SetValue(kLm, "K", "big", big), kRegInvalidParameter);
  big.data.pop_back();
  EXPECT_EQ(store.SetValue(kLm, "K", "big", big), kRegOk);
}

}  // namespace
}  // namespace platform::sim
