// NTSERVICE: services registered in the sim's service database, refusals
// and the Retry/Ignore/Abort question, and the 98 family.
#include <gtest/gtest.h>

#include "action_fixture.h"
#include "engine/service_install.h"
#include "platform/sim/sim_services.h"

using enginetest::ActionFixture;
using enginetest::Record;
using platform::RegRoot;

namespace {

// Path under HKEY_LOCAL_MACHINE where each service's values are looked up; the service name is
// appended to it.
const std::string kKey = "SYSTEM\\CurrentControlSet\\Services\\";

// Returns 0xFFFFFFFF when the value is missing, of another type or not exactly four bytes, so a
// missing value is told apart from a stored 0.
uint32_t Dword(platform::Registry& reg, const std::string& key, const std::string& name) {
  platform::RegValue v;
  if (reg.QueryValue(RegRoot::kLocalMachine, key, name, &v) != 0 || v.type != platform::kRegDword ||
      v.data.size() != 4) {
    return 0xFFFFFFFFu;
  }
  // Little-endian assembly; the top byte is cast first because the shift by 24 would otherwise be
  // done in int and overflow for bytes above 0x7F.
  return v.data[0] | v.data[1] << 8 | v.data[2] << 16 | static_cast<uint32_t>(v.data[3]) << 24;
}

// Builds the six NTSERVICE keys of entry i: A name, B display name (name plus " Display"), C type,
// D start type, E error control, always SERVICE_ERROR_NORMAL, and F binary path; i=0 gives A0=
// through F0=.
std::string Service(int i, const std::string& name, const std::string& type,
                    const std::string& start, const std::string& path = "<InstallDir>svc.exe") {
  const std::string n = std::to_string(i);
  return "A" + n + "=" + name + "\r\nB" + n + "=" + name + " Display\r\nC" + n + "=" + type +
         "\r\nD" + n + "=" + start + "\r\nE" + n + "=SERVICE_ERROR_NORMAL\r\nF" + n + "=" + path +
         "\r\n";
}

// Lookups are exact and case-sensitive, and an unknown or empty name gives 0 instead of an error,
// so a bad name is only caught when the service is created.
TEST(Services, NameTables) {
  EXPECT_EQ(engine::ServiceTypeValue("SERVICE_WIN32_OWN_PROCESS"), 0x10u);
  EXPECT_EQ(engine::ServiceTypeValue("SERVICE_WIN32_SHARE_PROCESS"), 0x20u);
  EXPECT_EQ(engine::ServiceTypeValue("SERVICE_INTERACTIVE_PROCESS"), 0x100u);
  EXPECT_EQ(engine::ServiceTypeValue("service_win32_own_process"), 0u);
  EXPECT_EQ(engine::ServiceStartValue("SERVICE_DISABLED"), 4u);
  EXPECT_EQ(engine::ServiceStartValue("SERVICE_AUTO_START"), 2u);
  EXPECT_EQ(engine::ServiceStartValue(""), 0u);
  EXPECT_EQ(engine::ServiceErrorControlValue("SERVICE_ERROR_CRITICAL"), 3u);
  EXPECT_EQ(engine::ServiceErrorControlValue("SERVICE_ERROR_SEVERE"), 0u);
}

// The status callback is called once for the one service; ErrorControl reads 1 because the E key
// is always SERVICE_ERROR_NORMAL, and ImagePath has <InstallDir> expanded.
TEST(Services, CreatedInTheServiceDatabaseAndLogged) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  f.Script("[NTSERVICE]\r\nTOTAL=1\r\n" +
           Service(0, "TallyoSync", "SERVICE_WIN32_OWN_PROCESS", "SERVICE_AUTO_START"));
  std::vector<std::string> statuses;
  EXPECT_EQ(engine::CreateServices(f.ctx(), [&](const std::string& s) { statuses.push_back(s); }),
            1);
  EXPECT_EQ(statuses, std::vector<std::string>{"Installing Service..."});
  auto& reg = f.platform().registry;
  const std::string key = kKey + "TallyoSync";
  EXPECT_EQ(Dword(reg, key, "Type"), 0x10u);
  EXPECT_EQ(Dword(reg, key, "Start"), 2u);
  EXPECT_EQ(Dword(reg, key, "ErrorControl"), 1u);
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, key, "ImagePath"),
            std::string(ActionFixture::kInstallDir) + "svc.exe");
  EXPECT_EQ(reg.GetString(RegRoot::kLocalMachine, key, "DisplayName"), "TallyoSync Display");
  EXPECT_EQ(f.records(), (std::vector<Record>{{"NTSERVICE", "TallyoSync"}}));
  EXPECT_TRUE(f.questions.empty());
}

