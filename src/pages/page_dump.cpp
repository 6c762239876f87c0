/*
 * Renders a page as text for inspection. The first line holds the layout name, the caption and the
 * window bounds. After it comes one line per control record, giving its index, name, kind keyword,
 * window id, bounds, text, and its visible, enabled and check states. Everything except name, kind
 * and id is read back from the widgets service, not from the layout.
 */
#include "pages/page_dump.h"

#include <sstream>

namespace pages {

const char* KindKeyword(ControlKind kind) {
  return InfoOf(kind).keyword;
}

std::string DumpPage(CImageWindow& page) {
  platform::Widgets& w = page.platform().widgets;
  std::ostringstream out;
  platform::Rect r = w.Bounds(page.hwnd());
  out << "page " << page.layoutName() << " \"" << w.Text(page.hwnd()) << "\" at (" << r.left << ","
      << r.top << ") size " << r.Width() << "x" << r.Height() << "\n";
  for (int i = 0; i < page.recordCount(); ++i) {
    const ControlRecord& rec = page.record(i);
    platform::WindowHandle h = page.WindowOf(i);
    platform::Rect b = w.Bounds(h);
    int check = w.Check(h);
    // A password field shows its mask, never what was typed.
    std::string text = w.Text(h);
    // Masking keeps the length: a five-character password prints as five asterisks.
    if (w.Style(h) & platform::kEsPassword) text.assign(text.size(), '*');
    out << "  " << i << " " << rec.name << " " << KindKeyword(rec.kind) << " " << rec.windowId
        << " (" << b.left << "," << b.top << "," << b.right << "," << b.bottom << ") \"" << text
        << "\" " << (w.IsVisible(h) ? "visible" : "hidden") << " "
        << (w.IsEnabled(h) ? "enabled" : "disabled") << " "
        << (check == platform::kChecked         ? "checked"
            : check == platform::kIndeterminate ? "indeterminate"
                                                : "unchecked")
        << "\n";
  }
  return out.str();
}

}  // namespace pages
