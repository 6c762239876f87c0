// The setup password on the sim: the page before anything else, the
// decrypted scripts gone from the run folder while it waits, wrong entries
// retried, a right one continuing the start, Cancel ending the run, and the
// web check against a real server.
#include <algorithm>

#include "frame_fixture.h"
#include "pages/page_dump.h"
#include "support/http_test_server.h"

namespace app::test {

namespace {

const char kPages[] = "[DIALOGLIST]\r\nTOTAL1=2\r\nW0=welcome.lcd\r\nW1=complete.lcd\r\n";

class SetupPasswordTest : public FrameTest {
 protected:
  void WriteTheme() override {
    FrameTest::WriteTheme();
    Theme("password.lcd", Layout({{"TEXTBOX", "IDC_PASSWORDTEXT"},
                                  {"TEXT", "IDC_PASSWORDINFO"},
                                  {"BUTTON", "IDC_VERIFYPASSWORD"},
                                  {"BUTTON", "IDCANCEL"}}));
  }
  void Type(const std::string& text) {
    machine->widgets().SetText(Page().WindowByName("IDC_PASSWORDTEXT"), text);
  }
  // The names of the files in the run folder, as the host sees them.
  std::vector<std::string> RunFolderFiles() {
    std::vector<std::string> names;
    const fs::path folder = machine->files().NativePath(frame().context().state.runFolder);
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Events() { return ReadFile(root / "machine" / "events.log"); }
};

TEST_F(SetupPasswordTest, WrongEntriesAreRetriedAndTheRightOneStartsTheSetup) {
  monitor = true;
  Start("[PASSWORD]\r\na1=Yes\r\na2=Use Single Password\r\na3=Tallyo-7\r\n" + std::string(kPages));
  ASSERT_EQ(Shown(), "password.lcd");
  // Nothing of the start sequence ran, and no script is on the disk.
  EXPECT_EQ(Events().find("-1*"), std::string::npos);
  EXPECT_EQ(RunFolderFiles(), std::vector<std::string>{});
  // The page dump shows the mask, not the text.
  Type("tallyo-7");
  EXPECT_NE(pages::DumpPage(Page()).find("\"********\""), std::string::npos);
  Click("IDC_VERIFYPASSWORD");  // the comparison is case-sensitive
  EXPECT_EQ(Shown(), "password.lcd");
  EXPECT_EQ(Model("IDC_PASSWORDTEXT").text, "");
  Click("IDC_VERIFYPASSWORD");  // an empty entry does nothing
  EXPECT_EQ(Shown(), "password.lcd");
  Type("Tallyo-7");
  Click("IDC_VERIFYPASSWORD");
  EXPECT_EQ(Shown(), "welcome.lcd");
  EXPECT_EQ(RunFolderFiles(), (std::vector<std::string>{"data.inf", "setup.inf"}));
  EXPECT_NE(Events().find("-a12*"), std::string::npos);
  EXPECT_NE(Events().find("Password: wrong entry"), std::string::npos);
  EXPECT_EQ(Events().find("allyo-7"), std::string::npos);
  EXPECT_TRUE(prompts.empty());
}

TEST_F(SetupPasswordTest, CancelOnThePasswordPageEndsTheRunWithNoScriptLeft) {
  Start("[PASSWORD]\r\na1=Yes\r\na2=Use Single Password\r\na3=x\r\n" + std::string(kPages));
  ASSERT_EQ(Shown(), "password.lcd");
  EXPECT_THROW(Click("IDCANCEL"), Terminated);
  EXPECT_EQ(RunFolderFiles(), std::vector<std::string>{});
  EXPECT_EQ(dialogs.size(), 1u);  // the cancel confirmation
}

TEST_F(SetupPasswordTest, TheWebCheckAcceptsAnAnswerThatBeginsWithTheEntry) {
  monitor = true;
  testsupport::HttpTestServer server;
  ASSERT_TRUE(server.ok()) << server.why();
  // The answer is read to 10 bytes and compared without case over the
  // length of the entry; the entry goes into the address escaped.
  testsupport::HttpReply slow = testsupport::TextReply("SE SAME&1 ok");
  slow.pieceSize = 4;
  slow.pieceDelayMs = 100;
  server.Serve("/check?id={PRODUCT}&p=Se%20same%261", slow);
  server.Serve("/check?id={PRODUCT}&p=guess", testsupport::TextReply("no"));
  ASSERT_TRUE(testsupport::ChangeMachineConfig(root, "xp", [&](platform::sim::MachineConfig& c) {
    c.hosts["passwords.example"] = {"127.0.0.1", server.port()};
  }));
  Start(
      "[PASSWORD]\r\na1=Yes\r\na2=Check on the Web\r\n"
      "a3=http://passwords.example/check?id=<ProductCode>&p=<Password>\r\n" +
      std::string(kPages));
  ASSERT_EQ(Shown(), "password.lcd");
  Type("guess");
  Click("IDC_VERIFYPASSWORD");
  EXPECT_EQ(Shown(), "password.lcd");
  EXPECT_EQ(Model("IDC_PASSWORDTEXT").text, "");
  EXPECT_FALSE(Model("IDC_PASSWORDINFO").visible);
  Type("Se same&1");
  // While the server answers, the page shows its information text and
  // takes no second check.
  bool seenWhileChecking = false;
  machine->ui().Post([&] {
    seenWhileChecking = true;
    EXPECT_TRUE(Model("IDC_PASSWORDINFO").visible);
    EXPECT_EQ(Model("IDC_PASSWORDINFO").text, "Checking the password, please wait...");
    EXPECT_FALSE(Model("IDC_VERIFYPASSWORD").enabled);
  });
  Click("IDC_VERIFYPASSWORD");
  EXPECT_TRUE(seenWhileChecking);
  EXPECT_EQ(Shown(), "welcome.lcd");
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(server.Requests()[1].headers["user-agent"], "Velmont");
  EXPECT_EQ(Events().find("same"), std::string::npos);
  EXPECT_TRUE(prompts.empty());
}

TEST_F(SetupPasswordTest, AnUnreachableServerRejectsTheEntryWithItsMessage) {
  // No such host on this machine's network.
  Start(
      "[PASSWORD]\r\na1=Yes\r\na2=Check on the Web\r\n"
      "a3=http://nowhere.example/check?p=<Password>\r\n" +
      std::string(kPages));
  Type("anything");
  Click("IDC_VERIFYPASSWORD");
  EXPECT_EQ(Shown(), "password.lcd");
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("try later."), std::string::npos) << prompts[0];
}

}  // namespace

}  // namespace app::test
