// The standard pages on sim: what each fills in when it is loaded and what
// its standard controls do, against a run state of the test's own.
#include "pages/standard_pages.h"

#include <map>

#include "page_fixture.h"
#include "pages/autopilot.h"
#include "pages/path_dialog.h"
#include "pages/standard_page_parts.h"

namespace pages::test {

namespace {

// FakeHost answers every host query from public fields the tests set directly, and its setters
// write back into the same fields, so a test can read afterwards what a page recorded.
class FakeHost : public IStandardPageHost {
 public:
  std::string ScriptFile() const override { return script; }
  std::string SetupFolder() const override { return setupFolder; }
  std::string WindowsFolder() const override { return "C:\\WINDOWS"; }
  bool DiskImageMedia() const override { return diskImage; }
  bool CancelConfirmed() const override { return cancelled; }
  std::string UserName() const override { return user; }
  std::string CompanyName() const override { return company; }
  void SetUserInfo(const std::string& u, const std::string& c) override { user = u, company = c; }
  bool AllUsers() const override { return allUsers; }
  bool PrefillCustomer() const override { return prefill; }
  std::string UserInfoRoot() const override { return infoRoot; }
  std::string UserInfoKey() const override { return infoKey; }
  std::string InstallFolder() const override { return installFolder; }
  void SetInstallFolder(const std::string& f) override { installFolder = f; }
  int SetupTypeChoice() const override { return setupType; }
  // The minimal flag is derived from the choice: choice 1 gives 255 and any other gives 0. For
  // example, clicking Minimal and then Custom yields 255 and then 0, as the setup-type test
  // checks.
  void SetSetupType(int t) override { setupType = t, minimal = t == 1 ? 255 : 0; }
  bool LaunchFileOffered() const override { return fileOffered; }
  bool LaunchReadmeOffered() const override { return readmeOffered; }
  int32_t LaunchFile() const override { return launchFile; }
  void SetLaunchFile(int32_t v) override { launchFile = v; }
  int32_t LaunchReadme() const override { return launchReadme; }
  void SetLaunchReadme(int32_t v) override { launchReadme = v; }
  std::vector<std::string> FeatureTreeItems() const override { return treeItems; }
  std::string FeatureDescription(const std::string& n) const override { return "About " + n; }
  // A feature never put into states reports -1, so an unseeded feature can be told apart from one
  // set to 0.
  int FeatureState(const std::string& n) const override {
    auto it = states.find(n);
    return it == states.end() ? -1 : it->second;
  }
  void SetFeatureState(const std::string& n, int s) override { states[n] = s; }
  // The page argument is ignored; the result is whatever verdict the test stored, kEmpty until a
  // test changes it.
  PasswordVerdict VerifyPassword(CImageWindow&) override { return verdict; }
  void ApplyLanguage(const std::string& file) override { appliedLanguage = file; }