TEST(Services, ExistingNameIsRefusedAndIgnoreLogsNothing) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  platform::ServiceManager& manager = f.platform().services;
  ASSERT_TRUE(manager.Open());
  platform::ServiceDefinition existing;
  existing.name = "TallyoSync";
  existing.displayName = "Old Sync";
  existing.binaryPath = "C:\\old.exe";
  ASSERT_EQ(manager.Create(existing), 0);
  // The sim manager refuses a second service of the same name with 1073; this service already in
  // place is what makes the script entry fail below.
  EXPECT_EQ(manager.Create(existing), 1073);

  f.Script("[NTSERVICE]\r\nTOTAL=1\r\n" +
           Service(0, "TallyoSync", "SERVICE_WIN32_OWN_PROCESS", "SERVICE_DEMAND_START"));
  // Each refusal asks once: 1 retries the same entry, 2 ignores it, and the call still returns 1
  // with nothing logged and the old ImagePath kept.
  f.answers = {1, 2};  // Retry (refused again), then Ignore
  EXPECT_EQ(engine::CreateServices(f.ctx()), 1);
  EXPECT_EQ(f.questions,
            (std::vector<std::string>(
                2, "Quillon can't install TallyoSync Display service. What do you want to do ?")));
  EXPECT_TRUE(f.records().empty());
  EXPECT_EQ(
      f.platform().registry.GetString(RegRoot::kLocalMachine, kKey + "TallyoSync", "ImagePath"),
      "C:\\old.exe");
}

TEST(Services, RejectedValuesAskTheQuestion) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  f.Script("[NTSERVICE]\r\nTOTAL=3\r\n" +
           // Lower-case type reads as 0; an omitted start type is boot start,
           // which only drivers may have; the third is fine.
           Service(0, "Lower", "service_win32_own_process", "SERVICE_DEMAND_START") +
           Service(1, "NoStart", "SERVICE_WIN32_OWN_PROCESS", "") +
           Service(2, "Good", "SERVICE_WIN32_SHARE_PROCESS", "SERVICE_DISABLED"));
  // Only the two rejected entries ask, so the answers are used in order by Lower and NoStart while
  // Good is created without a question.
  f.answers = {2, 7};  // Ignore, then an unknown answer that counts as Ignore
  EXPECT_EQ(engine::CreateServices(f.ctx()), 1);
  EXPECT_EQ(f.questions.size(), 2u);
  EXPECT_EQ(f.records(), (std::vector<Record>{{"NTSERVICE", "Good"}}));
  EXPECT_EQ(Dword(f.platform().registry, kKey + "Good", "Type"), 0x20u);
  platform::RegValue v;
  // A nonzero result means the value is missing: an ignored entry leaves nothing in the registry.
  EXPECT_NE(f.platform().registry.QueryValue(RegRoot::kLocalMachine, kKey + "Lower", "Type", &v),
            0);
}

