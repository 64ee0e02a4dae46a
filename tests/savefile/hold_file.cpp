// Another program that holds a file open, sharing it with nobody, as long as the test
// wants: hold_file FILE HELD RELEASE opens FILE, creates HELD, and waits until RELEASE
// exists. Windows only, where the sharing mode of an open file binds every other opener.

#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  if (std::FILE* held = _wfopen(argv[2], L"w")) {
    std::fclose(held);
  } else {
    return 4;
  }
  while (GetFileAttributesW(argv[3]) == INVALID_FILE_ATTRIBUTES) Sleep(20);
  CloseHandle(file);
  return 0;
}
