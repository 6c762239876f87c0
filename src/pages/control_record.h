// The page's record of one control: where it is, what kind, its window id
// and pool entry, its layout properties by slot, its action and its name.
#pragma once

#include <array>
#include <string>

#include "platform/widgets.h"

namespace pages {

// The page's fixed tables. Front insertion needs one spare record, so a
// page keeps at most 69 controls.
inline constexpr int kMaxControlRecords = 70;
inline constexpr int kMaxControls = kMaxControlRecords - 1;
inline constexpr int kPoolSize = 15;
inline constexpr int kMaxProperties = 20;
inline constexpr size_t kMaxDescriptorFields = 20;
inline constexpr int kFirstControlId = 3000;
// Only these ids reach the page's command handler.
inline constexpr int kLastCommandId = 3030;

inline constexpr const char* kDoNothing = "[Do Nothing]";

enum class ControlKind {
  kButton,
  kBitmap,
  kText,
  kRect,
  kHover,
  kTextBox,
  kComboBox,
  kRadio,
  kHotspot,
  kAnimation,
  kProgress,
  kListView,
  kGroupBox,
  kIcon,
  kTreeView,
  kFrame,
  kRichText,
  kCheckBox,
  kWindow,  // the page itself, while its own properties are applied
};

struct Property {
  std::string name;
  std::string value;
  int number = 0;

  bool operator==(const Property&) const = default;
};

struct ControlRecord {
  platform::Rect rect;
  ControlKind kind = ControlKind::kWindow;
  int windowId = 0;
  int poolIndex = -1;
  std::array<Property, kMaxProperties> properties;
  int propertyCount = 0;
  std::string action = kDoNothing;
  std::string actionParameter;
  std::string name;

  const std::string& Slot(int slot) const {
    static const std::string kEmpty;
    return slot >= 0 && slot < kMaxProperties ? properties[static_cast<size_t>(slot)].value
                                              : kEmpty;
  }
};

}  // namespace pages