  // These defaults are the prefill values the customer page shows, and installFolder ends in a
  // backslash, matching the text the destination and browse tests expect.
  std::string script, setupFolder, user = "Dana", company = "Brightwater", infoRoot, infoKey;
  std::string installFolder = "C:\\Program Files\\Tallyo\\", appliedLanguage;
  bool diskImage = false, cancelled = false, allUsers = true, prefill = false;
  bool fileOffered = true, readmeOffered = true;
  int setupType = -1, minimal = 0;
  int32_t launchFile = 0, launchReadme = 0;
  std::vector<std::string> treeItems;
  std::map<std::string, int> states;
  PasswordVerdict verdict = PasswordVerdict::kEmpty;
};

// The fixture builds on PageTest, points the host's script and setup folder at the simulated
// media, and swaps the menu and folder-browser answerers for recorders steered by menuAnswer and
// typed.
class StandardPagesTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // Script() writes this same setup.inf under media/run, so the page reads what each test writes
    // there.
    host.script = driver.runFolder + "setup.inf";
    host.setupFolder = machine->MediaRoot();
    // Every menu shown is recorded in order, and the reply is menuAnswer; an empty optional plays
    // a dismissed menu.
    machine->widgets().SetMenuAnswerer(
        [this](const std::vector<std::string>& items) -> std::optional<int> {
          menus.push_back(items);
          return menuAnswer;
        });
    // Each browser opening takes the next entry from typed, so a refused entry uses one up and the
    // browser asks again. Once typed is empty the answer is nullopt, which the browse tests treat
    // as Cancel.
    machine->shell().SetFolderAnswerer(
        [this](const platform::FolderBrowseRequest& r) -> std::optional<std::string> {
          browseCaption = r.caption + "|" + r.prompt;
          if (typed.empty()) return std::nullopt;
          std::string next = typed.front();
          typed.erase(typed.begin());
          return next;
        });
  }
  void Script(const std::string& text) { WriteFile(root / "media" / "run" / "setup.inf", text); }
  // A layout is written only for non-empty text, so passing "" rebuilds the page from the layout
  // written earlier after host state has changed. Each call makes a fresh CImageWindow that
  // replaces the previous page.
  CImageWindow& LoadStandard(const std::string& name, const std::string& text) {
    if (!text.empty()) WriteFile(root / "media" / "theme" / name, text);
    page = std::make_unique<CImageWindow>(machine->platform(), driver, &behaviour);
    page->LoadPage(theme, name, 1, 5);
    return *page;
  }
  // The file is read in binary from the simulated C drive; a file that does not exist gives an
  // empty string, because the stream fails at once.
  std::string MachineFile(const std::string& relative) {
    std::ifstream in(root / "machine" / "drives" / "c" / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  FakeHost host;
  // behaviour holds a reference to host, and members are initialised in declaration order, so host
  // must stay declared above it.
  StandardPages behaviour{host};
  std::vector<std::vector<std::string>> menus;
  std::optional<int> menuAnswer;
  std::vector<std::string> typed;
  std::string browseCaption;
};

// Layout strings and control names pair up by index: a rich-text box, accept and decline radios,
// and a Next button.
const std::string kLicencePage =
    SimpleLayout({"10,10,300,100,RICHTEXT,", "10,120,200,18,RADIO,", "10,140,200,18,RADIO,",
                  "10,200,80,24,BUTTON,"},
                 {"IDC_LICENSETEXT", "IDC_ACCEPTLICENSE", "IDC_NOTACCEPTLICENSE", "IDC_NEXT"});

}  // namespace

// CT0 names a full authoring path but only its file name is looked up in the run folder, and CT1
// names the control that receives the text.
TEST_F(StandardPagesTest, LicenceTextComesFromTheRunFolderByFileNameAndNextWaitsForAcceptance) {
  Script("[DIALOGLIST]\nCT0=C:\\Authoring\\Tallyo\\LICENSE.RTF\nCT1=IDC_LICENSETEXT\n");
  WriteFile(root / "media" / "run" / "LICENSE.RTF", "{\\rtf1 Terms}");
  LoadStandard("license.lcd", kLicencePage);
  EXPECT_EQ(Model("IDC_LICENSETEXT").text, "Terms");  // what the control shows
  EXPECT_EQ(Model("IDC_LICENSETEXT").document, "{\\rtf1 Terms}");
  EXPECT_TRUE(Model("IDC_LICENSETEXT").richText);  // upper-case RTF is rich text too
  // Loading starts on decline with Next disabled, and only the accept radio enables Next.
  EXPECT_EQ(Model("IDC_ACCEPTLICENSE").check, platform::kUnchecked);
  EXPECT_EQ(Model("IDC_NOTACCEPTLICENSE").check, platform::kChecked);
  EXPECT_FALSE(Model("IDC_NEXT").enabled);
  Click("IDC_ACCEPTLICENSE");
  EXPECT_TRUE(Model("IDC_NEXT").enabled);
  EXPECT_EQ(Model("IDC_ACCEPTLICENSE").check, platform::kChecked);
  EXPECT_TRUE(driver.actions.empty());  // the licence choice is the page's own
  Click("IDC_NOTACCEPTLICENSE");
  EXPECT_FALSE(Model("IDC_NEXT").enabled);
}

// CT2 and CT3 pair the readme file with its control, while CT0 points at a file that does not
// exist, so the licence box keeps its designed empty text.
TEST_F(StandardPagesTest, PlainReadmeAndMissingDocumentsLeaveTheDesignedText) {
  Script("[DIALOGLIST]\nCT2=readme.txt\nCT3=IDC_README\nCT0=gone.rtf\nCT1=IDC_LICENSETEXT\n");
  WriteFile(root / "media" / "run" / "readme.txt", "Line one\r\nLine two\r\n");
  LoadStandard("readme.lcd", SimpleLayout({"10,10,300,100,TEXTBOX,"}, {"IDC_README"}));
  // A plain-text document is shown byte for byte, CRLFs included, and is not flagged as rich text.
  EXPECT_EQ(Model("IDC_README").text, "Line one\r\nLine two\r\n");
  EXPECT_FALSE(Model("IDC_README").richText);
  LoadStandard("license.lcd", kLicencePage);
  EXPECT_EQ(Model("IDC_LICENSETEXT").text, "");
  // Disk-image media keep the documents in the first disk image.
  host.diskImage = true;
  WriteFile(root / "media" / "DiskImage1" / "readme.txt", "From the disk");
  // Passing "" reuses the readme layout written above; only the media source differs, DiskImage1
  // instead of run.
  LoadStandard("readme.lcd", "");
  EXPECT_EQ(Model("IDC_README").text, "From the disk");
}

// The customer page prefills from the host, and Next captures the fields into the host, a
// userinfo.ini and the registry.
TEST_F(StandardPagesTest, CustomerPagePrefillsAndRecordsTheUserInTheRunStateIniAndRegistry) {
  Script("[DIALOGLIST]\n");
  host.prefill = true;
  host.allUsers = false;
  host.infoRoot = "HKEY_CURRENT_USER";
  // The key carries its root prefix and a <ProductName> placeholder. The value lands under the key
  // with the root stripped and the placeholder filled in, while the value name "<UserName>" is
  // kept literally, as the checks below show.
  host.infoKey = "HKEY_CURRENT_USER\\Software\\<ProductName>\\Registration";
  const std::string layout =
      SimpleLayout({"10,10,200,21,TEXTBOX,", "10,40,200,21,TEXTBOX,", "10,70,200,18,RADIO,",
                    "10,90,200,18,RADIO,", "10,200,80,24,BUTTON,"},
                   {"IDC_USERNAME", "IDC_ORGANIZATION", "IDC_ANYONE", "IDC_ONLYFORME", "IDC_NEXT"});
  LoadStandard("customer.lcd", layout);
  EXPECT_EQ(Model("IDC_USERNAME").text, "Dana");
  EXPECT_EQ(Model("IDC_ORGANIZATION").text, "Brightwater");
  // allUsers false selects the only-for-me radio on load.
  EXPECT_EQ(Model("IDC_ONLYFORME").check, platform::kChecked);
  EXPECT_EQ(Model("IDC_ANYONE").check, platform::kUnchecked);
  EXPECT_EQ(widgets().FocusedWindow(), page->WindowByName("IDC_USERNAME"));

  widgets().SetText(page->WindowByName("IDC_USERNAME"), "Robin Ash");
  // An emptied company field is recorded as empty rather than keeping the prefilled value.
  widgets().SetText(page->WindowByName("IDC_ORGANIZATION"), "");
  Click("IDC_ANYONE");
  EXPECT_EQ(host.user, "Dana");  // radio clicks do not capture
  Click("IDC_NEXT");
  EXPECT_EQ(host.user, "Robin Ash");
  EXPECT_EQ(host.company, "");
  // Next is the one step the driver hears of here, exactly one action.
  ASSERT_EQ(driver.actions.size(), 1u);
  // The host's Windows folder, C:\WINDOWS, maps into the simulated C drive, and D1 under
  // [USERINFO] holds the name.
  std::string ini = MachineFile("WINDOWS/userinfo.ini");
  EXPECT_NE(ini.find("[USERINFO]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("D1=Robin Ash"), std::string::npos) << ini;
  platform::Registry& reg = machine->platform().registry;
  EXPECT_EQ(reg.GetString(platform::RegRoot::kCurrentUser, "Software\\Tallyo\\Registration",
                          "<UserName>"),
            "Robin Ash");
  // Only the stripped key exists; the full text with its root prefix is not created as a subkey.
  EXPECT_EQ(reg.KeyExists(platform::RegRoot::kCurrentUser,
                          "HKEY_CURRENT_USER\\Software\\Tallyo\\Registration"),
            platform::kRegNotFound);

  // Without prefill the fields stay as designed; an unknown root writes
  // no registry value.
  host.prefill = false;
  host.infoRoot = "HKCU";
  host.infoKey = "Software\\Elsewhere";
  LoadStandard("customer.lcd", "");
  // With prefill off the name field keeps its designed empty text instead of the host's name.
  EXPECT_EQ(Model("IDC_USERNAME").text, "");
  Click("IDC_NEXT");
  EXPECT_EQ(reg.KeyExists(platform::RegRoot::kCurrentUser, "Software\\Elsewhere"),
            platform::kRegNotFound);
}

// The choice starts at -1 in the host, and loading the page alone sets it to 0 with Typical
// checked.
TEST_F(StandardPagesTest, SetupTypeStartsTypicalAndRecordsTheMinimalFlag) {
  Script("[DIALOGLIST]\n");
  const std::string layout = SimpleLayout(
      {"10,10,200,18,RADIO,", "10,30,200,18,RADIO,", "10,50,200,18,RADIO,", "10,200,80,24,BUTTON,"},
      {"IDC_TYPICAL", "IDC_MINIMAL", "IDC_CUSTOM", "IDC_NEXT"});
  LoadStandard("setuptype.lcd", layout);
  EXPECT_EQ(Model("IDC_TYPICAL").check, platform::kChecked);
  EXPECT_EQ(host.setupType, 0);
  Click("IDC_MINIMAL");
  EXPECT_EQ(host.setupType, 1);
  EXPECT_EQ(host.minimal, 255);
  EXPECT_EQ(Model("IDC_MINIMAL").check, platform::kChecked);
  EXPECT_EQ(Model("IDC_TYPICAL").check, platform::kUnchecked);
  Click("IDC_CUSTOM");
  EXPECT_EQ(host.minimal, 0);
  // Setup-type radios change only host state and never reach the driver.
  EXPECT_TRUE(driver.actions.empty());
  // Coming back shows the choice made.
  LoadStandard("setuptype.lcd", "");
  EXPECT_EQ(Model("IDC_CUSTOM").check, platform::kChecked);
}

// Only the first tree in the layout is filled, choosing an item shows its description, and the
// menu then sets the state.
TEST_F(StandardPagesTest, FeatureTreeShowsDescriptionsAndItsMenuSetsTheFeatureState) {
  Script("[DIALOGLIST]\n");
  host.treeItems = {"Program Files", "Templates"};
  host.states = {{"Program Files", 0}, {"Templates", 0}};
  const std::string layout =
      SimpleLayout({"10,10,200,100,TREEVIEW,", "220,10,200,100,TREEVIEW,", "10,120,300,21,TEXT,",
                    "10,150,300,21,TEXTBOX,"},
                   {"IDC_FEATURETREE", "IDC_OTHERTREE", "IDC_FEATUREINFO", "IDC_INSTALLDIR"});
  LoadStandard("customsetup.lcd", layout);
  EXPECT_EQ(Model("IDC_FEATURETREE").items, host.treeItems);  // the first tree in the layout
  EXPECT_TRUE(Model("IDC_OTHERTREE").items.empty());
  EXPECT_EQ(Model("IDC_INSTALLDIR").text, host.installFolder);
  // The info text stays empty until an item is chosen.
  EXPECT_EQ(Model("IDC_FEATUREINFO").text, "");

  platform::WindowHandle tree = page->WindowByName("IDC_FEATURETREE");
  // The menu answer counts from one. So 2 picks the not-installed item, which sets the state to
  // 255 and item image 1, while 1 later sets state 0 and image 0.
  menuAnswer = 2;
  widgets().ChooseItem(tree, 1);
  EXPECT_EQ(Model("IDC_FEATUREINFO").text, "About Templates");
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0], (std::vector<std::string>{kFeatureInstalledItem, kFeatureNotInstalledItem}));
  EXPECT_EQ(host.states["Templates"], 255);
  EXPECT_EQ(widgets().ItemImage(tree, 1), 1);
  // A dismissed menu changes nothing; the first item installs again.
  menuAnswer.reset();
  widgets().ChooseItem(tree, 1);
  EXPECT_EQ(host.states["Templates"], 255);
  menuAnswer = 1;
  widgets().ChooseItem(tree, 1);
  EXPECT_EQ(host.states["Templates"], 0);
  EXPECT_EQ(widgets().ItemImage(tree, 1), 0);
  // A page built again shows the state chosen before.
  host.states["Program Files"] = 255;
  LoadStandard("customsetup.lcd", "");
  // Program Files, item 0, was set to 255 before the rebuild, so the new tree draws it with image
  // 1.
  EXPECT_EQ(widgets().ItemImage(page->WindowByName("IDC_FEATURETREE"), 0), 1);
}

// No script is written; the progress page is checked only on its controls, its reports and the
// installation it starts.
TEST_F(StandardPagesTest, ProgressPageDisablesNavigationReportsAndStartsTheInstallation) {
  const std::string layout =
      SimpleLayout({"10,10,300,18,TEXT,", "10,30,300,18,TEXT,", "10,60,300,18,PROGRESS,",
                    "10,90,300,18,PROGRESS,", "10,200,80,24,BUTTON,", "100,200,80,24,BUTTON,"},
                   {"IDC_INFO", "IDC_INSTALLINFO", "IDC_PROGRESS1", "IDC_DOWNLOADPROGRESS",
                    "IDC_BACK", "IDC_NEXT"});
  LoadStandard("progress.lcd", layout);
  // Both navigation buttons are disabled on load, so the user cannot leave while files are copied.
  EXPECT_FALSE(Model("IDC_NEXT").enabled);
  EXPECT_FALSE(Model("IDC_BACK").enabled);
  EXPECT_EQ(Model("IDC_INFO").text, "Starting copying files...");
  // The bar created last is the download bar; the page reports on its own.
  EXPECT_EQ(page->progressBar(), page->WindowByName("IDC_PROGRESS1"));
  EXPECT_FALSE(Model("IDC_DOWNLOADPROGRESS").visible);
  ShowDownloadBar(*page);
  // The report splits on its first two commas only, giving percent 42 and time 00:03. The rest,
  // comma included, becomes the message in the text checked below.
  ShowDownloadProgress(*page, "42,00:03,Fetching, please wait");
  EXPECT_TRUE(Model("IDC_DOWNLOADPROGRESS").visible);
  EXPECT_EQ(Model("IDC_DOWNLOADPROGRESS").position, 42);
  EXPECT_EQ(Model("IDC_INFO").text, "Estimated time left: 00:03 - Fetching, please wait");
  // Hiding the download bar also resets its position from 42 to 0.
  HideDownloadBar(*page);
  EXPECT_FALSE(Model("IDC_DOWNLOADPROGRESS").visible);
  EXPECT_EQ(Model("IDC_DOWNLOADPROGRESS").position, 0);
  // With 1 the text goes to IDC_INSTALLINFO, while the download report above wrote to IDC_INFO.
  SetProgressText(*page, "C:\\Tallyo\\tallyo.exe", 1);
  EXPECT_EQ(Model("IDC_INSTALLINFO").text, "C:\\Tallyo\\tallyo.exe");
  // The installation does not start while the page loads; it starts once messages are pumped,
  // exactly once, and the page then ends.
  EXPECT_EQ(driver.installations, 0);
  machine->ui().PumpUntil([&] { return driver.installations > 0; });
  EXPECT_EQ(driver.installations, 1);
  EXPECT_TRUE(page->ended());
}

TEST_F(StandardPagesTest, CompletionPageOffersTheLaunchBoxesUnlessCancelled) {
  // Checkbox captions come from keys 6 and 7 of the success section. The status line comes from
  // key 3 of the error section, with [ProductName] filled in.
  WriteFile(root / "media" / "language.lan",
            "[SetupCompleteSuccess]\n6=Launch it\n7=Read me\n"
            "[SetupCompleteError]\n3=[ProductName] was interrupted.\n");
  const std::string layout =
      SimpleLayout({"10,10,300,18,TEXT,", "10,40,300,18,CHECKBOX,", "10,60,300,18,CHECKBOX,",
                    "10,200,80,24,BUTTON,"},
                   {"IDC_INSTALLSTATUS", "IDC_LAUNCHFILE", "IDC_LAUNCHREADME", "IDC_FINISH"});
  // An unoffered readme hides its box, but the box still receives its caption.
  host.readmeOffered = false;
  LoadStandard("complete.lcd", layout);
  EXPECT_TRUE(Model("IDC_LAUNCHFILE").visible);
  EXPECT_EQ(Model("IDC_LAUNCHFILE").check, platform::kChecked);
  EXPECT_EQ(Model("IDC_LAUNCHFILE").text, "Launch it");
  EXPECT_FALSE(Model("IDC_LAUNCHREADME").visible);
  EXPECT_EQ(Model("IDC_LAUNCHREADME").text, "Read me");
  // Loading ticks the launch-file box and records 255, while the hidden readme box leaves 0.
  EXPECT_EQ(host.launchFile, 255);
  EXPECT_EQ(host.launchReadme, 0);
  // Each click toggles the host value between 0 and 255, and the box follows, with no driver
  // action.
  Click("IDC_LAUNCHFILE");
  EXPECT_EQ(host.launchFile, 0);
  EXPECT_EQ(Model("IDC_LAUNCHFILE").check, platform::kUnchecked);
  Click("IDC_LAUNCHFILE");
  EXPECT_EQ(host.launchFile, 255);
  EXPECT_EQ(Model("IDC_LAUNCHFILE").check, platform::kChecked);
  EXPECT_TRUE(driver.actions.empty());

  // A confirmed cancel hides both boxes even though both are offered, shows the interrupted text,
  // and does not touch launchFile.
  host.cancelled = true;
  host.launchFile = 0;
  host.readmeOffered = true;
  LoadStandard("complete.lcd", "");
  EXPECT_FALSE(Model("IDC_LAUNCHFILE").visible);
  EXPECT_FALSE(Model("IDC_LAUNCHREADME").visible);
  EXPECT_EQ(Model("IDC_INSTALLSTATUS").text, "Tallyo was interrupted.");
  EXPECT_EQ(host.launchFile, 0);
}

TEST_F(StandardPagesTest, ReadySummaryIsExactAndLeavesOutAnEmptyCompany) {
  // Setup type 2 renders as Custom. Every heading and value sits between blank CRLF lines, and the
  // labels Name: and Company: have no space after the colon.
  EXPECT_EQ(ReadySummary(2, "C:\\Tools\\", "Dana", "Brightwater"),
            "\r\nSetup Type:\r\n\r\nCustom\r\n\r\nDestination Folder:\r\n\r\nC:\\Tools\\\r\n\r\n"
            "User Information:\r\n\r\nName:Dana\r\n\r\nCompany:Brightwater\r\n\r\n");
  // Setup type -1 prints no type line, and an empty name and company are both left out, but the
  // User Information heading stays.
  EXPECT_EQ(ReadySummary(-1, "C:\\T\\", "", ""),
            "\r\nSetup Type:\r\n\r\nDestination Folder:\r\n\r\nC:\\T\\\r\n\r\n"
            "User Information:\r\n\r\n");
  // The host's type 1 and empty company feed the page, so the box must match ReadySummary built
  // from the same values with no company line.
  host.setupType = 1;
  host.company = "";
  LoadStandard("ready.lcd", SimpleLayout({"10,10,300,100,TEXTBOX,"}, {"IDC_SETTINGS"}));
  EXPECT_EQ(Model("IDC_SETTINGS").text, ReadySummary(1, "C:\\Program Files\\Tallyo\\", "Dana", ""));
  EXPECT_EQ(Model("IDC_SETTINGS").exStyle & 0x1004u, 0x1004u);
}

TEST_F(StandardPagesTest, LanguageListSkipsTheDefaultAndBackupFilesAndAppliesTheChoice) {
  Script("[APPINFO]\nLanguage=deu\n");
  // language.lan, the ~-prefixed backup and the non-.lan file are all left out, and the remaining
  // entries are listed without their extension.
  for (const char* name : {"English.lan", "Deutsch.lan", "language.lan", "~French.lan", "x.txt"})
    WriteFile(root / "media" / name, "[x]\n");
  const std::string layout = SimpleLayout({"10,10,200,100,COMBOBOX,", "10,200,80,24,BUTTON,"},
                                          {"IDC_LANGUAGE", "IDC_SETLANGUAGE"});
  LoadStandard("askuser.lcd", layout);
  std::vector<std::string> items = Model("IDC_LANGUAGE").items;
  // The list is sorted first because only its contents are checked, not the order it is filled in.
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, (std::vector<std::string>{"Deutsch", "English"}));
  EXPECT_EQ(Model("IDC_LANGUAGE").text, "Deutsch");  // the script's language, any case
  Click("IDC_SETLANGUAGE");
  // The applied file is the setup folder plus the chosen name with .lan added back.
  EXPECT_EQ(host.appliedLanguage, machine->MediaRoot() + "Deutsch.lan");
  ASSERT_EQ(driver.actions.size(), 1u);  // the driver hears of the click first
  EXPECT_TRUE(page->ended());

