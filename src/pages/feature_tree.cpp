// The custom-setup page's feature tree: one top-level item per feature,
// its description when it is selected, and a menu that installs it or
// leaves it out.
#include "pages/standard_page_parts.h"

namespace pages {

namespace {

constexpr int kImageInstalled = 0;
constexpr int kImageNotInstalled = 1;
constexpr int kStateInstalled = 0;
constexpr int kStateNotInstalled = 255;

// The TREEVIEW created last, which is the first one in layout order.
platform::WindowHandle FeatureTree(CImageWindow& page) {
  for (int i = 0; i < page.recordCount(); ++i)
    if (page.record(i).kind == ControlKind::kTreeView) return page.WindowOf(i);
  return platform::kNoWindow;
}

}  // namespace

void FillFeatureTree(CImageWindow& page, const IStandardPageHost& host) {
  platform::WindowHandle tree = FeatureTree(page);
  if (tree == platform::kNoWindow) return;
  platform::Widgets& w = page.platform().widgets;
  for (const std::string& name : host.FeatureTreeItems()) {
    int item = w.AddItem(tree, name);
    // Coming back to the page shows what was chosen before.
    if (host.FeatureState(name) == kStateNotInstalled)
      w.SetItemImage(tree, item, kImageNotInstalled);
  }
}

void OnFeatureSelected(CImageWindow& page, IStandardPageHost& host, int recordIndex) {
  platform::Widgets& w = page.platform().widgets;
  platform::WindowHandle tree = page.WindowOf(recordIndex);
  int item = w.SelectedItem(tree);
  const std::string name = w.ItemText(tree, item);
  if (name.empty()) return;
  platform::WindowHandle info = page.WindowByName("IDC_FEATUREINFO");
  if (info != platform::kNoWindow) {
    w.Enable(info, true);
    w.Invalidate(info);
    w.SetText(info, host.FeatureDescription(name));
  }
  int command = w.TrackPopupMenu(page.hwnd(), {kFeatureInstalledItem, kFeatureNotInstalledItem});
  if (command == 1) {
    w.SetItemImage(tree, item, kImageInstalled);
    host.SetFeatureState(name, kStateInstalled);
  } else if (command == 2) {
    w.SetItemImage(tree, item, kImageNotInstalled);
    host.SetFeatureState(name, kStateNotInstalled);
  }
}

}  // namespace pages
