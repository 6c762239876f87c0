/*
 * Rewrites the captions of the standard page layouts in the theme folder from the run's language
 * file, and maps system language identifiers to names and names to .lan paths.
 * RewriteLayoutCaptions walks kLayouts. For each layout, RewriteLayout reads the INFO/TOTAL
 * control count, takes each control's name from its DADOS definition key, asks TranslateControl
 * for a caption and writes it into that control's DADOS caption key. TranslateControl finds the
 * control's row in kCaptions and reads the section and key that row names from the language file.
 * run.state.themeFolder and run.state.languageFile must be set before the rewrite, since every
 * path comes from them.
 */
#include "app/language_files.h"

#include <string_view>

#include "engine/script_number.h"

namespace app {

namespace {

// One row of the detection table: a 16-bit language identifier and the name that LanguageFilePath
// turns into the language file's base name.
struct LanguageId {
  uint16_t id;
  const char* name;
};

// Whole 16-bit identifiers: Dutch is the Belgian one.
constexpr LanguageId kLanguages[] = {
    {0x0409, "English"}, {0x0416, "Portuguese"}, {0x041A, "Croatian"}, {0x0406, "Danish"},
    {0x0813, "Dutch"},   {0x0407, "German"},     {0x0410, "Italian"},  {0x0415, "Polish"},
    {0x0C1A, "Serbian"}, {0x040A, "Spanish"},    {0x041D, "Swedish"},  {0x041F, "Turkish"},
};

// One row of the caption table: a control of a layout, the language
// file's section and key for its caption.
struct CaptionRow {
  std::string_view layout;
  std::string_view control;
  std::string_view section;
  std::string_view key;
};

// TranslateControl searches these rows linearly by layout and control, and the first match wins.
// Layouts can share a section: uninstall.lcd reads SetupProgress like progress.lcd, so uninstall's
// IDYES and progress's IDCANCEL both take SetupProgress/0.
constexpr CaptionRow kCaptions[] = {
    {"welcome.lcd", "IDCANCEL", "InstallWelcome", "0"},
    {"welcome.lcd", "IDC_BACK", "InstallWelcome", "1"},
    {"welcome.lcd", "IDC_NEXT", "InstallWelcome", "2"},
    {"welcome.lcd", "IDC_STATIC1", "InstallWelcome", "3"},
    {"welcome.lcd", "IDC_STATIC2", "InstallWelcome", "4"},
    {"welcome.lcd", "IDC_STATIC3", "InstallWelcome", "5"},
    {"license.lcd", "IDCANCEL", "LicenseAgreement", "0"},
    {"license.lcd", "IDC_QNFRAME", "LicenseAgreement", "2"},
    {"license.lcd", "IDC_SUBTITLE", "LicenseAgreement", "3"},
    {"license.lcd", "IDC_TITLE", "LicenseAgreement", "4"},
    {"license.lcd", "IDC_BACK", "LicenseAgreement", "5"},
    {"license.lcd", "IDC_NEXT", "LicenseAgreement", "6"},
    {"license.lcd", "IDC_ACCEPTLICENSE", "Value", "1"},
    {"license.lcd", "IDC_NOTACCEPTLICENSE", "Value", "0"},
    {"readme.lcd", "IDCANCEL", "ReadmeInformation", "0"},
    {"readme.lcd", "IDC_QNFRAME", "ReadmeInformation", "2"},
    {"readme.lcd", "IDC_SUBTITLE", "ReadmeInformation", "3"},
    {"readme.lcd", "IDC_TITLE", "ReadmeInformation", "4"},
    {"readme.lcd", "IDC_BACK", "ReadmeInformation", "5"},
    {"readme.lcd", "IDC_NEXT", "ReadmeInformation", "6"},
    {"customer.lcd", "IDCANCEL", "CustomerInformation", "0"},
    {"customer.lcd", "IDC_QNFRAME", "CustomerInformation", "2"},
    {"customer.lcd", "IDC_SUBTITLE", "CustomerInformation", "3"},
    {"customer.lcd", "IDC_TITLE", "CustomerInformation", "4"},
    {"customer.lcd", "IDC_BACK", "CustomerInformation", "5"},
    {"customer.lcd", "IDC_NEXT", "CustomerInformation", "6"},
    {"customer.lcd", "IDC_STATIC1", "CustomerInformation", "7"},
    {"customer.lcd", "IDC_STATIC2", "CustomerInformation", "8"},
    {"customer.lcd", "IDC_STATIC3", "CustomerInformation", "9"},
    {"customer.lcd", "IDC_STATIC4", "CustomerInformation", "10"},
    {"customer.lcd", "IDC_ANYONE", "Value", "8"},
    {"customer.lcd", "IDC_ONLYFORME", "Value", "9"},
    {"destination.lcd", "IDCANCEL", "DestinationFolder", "0"},
    {"destination.lcd", "IDC_QNFRAME", "DestinationFolder", "2"},
    {"destination.lcd", "IDC_SUBTITLE", "DestinationFolder", "3"},
    {"destination.lcd", "IDC_TITLE", "DestinationFolder", "4"},
    {"destination.lcd", "IDC_BACK", "DestinationFolder", "5"},
    {"destination.lcd", "IDC_NEXT", "DestinationFolder", "6"},
    {"destination.lcd", "IDC_BROWSE", "DestinationFolder", "7"},
    {"destination.lcd", "IDC_STATIC1", "DestinationFolder", "8"},
    {"setuptype.lcd", "IDCANCEL", "SetupType", "0"},
    {"setuptype.lcd", "IDC_QNFRAME", "SetupType", "2"},
    {"setuptype.lcd", "IDC_SUBTITLE", "SetupType", "3"},
    {"setuptype.lcd", "IDC_TITLE", "SetupType", "4"},
    {"setuptype.lcd", "IDC_BACK", "SetupType", "5"},
    {"setuptype.lcd", "IDC_STATIC1", "SetupType", "6"},
    {"setuptype.lcd", "IDC_NEXT", "SetupType", "7"},
    {"setuptype.lcd", "IDC_STATIC2", "SetupType", "8"},
    {"setuptype.lcd", "IDC_STATIC4", "SetupType", "9"},
    {"setuptype.lcd", "IDC_STATIC3", "SetupType", "10"},
    {"setuptype.lcd", "IDC_TYPICAL", "Value", "2"},
    {"setuptype.lcd", "IDC_MINIMAL", "Value", "3"},
    {"setuptype.lcd", "IDC_CUSTOM", "Value", "4"},
    {"customsetup.lcd", "IDCANCEL", "CustomSetup", "2"},
    {"customsetup.lcd", "IDC_QNFRAME", "CustomSetup", "4"},
    {"customsetup.lcd", "IDC_SUBTITLE", "CustomSetup", "5"},
    {"customsetup.lcd", "IDC_TITLE", "CustomSetup", "6"},
    {"customsetup.lcd", "IDC_BACK", "CustomSetup", "7"},
    {"customsetup.lcd", "IDC_STATIC1", "CustomSetup", "8"},
    {"customsetup.lcd", "IDC_NEXT", "CustomSetup", "9"},
    {"customsetup.lcd", "IDC_BROWSE", "CustomSetup", "11"},
    {"customsetup.lcd", "IDC_GROUPBOX1", "CustomSetup", "13"},
    {"ready.lcd", "IDCANCEL", "ReadyToInstall", "0"},
    {"ready.lcd", "IDC_QNFRAME", "ReadyToInstall", "2"},
    {"ready.lcd", "IDC_SUBTITLE", "ReadyToInstall", "3"},
    {"ready.lcd", "IDC_TITLE", "ReadyToInstall", "4"},
    {"ready.lcd", "IDC_NEXT", "ReadyToInstall", "5"},
    {"ready.lcd", "IDC_BACK", "ReadyToInstall", "6"},
    {"ready.lcd", "IDC_STATIC1", "ReadyToInstall", "9"},
    {"ready.lcd", "IDC_STATIC2", "ReadyToInstall", "16"},
    {"progress.lcd", "IDCANCEL", "SetupProgress", "0"},
    {"progress.lcd", "IDC_QNFRAME", "SetupProgress", "2"},
    {"progress.lcd", "IDC_SUBTITLE", "SetupProgress", "3"},
    {"progress.lcd", "IDC_TITLE", "SetupProgress", "4"},
    {"progress.lcd", "IDC_BACK", "SetupProgress", "5"},
    {"progress.lcd", "IDC_STATIC1", "SetupProgress", "6"},
    {"progress.lcd", "IDC_NEXT", "SetupProgress", "7"},
    {"progress.lcd", "IDC_STATIC2", "SetupProgress", "11"},
    {"complete.lcd", "IDCANCEL", "SetupCompleteSuccess", "0"},
    {"complete.lcd", "IDC_NEXT", "SetupCompleteSuccess", "1"},
    {"complete.lcd", "IDC_BACK", "SetupCompleteSuccess", "2"},
    {"complete.lcd", "IDC_INSTALLSTATUS", "SetupCompleteSuccess", "4"},
    {"complete.lcd", "IDC_LAUNCHREADME", "SetupCompleteSuccess", "6"},
    {"complete.lcd", "IDC_LAUNCHFILE", "SetupCompleteSuccess", "7"},
    {"setuperror.lcd", "IDYES", "SetupError", "0"},
    {"setuperror.lcd", "IDNO", "SetupError", "1"},
    {"setuperror.lcd", "IDCANCEL", "SetupError", "2"},
    {"setuperror.lcd", "IDOK", "SetupError", "3"},
    {"setuperror.lcd", "IDABORT", "SetupError", "4"},
    {"setuperror.lcd", "IDIGNORE", "SetupError", "5"},
    {"setuperror.lcd", "IDRETRY", "SetupError", "6"},
    {"cancelsetup.lcd", "IDC_STATIC1", "CancelSetup", "0"},
    {"cancelsetup.lcd", "IDNO", "CancelSetup", "1"},
    {"cancelsetup.lcd", "IDYES", "CancelSetup", "2"},
    {"uninstall.lcd", "IDYES", "SetupProgress", "0"},
    {"uninstall.lcd", "IDC_STATIC1", "SetupProgress", "12"},
    {"start.lcd", "IDC_STATIC1", "SETUP", "0"},
    {"start.lcd", "IDCANCEL", "SETUP", "1"},
    {"password.lcd", "IDC_TITLE", "PASSWORD", "0"},
    {"password.lcd", "IDC_SUBTITLE", "PASSWORD", "1"},
    {"password.lcd", "IDC_STATIC1", "PASSWORD", "2"},
    {"password.lcd", "IDC_VERIFYPASSWORD", "PASSWORD", "4"},
    {"password.lcd", "IDCANCEL", "PASSWORD", "5"},
};

// The layouts in the order they are rewritten.
constexpr std::string_view kLayouts[] = {
    "welcome.lcd",    "license.lcd",     "readme.lcd",    "customer.lcd", "destination.lcd",
    "setuptype.lcd",  "customsetup.lcd", "ready.lcd",     "progress.lcd", "complete.lcd",
    "setuperror.lcd", "cancelsetup.lcd", "uninstall.lcd", "start.lcd",    "password.lcd",
};

// Page layouts hold at most this many controls.
constexpr int kMaxLayoutControls = 70;
// Buffer size for one language-file value; the caption text keeps at most 254 bytes of it.
constexpr uint32_t kValueSize = 255;
// Read as the default to tell a missing key from an empty one.
const char kAbsent[] = "\x01";

void ReplaceEvery(std::string& text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
}

// "300%i,N" below 10, "30%i,N" from 10 on.
std::string ControlKey(int index, int field) {
  // Index 3, field 0 gives "3003,0" and index 12, field 1 gives "3012,1". Field 0 is read for the
  // definition and field 1 is written with the caption.
  return (index < 10 ? "300" : "30") + std::to_string(index) + "," + std::to_string(field);
}

// The text between the first and the second "|" of a definition value.
std::string ControlName(const std::string& definition) {
  // "A|IDC_NEXT|B" gives "IDC_NEXT". With one "|", everything after it is the name; with none, the
  // name is empty, which matches no caption row.
  const size_t first = definition.find('|');
  if (first == std::string::npos) return {};
  const size_t second = definition.find('|', first + 1);
  return definition.substr(first + 1,
                           second == std::string::npos ? std::string::npos : second - first - 1);
}

// Each control of the layout gets its own lookup; a missing key or a failed write is logged and
// the loop goes on to the next control.
void RewriteLayout(RunContext& run, const std::string& layout) {
  platform::Profile& profile = run.platform.profile;
  const std::string file = run.state.themeFolder + layout;
  int total = engine::ScriptInt(profile.Read(file, "INFO", "TOTAL"));
  // A larger count is cut to 70; a zero or negative count rewrites nothing, because the loop does
  // not run.
  if (total > kMaxLayoutControls) {
    run.LogEvent("Language: " + layout + " states " + std::to_string(total) +
                 " controls; the captions of the first " + std::to_string(kMaxLayoutControls) +
                 " are rewritten");
    total = kMaxLayoutControls;
  }
  for (int i = 0; i < total; ++i) {
    const std::string name = ControlName(profile.Read(file, "DADOS", ControlKey(i, 0)));
    // Reset for each control, so a log line names only this control's missing key.
    std::string missing;
    const std::string caption =
        TranslateControl(profile, layout, name, run.state.languageFile, &missing);
    if (!missing.empty())
      run.LogEvent("Language: " + run.state.languageFile + " has no " + missing + " for " + layout +
                   " " + name + "; the layout's caption stays");
    // Empty means no caption row or a missing key, and in both cases the layout's own caption line
    // is left as it is.
    if (caption.empty()) continue;
    // The arguments go section, key, value, file here, unlike the file-first order of the Read
    // calls.
    if (!profile.WriteString("DADOS", ControlKey(i, 1).c_str(), caption.c_str(), file))
      run.LogEvent("Language: cannot write the caption of " + name + " in " + file);
  }
}

}  // namespace

// Identifiers are compared whole, so only a row's exact value matches. An unmatched identifier
// yields an empty name, from which LanguageFilePath builds a path ending in just ".lan".
std::string LanguageNameFor(uint16_t languageId) {
  for (const LanguageId& l : kLanguages)
    if (l.id == languageId) return l.name;
  return {};
}

// setupFolder must end in a backslash because the parts are joined directly. "D:\Setup\" and
// "German" give "D:\Setup\languages\German.lan" when that folder exists, else
// "D:\Setup\German.lan". The file itself is not checked.
std::string LanguageFilePath(platform::Files& files, const std::string& setupFolder,
                             const std::string& name) {
  if (files.IsDirectory(setupFolder + "languages"))
    return setupFolder + "languages\\" + name + ".lan";
  return setupFolder + name + ".lan";
}

std::string TranslateControl(platform::Profile& profile, const std::string& layout,
                             const std::string& controlName, const std::string& languageFile,
                             std::string* missing) {
  for (const CaptionRow& row : kCaptions) {
    if (row.layout != layout || row.control != controlName) continue;
    // Copied into strings so that c_str() gives null-terminated text, which a string_view does not
    // guarantee.
    const std::string section(row.section), key(row.key);
    char buffer[kValueSize];
    // kAbsent is the default, so a missing file or key comes back as that one byte rather than as
    // the empty text a present but blank key also gives.
    const uint32_t n =
        profile.GetString(section.c_str(), key.c_str(), kAbsent, buffer, kValueSize, languageFile);
    // A count of kValueSize or more is cut to 254, so the string never reads past the buffer.
    std::string text(buffer, n < kValueSize ? n : kValueSize - 1);
    if (text == kAbsent) {
      // A missing file or key would blank the caption; the layout keeps it.
      if (missing) *missing = section + "/" + key;
      return {};
    }
    // A "[WindowsFolder]" in the language file becomes "<WindowsFolder>", the form the run's
    // macros take.
    ReplaceEvery(text, '[', '<');
    ReplaceEvery(text, ']', '>');
    // Only the first brace counts: "ab}Next" gives "Next", and "a}b}c" gives "b}c".
    const size_t brace = text.find('}');
    if (brace != std::string::npos) text.erase(0, brace + 1);
    // "Next" is returned as "Caption|Next|0", the line that RewriteLayout writes as the control's
    // field 1.
    return "Caption|" + text + "|0";
  }
  // No row for this control: the result is empty and `missing` is left untouched.
  return {};
}

// Layouts not listed here, such as askuser.lcd and 3rdparty.lcd, keep their captions. The files
// change in place, so a later call with another language overwrites each caption it finds, while a
// key that file lacks keeps the earlier language's text.
void RewriteLayoutCaptions(RunContext& run) {
  for (std::string_view layout : kLayouts) RewriteLayout(run, std::string(layout));
}

}  // namespace app
