/* A library for file actions: records what it was called with in the file
   QN_DLL_RECORD names and returns the number in QN_DLL_RESULT. */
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
  /* The whole buffer is the library's to write. */
  folder[254] = '\0';
  n = GetEnvironmentVariableA("QN_DLL_RESULT", result, sizeof result);
  return n > 0 && n < sizeof result ? atoi(result) : 0;
}