  // A languages folder takes over from the setup folder; without a match
  // the first language is chosen.
  WriteFile(root / "media" / "languages" / "Italiano.lan", "[x]\n");
  LoadStandard("askuser.lcd", "");
  EXPECT_EQ(Model("IDC_LANGUAGE").items, std::vector<std::string>{"Italiano"});
  EXPECT_EQ(Model("IDC_LANGUAGE").text, "Italiano");
  Click("IDC_SETLANGUAGE");
  EXPECT_EQ(host.appliedLanguage, machine->MediaRoot() + "languages\\Italiano.lan");
  // An empty list applies nothing.
  fs::remove(root / "media" / "languages" / "Italiano.lan");
  host.appliedLanguage.clear();
  LoadStandard("askuser.lcd", "");
  Click("IDC_SETLANGUAGE");
  EXPECT_EQ(host.appliedLanguage, "");
  EXPECT_TRUE(page->ended());
}

TEST_F(StandardPagesTest, PasswordPageMasksTheFieldAndEmptiesItAfterAWrongEntry) {
  const std::string layout =
      SimpleLayout({"10,10,200,21,TEXTBOX,", "10,40,200,18,TEXT,", "10,200,80,24,BUTTON,"},
                   {"IDC_PASSWORDTEXT", "IDC_PASSWORDINFO", "IDC_VERIFYPASSWORD"});
  LoadStandard("password.lcd", layout);
  // The field is masked on load with '*' and takes focus at once.
  EXPECT_TRUE(Model("IDC_PASSWORDTEXT").style & platform::kEsPassword);
  EXPECT_EQ(Model("IDC_PASSWORDTEXT").passwordChar, '*');
  EXPECT_EQ(widgets().FocusedWindow(), page->WindowByName("IDC_PASSWORDTEXT"));
  widgets().SetText(page->WindowByName("IDC_PASSWORDTEXT"), "guess");
  // kEmpty leaves the typed text and the page open, kWrong empties the field but keeps the page,
  // and only kCorrect ends it; none of the three reaches the driver.
  host.verdict = PasswordVerdict::kEmpty;
  Click("IDC_VERIFYPASSWORD");
  EXPECT_EQ(Model("IDC_PASSWORDTEXT").text, "guess");
  host.verdict = PasswordVerdict::kWrong;
  Click("IDC_VERIFYPASSWORD");
  EXPECT_EQ(Model("IDC_PASSWORDTEXT").text, "");
  EXPECT_FALSE(page->ended());
  host.verdict = PasswordVerdict::kCorrect;
  Click("IDC_VERIFYPASSWORD");
  EXPECT_TRUE(page->ended());
  EXPECT_TRUE(driver.actions.empty());
}

