// libFuzzer target: the readers of a package's plain scripts and layouts and
// of the sim machine's registry file. One input is cut at "\x01\x02" into a
// main script, a file list, a layout page and a registry.reg text; each goes
// through its reader, all in memory: the INI document (and its rewrite),
// rich text, the conditions with their evaluation and actions, the
// features, the script variables in the macro expansion, the file list, the
// layout reader with the language file's captions, and the REGEDIT4 reader. Any failure must be a
// refusal, a note or an error value, never a crash, a hang or an out-of-bounds access; a layout
// must fit the page's tables, and a registry that is read must write out and read back to the same
// text.
//
// Build and run: tools/fuzz-scripts.sh SECONDS
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/features.h"
#include "app/language_files.h"
#include "engine/condition_api.h"
#include "engine/condition_reader.h"
#include "engine/conditions.h"
#include "engine/file_list.h"
#include "engine/folder_set.h"
#include "engine/macros.h"
#include "engine/script_variables.h"
#include "pages/colour_text.h"
#include "pages/control_kinds.h"
#include "pages/layout_reader.h"
#include "platform/sim/document_profile.h"
#include "platform/sim/ini_document.h"
#include "platform/sim/registry_text.h"
#include "platform/sim/rtf_text.h"

namespace {

constexpr size_t kParts = 4;

class QuietHost : public engine::ConditionActionHost {
 public:
  void CancelSetup() override {}
  void ShowMessage(const std::string&) override {}
};

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

std::vector<std::string> Split(const uint8_t* data, size_t size) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (i + 1 < size && data[i] == 1 && data[i + 1] == 2 && parts.size() < kParts) {
      parts.emplace_back();
      ++i;
      continue;
    }
    parts.back().push_back(static_cast<char>(data[i]));
  }
  parts.resize(kParts);
  return parts;
}

void ReadScript(const std::string& script, const std::string& fileList) {
  auto document = platform::sim::IniDocument::FromBytes(script);
  (void)document.Value("CONDITIONS", "TOTAL");
  (void)platform::sim::IniDocument::FromBytes(document.ToBytes());

  platform::sim::DocumentProfile profile(script);
  const std::string path = "D:\\setup.inf";
  engine::Logger quiet = [](const std::string&) {};
  engine::ConditionTable conditions = engine::ReadConditions(profile, path, quiet);
  engine::FolderSet folders;
  engine::ScriptVariables variables;
  // The script's variables with their defaults as values: names and values
  // as hostile as the script.
  for (int i = 0; i < 60; ++i) {
    const std::string n = std::to_string(i);
    variables.Add(
        {profile.Read(path, "VARIABLES", "A" + n), "", profile.Read(path, "VARIABLES", "B" + n)},
        quiet);
  }
  engine::MacroExpander frame(engine::MacroVariant::kFrame, folders, variables);
  engine::MacroExpander engineSide(engine::MacroVariant::kEngine, folders, variables);
  (void)frame.ExpandMacros(fileList);
  (void)engineSide.ExpandMacros(fileList);
  if (fileList.find_first_of("<>") == std::string::npos && frame.ExpandMacros(fileList) != fileList)
    Broken("a text without brackets changed");
  QuietHost host;
  engine::CConditionAPI actions(host, quiet);
  engine::ConditionEvaluator evaluator(conditions, frame, &actions);
  for (int i = 0; i < static_cast<int>(conditions.records().size()); ++i)
    (void)evaluator.EvaluateCondition(i);
  evaluator.EvaluatePageConditions("welcome.lcd");
  app::FeatureTable features;
  features.LoadFeatures(profile, path, quiet);
  features.LoadMinimalFeatures(profile, path, quiet);

  (void)engine::ParseFileList(fileList, quiet);
  (void)platform::sim::RichTextToPlain(fileList);
}

// The page's text read as a language file: every caption is a whole
// "Caption|...|0" line with no square bracket left.
void TranslateCaptions(platform::sim::DocumentProfile& profile) {
  for (const char* page : {"welcome.lcd", "license.lcd", "customsetup.lcd", "password.lcd"}) {
    for (const char* control :
         {"IDCANCEL", "IDC_STATIC1", "IDC_ACCEPTLICENSE", "IDC_GROUPBOX1", "IDC_VERIFYPASSWORD"}) {
      const std::string caption = app::TranslateControl(profile, page, control, "D:\\x.lan");
      if (caption.empty()) continue;
      if (caption.rfind("Caption|", 0) != 0 || caption.size() < 10 ||
          caption.compare(caption.size() - 2, 2, "|0") != 0 ||
          caption.find_first_of("[]") != std::string::npos)
        Broken("caption line");
    }
  }
}

void ReadPage(const std::string& text) {
  platform::sim::DocumentProfile profile(text);
  pages::Layout layout =
      pages::ReadLayout(pages::ProfileLayoutKeys(profile, "D:\\theme\\page.lcd"), "D:\\theme\\");
  if (layout.controls.size() > static_cast<size_t>(pages::kMaxControls)) Broken("control count");
  int perPool[static_cast<size_t>(pages::PoolId::kCount)] = {};
  const platform::Colour face{236, 233, 216};
  for (const pages::LayoutControl& c : layout.controls) {
    const pages::KindInfo& info = pages::InfoOf(c.kind);
    if (info.pool == pages::PoolId::kCount) Broken("control without a pool");
    if (++perPool[static_cast<size_t>(info.pool)] > pages::kPoolSize) Broken("pool size");
    if (c.properties.size() > static_cast<size_t>(pages::kMaxProperties)) Broken("property count");
    for (const pages::Property& p : c.properties)
      (void)pages::ParseColour(pages::ResolveColourText(p.value, face), face);
  }
  (void)pages::ParseColour(pages::ResolveColourText(layout.window.bkcolor, face), face);
  TranslateCaptions(profile);
}

void ReadRegistry(const std::string& text) {
  std::string written;
  try {
    written =
        platform::sim::FormatRegistryText(platform::sim::ParseRegistryText(text, "registry.reg"));
  } catch (const platform::sim::RegistryFormatError&) {
    return;  // refused, as a damaged file must be
  }
  try {
    if (platform::sim::FormatRegistryText(platform::sim::ParseRegistryText(written, "again.reg")) !=
        written)
      Broken("registry text changes when read back");
  } catch (const platform::sim::RegistryFormatError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    Broken("written registry does not read back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > 64 * 1024) return 0;
  auto parts = Split(data, size);
  ReadScript(parts[0], parts[1]);
  ReadPage(parts[2]);
  ReadRegistry(parts[3]);
  return 0;
}
