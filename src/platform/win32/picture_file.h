// A picture file decoded by the system picture loader (BMP, JPEG, GIF,
// icons, metafiles), kept as the loader's object so that it can be drawn
// at any size and with its transparent parts left alone.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

struct IPicture;

namespace platform::win32 {

class Picture {
 public:
  // Null when the file cannot be read or decoded.
  static std::unique_ptr<Picture> Load(const std::string& path);
  // The same for a picture already in memory.
  static std::unique_ptr<Picture> FromBytes(const std::string& bytes);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Draws the whole picture into the rectangle (stretched when the sizes
  // differ); transparent parts keep what the device context already holds.
  void Render(HDC dc, int x, int y, int cx, int cy) const;

 private:
  explicit Picture(IPicture* picture);
  // Decodes the global memory and frees it in every case.
  static std::unique_ptr<Picture> Decode(HGLOBAL memory, DWORD size);

  IPicture* picture_ = nullptr;
  long himetricWidth_ = 0, himetricHeight_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace platform::win32