TEST(FolderPathSyntax, AcceptsDriveLetterPathsWithValidNames) {
  // Each accepted path has a drive letter in either case, then a colon and a backslash. Names may
  // contain inner spaces, and a closing backslash is optional.
  for (const char* good : {"C:\\", "c:\\Tools", "D:\\Program Files\\Tallyo", "C:\\Tools\\"})
    EXPECT_TRUE(IsValidFolderPath(good)) << good;
  // Rejections include an empty path, a drive without a backslash, a digit drive and a UNC path.
  // Also rejected are a name ending in a dot or starting with one, blanks at a name's edge, an
  // empty name from a doubled backslash, reserved characters, a slash, and a tab.
  for (const char* bad : {"",
                          "C:",
                          "C:Tools",
                          "1:\\Tools",
                          "\\\\server\\share",
                          "C:\\Tools\\New.",
                          "C:\\ Tools",
                          "C:\\Tools \\x",
                          "C:\\.hidden",
                          "C:\\a\\\\b",
                          "C:\\\\",
                          "C:\\a*b",
                          "C:\\a?b",
                          "C:\\a|b",
                          "C:\\a<b",
                          "C:\\a>b",
                          "C:\\a\"b",
                          "C:\\a:b",
                          "C:\\a/b",
                          "C:\\Tools\t"})
    EXPECT_FALSE(IsValidFolderPath(bad)) << bad;
}

