/* A program of someone else's that shows the administration tree. It loads
   the module with the system's own loader and knows nothing of it but the
   names and signatures of its three entry points.

     otherhost [--trees N] [--no-kill]

   INIT on the main thread, TreeApp on N threads of its own (a tree window
   each; a call returns when its window is closed), then KILL. Exit codes: 0
   done, 2 a bad option, the module or one of its entry points not found. */

#define _POSIX_C_SOURCE 200809L /* readlink, PATH_MAX */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <limits.h>
#include <pthread.h>
#include <unistd.h>
#endif

/* The entry points use the C calling convention, which 32-bit Windows must be
   told; the other systems have one convention only. */
#if defined(_WIN32) && !defined(_WIN64)
#define ENTRY __cdecl
#else
#define ENTRY
#endif
typedef void(ENTRY* InitEntry)(void* errors, void* ini);
typedef void(ENTRY* Entry)(void);

enum { kMaxTrees = 16 };
static Entry tree_app;

static int Fail(const char* what, const char* detail) {
  fprintf(stderr, "otherhost: %s%s\n", what, detail);
  return 2;
}

static void ShowTree(void) {
  tree_app();
  printf("TreeApp returned\n");
  fflush(stdout);
}

#ifdef _WIN32
/* tavrix.dll from the program's own folder, by its full path, and the DLLs it
   needs from beside it and the system: never a DLL of that name elsewhere. */
static void* OpenModule(void) {
  wchar_t path[MAX_PATH + 16];
  DWORD length = GetModuleFileNameW(NULL, path, MAX_PATH);
  wchar_t* slash = wcsrchr(path, L'\\');
  if (length == 0 || length == MAX_PATH || slash == NULL) return NULL;
  wcscpy(slash + 1, L"tavrix.dll");
  return LoadLibraryExW(path, NULL, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}
static const char* LoadError(void) {
  static char text[64];
  snprintf(text, sizeof text, "tavrix.dll beside the program, error %lu", GetLastError());
  return text;
}
static Entry Find(void* module, const char* name) { return (Entry)GetProcAddress((HMODULE)module, name); }
static DWORD WINAPI TreeThread(LPVOID unused) {
  (void)unused;
  ShowTree();
  return 0;
}
#else
/* libtavrix.so from the program's own folder, else from ../lib beside it,
   where a build puts its libraries. */
static void* OpenModule(void) {
  char path[PATH_MAX + 32];
  ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
  if (length <= 0 || length >= PATH_MAX) return NULL;
  path[length] = '\0';
  char* slash = strrchr(path, '/');
  strcpy(slash + 1, "libtavrix.so");
  void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (module == NULL) {
    strcpy(slash + 1, "../lib/libtavrix.so");
    module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  }
  return module;
}
static const char* LoadError(void) { return dlerror(); }
static Entry Find(void* module, const char* name) { return (Entry)dlsym(module, name); }
static void* TreeThread(void* unused) {
  (void)unused;
  ShowTree();
  return NULL;
}
#endif

int main(int argc, char** argv) {
  int trees = 1, call_kill = 1;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--trees") == 0 && i + 1 < argc) {
      trees = atoi(argv[++i]);
      if (trees < 1 || trees > kMaxTrees) return Fail("--trees takes 1 to 16, not ", argv[i]);
    } else if (strcmp(argv[i], "--no-kill") == 0) {
      call_kill = 0;
    } else {
      return Fail("usage: otherhost [--trees N] [--no-kill]; unknown option ", argv[i]);
    }
  }
  void* module = OpenModule();
  if (module == NULL) return Fail("cannot load the module: ", LoadError());
  InitEntry init = (InitEntry)Find(module, "INIT");
  Entry kill = Find(module, "KILL");
  tree_app = Find(module, "TreeApp");
  if (init == NULL) return Fail("the module exports no ", "INIT");
  if (kill == NULL) return Fail("the module exports no ", "KILL");
  if (tree_app == NULL) return Fail("the module exports no ", "TreeApp");

  init(NULL, NULL);
#ifdef _WIN32
  HANDLE threads[kMaxTrees];
  for (int i = 0; i < trees; ++i) {
    if ((threads[i] = CreateThread(NULL, 0, TreeThread, NULL, 0, NULL)) == NULL)
      return Fail("cannot start a thread", "");
  }
  WaitForMultipleObjects(trees, threads, TRUE, INFINITE);
#else
  pthread_t threads[kMaxTrees];
  for (int i = 0; i < trees; ++i) {
    if (pthread_create(&threads[i], NULL, TreeThread, NULL) != 0) return Fail("cannot start a thread", "");
  }
  for (int i = 0; i < trees; ++i) pthread_join(threads[i], NULL);
#endif
  if (call_kill) {
    kill();
    printf("KILL returned\n");
    fflush(stdout);
  }
  return 0;
}
