// A DLL named as the module, planted where a careless program would find it
// (its current folder, a folder on PATH): it says so on standard error as it
// loads, and its entry points end the process with exit 42, so that a suite
// that loaded it cannot pass for one that did not.
#include <windows.h>

namespace {

void Say(const char* text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(lstrlenA(text)), &written, nullptr);
}

void End() {
  Say("planted module called\n");
  ExitProcess(42);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) Say("planted module loaded\n");
  return TRUE;
}

extern "C" __declspec(dllexport) void INIT(void*, void*) { End(); }
extern "C" __declspec(dllexport) void KILL() { End(); }
extern "C" __declspec(dllexport) void TreeApp() { End(); }