TEST_F(StandardPagesTest, BrowseCreatesANestedFolderAndShowsItWithAClosingBackslash) {
  const std::string layout = SimpleLayout({"10,10,300,21,TEXTBOX,", "10,40,80,24,BUTTON,"},
                                          {"IDC_INSTALLDIR", "IDC_BROWSE"});
  LoadStandard("destination.lcd", layout);
  EXPECT_EQ(Model("IDC_INSTALLDIR").text, "C:\\Program Files\\Tallyo\\");
  // A refused name keeps the browser open; the next entry is asked for.
  typed = {"C:\\Tools\\New.", "C:\\Tools\\New\\Deep"};
  answer = platform::kIdYes;
  Click("IDC_BROWSE");
  // The recorder joins caption and prompt with "|", so both come from the page's browse request.
  EXPECT_EQ(browseCaption, "Brasswick Quillon|Choose destination directory...");
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[0],
            "Brasswick Quillon|The folder:\n\nC:\\Tools\\New.\n\nis invalid. Please reenter.");
  EXPECT_EQ(prompts[1],
            "Brasswick Quillon|The folder:\n\nC:\\Tools\\New\\Deep\n\ndoes not exist. "
            "Do you want the folder to be created?");
  EXPECT_TRUE(fs::is_directory(root / "machine" / "drives" / "c" / "Tools" / "New" / "Deep"));
  // The created folder is stored and shown with a closing backslash added.
  EXPECT_EQ(host.installFolder, "C:\\Tools\\New\\Deep\\");
  EXPECT_EQ(Model("IDC_INSTALLDIR").text, "C:\\Tools\\New\\Deep\\");
  EXPECT_TRUE(driver.actions.empty());
}

