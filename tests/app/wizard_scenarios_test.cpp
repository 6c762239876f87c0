// The wizard clicked through on sim with the standard pages' behaviour:
// cancel on every page, Back at the start, the setup-type skip both ways,
// the licence gate, the customer's details reaching the macros, the
// browse, and a feature left out.
#include "frame_fixture.h"

namespace app::test {

namespace {

// Nine pages, with CT17 and CT18 naming the registry root and the key (Software\Tallyo Notes once
// <ProductName> is expanded) where the customer page stores its details. Both setup-type features
// are listed in order, which fixes the custom page's tree as Program then Templates.
const char kFullList[] =
    "[DIALOGLIST]\r\nTOTAL1=9\r\nW0=welcome.lcd\r\nW1=license.lcd\r\nW2=customer.lcd\r\n"
    "W3=destination.lcd\r\nW4=setuptype.lcd\r\nW5=customsetup.lcd\r\nW6=ready.lcd\r\n"
    "W7=progress.lcd\r\nW8=complete.lcd\r\nCT19=Yes\r\nCT17=HKEY_CURRENT_USER\r\n"
    "CT18=Software\\<ProductName>\r\n"
    "[SETUPTYPE]\r\nTOTAL=2\r\nFeatureName0=Program\r\nDescription0=The program.\r\n"
    "FeatureName1=Templates\r\nDescription1=Ready-made notes.\r\n"
    "[SETUPFEATURES]\r\nTOTAL=2\r\n0=Program\r\n1=Templates\r\n";

using WizardScenarioTest = FrameTest;

}  // namespace

TEST_F(WizardScenarioTest, CancelOnEveryPageAsksAndARefusalKeepsThePage) {
  Start(kFullList);
  // Every confirmation box is refused, so no cancel in this walk may end the run.
  dialogAnswer = platform::kIdCancel;
  for (const char* layout : {"welcome.lcd", "license.lcd", "customer.lcd", "destination.lcd",
                             "setuptype.lcd", "customsetup.lcd", "ready.lcd"}) {
    ASSERT_EQ(Shown(), layout);
    // The count is taken per page so the check below counts only this page's boxes: one for the
    // Cancel button and one for Escape, each asking once.
    size_t asked = dialogs.size();
    Click("IDCANCEL");
    Key(platform::kVkEscape);
    EXPECT_EQ(dialogs.size(), asked + 2) << layout;
    EXPECT_EQ(Shown(), layout);
    EXPECT_EQ(frame().context().state.userCancelled, kClear);
    // Without accepting, Next stays disabled on the licence page and the next expected layout
    // would not come up.
    if (std::string(layout) == "license.lcd") Click("IDC_ACCEPTLICENSE");
    // Custom is chosen here because the default typical type skips customsetup.lcd, which is in
    // the walk.
    if (std::string(layout) == "setuptype.lcd") Click("IDC_CUSTOM");
    Click("IDC_NEXT");
  }
  // Next on ready.lcd starts the installation, so the walk ends on the progress page.
  EXPECT_EQ(Page().layoutName(), "progress.lcd");
}

// The progress and later pages are not tried; each cancel stops the machine, so every stop gets a
// new fixture.
TEST_F(WizardScenarioTest, ConfirmedCancelEndsTheRunOnEveryPage) {
  const std::vector<std::string> pages = {"welcome.lcd", "license.lcd", "customer.lcd",
                                          "destination.lcd", "setuptype.lcd"};
  // Each pass walks forward `stop` pages. For example, stop 2 clicks Next on the welcome page,
  // then accepts the licence and clicks Next, and ends on customer.lcd.
  for (size_t stop = 0; stop < pages.size(); ++stop) {
    TearDown();
    SetUp();
    Start(kFullList);
    for (size_t i = 0; i < stop; ++i) {
      if (pages[i] == "license.lcd") Click("IDC_ACCEPTLICENSE");
      Click("IDC_NEXT");
    }
    ASSERT_EQ(Shown(), pages[stop]);
    // With the default dialog answer the confirmation is accepted, and the frame ends the process,
    // which shows here as Terminated.
    EXPECT_THROW(Key(platform::kVkEscape), Terminated) << pages[stop];
    EXPECT_EQ(frame().context().state.userCancelled, 1);
    EXPECT_EQ(frame().context().state.cancelConfirmed, kSet);
  }
}

TEST_F(WizardScenarioTest, BackOnTheFirstPageStaysAndTheLicenceGatesNext) {
  Start(kFullList);
  Click("IDC_NEXT");
  EXPECT_EQ(Shown(), "license.lcd");
  Click("IDC_BACK");
  EXPECT_EQ(Shown(), "welcome.lcd");
  // The first page's Back is disabled; a click from elsewhere is refused.
  EXPECT_FALSE(Model("IDC_BACK").enabled);
  Click("IDC_NEXT");
  EXPECT_FALSE(Model("IDC_NEXT").enabled);
  // The licence is not accepted yet, so this click is ignored and the page stays.
  Click("IDC_NEXT");  // a disabled button does not click
  EXPECT_EQ(Shown(), "license.lcd");
  Click("IDC_ACCEPTLICENSE");
  Click("IDC_NEXT");
  EXPECT_EQ(Shown(), "customer.lcd");
  // Back to the licence: the choice starts over.
  Click("IDC_BACK");
  EXPECT_FALSE(Model("IDC_NEXT").enabled);
}

// Typical and minimal go from setuptype.lcd straight to ready.lcd, and Back from ready.lcd returns
// to setuptype.lcd. Custom puts customsetup.lcd between them in both directions.
TEST_F(WizardScenarioTest, TypicalAndMinimalSkipTheCustomPageBothWays) {
  Start(kFullList);
  Click("IDC_NEXT");
  Click("IDC_ACCEPTLICENSE");
  Click("IDC_NEXT");
  Click("IDC_NEXT");
  Click("IDC_NEXT");
  ASSERT_EQ(Shown(), "setuptype.lcd");
  EXPECT_EQ(Model("IDC_TYPICAL").check, platform::kChecked);
  Click("IDC_NEXT");  // typical by default
  EXPECT_EQ(Shown(), "ready.lcd");
  Click("IDC_BACK");
  EXPECT_EQ(Shown(), "setuptype.lcd");
  Click("IDC_MINIMAL");
  EXPECT_TRUE(frame().context().MinimalChosen());
  Click("IDC_NEXT");
  EXPECT_EQ(Shown(), "ready.lcd");
  // The ready page's summary names the chosen type on its own line.
  EXPECT_NE(Model("IDC_SETTINGS").text.find("Minimal\r\n"), std::string::npos);
  Click("IDC_BACK");
  Click("IDC_CUSTOM");
  EXPECT_FALSE(frame().context().MinimalChosen());
  Click("IDC_NEXT");
  EXPECT_EQ(Shown(), "customsetup.lcd");
  Click("IDC_NEXT");
  Click("IDC_BACK");
  EXPECT_EQ(Shown(), "customsetup.lcd");
}

TEST_F(WizardScenarioTest, CustomerBrowseAndFeatureChoicesReachTheRunState) {
  Start(kFullList);
  Click("IDC_NEXT");
  Click("IDC_ACCEPTLICENSE");
  Click("IDC_NEXT");
  ASSERT_EQ(Shown(), "customer.lcd");
  // Prefilled from the machine's user; typed over.
  EXPECT_EQ(Model("IDC_USERNAME").text, frame().context().folders.userName);
  machine->widgets().SetText(Page().WindowByName("IDC_USERNAME"), "Robin Ash");
  machine->widgets().SetText(Page().WindowByName("IDC_ORGANIZATION"), "Ash & Co");
  Click("IDC_NEXT");
  EXPECT_EQ(frame().ExpandMacros("<UserName>/<CompanyName>"), "Robin Ash/Ash & Co");
  EXPECT_EQ(machine->platform().registry.GetString(platform::RegRoot::kCurrentUser,
                                                   "Software\\Tallyo Notes", "<UserName>"),
            "Robin Ash");
  ASSERT_EQ(Shown(), "destination.lcd");
  EXPECT_EQ(Model("IDC_INSTALLDIR").text, "C:\\Tallyo\\");
  // The browse dialog returns this folder without its trailing backslash, and a Yes is set for any
  // box the browse raises. The field then shows the folder with a backslash added.
  browseAnswer = "C:\\Tools\\Tallyo";
  boxAnswer = platform::kIdYes;
  Click("IDC_BROWSE");
  EXPECT_EQ(Model("IDC_INSTALLDIR").text, "C:\\Tools\\Tallyo\\");
  EXPECT_EQ(frame().ExpandMacros("<InstallDir>"), "C:\\Tools\\Tallyo\\");
  Click("IDC_NEXT");
  Click("IDC_CUSTOM");
  Click("IDC_NEXT");
  ASSERT_EQ(Shown(), "customsetup.lcd");
  EXPECT_EQ(Model("IDC_FEATURETREE").items, (std::vector<std::string>{"Program", "Templates"}));
  // The menu that opens on a tree item gets 2 as its answer. Choosing item 1 (Templates) with it
  // leaves that feature out, as the checks below show.
  menuAnswer = 2;
  machine->widgets().ChooseItem(Page().WindowByName("IDC_FEATURETREE"), 1);
  EXPECT_EQ(Model("IDC_FEATUREINFO").text, "Ready-made notes.");
  EXPECT_FALSE(frame().context().features.IsFeatureSelected("Templates"));
  EXPECT_TRUE(frame().context().features.IsFeatureSelected("Program"));
  Click("IDC_NEXT");
  ASSERT_EQ(Shown(), "ready.lcd");
  // Each heading and each value is set apart by blank CRLF lines, and the type, folder and user
  // details all come from the choices made earlier in this walk.
  EXPECT_EQ(Model("IDC_SETTINGS").text,
            "\r\nSetup Type:\r\n\r\nCustom\r\n\r\nDestination Folder:\r\n\r\nC:\\Tools\\Tallyo\\"
            "\r\n\r\nUser Information:\r\n\r\nName:Robin Ash\r\n\r\nCompany:Ash & Co\r\n\r\n");
}

TEST_F(WizardScenarioTest, OnlyForMeMovesTheShortcutsToTheUsersOwnFolders) {
  // The customer page is re-themed with the two radio buttons that the standard layout here does
  // not have.
  Theme("customer.lcd", Layout({{"TEXTBOX", "IDC_USERNAME"},
                                {"RADIO", "IDC_ANYONE"},
                                {"RADIO", "IDC_ONLYFORME"},
                                {"BUTTON", "IDC_BACK"},
                                {"BUTTON", "IDC_NEXT"}}));
  Start(kFullList);
  const std::string common = frame().context().folders.programsMenu;
  std::string perUser;
  ASSERT_TRUE(machine->platform().shell.SpecialFolder(platform::kCsidlPrograms, &perUser));
  // If the shared and per-user Programs folders were the same, the move to the user's own folder
  // could not be seen.
  ASSERT_NE(common, perUser);
  Click("IDC_NEXT");
  Click("IDC_ACCEPTLICENSE");
  Click("IDC_NEXT");
  ASSERT_EQ(Shown(), "customer.lcd");
  EXPECT_EQ(Model("IDC_ANYONE").check, platform::kChecked);
  Click("IDC_ONLYFORME");
  Click("IDC_NEXT");
  EXPECT_EQ(frame().context().state.product.allUsers, kClear);
  EXPECT_EQ(frame().context().folders.programsMenu, perUser);
  // Only the shortcuts folder follows the choice; the installation folder keeps its default.
  EXPECT_EQ(frame().context().folders.installDir, "C:\\Tallyo\\");  // the rest stays
  // Back on the page the choice shows as made; Anyone puts it back.
  Click("IDC_BACK");
  EXPECT_EQ(Model("IDC_ONLYFORME").check, platform::kChecked);
  Click("IDC_ANYONE");
  Click("IDC_NEXT");
  EXPECT_EQ(frame().context().folders.programsMenu, common);
}

}  // namespace app::test
