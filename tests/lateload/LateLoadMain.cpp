// A program that links none of the project's libraries. After main has
// begun it starts a thread, and that thread opens the library given on the
// command line with dlopen (which loads the runtime, the module and the
// siblings with it) and opens and closes a tree window through it. Exits 0
// only when that worked.
//
// Libraries named after it are opened first, in order, each for as long as
// static TLS has room for it: they use up what a library that insists on
// static TLS would need, as other libraries of a long-running process may.

#include <dlfcn.h>

#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s LIBRARY [STATIC-TLS-USER...]\n", argv[0]);
    return 2;
  }
  int status = 1;
  std::thread late([&] {
    int users = 0;
    for (int i = 2; i < argc; ++i) {
      if (dlopen(argv[i], RTLD_NOW | RTLD_LOCAL) != nullptr) ++users;
    }
    if (argc > 2) std::printf("static TLS taken by %d of %d libraries\n", users, argc - 2);
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      std::printf("dlopen failed: %s\n", dlerror());
      return;
    }
    using Check = int (*)(char*, int);
    auto check = reinterpret_cast<Check>(dlsym(library, "OpenAndCloseOneTree"));
    if (check == nullptr) {
      std::printf("no OpenAndCloseOneTree: %s\n", dlerror());
      return;
    }
    char report[256] = "";
    status = check(report, sizeof report);
    std::printf("%s\n", report);
    // The library stays loaded: its threads' ends still run its code.
  });
  late.join();
  return status;
}
