/* Stand-in for the demo product's program: shows who it is and the note it
   was opened with, so a file association and a shortcut can be checked. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  char text[512];
  (void)instance;
  (void)previous;
  (void)show;
  wsprintfA(text, "Tallyo Notes 2.4.1\r\n\r\nOpened with: %s",
            command_line && *command_line ? command_line : "(no note)");
  MessageBoxA(NULL, text, "Tallyo Notes", MB_OK | MB_ICONINFORMATION);
  return 0;
}
