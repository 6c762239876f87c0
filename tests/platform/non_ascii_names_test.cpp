// One name outside ASCII, "Über" in Windows-1252, through every sim service
// that compares names: each must find it under any case of its letters,
// except the profile functions, which fold ASCII letters only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sim/sim_files.h"
#include "support/host_files.h"
#include "support/scratch_folder.h"
#include "support/scratch_machine.h"

using namespace platform;

namespace {

const std::string kUber =
    "\xdc"
    "ber";  // as created
const std::string kUberLower =
    "\xfc"
    "BER";  // another case of each letter

}  // namespace

TEST(NonAsciiNames, FilesFoldersWildcardsAndTheAttributeTable) {
  testsupport::ScratchFolder scratch;
  std::filesystem::create_directories(scratch / "c");
  // A table written while only ASCII letters folded keeps "\xdc" as it was.
  testsupport::WriteFile(scratch / "attributes.txt", "1\tc:\\programme\\" + kUber + "\\old.txt\n");
  sim::PathMap map;
  map.Mount('C', scratch / "c");
  sim::SimFiles files(map, scratch / "attributes.txt", "C:\\");
  std::string error;
  ASSERT_TRUE(files.LoadAttributes(&error)) << error;

  ASSERT_TRUE(files.MakeDirectory("C:\\Programme"));
  ASSERT_TRUE(files.MakeDirectory("C:\\Programme\\" + kUber));
  EXPECT_TRUE(files.IsDirectory("C:\\PROGRAMME\\" + kUberLower));
  EXPECT_FALSE(files.MakeDirectory("C:\\Programme\\" + kUberLower));
  testsupport::WriteFile(scratch / ("c/Programme/" + kUber + "/old.txt"), "x");
  EXPECT_TRUE(files.Exists("C:\\Programme\\" + kUberLower + "\\OLD.TXT"));

  std::vector<std::string> found;
  for (const FindEntry& e : files.Find("C:\\Programme\\\xfc*")) found.push_back(e.name);
  EXPECT_EQ(found, std::vector<std::string>{kUber});

  EXPECT_EQ(files.GetAttributes("C:\\Programme\\" + kUberLower + "\\old.txt"), kAttrReadOnly);
  ASSERT_TRUE(files.SetAttributes("C:\\Programme\\" + kUber, kAttrHidden));
  EXPECT_EQ(files.GetAttributes("c:\\programme\\" + kUberLower), kAttrHidden | kAttrDirectory);
}

TEST(NonAsciiNames, RegistryServicesEnvironmentAndProfiles) {
  testsupport::ScratchMachine machine;
  ASSERT_TRUE(machine.ok());
  Platform& p = machine.platform();

  ASSERT_EQ(p.registry.CreateKey(RegRoot::kCurrentUser, "Software\\" + kUber), kRegOk);
  EXPECT_EQ(p.registry.CreateKey(RegRoot::kCurrentUser, "software\\" + kUberLower), kRegOk);
  ASSERT_EQ(p.registry.SetString(RegRoot::kCurrentUser, "Software\\" + kUber, kUber, "1"), kRegOk);
  EXPECT_EQ(p.registry.GetString(RegRoot::kCurrentUser, "SOFTWARE\\" + kUberLower, kUberLower),
            "1");
  std::vector<std::string> keys;
  p.registry.EnumSubkeys(RegRoot::kCurrentUser, "Software", &keys);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), kUber), 1);

  // A display name that is another service's name in another case.
  ASSERT_TRUE(p.services.Open());
  ServiceDefinition first;
  first.name = kUber;
  first.binaryPath = "C:\\a.exe";
  ASSERT_EQ(p.services.Create(first), 0);
  ServiceDefinition second = first;
  second.name = "Other";
  second.displayName = kUberLower;
  EXPECT_EQ(p.services.Create(second), 1078);  // ERROR_DUPLICATE_SERVICE_NAME

  ASSERT_TRUE(p.system.SetEnvironment(kUber, "2"));
  EXPECT_EQ(p.system.GetEnvironment(kUberLower).value_or(""), "2");

  const std::string ini = "C:\\names.ini";
  ASSERT_TRUE(p.profile.WriteString(kUber.c_str(), kUber.c_str(), "3", ini));
  EXPECT_EQ(p.profile.Read(ini,
                           "\xdc"
                           "BER",
                           "\xdc"
                           "BER"),
            "3");
  EXPECT_EQ(p.profile.Read(ini, kUberLower, kUber), "");
  EXPECT_EQ(p.profile.Read(ini, kUber, kUberLower), "");
}
