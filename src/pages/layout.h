// A layout file as read and bounded, before any window exists: the page's
// MAINWINDOW values and the controls to create, in layout order, each with
// its DADOS properties.
#pragma once

#include <string>
#include <vector>

#include "pages/control_record.h"

namespace pages {

// The MAINWINDOW values of the layout.
struct PageProperties {
  std::string idcname, caption, bkcolor, border, bkimage, soundfile, startup, minwindow, maxwindow,
      closewindow;
  int width = 0, height = 0;
  std::string fontname, fontsize, fontbold, fontitalic;

  bool operator==(const PageProperties&) const = default;
};

struct LayoutControl {
  int entry = 0;  // its INFO key
  ControlKind kind = ControlKind::kWindow;
  platform::Rect rect;
  std::string picture;               // BITMAP and HOVER: the file in the layout's folder
  std::vector<Property> properties;  // at most kMaxProperties
  // What was cut from its property list; logged only if the control is made.
  std::vector<std::string> notes;

  bool operator==(const LayoutControl&) const = default;
};

struct Layout {
  PageProperties window;
  // Only the entries that fit the tables: at most kMaxControls, kPoolSize
  // of a pool, every kind known.
  std::vector<LayoutControl> controls;
  // What was refused or cut of the control list, in reading order.
  std::vector<std::string> notes;

  bool operator==(const Layout&) const = default;
};

}  // namespace pages
