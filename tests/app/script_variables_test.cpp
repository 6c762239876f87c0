// The VARIABLES section on the sim: every kind of source looked up on the
// machine at the start, present and absent, and the values replacing the
// names in page texts, conditions and the engine's paths.
#include "app/installation_run.h"
#include "captioned_layout.h"
#include "frame_fixture.h"
#include "support/http_test_server.h"

namespace app::test {

namespace {

// Every VARIABLES section is followed by this two-page dialog list, so the run has welcome.lcd to
// show once the variables are resolved.
const char kPages[] = "[DIALOGLIST]\r\nTOTAL1=2\r\nW0=welcome.lcd\r\nW1=complete.lcd\r\n";

// One VARIABLES entry: its name (A), default (B) and source (D), and the
// source's own keys.
struct Entry {
  std::string name, defaultValue, source;
  // Source-specific letters, each paired with its value: E-G for registry, H-J for INI files, L
  // for a file or folder search, O for a web address, and P and Q for a window's class and title.
  // VariablesSection appends the entry's index to each letter.
  std::vector<std::pair<std::string, std::string>> keys;
};

// Lines end in CRLF, and TOTAL is the entry count. Each key gets the entry's zero-based index as a
// suffix, so entry 1 of the registry kind gives A1, B1, C1, D1, E1, F1 and G1. Every entry's C key
// is "second".
std::string VariablesSection(const std::vector<Entry>& entries) {
  std::string text = "[VARIABLES]\r\nTOTAL=" + std::to_string(entries.size()) + "\r\n";
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string n = std::to_string(i);
    const Entry& e = entries[i];
    text += "A" + n + "=" + e.name + "\r\nB" + n + "=" + e.defaultValue + "\r\nC" + n +
            "=second\r\nD" + n + "=" + e.source + "\r\n";
    for (const auto& [key, value] : e.keys) text += key + n + "=" + value + "\r\n";
  }
  return text;
}

class ScriptVariablesTest : public FrameTest {
 protected:
  // The caption names two variables, so the first test can check that page text gets its values.
  void WriteTheme() override {
    FrameTest::WriteTheme();
    Theme("welcome.lcd",
          CaptionedLayout({{"TEXT", "IDC_STATIC1", "Edition <Edition> of <ProductName>"},
                           {"BUTTON", "IDC_NEXT", "Next"},
                           {"BUTTON", "IDCANCEL", "Cancel"}}));
  }
  // Builds a name-to-value map from the resolved table; a repeated name keeps its later value.
  std::map<std::string, std::string> Values() {
    std::map<std::string, std::string> values;
    for (const engine::ScriptVariable& v : frame().context().variables.entries())
      values[v.name] = v.value;
    return values;
  }
  std::string Events() { return ReadFile(root / "machine" / "events.log"); }
};

// Each source kind is tried in its present and absent form. Missing registry, INI and web values
// fall back to their defaults, while searches answer "TRUE" or "FALSE".
TEST_F(ScriptVariablesTest, EveryKindIsLookedUpOnTheMachinePresentAndAbsent) {
  monitor = true;
  testsupport::HttpTestServer server;
  ASSERT_TRUE(server.ok()) << server.why();
  // Two tests depend on this. "Pro" feeds both <Web> and <Edition>, and the 300-byte body
  // exercises the cut to 255 bytes.
  server.Serve("/edition.txt", testsupport::TextReply("Pro"));
  server.Serve("/long.txt", testsupport::TextReply(std::string(300, 'x')));
  ASSERT_TRUE(testsupport::ChangeMachineConfig(root, "xp", [&](platform::sim::MachineConfig& c) {
    // The first window joins class and title with '|', the second has a class only. <Window> asks
    // for "notepad" in lower case and still matches.
    c.runningWindows = {"Notepad|Untitled - Notepad", "ParleyClass"};
    // Routes the made-up host name to the local test server so web lookups reach it.
    c.hosts["licences.example"] = {"127.0.0.1", server.port()};
  }));
  // The Empty key exists but is blank, and <IniEmpty> still gets its default, so an empty INI
  // value counts as absent.
  WriteFile(DriveC() / "tallyo.ini", "[Main]\r\nEdition=Home\r\nEmpty=\r\n");
  fs::create_directories(DriveC() / "Tallyo Data");
  // "HKLM" in place of the full root name leaves <RegBadRoot> at its default. <File> spells the
  // file in upper case and still finds it. <Unknown> names no known source.
  const std::vector<Entry> entries = {
      {"<Fixed>", "fixed value", "Nowhere", {}},
      {"<Reg>",
       "no key",
       "Registry",
       {{"E", "HKEY_LOCAL_MACHINE"}, {"F", "SOFTWARE\\Tallyo"}, {"G", "Edition"}}},
      {"<RegAbsent>",
       "reg default",
       "Registry",
       {{"E", "HKEY_LOCAL_MACHINE"}, {"F", "SOFTWARE\\Tallyo"}, {"G", "Missing"}}},
      {"<RegBadRoot>",
       "bad root",
       "Registry",
       {{"E", "HKLM"}, {"F", "SOFTWARE\\Tallyo"}, {"G", "Edition"}}},
      {"<Ini>",
       "ini default",
       "INI Files",
       {{"H", "<WindowsVolume>\\tallyo.ini"}, {"I", "Main"}, {"J", "Edition"}}},
      {"<IniEmpty>",
       "ini empty",
       "INI Files",
       {{"H", "C:\\tallyo.ini"}, {"I", "Main"}, {"J", "Empty"}}},
      {"<IniAbsent>",
       "no ini",
       "INI Files",
       {{"H", "C:\\missing.ini"}, {"I", "Main"}, {"J", "Edition"}}},
      {"<File>", "", "Find File/Folder", {{"L", "<WindowsVolume>\\TALLYO.INI"}}},
      {"<Folder>", "", "Find File/Folder", {{"L", "C:\\Tallyo Data"}}},
      {"<FileAbsent>", "", "Find File/Folder", {{"L", "C:\\nothing.txt"}}},
      {"<Web>", "web default", "Retrive from Web", {{"O", "http://licences.example/edition.txt"}}},
      {"<WebLong>", "", "Retrive from Web", {{"O", "http://licences.example/long.txt"}}},
      {"<WebAbsent>",
       "web default",
       "Retrive from Web",
       {{"O", "http://licences.example/none.txt"}}},
      {"<Window>", "", "Find Window", {{"P", "notepad"}, {"Q", "Untitled - Notepad"}}},
      {"<WindowByClass>", "", "Find Window", {{"P", "Notepad"}, {"Q", ""}}},
      {"<WindowAbsent>", "", "Find Window", {{"P", "Notepad"}, {"Q", "Other"}}},
      {"<Unknown>", "unused", "Somewhere", {}},
      {"<Edition>", "", "Retrive from Web", {{"O", "http://licences.example/edition.txt"}}},
  };
  // The callback writes the registry value before the run's lookups start. "Business" differs from
  // the INI's "Home", so the two sources cannot be confused.
  Start(VariablesSection(entries) + kPages, [&] {
    platform::Registry& registry = machine->platform().registry;
    registry.CreateKey(platform::RegRoot::kLocalMachine, "SOFTWARE\\Tallyo");
    registry.SetString(platform::RegRoot::kLocalMachine, "SOFTWARE\\Tallyo", "Edition", "Business");
  });
  // An unknown source yields an empty value, not its default "unused".
  const std::map<std::string, std::string> expected = {
      {"<Fixed>", "fixed value"},     {"<Reg>", "Business"}, {"<RegAbsent>", "reg default"},
      {"<RegBadRoot>", "bad root"},   {"<Ini>", "Home"},     {"<IniEmpty>", "ini empty"},
      {"<IniAbsent>", "no ini"},      {"<File>", "TRUE"},    {"<Folder>", "TRUE"},
      {"<FileAbsent>", "FALSE"},      {"<Web>", "Pro"},      {"<WebLong>", std::string(255, 'x')},
      {"<WebAbsent>", "web default"}, {"<Window>", "TRUE"},  {"<WindowByClass>", "TRUE"},
      {"<WindowAbsent>", "FALSE"},    {"<Unknown>", ""},     {"<Edition>", "Pro"},
  };
  EXPECT_EQ(Values(), expected);
  EXPECT_EQ(frame().context().variables.entries()[0].second, "second");
  // An INI lookup never makes the file it looks for.
  EXPECT_FALSE(fs::exists(DriveC() / "missing.ini"));
  EXPECT_NE(Events().find("the value of <WebLong> is cut to 255 bytes"), std::string::npos);
  EXPECT_NE(Events().find("please-wait box shown"), std::string::npos);
  // The page text, a condition and the engine's paths see the values.
  EXPECT_EQ(Shown(), "welcome.lcd");
  EXPECT_EQ(Model("IDC_STATIC1").text, "Edition Pro of Tallyo Notes");
  // A separate engine macro expander is built from the run context, showing that the values reach
  // the engine's paths as well as the frame.
  engine::EngineRunState engineState = MakeEngineRunState(frame().context());
  engine::MacroExpander engineMacros(engine::MacroVariant::kEngine, engineState.folders,
                                     engineState.variables);
  // <InstallDir> gives C:\Tallyo, <Reg> gives Business and <Ini> gives Home.
  EXPECT_EQ(engineMacros.ExpandMacros("<InstallDir>\\<Reg>\\<Ini>.txt"),
            "C:\\Tallyo\\Business\\Home.txt");
}

TEST_F(ScriptVariablesTest, ValuesAreTextNeverExpandedAgainAndTheTableHoldsFifty) {
  monitor = true;
  std::vector<Entry> entries = {
      // A value from the machine that names a macro and another variable.
      {"<A>", "<InstallDir> and <B>", "Nowhere", {}},
      {"<B>", "b", "Nowhere", {}},
  };
  // Adds V2 to V51, bringing TOTAL to 52. Only indices 0-49 are resolved, so <V49> is replaced
  // while <V50> stays as text.
  for (int i = 2; i < 52; ++i)
    entries.push_back({"<V" + std::to_string(i) + ">", std::to_string(i), "Nowhere", {}});
  // Condition IsB compares <B> with "b" using ==, so variables are also substituted inside
  // conditions.
  Start(VariablesSection(entries) + kPages +
        "[CONDITIONS]\r\nTOTAL=1\r\nA0=IsB\r\nB0=<B>\r\nC0===\r\nD0=b\r\n");
  EXPECT_EQ(frame().context().variables.size(), 50u);
  EXPECT_EQ(frame().ExpandMacros("<A>|<B>|<V49>|<V50>"), "<InstallDir> and <B>|b|49|<V50>");
  EXPECT_NE(Events().find("VARIABLES TOTAL=52: only the first 50 are resolved"), std::string::npos);
  EXPECT_TRUE(frame().context().ConditionHolds("IsB"));
  // No file search and no web fetch: no please-wait box.
  EXPECT_EQ(Events().find("please-wait box"), std::string::npos);
}

}  // namespace

}  // namespace app::test