TEST_F(StandardPagesTest, BrowseRefusalsAndCancelLeaveTheFolderAlone) {
  const std::string layout = SimpleLayout({"10,10,300,21,TEXTBOX,", "10,40,80,24,BUTTON,"},
                                          {"IDC_INSTALLDIR", "IDC_BROWSE"});
  LoadStandard("destination.lcd", layout);
  const std::string before = host.installFolder;
  // No to the question: nothing is created, the browser stays, then Cancel.
  typed = {"C:\\Other"};
  // Answering No creates nothing. typed is then empty, so the reopened browser cancels and the
  // folder stays as it was.
  answer = platform::kIdNo;
  Click("IDC_BROWSE");
  EXPECT_FALSE(fs::exists(root / "machine" / "drives" / "c" / "Other"));
  EXPECT_EQ(host.installFolder, before);
  // A drive that does not exist cannot hold the folder.
  prompts.clear();
  // With no Q drive the create question still comes first, and kIdYes then leads to the
  // can-not-be-created message instead of a new folder.
  typed = {"Q:\\Tools"};
  answer = platform::kIdYes;
  Click("IDC_BROWSE");
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[1],
            "Brasswick Quillon|The folder:\n\nQ:\\Tools\n\ncan not be created. Please "
            "double check.");
  EXPECT_EQ(host.installFolder, before);
  // An existing folder is taken at once, without a question.
  prompts.clear();
  fs::create_directories(root / "machine" / "drives" / "c" / "Existing");
  // An existing folder given with its closing backslash is taken as typed; no second backslash is
  // added.
  typed = {"C:\\Existing\\"};
  Click("IDC_BROWSE");
  EXPECT_TRUE(prompts.empty());
  EXPECT_EQ(host.installFolder, "C:\\Existing\\");
  EXPECT_EQ(Model("IDC_INSTALLDIR").text, "C:\\Existing\\");
}

