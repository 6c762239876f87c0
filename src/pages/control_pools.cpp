/*
 * Hands out objects from fixed-size pools, one per control kind. Take gives the next free index of
 * a pool, or -1 when all kPoolSize objects are in use. Object maps a pool and an index to its
 * object. Reset resets each object that was taken and empties every pool. Because indexes are
 * handed out in order, used_ both counts the taken objects and marks them as the leading part of
 * the pool.
 */
#include "pages/control_pools.h"

namespace pages {

namespace {

template <typename Pool>
CControlWindow* Entry(Pool& pool, int index) {
  // A negative index or one at or past kPoolSize gives null, so Object never reaches outside a
  // pool.
  return index >= 0 && index < kPoolSize ? &pool[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

void ControlPools::Reset() {
  // Reset visits only the first used_[p] objects of each pool, the ones that were taken.
  for (size_t p = 0; p < used_.size(); ++p) {
    for (int i = 0; i < used_[p]; ++i)
      if (CControlWindow* object = Object(static_cast<PoolId>(p), i)) object->Reset();
    used_[p] = 0;
  }
}

int ControlPools::Take(PoolId pool) {
  int& used = used_[static_cast<size_t>(pool)];
  // A full pool gives -1 and its count stays as it is; indexes are not handed out again until
  // Reset.
  if (used >= kPoolSize) return -1;
  return used++;
}

CControlWindow* ControlPools::Object(PoolId pool, int index) {
  switch (pool) {
    case PoolId::kButton:
      return Entry(buttons_, index);
    case PoolId::kPicture:
      return Entry(pictures_, index);
    case PoolId::kText:
      return Entry(texts_, index);
    case PoolId::kRect:
      return Entry(rects_, index);
    case PoolId::kTextBox:
      return Entry(textBoxes_, index);
    case PoolId::kComboBox:
      return Entry(comboBoxes_, index);
    case PoolId::kRadio:
      return Entry(radios_, index);
    case PoolId::kCheckBox:
      return Entry(checkBoxes_, index);
    case PoolId::kHotspot:
      return Entry(hotspots_, index);
    case PoolId::kAnimation:
      return Entry(animations_, index);
    case PoolId::kProgress:
      return Entry(progresses_, index);
    case PoolId::kListView:
      return Entry(listViews_, index);
    case PoolId::kGroupBox:
      return Entry(groupBoxes_, index);
    case PoolId::kIcon:
      return Entry(icons_, index);
    case PoolId::kTreeView:
      return Entry(trees_, index);
    case PoolId::kFrame:
      return Entry(frames_, index);
    case PoolId::kRichText:
      return Entry(richTexts_, index);
    // kCount names no pool and falls through to null.
    case PoolId::kCount:
      break;
  }
  return nullptr;
}

}  // namespace pages
