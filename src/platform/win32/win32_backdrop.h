// The background window on Windows: a maximised top-level window whose
// erase and paint messages go to the portable painter through a canvas
// over the window's device context.
#pragma once

#include <memory>
#include <string>

#include "platform/backdrop.h"
#include "platform/win32/picture_file.h"

namespace platform::win32 {

class Win32Backdrop : public Backdrop {
 public:
  Win32Backdrop() = default;
  ~Win32Backdrop() override;
  Win32Backdrop(const Win32Backdrop&) = delete;
  Win32Backdrop& operator=(const Win32Backdrop&) = delete;

  void Show(const std::string& caption, BackdropPainter* painter) override;
  bool LoadPicture(const std::string& path, PictureSize* size) override;
  bool IsShown() const override { return window_ != nullptr; }

  // The window procedure's work, by message; true when handled.
  bool Erase(void* deviceContext);
  bool Paint();

 private:
  void* window_ = nullptr;  // HWND
  std::unique_ptr<Picture> picture_;
  BackdropPainter* painter_ = nullptr;
};

}  // namespace platform::win32
