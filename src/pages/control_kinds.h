// The creation table: for every control kind its keyword, the pool it takes
// its object from, the system class and style it is made with, its default
// caption and name patterns and its minimum-size threshold.
#pragma once

#include <optional>
#include <string>

#include "pages/control_record.h"
#include "platform/widgets.h"

namespace pages {

// Pools of pre-constructed objects; BITMAP and HOVER share one.
enum class PoolId {
  kButton,
  kPicture,
  kText,
  kRect,
  kTextBox,
  kComboBox,
  kRadio,
  kCheckBox,
  kHotspot,
  kAnimation,
  kProgress,
  kListView,
  kGroupBox,
  kIcon,
  kTreeView,
  kFrame,
  kRichText,
  kCount,
};

struct KindInfo {
  ControlKind kind;
  const char* keyword;
  PoolId pool;
  platform::WidgetClass widgetClass;
  uint32_t style;
  uint32_t exStyle;
  const char* captionPattern;  // "%i" is pool index + 1; null: no caption
  const char* namePattern;
  int minimumHeightBelow;  // 0: no minimum-size rule
  bool defaultFont;        // receives the page's default control font
  bool nameFromSlot0;      // property slot 0 replaces the generated name
};

// The entry of a kind keyword (exact, case-sensitive); nothing for an
// unknown word.
std::optional<KindInfo> FindKind(const std::string& keyword);
const KindInfo& InfoOf(ControlKind kind);
// A pattern with "%i" replaced by the number.
std::string FormatPattern(const char* pattern, int number);

}  // namespace pages
