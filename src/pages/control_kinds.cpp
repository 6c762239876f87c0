/*
 * Holds the creation table, one row per kind keyword, and three lookups over it. FindKind matches
 * a keyword and returns a copy of its row. InfoOf matches a kind and falls back to the WINDOW row
 * for any kind not in the table. FormatPattern fills a caption or name pattern with a number. Both
 * lookups scan the table in order and stop at the first match. BITMAP and HOVER both name the
 * picture pool, so their objects come from the same pool.
 */
#include "pages/control_kinds.h"

#include <iterator>

namespace pages {

namespace {

using platform::kWsExClientEdge;
using platform::WidgetClass;

// Tree styles: has-buttons, has-lines, lines-at-root, show-selection-always.
constexpr uint32_t kTreeStyles = 0x0001 | 0x0002 | 0x0004 | 0x0020;

// Field order in each row: kind, keyword, pool, widget class, style, extended style, caption
// pattern, name pattern, minimum-height threshold, default font, name from slot 0.
const KindInfo kKinds[] = {
    {ControlKind::kButton, "BUTTON", PoolId::kButton, WidgetClass::kButton, 0x50010000, 0,
     "Button %i", "IDC_BUTTON%i", 10, true, true},
    {ControlKind::kBitmap, "BITMAP", PoolId::kPicture, WidgetClass::kStatic, 0x5000020E, 0, nullptr,
     "IDB_BITMAP%i", 0, false, false},
    {ControlKind::kText, "TEXT", PoolId::kText, WidgetClass::kStatic, 0x50000000, 0, "Text %i",
     "IDC_STATIC%i", 8, false, true},
    {ControlKind::kRect, "RECT", PoolId::kRect, WidgetClass::kStatic, 0x50000000, 0, nullptr,
     "IDC_RECT%i", 0, false, false},
    {ControlKind::kHover, "HOVER", PoolId::kPicture, WidgetClass::kStatic, 0x5000020E, 0, nullptr,
     "IDC_HOVER%i", 0, false, false},
    {ControlKind::kTextBox, "TEXTBOX", PoolId::kTextBox, WidgetClass::kEdit, 0x50010004,
     kWsExClientEdge, nullptr, "IDC_TEXT%i", 10, true, true},
    {ControlKind::kComboBox, "COMBOBOX", PoolId::kComboBox, WidgetClass::kComboBox, 0x50000803, 0,
     nullptr, "IDC_COMBO%i", 10, true, true},
    {ControlKind::kRadio, "RADIO", PoolId::kRadio, WidgetClass::kButton, 0x5001000B, 0, "Radio %i",
     "IDC_RADIO%i", 10, true, true},
    {ControlKind::kHotspot, "HOTSPOT", PoolId::kHotspot, WidgetClass::kStatic, 0x50800000, 0,
     nullptr, "IDC_HOTSPOT%i", 10, false, false},
    {ControlKind::kAnimation, "ANIMATION", PoolId::kAnimation, WidgetClass::kStatic, 0x50800000, 0,
     "Animation Box %i", "IDC_ANIMATION%i", 8, false, false},
    {ControlKind::kProgress, "PROGRESS", PoolId::kProgress, WidgetClass::kProgress, 0x50000000, 0,
     nullptr, "IDC_PROGRESS%i", 8, false, true},
    {ControlKind::kListView, "LISTVIEW", PoolId::kListView, WidgetClass::kStatic, 0x50000000,
     kWsExClientEdge, "ListView%i", "IDC_LISTVIEW%i", 8, false, false},
    {ControlKind::kGroupBox, "GROUPBOX", PoolId::kGroupBox, WidgetClass::kButton, 0x50000007, 0,
     "GroupBox %i", "IDC_GROUPBOX%i", 10, true, false},
    {ControlKind::kIcon, "ICON", PoolId::kIcon, WidgetClass::kStatic, 0x50000203, 0, nullptr,
     "IDC_ICON%i", 0, false, false},
    {ControlKind::kTreeView, "TREEVIEW", PoolId::kTreeView, WidgetClass::kTreeView,
     0x50000002 | kTreeStyles, kWsExClientEdge, "TreeView%i", "IDC_TREEVIEW%i", 8, true, true},
    {ControlKind::kFrame, "FRAME", PoolId::kFrame, WidgetClass::kStatic, 0x50000000, 0, nullptr,
     "IDC_FRAME%i", 8, false, false},
    {ControlKind::kRichText, "RICHTEXT", PoolId::kRichText, WidgetClass::kRichEdit, 0x50201004,
     kWsExClientEdge, nullptr, "IDC_RICHTEXT%i", 10, false, true},
    {ControlKind::kCheckBox, "CHECKBOX", PoolId::kCheckBox, WidgetClass::kButton, 0x50010002, 0,
     "CheckBox%i", "IDC_CHECKBOX%i", 10, true, true},
};

// The WINDOW row uses kCount as its pool, which names no pool, and it has an empty name pattern.
// FindKind never returns it, because WINDOW is not a keyword of kKinds.
const KindInfo kWindowInfo{ControlKind::kWindow,
                           "WINDOW",
                           PoolId::kCount,
                           WidgetClass::kStatic,
                           0,
                           0,
                           nullptr,
                           "",
                           0,
                           false,
                           false};

}  // namespace

// The match is exact and case-sensitive, so "button" finds nothing.
std::optional<KindInfo> FindKind(const std::string& keyword) {
  for (const KindInfo& info : kKinds)
    if (keyword == info.keyword) return info;
  return std::nullopt;
}

const KindInfo& InfoOf(ControlKind kind) {
  for (const KindInfo& info : kKinds)
    if (info.kind == kind) return info;
  return kWindowInfo;
}

// Only the first "%i" is replaced: "IDC_BUTTON%i" with 3 gives "IDC_BUTTON3". A null pattern gives
// an empty text, and a pattern with no "%i" comes back unchanged.
std::string FormatPattern(const char* pattern, int number) {
  std::string text = pattern ? pattern : "";
  size_t at = text.find("%i");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
  return text;
}

}  // namespace pages
