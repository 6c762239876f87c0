/*
 * Decodes picture files or in-memory bytes through the system picture loader and measures them in
 * screen pixels. Load and FromBytes each put the bytes into movable global memory and hand it to
 * Decode. Decode wraps the memory in a stream that frees it on release, lets the loader read it,
 * and keeps the resulting object in a Picture. The constructor converts the loader's HIMETRIC size
 * to pixels at the screen's current resolution, so width() and height() reflect the resolution at
 * load time.
 */
#include "platform/win32/picture_file.h"

#include <ocidl.h>
#include <olectl.h>

namespace platform::win32 {

namespace {

// Setup pictures are banners and splash screens; anything larger than this
// is refused rather than read whole into memory.
constexpr DWORD kMaxPictureBytes = 64u << 20;

// HIMETRIC (0.01 mm) to pixels at the screen's resolution, rounded.
int ToPixels(long himetric, int pixelsPerInch) {
  // Adding 1270, half of 2540, rounds to nearest: 2540 HIMETRIC at 96 pixels per inch gives
  // (243840 + 1270) / 2540 = 96. The 64-bit product avoids overflow for large sizes.
  return static_cast<int>((static_cast<long long>(himetric) * pixelsPerInch + 1270) / 2540);
}

// The whole file in movable global memory, as the stream over it needs.
HGLOBAL ReadWhole(const std::string& path, DWORD* size) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER length{};
  HGLOBAL memory = nullptr;
  // An empty file, a file over 64 MiB or a failed size query gives null without allocating.
  if (GetFileSizeEx(file, &length) && length.QuadPart > 0 && length.QuadPart <= kMaxPictureBytes) {
    *size = static_cast<DWORD>(length.QuadPart);
    memory = GlobalAlloc(GMEM_MOVEABLE, *size);
    void* bytes = memory ? GlobalLock(memory) : nullptr;
    DWORD read = 0;
    // A short read counts as a failure, so a file truncated while being read is never decoded as a
    // partial picture.
    bool complete = bytes && ReadFile(file, bytes, *size, &read, nullptr) && read == *size;
    if (bytes) GlobalUnlock(memory);
    if (!complete && memory) {
      GlobalFree(memory);
      memory = nullptr;
    }
  }
  CloseHandle(file);
  return memory;
}

}  // namespace

std::unique_ptr<Picture> Picture::Load(const std::string& path) {
  DWORD size = 0;
  HGLOBAL memory = ReadWhole(path, &size);
  // Read or allocation failure is reported as null, the same as a decode failure.
  if (!memory) return nullptr;
  return Decode(memory, size);
}

std::unique_ptr<Picture> Picture::FromBytes(const std::string& bytes) {
  // The same bounds as for files: empty input and input over 64 MiB are refused.
  if (bytes.empty() || bytes.size() > kMaxPictureBytes) return nullptr;
  const DWORD size = static_cast<DWORD>(bytes.size());
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return nullptr;
  void* target = GlobalLock(memory);
  if (!target) {
    GlobalFree(memory);
    return nullptr;
  }
  CopyMemory(target, bytes.data(), size);
  GlobalUnlock(memory);
  return Decode(memory, size);
}

std::unique_ptr<Picture> Picture::Decode(HGLOBAL memory, DWORD size) {
  IStream* stream = nullptr;
  // With fDeleteOnRelease TRUE the stream owns the memory from here on. Only when the stream
  // cannot be made is the memory freed by hand.
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    GlobalFree(memory);
    return nullptr;
  }
  IPicture* picture = nullptr;
  HRESULT hr = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                              reinterpret_cast<void**>(&picture));
  // Releasing the stream frees the global memory. The loaded picture does not depend on it.
  stream->Release();
  if (FAILED(hr) || !picture) return nullptr;
  std::unique_ptr<Picture> loaded(new Picture(picture));
  // A picture that measures zero pixels in either direction is dropped, and the unique_ptr
  // releases the loader's object.
  if (loaded->width_ <= 0 || loaded->height_ <= 0) return nullptr;
  return loaded;
}

Picture::Picture(IPicture* picture) : picture_(picture) {
  picture_->get_Width(&himetricWidth_);
  picture_->get_Height(&himetricHeight_);
  // Pixel size uses the screen's logical resolution separately for each axis.
  HDC screen = GetDC(nullptr);
  width_ = ToPixels(himetricWidth_, GetDeviceCaps(screen, LOGPIXELSX));
  height_ = ToPixels(himetricHeight_, GetDeviceCaps(screen, LOGPIXELSY));
  ReleaseDC(nullptr, screen);
}

Picture::~Picture() {
  if (picture_) picture_->Release();
}

void Picture::Render(HDC dc, int x, int y, int cx, int cy) const {
  // The source rectangle runs bottom-up in HIMETRIC.
  picture_->Render(dc, x, y, cx, cy, 0, himetricHeight_, himetricWidth_, -himetricHeight_, nullptr);
}

}  // namespace platform::win32
