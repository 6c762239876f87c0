// The language page: the language files beside the setup (or in its
// "languages" folder) as a list, and the file of the one chosen.
#include "pages/standard_page_parts.h"
#include "platform/windows_text.h"

namespace pages {

namespace {

// More language files than this are not offered.
constexpr size_t kMaxLanguages = 200;

// The folder the language files are in, with a trailing backslash.
std::string LanguageFolder(CImageWindow& page, const IStandardPageHost& host) {
  const std::string setup = host.SetupFolder();
  return page.platform().files.IsDirectory(setup + "languages") ? setup + "languages\\" : setup;
}

}  // namespace

std::vector<std::string> ListLanguages(CImageWindow& page, const IStandardPageHost& host) {
  std::vector<std::string> names;
  for (const platform::FindEntry& e :
       page.platform().files.Find(LanguageFolder(page, host) + "*.lan")) {
    if (e.name == "." || e.name == ".." || e.name.size() <= 4) continue;
    std::string name = e.name.substr(0, e.name.size() - 4);
    if (name == "language" || name.find('~') != std::string::npos) continue;
    if (names.size() >= kMaxLanguages) {
      page.driver().LogEvent("Language list: more than " + std::to_string(kMaxLanguages) +
                             " languages; the rest are left out");
      break;
    }
    names.push_back(name);
  }
  return names;
}

void FillLanguageList(CImageWindow& page, const IStandardPageHost& host) {
  platform::WindowHandle list = page.WindowByName("IDC_LANGUAGE");
  if (list == platform::kNoWindow) return;
  platform::Widgets& w = page.platform().widgets;
  const std::string wanted = page.platform().profile.Read(host.ScriptFile(), "APPINFO", "Language");
  int selected = -1;
  for (const std::string& name : ListLanguages(page, host)) {
    int item = w.AddItem(list, name);
    if (selected < 0 && platform::StartsWithNoCase(name, wanted)) selected = item;
  }
  // A list without a choice would apply a language file that is not
  // there: without a match the first language is chosen.
  if (selected < 0 && w.ItemCount(list) > 0) selected = 0;
  if (selected >= 0) w.SelectItem(list, selected);
}

std::string ChosenLanguageFile(CImageWindow& page, const IStandardPageHost& host) {
  platform::WindowHandle list = page.WindowByName("IDC_LANGUAGE");
  const std::string text =
      list == platform::kNoWindow ? std::string() : page.platform().widgets.Text(list);
  if (text.empty()) return {};
  return LanguageFolder(page, host) + text + ".lan";
}

}  // namespace pages