TEST_F(StandardPagesTest, AutopilotBrowsesAndLeavesOutAFeature) {
  Script("[DIALOGLIST]\n");
  host.treeItems = {"Program Files", "Templates"};
  const std::string layout =
      SimpleLayout({"10,10,300,21,TEXTBOX,", "10,40,80,24,BUTTON,", "10,70,200,100,TREEVIEW,"},
                   {"IDC_INSTALLDIR", "IDC_BROWSE", "IDC_FEATURETREE"});
  LoadStandard("customsetup.lcd", layout);
  page->ShowPage();
  std::vector<AutopilotStep> steps;
  std::string error;
  // The browse line gives the path for the browser opened by the later click, and answer Yes
  // replies to the create question. untick and tick set feature states by item name, with the name
  // running to the end of the line.
  ASSERT_TRUE(
      Autopilot::Parse("wait customsetup.lcd\n"
                       "browse C:\\Program Files\\Tallyo  Notes\n"
                       "answer Yes\n"
                       "click IDC_BROWSE\n"
                       "untick IDC_FEATURETREE Templates\n"
                       "tick IDC_FEATURETREE Program Files\n",
                       &steps, &error))
      << error;
  std::string failure;
  // The hooks give the pilot the current page and record any failure text for the assertion
  // message.
  Autopilot pilot(
      machine->platform(),
      Autopilot::Hooks{
          [this] { return page.get(); }, {}, [&](const std::string& text) { failure = text; }},
      steps);
  // Prompts, menus and the folder browser are routed to the pilot, so its script answers them
  // instead of the fixture's recorders.
  machine->ui().SetPromptAnswerer([&](const std::string& c, const std::string& t, unsigned type) {
    return pilot.AnswerBox(c, t, type);
  });
  machine->widgets().SetMenuAnswerer(
      [&](const std::vector<std::string>& items) { return pilot.AnswerMenu(items); });
  machine->shell().SetFolderAnswerer(
      [&](const platform::FolderBrowseRequest& r) { return pilot.AnswerFolderBrowse(r); });
  pilot.Start();
  machine->ui().PumpUntil([&] { return pilot.finished() || pilot.failed(); });
  EXPECT_TRUE(pilot.finished()) << failure;
  // The path is the whole rest of the line, blanks and all.
  EXPECT_EQ(host.installFolder, "C:\\Program Files\\Tallyo  Notes\\");
  // untick gives 255 and tick gives 0, the same states the tree's menu sets.
  EXPECT_EQ(host.states["Templates"], 255);
  EXPECT_EQ(host.states["Program Files"], 0);
  // A browse nobody opens is a script that went wrong.
  ASSERT_TRUE(Autopilot::Parse("browse C:\\Tools\n", &steps, &error));
  // Nothing in this script opens a browser, so the pilot fails on its browse line.
  Autopilot idle(
      machine->platform(),
      Autopilot::Hooks{
          [this] { return page.get(); }, {}, [&](const std::string& text) { failure = text; }},
      steps);
  idle.Start();
  machine->ui().PumpUntil([&] { return idle.finished() || idle.failed(); });
  EXPECT_EQ(failure, "autopilot line 1 (browse C:\\Tools): no folder browser came to be answered");

  // A path the browser refuses is off script, not a cancelled browser.
  failure.clear();
  ASSERT_TRUE(Autopilot::Parse("browse Q:\\Tools\nclick IDC_BROWSE\n", &steps, &error));
  Autopilot refused(
      machine->platform(),
      Autopilot::Hooks{
          [this] { return page.get(); }, {}, [&](const std::string& text) { failure = text; }},
      steps);
  // The answerer must be pointed at the new pilot, because the earlier lambda still refers to the
  // first one.
  machine->shell().SetFolderAnswerer(
      [&](const platform::FolderBrowseRequest& r) { return refused.AnswerFolderBrowse(r); });
  refused.Start();
  machine->ui().PumpUntil([&] { return refused.finished() || refused.failed(); });
  // Q has no drive to hold the folder, so the browser refuses the path. The pilot reports that as
  // not accepted, not as a cancelled browser.
  EXPECT_EQ(failure,
            "autopilot line 1 (browse Q:\\Tools): the folder browser did not accept Q:\\Tools");
  // The refused run leaves the folder the first script chose.
  EXPECT_EQ(host.installFolder, "C:\\Program Files\\Tallyo  Notes\\");
}

}  // namespace pages::test
