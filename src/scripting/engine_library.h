// The screen reader's script engine library, as the editor calls it: every
// entry point declared in base/script_engine_interface.h is called with one
// machine word per parameter, and the library is loaded by name for the one
// call that encrypting or signing makes.
//
// Pointers go as they are and numbers are widened, so a word-sized 0 or 1
// reads the same whether the library declares that parameter as a 32-bit
// number or as a pointer, on both the 32-bit and the 64-bit build. Every
// result is a 32-bit number.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <type_traits>

#include "base/handles.h"
#include "base/script_engine_interface.h"

using EngineWord = uintptr_t;

template <typename T>
EngineWord PointerWord(T* pointer) {
  return reinterpret_cast<EngineWord>(pointer);
}
inline EngineWord NumberWord(int32_t number) { return static_cast<EngineWord>(static_cast<intptr_t>(number)); }

// At most this many words per call (ScriptingMessage takes six).
inline constexpr size_t kMaxEngineWords = 6;

// Calls an entry point with the words, the first word as its first argument.
// On the 32-bit build the stack is put back after the call, so a library
// whose entry points pop their own arguments (stdcall) is called as safely as
// one that leaves that to the caller (cdecl): the interface does not say
// which. More than kMaxEngineWords words make no call and give 0.
int32_t CallEngine(FARPROC entry, std::initializer_list<EngineWord> words);

// How many parameters an entry point of the shared header has.
template <typename Entry>
struct EntryParameters;
template <typename Result, typename... Parameters>
struct EntryParameters<Result (*)(Parameters...)> {
  static constexpr size_t count = sizeof...(Parameters);
};

// CallEngine for an entry point of the declared type: one word for each of
// its parameters, checked when the call is compiled.
template <typename Entry, typename... Words>
int32_t CallEntry(FARPROC entry, Words... words) {
  static_assert(sizeof...(Words) == EntryParameters<Entry>::count, "one word for each parameter of the entry point");
  static_assert((std::is_same_v<Words, EngineWord> && ...), "every argument is a machine word");
  return CallEngine(entry, {words...});
}

// "script_engine.dll" by name, for one call: from the program's folder, a
// folder the process added for libraries, or the system folder; failing
// those, the library that the test client's script_engine.ini names when its
// file is called script_engine.dll (a development engine kept outside the
// program's folder). The current folder and PATH are never searched, so a
// library of that name lying in a folder the user happens to work in is not
// run.
UniqueModule LoadEngineByName();

// Loads the library by name, calls one entry point and frees the library
// again. None when the library or the entry point cannot be found.
template <typename Entry, typename... Words>
std::optional<int32_t> CallEngineByName(const char* entryName, Words... words) {
  UniqueModule library = LoadEngineByName();
  if (!library) return std::nullopt;
  FARPROC entry = ::GetProcAddress(library.get(), entryName);
  if (!entry) return std::nullopt;
  return CallEntry<Entry>(entry, words...);
}
