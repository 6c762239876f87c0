// backdrop_probe: shows the full-screen background through the win32
// backend and reads back what reached the screen.
//   backdrop_probe [SECONDS]   prints caption, size and one line per check,
//                              then keeps the window up for SECONDS
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/background.h"
#include "platform/win32/win32_platform.h"

namespace {

// A 20 x 20 bitmap of one colour, bottom-up rows of blue, green, red.
void WriteBitmap(const std::string& path, BYTE red, BYTE green, BYTE blue) {
  // A row of 20 pixels takes 60 bytes, already a multiple of four, so the rows need no padding and
  // the pixel data is 60 * 20 = 1200 bytes.
  const int side = 20, rowBytes = side * 3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + rowBytes * side;
  info.biSize = sizeof info;
  info.biWidth = side;
  info.biHeight = side;
  info.biPlanes = 1;
  // The value-initialised header leaves biCompression at zero (BI_RGB), so the pixels are stored
  // uncompressed with no palette.
  info.biBitCount = 24;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  for (int i = 0; i < side * side; ++i) {
    const char pixel[3] = {static_cast<char>(blue), static_cast<char>(green),
                           static_cast<char>(red)};
    out.write(pixel, 3);
  }
}

// This thread's messages are dispatched for the given time so that windows made on this thread get
// created and painted.
void Pump(DWORD milliseconds) {
  DWORD end = GetTickCount() + milliseconds;
  while (GetTickCount() < end) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(10);
  }
}

// The channels are compared one by one, because COLORREF keeps red in its low byte.
bool Same(COLORREF seen, platform::Colour wanted) {
  return GetRValue(seen) == wanted.red && GetGValue(seen) == wanted.green &&
         GetBValue(seen) == wanted.blue;
}

}  // namespace

int main(int argc, char** argv) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string tempFolder(temp);
  // GetTempPathA ends its path with a backslash; it is dropped so that joined paths have a single
  // separator.
  if (!tempFolder.empty() && tempFolder.back() == '\\') tempFolder.pop_back();
  std::string run = tempFolder + "\\qnbackdrop";
  CreateDirectoryA(run.c_str(), nullptr);
  // Keys 3 and 4 carry the same two colours that the gradient check below passes to
  // GradientRowColour.
  std::ofstream(run + "\\setup.inf", std::ios::binary)
      << "[BACKGROUND]\r\n0=1\r\n1=Tallyo Notes\r\n2=v2\r\n3=0x00,0x00,0xFF\r\n"
         "4=0xFF,0x00,0x00\r\n5=art\\side.bmp\r\n";
  // The picture is pure green, the colour the check at (15, 15) looks for.
  WriteBitmap(run + "\\side.bmp", 0, 255, 0);

  platform::win32::Win32Platform system;
  app::SetupState state;
  state.scriptFile = run + "\\setup.inf";
  state.runFolderName = "qnbackdrop";
  app::CBackground background(system.platform());
  // Only the first "<TempFolder>", 12 characters long, is replaced with the temporary folder.
  background.PrepareBackground(state, [&](const std::string& text) {
    std::string out = text;
    size_t at = out.find("<TempFolder>");
    if (at != std::string::npos) out.replace(at, 12, tempFolder);
    return out;
  });
  // 800 ms of pumping lets the window be created, shown and painted before it is looked up and
  // read back.
  Pump(800);

  HWND window = FindWindowA("QuillonBackdrop", nullptr);
  if (!window) {
    std::printf("no window\n");
    return 1;
  }
  char caption[256] = "";
  GetWindowTextA(window, caption, sizeof caption);
  RECT client;
  GetClientRect(window, &client);
  int width = client.right, height = client.bottom;
  std::printf("caption=%s\n", caption);
  std::printf("maximised=%d\n", IsZoomed(window) ? 1 : 0);
  HDC dc = GetDC(window);
  bool gradient = true;
  // Top, middle and bottom rows are each compared, at the centre column, with the colour
  // GradientRowColour gives for that row and height.
  for (int row : {0, height / 2, height - 1}) {
    platform::Colour wanted = app::GradientRowColour({0, 0, 255}, {255, 0, 0}, row, height);
    COLORREF seen = GetPixel(dc, width / 2, row);
    if (!Same(seen, wanted)) {
      // COLORREF prints as 0x00BBGGRR, so the wanted colour is printed blue, green, red for the
      // two to line up.
      std::printf("row %d: %06lx, wanted %02x%02x%02x\n", row, static_cast<unsigned long>(seen),
                  wanted.blue, wanted.green, wanted.red);
      gradient = false;
    }
  }
  std::printf("gradient=%s\n", gradient ? "ok" : "wrong");
  std::printf("picture=%s\n", Same(GetPixel(dc, 15, 15), {0, 255, 0}) ? "ok" : "missing");
  // White title pixels right of and below (24, 14); none above the title.
  int white = 0;
  // This area is 276 by 46 pixels; more than 50 white pixels count as a drawn title.
  for (int y = 14; y < 60; ++y)
    for (int x = 24; x < 300; ++x) white += GetPixel(dc, x, y) == RGB(255, 255, 255);
  std::printf("title=%s\n", white > 50 ? "drawn" : "missing");
  int subtitle = 0;
  // This area is 60 by 25 pixels near the bottom right; more than 5 white pixels count as a drawn
  // subtitle.
  for (int y = height - 75; y < height - 50; ++y)
    for (int x = width - 160; x < width - 100; ++x)
      subtitle += GetPixel(dc, x, y) == RGB(255, 255, 255);
  std::printf("subtitle=%s\n", subtitle > 5 ? "drawn" : "missing");
  ReleaseDC(window, dc);
  std::fflush(stdout);
  // The optional seconds keep the window up and still pumped, so it keeps repainting while someone
  // looks at it.
  if (argc > 1) Pump(static_cast<DWORD>(std::atoi(argv[1])) * 1000);
  return 0;
}
