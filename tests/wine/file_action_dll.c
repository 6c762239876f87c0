/* A library for file actions: records what it was called with in the file
   QN_DLL_RECORD names and returns the number in QN_DLL_RESULT. With
   QN_DLL_HOLD_MS it takes that long, as a library with real work does, and
   then adds "released" to the record: the caller's thread is held meanwhile. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

__declspec(dllexport) int WINAPI Decide(int zero, char* folder) {
  char path[MAX_PATH];
  char result[16];
  DWORD n = GetEnvironmentVariableA("QN_DLL_RECORD", path, sizeof path);
  if (n > 0 && n < sizeof path) {
    FILE* f = fopen(path, "wb");
    if (f) {
      fprintf(f, "zero=%d folder=%s\n", zero, folder);
      fclose(f);
    }
  }
  n = GetEnvironmentVariableA("QN_DLL_HOLD_MS", result, sizeof result);
  if (n > 0 && n < sizeof result) {
    Sleep((DWORD)atoi(result));
    n = GetEnvironmentVariableA("QN_DLL_RECORD", path, sizeof path);
    if (n > 0 && n < sizeof path) {
      FILE* f = fopen(path, "ab");
      if (f) {
        fputs("released\n", f);
        fclose(f);
      }
    }
  }
  /* The whole buffer is the library's to write. */
  folder[254] = '\0';
  n = GetEnvironmentVariableA("QN_DLL_RESULT", result, sizeof result);
  return n > 0 && n < sizeof result ? atoi(result) : 0;
}
