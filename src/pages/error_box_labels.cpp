#include "pages/error_box_labels.h"

#include "pages/control_record.h"
#include "pages/layout_text.h"

namespace pages {

namespace {

// "300%i" below ten, "30%i" from ten on, as the layout files number them.
std::string EntryKey(int i, int part) {
  return (i < 10 ? "300" : "30") + std::to_string(i) + "," + std::to_string(part);
}

// The text of a caption value "Caption|text|0"; empty when it has none.
std::string CaptionText(const std::string& value) {
  const std::vector<std::string> fields = SplitFields(value, '|', 3);
  return fields.size() >= 2 ? fields[1] : std::string();
}

}  // namespace

ErrorBoxLabels ReadErrorBoxLabels(platform::Profile& profile, const std::string& layoutFile) {
  ErrorBoxLabels labels;
  int total = LenientInt(profile.Read(layoutFile, "INFO", "TOTAL"));
  // A layout holds no more controls than a page can make.
  if (total > kMaxControls) total = kMaxControls;
  for (int i = 0; i < total; ++i) {
    const std::vector<std::string> definition =
        SplitFields(profile.Read(layoutFile, "DADOS", EntryKey(i, 0)), '|', 3);
    if (definition.size() < 2) continue;
    const std::string& name = definition[1];
    std::string* label = name == "IDRETRY"    ? &labels.retry
                         : name == "IDIGNORE" ? &labels.ignore
                         : name == "IDCANCEL" ? &labels.cancel
                                              : nullptr;
    if (!label) continue;
    const std::string text = CaptionText(profile.Read(layoutFile, "DADOS", EntryKey(i, 1)));
    if (!text.empty()) *label = text;
  }
  return labels;
}

}  // namespace pages
