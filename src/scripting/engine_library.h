// The screen reader's script engine library: how its entry points are called,
// the records it exchanges with the editor, and loading it by name for the
// one call that encrypting or signing makes.
//
// Every argument travels as one machine word. Pointers go as they are and
// numbers are widened, so a word-sized 0 or 1 reads the same whether the
// library declares that parameter as a 32-bit number or as a pointer, on both
// the 32-bit and the 64-bit build. Every result is a 32-bit number.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "base/handles.h"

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
// one that leaves that to the caller (cdecl). More than kMaxEngineWords words
// make no call and give 0.
int32_t CallEngine(FARPROC entry, std::initializer_list<EngineWord> words);

inline constexpr wchar_t kEngineLibraryName[] = L"script_engine.dll";

// The entry points, found by these names.
inline constexpr char kScriptingOpen[] = "ScriptingOpen";
inline constexpr char kScriptingClose[] = "ScriptingClose";
inline constexpr char kScriptingAdd[] = "ScriptingAdd";
inline constexpr char kScriptingRemove[] = "ScriptingRemove";
inline constexpr char kScriptingCall[] = "ScriptingCall";
inline constexpr char kScriptingMessage[] = "ScriptingMessage";
inline constexpr char kScriptingEncrypt[] = "ScriptingEncrypt";

// ScriptingMessage codes.
inline constexpr int32_t kMessageFunctionDefined = 14;  // argument 5: ANSI function name; argument 6: int32_t*
inline constexpr int32_t kMessagePrepareSigning = 16;   // argument 5: SignParameters*, all zero
inline constexpr int32_t kMessageSign = 17;             // argument 5: SignParameters*, destination and version

// A request's result that the library gives when it has written the result
// word itself.
inline constexpr int32_t kResultWrittenByEngine = -1;

// Handed to the library with messages 16 and 17; it reads and writes it.
struct SignParameters {
  const wchar_t* destination;  // full path of the signed copy
  uint32_t major;
  uint32_t minor;
};

// What UM_TESTCLIENTRESULT's lParam points to: the library's timer tick for
// one script.
struct TimerRecord {
  int32_t unused;
  int32_t timerValue;
  const wchar_t* scriptPath;  // UTF-16, terminated
};

// Both records keep the library's natural layout on either build: the
// pointer is a machine word, at its natural place.
static_assert(offsetof(SignParameters, destination) == 0);
static_assert(offsetof(SignParameters, major) == sizeof(void*));
static_assert(offsetof(SignParameters, minor) == sizeof(void*) + 4);
static_assert(sizeof(SignParameters) == sizeof(void*) + 8);
static_assert(offsetof(TimerRecord, timerValue) == 4);
static_assert(offsetof(TimerRecord, scriptPath) == 8);
static_assert(sizeof(TimerRecord) == 8 + sizeof(void*));

// "script_engine.dll" by name, for one call: from the program's folder, a
// folder the process added for libraries, or the system folder. The current
// folder and PATH are never searched, so a library of that name lying in a
// folder the user happens to work in is not run.
UniqueModule LoadEngineByName();

// Loads the library by name, calls one entry point and frees the library
// again. None when the library or the entry point cannot be found.
std::optional<int32_t> CallEngineByName(const char* entryName, std::initializer_list<EngineWord> words);