TEST(Services, RetryCanSucceedAndAbortStopsTheRest) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  f.Script("[NTSERVICE]\r\nTOTAL=3\r\n" +
           Service(0, "Late", "SERVICE_WIN32_OWN_PROCESS", "SERVICE_AUTO_START") +
           Service(1, "Bad", "nonsense", "SERVICE_AUTO_START") +
           Service(2, "After", "SERVICE_WIN32_OWN_PROCESS", "SERVICE_AUTO_START"));
  // "Late" exists until the user removes it and presses Retry.
  platform::ServiceDefinition late;
  late.name = "Late";
  late.binaryPath = "C:\\x.exe";
  ASSERT_TRUE(f.platform().services.Open());
  ASSERT_EQ(f.platform().services.Create(late), 0);
  f.answers = {3};
  auto& reg = f.platform().registry;
  // Replaces the fixture's answer handler: the first question deletes the old service's values and
  // key and answers 1, Retry, so the second attempt at Late succeeds; any later question answers
  // 3, Abort.
  f.ctx().askRetryIgnoreAbort = [&](const std::string& message) {
    f.questions.push_back(message);
    if (f.questions.size() == 1) {
      reg.DeleteValue(RegRoot::kLocalMachine, kKey + "Late", "DisplayName");
      for (const char* name : {"Type", "Start", "ErrorControl", "ImagePath", "ObjectName"})
        reg.DeleteValue(RegRoot::kLocalMachine, kKey + "Late", name);
      reg.DeleteKey(RegRoot::kLocalMachine, kKey + "Late");
      return 1;
    }
    return 3;
  };
  // Abort on Bad makes CreateServices return 0 and stop, so After is never written although it is
  // valid, while Late, created on the retry, is still logged.
  EXPECT_EQ(engine::CreateServices(f.ctx()), 0);
  EXPECT_EQ(f.questions.size(), 2u);
  EXPECT_EQ(f.records(), (std::vector<Record>{{"NTSERVICE", "Late"}}));
  platform::RegValue v;
  EXPECT_NE(reg.QueryValue(RegRoot::kLocalMachine, kKey + "After", "Type", &v), 0);
}

TEST(Services, NinetyEightFamilyCreatesNothingAndAsksNothing) {
  // On these profiles the service manager can't be opened; every entry is then skipped without a
  // question, the call still returns 1, and no key is made under the Services path.
  for (const char* profile : {"98", "me"}) {
    ActionFixture f(profile);
    ASSERT_TRUE(f.ok());
    EXPECT_FALSE(f.platform().services.Open()) << profile;
    f.Script("[NTSERVICE]\r\nTOTAL=1\r\n" +
             Service(0, "TallyoSync", "SERVICE_WIN32_OWN_PROCESS", "SERVICE_AUTO_START"));
    EXPECT_EQ(engine::CreateServices(f.ctx()), 1);
    EXPECT_TRUE(f.questions.empty());
    EXPECT_TRUE(f.records().empty());
    EXPECT_NE(f.platform().registry.KeyExists(RegRoot::kLocalMachine, kKey + "TallyoSync"), 0);
  }
}

// Calls the sim manager directly to pin its return codes: 6 before Open, 123 for an empty name or
// one holding a backslash, 87 for an empty binary path or an error control of 9, then 0.
TEST(Services, SimManagerChecksLikeTheRealOne) {
  ActionFixture f;
  ASSERT_TRUE(f.ok());
  platform::ServiceManager& m = f.platform().services;
  platform::ServiceDefinition s;
  s.name = "X";
  s.binaryPath = "C:\\x.exe";
  EXPECT_EQ(m.Create(s), 6);  // not opened
  ASSERT_TRUE(m.Open());
  s.name = "a\\b";
  EXPECT_EQ(m.Create(s), 123);
  s.name = "";
  EXPECT_EQ(m.Create(s), 123);
  s.name = "X";
  s.binaryPath = "";
  EXPECT_EQ(m.Create(s), 87);
  s.binaryPath = "C:\\x.exe";
  s.errorControl = 9;
  EXPECT_EQ(m.Create(s), 87);
  s.errorControl = 1;
  s.displayName = "Shown";
  EXPECT_EQ(m.Create(s), 0);
  // The twin differs only in name, so the refusal can only come from the display name X already
  // holds.
  platform::ServiceDefinition twin = s;
  twin.name = "Y";
  EXPECT_EQ(m.Create(twin), 1078);  // display name taken
}

}  // namespace
