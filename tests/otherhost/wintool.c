/* The visible top-level windows of the desktop, by their title, for the tests
   of a program that shows windows of its own:

     wintool list TITLE    the handles of those whose title is TITLE, one a
                           line ("0x..."); none is no error
     wintool close TITLE   posts WM_CLOSE to each of them, as their close box
                           does, and prints their handles; none is exit 1

   TITLE is read from the wide command line, so that a title of any letters
   arrives whole. Exit codes: 0 done, 1 nothing to close, 2 a bad command
   line. */

#include <stdint.h>
#include <stdio.h>
#include <wchar.h>

#include <windows.h>

#include <shellapi.h>

struct Search {
  const wchar_t* title;
  int close;
  int found;
};

static BOOL CALLBACK Visit(HWND window, LPARAM context) {
  struct Search* search = (struct Search*)context;
  wchar_t title[512];
  if (!IsWindowVisible(window) || GetWindowTextW(window, title, 512) <= 0 || wcscmp(title, search->title) != 0) {
    return TRUE;
  }
  if (search->close) PostMessageW(window, WM_CLOSE, 0, 0);
  printf("0x%llx\n", (unsigned long long)(uintptr_t)window);
  ++search->found;
  return TRUE;
}

int main(void) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  struct Search search = {NULL, 0, 0};
  if (argv != NULL && argc == 3 && (wcscmp(argv[1], L"list") == 0 || wcscmp(argv[1], L"close") == 0)) {
    search.title = argv[2];
    search.close = wcscmp(argv[1], L"close") == 0;
  }
  if (search.title == NULL) {
    fprintf(stderr, "usage: wintool list TITLE | wintool close TITLE\n");
    return 2;
  }
  EnumWindows(Visit, (LPARAM)&search);
  fflush(stdout);
  return search.close && search.found == 0 ? 1 : 0;
}
