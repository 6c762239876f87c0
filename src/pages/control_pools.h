// The page's pools: 15 pre-constructed control objects per kind (BITMAP and
// HOVER share one), each pool with its count of used entries.
#pragma once

#include <array>

#include "pages/control_kinds.h"
#include "pages/control_window.h"
#include "pages/my_button.h"
#include "pages/my_static.h"
#include "pages/new_label.h"

namespace pages {

class ControlPools {
 public:
  // Every used count back to 0 and every object forgotten.
  void Reset();
  // The next free entry of a pool, or -1 when the pool is full.
  int Take(PoolId pool);
  int Used(PoolId pool) const { return used_[static_cast<size_t>(pool)]; }
  // The object of an entry; null for an index outside the pool.
  CControlWindow* Object(PoolId pool, int index);

  template <typename T>
  T* As(PoolId pool, int index) {
    return dynamic_cast<T*>(Object(pool, index));
  }

 private:
  template <typename T>
  using Pool = std::array<T, kPoolSize>;

  Pool<CMyButton> buttons_;
  Pool<CMyStatic> pictures_;
  Pool<CNewLabel> texts_;
  Pool<CNewLabel> rects_;
  Pool<CEditBox> textBoxes_;
  Pool<CMyComboItem> comboBoxes_;
  Pool<CMyRadioButton> radios_;
  Pool<CMyRadioButton> checkBoxes_;
  Pool<CNewLabel> hotspots_;
  Pool<CNewLabel> animations_;
  Pool<CMyProgress> progresses_;
  Pool<CNewLabel> listViews_;
  Pool<CMyButton> groupBoxes_;
  Pool<CMyStatic> icons_;
  Pool<CMyTreeView> trees_;
  Pool<CMyEdge> frames_;
  Pool<CMyRichText> richTexts_;
  std::array<int, static_cast<size_t>(PoolId::kCount)> used_{};
};

}  // namespace pages
