/*
 * Tests SimRegistry, a registry whose state lives in a REGEDIT4 text file and is saved again after
 * every change that alters something. Each test gets its own folder, made with mkdtemp and removed
 * in TearDown; path_ points to registry.reg inside it, which does not exist at the start. FileText
 * returns the raw bytes on disk, and FileStore loads them into a new RegistryStore through
 * LoadRegistryFile, showing what a fresh reader would see. SetSaveFaultHook is called at the save
 * steps (creating path_.tmp, writing with the byte count so far, renaming it over path_) and makes
 * a step fail when it returns false, which lets tests simulate disk failures.
 */
#include "platform/sim/sim_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sim/registry_text.h"

namespace platform::sim {
namespace {

constexpr RegRoot kLm = RegRoot::kLocalMachine;
// Deep enough that one CreateKey call must also create every missing parent key.
constexpr char kUninstall[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Product";

class SimRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "simregXXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why it gets the string's own writable buffer.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/registry.reg";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::unique_ptr<SimRegistry> Open() {
    std::string error;
    auto reg = SimRegistry::Open(path_, &error);
    EXPECT_TRUE(reg) << error;
    return reg;
  }

  std::string FileText() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // What a fresh reader of the file sees.
  RegistryStore FileStore() const {
    RegistryStore store;
    std::string error;
    EXPECT_EQ(LoadRegistryFile(path_, &store, &error), RegistryLoad::kLoaded) << error;
    return store;
  }

  std::string dir_;
  std::string path_;
};

TEST_F(SimRegistryTest, StartsEmptyWithoutAFileAndWritesTheFirstChange) {
  auto reg = Open();
  ASSERT_TRUE(reg);
  EXPECT_EQ(reg->KeyExists(kLm, "Software"), kRegNotFound);
  EXPECT_FALSE(std::filesystem::exists(path_)) << "reading alone writes nothing";
  ASSERT_EQ(reg->CreateKey(kLm, kUninstall), kRegOk);
  // A REGEDIT4 header, then one section per key, each parent included, each followed by a blank
  // line, all with CRLF endings.
  EXPECT_EQ(FileText(),
            "REGEDIT4\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software]\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Microsoft]\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows]\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion]\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall]\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
            "Product]\r\n\r\n");
}

TEST_F(SimRegistryTest, EveryChangeIsInTheFileAtOnce) {
  auto reg = Open();
  ASSERT_TRUE(reg);
  Registry& r = *reg;
  ASSERT_EQ(r.CreateKey(kLm, kUninstall), kRegOk);
  ASSERT_EQ(r.SetString(kLm, kUninstall, "DisplayName", "Product \"2\""), kRegOk);
  // Formatting what a fresh load reads must give exactly the bytes on disk.
  EXPECT_EQ(FormatRegistryText(FileStore()), FileText());
  // Quotes inside a string value are saved escaped with a backslash.
  EXPECT_NE(FileText().find("\"DisplayName\"=\"Product \\\"2\\\"\""), std::string::npos);

  RegValue dword{kRegDword, {1, 0, 0, 0}};
  ASSERT_EQ(r.SetValue(kLm, kUninstall, "NoModify", dword), kRegOk);
  RegValue seen;
  // Value names match in any case when the file is read back.
  ASSERT_EQ(FileStore().QueryValue(kLm, kUninstall, "nomodify", &seen), kRegOk);
  EXPECT_EQ(seen.data, dword.data);

  ASSERT_EQ(r.DeleteValue(kLm, kUninstall, "NOMODIFY"), kRegOk);
  EXPECT_EQ(FileStore().QueryValue(kLm, kUninstall, "NoModify", nullptr), kRegNotFound);

  // Deleting a key removes only that key; its parent stays in the file.
  ASSERT_EQ(r.DeleteKey(kLm, kUninstall), kRegOk);
  EXPECT_EQ(FileStore().KeyExists(kLm, kUninstall), kRegNotFound);
  EXPECT_EQ(FileStore().KeyExists(kLm, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"),
            kRegOk);

  // A new registry over the same file sees it all.
  ASSERT_EQ(r.CreateKey(kLm, "Software\\Maker"), kRegOk);
  ASSERT_EQ(r.SetString(kLm, "Software\\Maker", "", "default"), kRegOk);
  auto again = Open();
  ASSERT_TRUE(again);
  // Case and a trailing backslash are ignored in key paths, and "" names the key's default value.
  EXPECT_EQ(again->GetString(kLm, "SOFTWARE\\MAKER\\", ""), "default");
}

TEST_F(SimRegistryTest, RefusedChangesKeepTheirErrorsAndWriteNothing) {
  auto reg = Open();
  ASSERT_TRUE(reg);
  ASSERT_EQ(reg->CreateKey(kLm, "A\\B"), kRegOk);
  const std::string before = FileText();
  // A key that still has subkeys, and the empty path, both give kRegAccessDenied; the empty
  // segment in "A\\C" gives kRegInvalidParameter.
  EXPECT_EQ(reg->DeleteKey(kLm, "A"), kRegAccessDenied);
  EXPECT_EQ(reg->DeleteKey(kLm, ""), kRegAccessDenied);
  EXPECT_EQ(reg->SetString(kLm, "Missing", "v", "x"), kRegNotFound);
  EXPECT_EQ(reg->DeleteValue(kLm, "A", "none"), kRegNotFound);
  EXPECT_EQ(reg->CreateKey(kLm, "A\\\\C"), kRegInvalidParameter);
  EXPECT_EQ(FileText(), before);
}

TEST_F(SimRegistryTest, ChangesThatChangeNothingAreNotWritten) {
  auto reg = Open();
  ASSERT_TRUE(reg);
  ASSERT_EQ(reg->CreateKey(kLm, "K"), kRegOk);
  ASSERT_EQ(reg->SetString(kLm, "K", "v", "x"), kRegOk);
  int saves = 0;
  // Each save creates the temporary file exactly once, so counting kCreateTemp steps counts saves.
  reg->SetSaveFaultHook([&](SaveStep step, size_t) {
    if (step == SaveStep::kCreateTemp) ++saves;
    return true;
  });
  // Creating an existing key, or setting the same data under a name that differs only in case,
  // does not save.
  EXPECT_EQ(reg->CreateKey(kLm, "k\\"), kRegOk);
  EXPECT_EQ(reg->SetString(kLm, "K", "V", "x"), kRegOk);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(reg->SetString(kLm, "K", "V", "y"), kRegOk);
  EXPECT_EQ(saves, 1);
}

// The error gives the path, the line number starting at 1 and the bad token, and the file is not
// rewritten.
TEST_F(SimRegistryTest, DamagedFileIsRefusedWithItsLineAndLeftAlone) {
  const std::string damaged =
      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n\"ok\"=\"fine\"\r\n"
      "\"Bad\"=hex:01,zz\r\n";
  std::ofstream(path_, std::ios::binary) << damaged;
  std::string error;
  EXPECT_EQ(SimRegistry::Open(path_, &error), nullptr);
  EXPECT_EQ(error, path_ + ": line 5: bad hex byte 'zz'");
  EXPECT_EQ(FileText(), damaged);
}

TEST_F(SimRegistryTest, FailedWriteLeavesRegistryAndFileAsTheyWere) {
  auto reg = Open();
  ASSERT_TRUE(reg);
  ASSERT_EQ(reg->CreateKey(kLm, "K"), kRegOk);
  ASSERT_EQ(reg->SetString(kLm, "K", "v", "old"), kRegOk);
  const std::string before = FileText();

  // The write stops after the first chunk, as a full disk would stop it.
  reg->SetSaveFaultHook(
      [](SaveStep step, size_t written) { return !(step == SaveStep::kWrite && written > 0); });
  // Large enough for its save to need more than one chunk.
  RegValue big{kRegBinary, std::vector<uint8_t>(10000, 1)};
  EXPECT_EQ(reg->SetValue(kLm, "K", "big", big), kRegIoFailed);
  EXPECT_EQ(FileText(), before);
  EXPECT_EQ(reg->SetString(kLm, "K", "v", "new"), kRegOk) << "small enough for one chunk";
  const std::string after_small = FileText();
  EXPECT_EQ(reg->SetValue(kLm, "K", "big", big), kRegIoFailed);
  EXPECT_NE(reg->lastError().find("cannot write " + path_ + ".tmp"), std::string::npos)
      << reg->lastError();
  // A failed save also undoes the change in memory, so the old value stays and the new one is
  // absent.
  EXPECT_EQ(reg->QueryValue(kLm, "K", "big", nullptr), kRegNotFound);
  EXPECT_EQ(reg->GetString(kLm, "K", "v"), "new");

  // Now every rename fails, so each later change reaches the last step, fails, and is undone.
  reg->SetSaveFaultHook([](SaveStep step, size_t) { return step != SaveStep::kRename; });
  testing::internal::CaptureStderr();
  EXPECT_EQ(reg->DeleteKey(kLm, "K"), kRegIoFailed);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "quillon-setup: registry change lost: cannot rename " + path_ + ".tmp to " + path_ +
                ": Input/output error\n");
  EXPECT_EQ(reg->KeyExists(kLm, "K"), kRegOk);
  // A new key is not kept when its save fails either.
  EXPECT_EQ(reg->CreateKey(kLm, "Other"), kRegIoFailed);
  EXPECT_EQ(reg->KeyExists(kLm, "Other"), kRegNotFound);
  EXPECT_EQ(reg->DeleteValue(kLm, "K", "v"), kRegIoFailed);
  EXPECT_EQ(reg->GetString(kLm, "K", "v"), "new");
  EXPECT_EQ(FileText(), after_small);
  EXPECT_NE(after_small, before);
  // The failed save removes its temporary file.
  EXPECT_FALSE(std::filesystem::exists(path_ + ".tmp"));

  // An empty hook removes the fault, so the large value now saves and reads back from disk.
  reg->SetSaveFaultHook({});
  EXPECT_EQ(reg->SetValue(kLm, "K", "big", big), kRegOk);
  RegValue seen;
  ASSERT_EQ(FileStore().QueryValue(kLm, "K", "big", &seen), kRegOk);
  EXPECT_EQ(seen.data, big.data);
}

TEST_F(SimRegistryTest, WriteFailsWhenTheTempFileCannotBeCreated) {
  auto reg = Open();
  ASSERT_TRUE(reg);
  ASSERT_EQ(reg->CreateKey(kLm, "K"), kRegOk);
  const std::string before = FileText();
  // A folder at the temporary path makes the first save step fail.
  std::filesystem::create_directory(path_ + ".tmp");  // in the way of the temporary file
  EXPECT_EQ(reg->SetString(kLm, "K", "v", "x"), kRegIoFailed);
  EXPECT_NE(reg->lastError().find("cannot create " + path_ + ".tmp"), std::string::npos)
      << reg->lastError();
  EXPECT_EQ(FileText(), before);
  // The refused value is not kept in memory.
  EXPECT_EQ(reg->GetString(kLm, "K", "v"), "");
  std::filesystem::remove(path_ + ".tmp");
  EXPECT_EQ(reg->SetString(kLm, "K", "v", "x"), kRegOk);
}

// One thread keeps listing and reading values while another adds values and subkeys; every value
// holds its name plus "!", so any failed call or mismatched read is counted as bad.
TEST_F(SimRegistryTest, WorkerWritesWhileAnotherThreadReads) {
  auto reg = Open();
  ASSERT_TRUE(reg);
  ASSERT_EQ(reg->CreateKey(kLm, "Work"), kRegOk);
  constexpr int kValues = 60;
  std::atomic<bool> done{false};
  std::atomic<int> badReads{0};
  std::thread reader([&] {
    std::vector<std::string> names;
    while (!done) {
      if (reg->EnumValues(kLm, "Work", &names) != kRegOk) ++badReads;
      for (const auto& name : names)
        if (reg->GetString(kLm, "Work", name) != name + "!") ++badReads;
    }
  });
  std::thread worker([&] {
    for (int i = 0; i < kValues; ++i) {
      std::string name = "v" + std::to_string(i);
      EXPECT_EQ(reg->SetString(kLm, "Work", name, name + "!"), kRegOk);
      EXPECT_EQ(reg->CreateKey(kLm, "Work\\Sub" + std::to_string(i)), kRegOk);
    }
    done = true;
  });
  worker.join();
  reader.join();
  EXPECT_EQ(badReads, 0);
  std::vector<std::string> names;
  // After both threads finish, the file holds all 60 values and all 60 subkeys.
  ASSERT_EQ(FileStore().EnumValues(kLm, "Work", &names), kRegOk);
  EXPECT_EQ(names.size(), static_cast<size_t>(kValues));
  ASSERT_EQ(FileStore().EnumSubkeys(kLm, "Work", &names), kRegOk);
  EXPECT_EQ(names.size(), static_cast<size_t>(kValues));
}

}  // namespace
}  // namespace platform::sim
