/* Ends a moment after it starts and leaves the file named by its first
   argument: a caller that waited for it finds the file. */
#include <stdio.h>
#include <windows.h>

int main(int argc, char** argv) {
  Sleep(1500);
  if (argc > 1) {
    FILE* f = fopen(argv[1], "wb");
    if (f) {
      fputs("ended\n", f);
      fclose(f);
    }
  }
  return 0;
}
