#include "scripting/engine_library.h"

#include <string>

#include "base/process_state.h"
#include "base/text_helpers.h"
#include "config/settings_store.h"

#ifndef LOAD_LIBRARY_SEARCH_APPLICATION_DIR
#define LOAD_LIBRARY_SEARCH_APPLICATION_DIR 0x00000200
#endif
#ifndef LOAD_LIBRARY_SEARCH_USER_DIRS
#define LOAD_LIBRARY_SEARCH_USER_DIRS 0x00000400
#endif
#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

#if defined(__i386__)
// Pushes `count` words (the last first, so the first is the first argument),
// calls `entry`, and puts the stack pointer back from the frame, whatever the
// callee did with its arguments. %esi is preserved for the caller, and the
// callee preserves it in either convention.
extern "C" int32_t EngineCallWords(FARPROC entry, const EngineWord* words, uint32_t count);
asm(R"(
  .text
  .globl _EngineCallWords
  .def _EngineCallWords; .scl 2; .type 32; .endef
_EngineCallWords:
  pushl %ebp
  movl %esp, %ebp
  pushl %esi
  movl 12(%ebp), %esi
  movl 16(%ebp), %ecx
1:
  testl %ecx, %ecx
  jz 2f
  pushl -4(%esi,%ecx,4)
  decl %ecx
  jmp 1b
2:
  call *8(%ebp)
  leal -4(%ebp), %esp
  popl %esi
  popl %ebp
  ret
)");
#endif

int32_t CallEngine(FARPROC entry, std::initializer_list<EngineWord> words) {
  if (!entry || words.size() > kMaxEngineWords) return 0;
  EngineWord w[kMaxEngineWords] = {};
  size_t n = 0;
  for (EngineWord word : words) w[n++] = word;
#if defined(__i386__)
  return EngineCallWords(entry, w, static_cast<uint32_t>(n));
#else
  // One calling convention on this build; the result is the low 32 bits.
  using W = EngineWord;
  switch (n) {
    case 0:
      return reinterpret_cast<int (*)()>(entry)();
    case 1:
      return reinterpret_cast<int (*)(W)>(entry)(w[0]);
    case 2:
      return reinterpret_cast<int (*)(W, W)>(entry)(w[0], w[1]);
    case 3:
      return reinterpret_cast<int (*)(W, W, W)>(entry)(w[0], w[1], w[2]);
    case 4:
      return reinterpret_cast<int (*)(W, W, W, W)>(entry)(w[0], w[1], w[2], w[3]);
    case 5:
      return reinterpret_cast<int (*)(W, W, W, W, W)>(entry)(w[0], w[1], w[2], w[3], w[4]);
    default:
      return reinterpret_cast<int (*)(W, W, W, W, W, W)>(entry)(w[0], w[1], w[2], w[3], w[4], w[5]);
  }
#endif
}

namespace {
// A path from a drive's root ("C:\...") or a share ("\\server\..."): one
// that names a single file wherever the program runs.
bool IsFullPath(std::wstring_view path) {
  const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  const bool drive = path.size() >= 3 &&
                     ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
                     path[1] == L':' && separator(path[2]);
  const bool share = path.size() >= 3 && separator(path[0]) && separator(path[1]) && !separator(path[2]);
  return drive || share;
}

// The library the test client's settings name, when it is called
// script_engine.dll: a development engine that lives outside the program's
// folder encrypts and signs too. Only a full path is taken: a bare name or a
// relative one would be looked for along the standard search, in the
// current folder and PATH too, which loading by name keeps away from.
UniqueModule LoadEngineOfTheTestClientSettings() {
  if (Process().exeFolder.empty()) return {};
  const std::wstring named =
      ReadSettingText(Process().exeFolder + kScriptEngineIni, kScriptEngineIniSection, kDllPathKey);
  if (!IsFullPath(named) || _wcsicmp(std::wstring(FileNameOf(named)).c_str(), kEngineLibraryName) != 0) return {};
  return UniqueModule(::LoadLibraryExW(named.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}
}  // namespace

UniqueModule LoadEngineByName() {
  constexpr DWORD kSafeFolders =
      LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_USER_DIRS | LOAD_LIBRARY_SEARCH_SYSTEM32;
  UniqueModule library(::LoadLibraryExW(kEngineLibraryName, nullptr, kSafeFolders));
  if (library) return library;
  if (::GetLastError() == ERROR_INVALID_PARAMETER && !Process().exeFolder.empty()) {
    // A system without the search flags: the program's own folder only.
    const std::wstring besideProgram = Process().exeFolder + kEngineLibraryName;
    library.reset(::LoadLibraryExW(besideProgram.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (library) return library;
  }
  return LoadEngineOfTheTestClientSettings();
}
