/* A stand-in gnuplot.exe for the Windows build's tests of --plot: run as
 * modelhost runs gnuplot (-c SCRIPT OUTPUT DATA TITLE SUMMARY BAND), it
 * keeps the script, the data and the three texts beside itself (files
 * script, data and texts) and writes "plot" as the plot. */
#include <stdio.h>
#include <wchar.h>
#include <windows.h>
#include <shellapi.h>

static void besideMe(wchar_t* path, const wchar_t* name) {
  DWORD length = GetModuleFileNameW(NULL, path, MAX_PATH);
  while (length > 0 && path[length - 1] != L'\\' && path[length - 1] != L'/') --length;
  path[length] = 0;
  wcscat(path, name);
}

int main(void) {
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
  wchar_t kept[MAX_PATH + 16];
  FILE* file;
  int k;
  if (!argv || count < 8) return 2;
  besideMe(kept, L"script");
  if (!CopyFileW(argv[2], kept, FALSE)) return 3;
  besideMe(kept, L"data");
  if (!CopyFileW(argv[4], kept, FALSE)) return 3;
  besideMe(kept, L"texts");
  file = _wfopen(kept, L"wb");
  if (!file) return 4;
  for (k = 5; k <= 7; ++k) {
    char text[4096];
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, argv[k], -1, text, sizeof text, NULL, NULL);
    if (bytes > 0) fputs(text, file);
    fputc('\n', file);
  }
  fclose(file);
  file = _wfopen(argv[3], L"wb");
  if (!file) return 5;
  fputs("plot\n", file);
  return fclose(file) == 0 ? 0 : 5;
}
