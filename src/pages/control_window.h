// The part every page control shares: its window in the widgets service and
// the calls any control answers.
#pragma once

#include <string>

#include "platform/widgets.h"

namespace pages {

class CControlWindow {
 public:
  virtual ~CControlWindow() = default;

  // Makes the control's window on the page; false when the system refused.
  bool Create(platform::Widgets& widgets, platform::WindowHandle page,
              const platform::ControlSpec& layout);
  // Forgets the window (it dies with its page) and any state of the class.
  virtual void Reset();

  platform::WindowHandle hwnd() const { return hwnd_; }
  int id() const { return id_; }
  bool created() const { return hwnd_ != platform::kNoWindow; }

  void SetText(const std::string& text);
  std::string Text() const;
  void SendFont(const platform::FontSpec& font);
  void Show(int command);
  void Enable(bool enabled);
  void ModifyStyle(uint32_t remove, uint32_t add);
  void ModifyStyleEx(uint32_t remove, uint32_t add);
  void Invalidate();

 protected:
  platform::Widgets* widgets_ = nullptr;
  platform::WindowHandle hwnd_ = platform::kNoWindow;
  int id_ = 0;
};

// The plain wrappers: nothing beyond the system control.
class CMyEdge : public CControlWindow {};
class CMyTreeView : public CControlWindow {};
class CEditBox : public CControlWindow {};
class CMyComboItem : public CControlWindow {};
class CMyProgress : public CControlWindow {};
class CMyRichText : public CControlWindow {};

}  // namespace pages
