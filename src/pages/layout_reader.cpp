/*
 * Turns the keys of a layout file into a Layout: first the MAINWINDOW values, then each INFO entry
 * up to the control limit, each with the DADOS property list its ninth field names. Unknown kinds
 * and controls beyond their pool's limit are skipped with a note, and over-long field and property
 * lists are cut with a note. As a result, everything that reaches the page builder already fits
 * its tables. Names in braces are joined to `folder`.
 */
#include "pages/layout_reader.h"

#include <optional>

#include "pages/control_kinds.h"
#include "pages/layout_text.h"

namespace pages {

namespace {

constexpr uint32_t kValueBuffer = 255;
constexpr uint32_t kInfoTotalBuffer = 100;

// An INFO entry: key, left, top, width, height, kind, picture, -, list.
struct Descriptor {
  std::vector<std::string> fields;

  // Fields past the end of a short entry read as empty, so missing coordinates read as 0 and a
  // missing list number reads DADOS list 0.
  const std::string& Field(size_t i) const {
    static const std::string kEmpty;
    return i < fields.size() ? fields[i] : kEmpty;
  }
};

PageProperties ReadWindow(const LayoutKeys& keys) {
  auto read = [&](const char* key) { return keys.Read("MAINWINDOW", key, kValueBuffer); };
  PageProperties p;
  p.idcname = read("idcname");
  p.caption = read("caption");
  p.bkimage = RemoveBraces(read("bkimage"));
  p.border = read("border");
  p.startup = read("startup");
  p.bkcolor = read("bkcolor");
  p.width = LenientCoordinate(read("width"));
  p.height = LenientCoordinate(read("height"));
  p.soundfile = RemoveBraces(read("soundfile"));
  p.minwindow = read("minwindow");
  p.maxwindow = read("maxwindow");
  p.closewindow = read("closewindow");
  p.fontname = read("fontname");
  p.fontsize = read("fontsize");
  p.fontbold = read("fontbold");
  p.fontitalic = read("fontitalic");
  return p;
}

// One DADOS entry: "name|value|number"; a value with braces names a file
// in the layout's folder.
Property ReadProperty(const std::string& entry, const std::string& folder) {
  Property p;
  // Everything after the second '|' is read as one number with any further '|' dropped:
  // "Caption|{a.txt}|1|2" gives name Caption, value folder + "a.txt", number 12. An entry without
  // '|' is all name, with an empty value and the default number.
  size_t first = entry.find('|');
  p.name = entry.substr(0, first);
  if (first != std::string::npos) {
    size_t second = entry.find('|', first + 1);
    p.value = entry.substr(first + 1,
                           second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos) {
      std::string rest;
      for (char c : entry.substr(second + 1))
        if (c != '|') rest += c;
      p.number = LenientInt(rest);
    }
  }
  if (p.value.find('{') != std::string::npos) p.value = folder + RemoveBraces(p.value);
  return p;
}

void ReadProperties(const LayoutKeys& keys, const std::string& folder, int listNumber,
                    LayoutControl& control) {
  std::string list = std::to_string(listNumber);
  // A negative or unreadable count reads as no properties. Only the first kMaxProperties keys
  // "<list>,0", "<list>,1" and so on are read, and the cut goes into the control's notes.
  int count = LenientInt(keys.Read("DADOS", list + ",t", kValueBuffer));
  if (count < 0) count = 0;
  if (count > kMaxProperties) {
    control.notes.push_back("DADOS " + list + " lists " + std::to_string(count) +
                            " properties; only the first " + std::to_string(kMaxProperties) +
                            " are kept");
    count = kMaxProperties;
  }
  for (int j = 0; j < count; ++j)
    control.properties.push_back(
        ReadProperty(keys.Read("DADOS", list + "," + std::to_string(j), kValueBuffer), folder));
}

}  // namespace

Layout ReadLayout(const LayoutKeys& keys, const std::string& folder) {
  Layout layout;
  layout.window = ReadWindow(keys);

  // The first 69 entries at most, 15 of a pool at most, in layout order.
  int total = LenientInt(keys.Read("INFO", "TOTAL", kInfoTotalBuffer));
  if (total < 0) total = 0;
  if (total > kMaxControls) {
    layout.notes.push_back("INFO lists " + std::to_string(total) + " controls; only the first " +
                           std::to_string(kMaxControls) + " are kept");
    total = kMaxControls;
  }
  int perPool[static_cast<size_t>(PoolId::kCount)] = {};
  for (int k = 0; k < total; ++k) {
    const std::string key = std::to_string(k);
    bool dropped = false;
    Descriptor d{
        SplitFields(keys.Read("INFO", key, kValueBuffer), ',', kMaxDescriptorFields, &dropped)};
    if (dropped)
      layout.notes.push_back("INFO " + key + " has more than " +
                             std::to_string(kMaxDescriptorFields) + " fields; the rest is ignored");
    // An unknown kind is skipped before a pool place is counted, and a full pool skips the entry,
    // so the `entry` values of the kept controls can have gaps.
    std::optional<KindInfo> info = FindKind(d.Field(5));
    if (!info) {
      layout.notes.push_back("INFO " + key + ": unknown control kind '" + d.Field(5) +
                             "'; no control created");
      continue;
    }
    int& used = perPool[static_cast<size_t>(info->pool)];
    if (used >= kPoolSize) {
      layout.notes.push_back("INFO " + key + ": more than " + std::to_string(kPoolSize) + " " +
                             info->keyword + " controls; this one is not created");
      continue;
    }
    ++used;

    LayoutControl& c = layout.controls.emplace_back();
    c.entry = k;
    c.kind = info->kind;
    int left = LenientCoordinate(d.Field(1)), top = LenientCoordinate(d.Field(2));
    // Width and height are added to the corner: fields 10,20,100,30 give the rect {10, 20, 110,
    // 50}.
    c.rect = platform::Rect{left, top, left + LenientCoordinate(d.Field(3)),
                            top + LenientCoordinate(d.Field(4))};
    if (c.kind == ControlKind::kBitmap || c.kind == ControlKind::kHover) {
      c.picture = RemoveBraces(d.Field(6));
      // An empty picture field stays empty rather than becoming the bare folder.
      if (!c.picture.empty()) c.picture = folder + c.picture;
    }
    ReadProperties(keys, folder, LenientInt(d.Field(8)), c);
  }
  return layout;
}

}  // namespace pages
