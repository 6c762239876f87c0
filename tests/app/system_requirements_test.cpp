// The SYSTEM section against simulated machines: the first requirement not
// met ends the run with its message before any page, and requirements that
// the machine meets (or that the rules read as none) let the wizard start.
#include <map>

#include "frame_fixture.h"

namespace app::test {

namespace {

using platform::sim::MachineConfig;

struct RequirementCase {
  const char* name;
  // SYSTEM keys changed from a section that asks for nothing; an empty
  // value drops the key, a missing section is asked for by "(none)".
  std::map<std::string, std::string> system;
  std::function<void(MachineConfig&)> machine;
  // REQ keys of the language file.
  std::map<std::string, std::string> messages;
  // The message the run ends with; empty when the wizard starts.
  const char* refusal;
  bool osProbed;
};

std::string SystemSection(const std::map<std::string, std::string>& changes) {
  if (changes.count("(none)")) return "";
  std::map<std::string, std::string> keys = {
      {"1", "All Processors"}, {"2", "Any"}, {"3", "checkSCREEN"}, {"4", "Any colors"}};
  for (int i = 0; i < 8; ++i) keys["os" + std::to_string(i)] = "Yes";
  for (const auto& [key, value] : changes) keys[key] = value;
  std::string text = "[SYSTEM]\r\n";
  for (const auto& [key, value] : keys)
    if (!value.empty()) text += key + "=" + value + "\r\n";
  return text;
}

const char kPages[] = "[DIALOGLIST]\r\nTOTAL1=2\r\nW0=welcome.lcd\r\nW1=complete.lcd\r\n";

class SystemRequirementsTest : public FrameTest,
                               public ::testing::WithParamInterface<RequirementCase> {};

// The xp profile: Windows XP, 512 MB, 1024x768 in 32 bits, a Pentium 4.
const RequirementCase kCases[] = {
    {"OperatingSystem",
     {{"os5", "No"}},
     {},
     {},
     "The operating system is not adequate for running Tallyo Notes.",
     true},
    {"OperatingSystemFromLanguageFile",
     {{"os5", "No"}},
     {},
     {{"0", "<ProductName> needs Windows 2000 or a later NT system."}},
     "Tallyo Notes needs Windows 2000 or a later NT system.",
     true},
    {"Colors",
     {{"4", "24bit colors"}},
     [](MachineConfig& c) { c.colorBits = 16; },
     {},
     "The color settings of your system are not adequate for running Tallyo Notes.",
     false},
    {"ColorsFromLanguageFile",
     {{"4", "24bit colors"}},
     [](MachineConfig& c) { c.colorBits = 16; },
     {{"1", "<ProductName> needs true colour."}},
     "Tallyo Notes needs true colour.",
     false},
    {"Screen",
     {{"3", "1280x1024"}},
     {},
     {},
     "The screen resolution is not adequate for running Tallyo Notes.",
     false},
    {"ScreenFromLanguageFile",
     {{"3", "1024x800"}},
     {},
     {{"2", "Tallyo Notes needs a larger screen."}},
     "Tallyo Notes needs a larger screen.",
     false},
    {"Memory",
     {{"2", "1024 MB"}},
     {},
     {},
     "The amount of RAM is not adequate for running Tallyo Notes.",
     false},
    {"MemoryFromLanguageFile",
     {{"2", "600 MB"}},
     {},
     {{"3", "Not enough memory."}},
     "Not enough memory.",
     false},
    {"Processor",
     {{"1", "Athlon"}},
     {},
     {},
     "The processor is not adequate for running Tallyo Notes.",
     false},
    {"ProcessorFromLanguageFile",
     {{"1", "Pentium III"}},
     {},
     {{"4", "<ProductName> needs a Pentium III."}},
     "Tallyo Notes needs a Pentium III.",
     false},
    // Only the first requirement not met is told.
    {"FirstFailureOnly",
     {{"os5", "No"}, {"2", "4096 MB"}},
     {},
     {},
     "The operating system is not adequate for running Tallyo Notes.",
     true},
    // Keys that are missing read as empty: no os key says "Yes".
    {"MissingOsKeys",
     {{"os0", ""},
      {"os1", ""},
      {"os2", ""},
      {"os3", ""},
      {"os4", ""},
      {"os5", ""},
      {"os6", ""},
      {"os7", ""}},
     {},
     {},
     "The operating system is not adequate for running Tallyo Notes.",
     true},
    // The probe adds one megabyte; a text that is not one of the four
    // colour texts asks for nothing; all os keys "Yes" ask nothing.
    {"EdgesThatPass",
     {{"2", "512 MB"}, {"4", "16bit colors"}},
     [](MachineConfig& c) {
       c.memoryMb = 511;
       c.colorBits = 8;
     },
     {},
     "",
     false},
    {"AnotherSystemExcluded", {{"os0", "No"}, {"1", "Pentium"}}, {}, {}, "", true},
    {"ProcessorWithoutCpuid",
     {{"1", "Athlon"}},
     [](MachineConfig& c) { c.cpu.vendor.clear(); },
     {},
     "",
     false},
    {"ValuesThatReadAsNothing", {{"2", "lots MB"}, {"3", "wide"}, {"1", ""}}, {}, {}, "", false},
    {"NoSystemSection", {{"(none)", ""}}, [](MachineConfig& c) { c.memoryMb = 1; }, {}, "", false},
};

}  // namespace

TEST_P(SystemRequirementsTest, DecideWhetherTheWizardStarts) {
  const RequirementCase& c = GetParam();
  if (c.machine) {
    ASSERT_TRUE(testsupport::ChangeMachineConfig(root, "xp", c.machine));
  }
  std::string req = "[REQ]\n";
  for (const auto& [key, text] : c.messages) req += key + "=" + text + "\n";
  WriteFile(root / "media" / "language.lan", req);
  monitor = true;
  dialogAnswer = platform::kIdCancel;  // the error box's only button
  Start(SystemSection(c.system) + kPages);

  const std::string events = ReadFile(root / "machine" / "events.log");
  EXPECT_EQ(events.find("-256 0*") != std::string::npos, c.osProbed) << events;
  EXPECT_TRUE(prompts.empty());
  if (*c.refusal == '\0') {
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(Shown(), "welcome.lcd");
    return;
  }
  EXPECT_EQ(dialogs, std::vector<std::string>{c.refusal});
  // No page came and none will; the run ends as one that ended itself.
  ASSERT_EQ(frame().currentPage(), nullptr);
  EXPECT_EQ(machine->ui().RunMessageLoop(), kExitFailed);
  EXPECT_EQ(frame().currentPage(), nullptr);
  EXPECT_EQ(events.find("-6*"), std::string::npos);
  EXPECT_EQ(LaunchLog(), "");
  EXPECT_FALSE(fs::exists(DriveC() / "Tallyo"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemRequirementsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace app::test
