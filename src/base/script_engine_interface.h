// The interface between the editor and a script engine library
// (script_engine.dll): the seven entry points and their names, the values
// they exchange, the settings file that names the library, the kernel objects
// of the test client and of the debug-trace channel. Plain declarations only,
// so that the editor, the project's own engine and the tests share this one
// header.
//
// The engine exports every entry point under its plain name with the C
// calling convention, as declared below. Paths are full UTF-16 paths; every
// result is a 32-bit integer. Values that carry pointers (message arguments,
// the fields of the records) have the build's own pointer size, so a 32-bit
// editor hosts a 32-bit engine and a 64-bit editor a 64-bit one. The editor
// does not rely on the calling convention: it passes every argument as one
// machine word and puts the stack back itself (scripting/engine_library.h).
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstddef>
#include <cstdint>

inline constexpr wchar_t kEngineLibraryName[] = L"script_engine.dll";

// The settings file beside the editor's program: section "Engine" names the
// library ("Dll Path") and what ScriptingOpen is given ("Packages",
// "Extensions Path"); the project's engine reads its own keys there too.
inline constexpr wchar_t kScriptEngineIni[] = L"script_engine.ini";
inline constexpr wchar_t kScriptEngineIniSection[] = L"Engine";
inline constexpr wchar_t kDllPathKey[] = L"Dll Path";
inline constexpr wchar_t kPackagesKey[] = L"Packages";
inline constexpr wchar_t kExtensionsPathKey[] = L"Extensions Path";

// ---- The entry points

inline constexpr char kScriptingOpen[] = "ScriptingOpen";
inline constexpr char kScriptingClose[] = "ScriptingClose";
inline constexpr char kScriptingAdd[] = "ScriptingAdd";
inline constexpr char kScriptingRemove[] = "ScriptingRemove";
inline constexpr char kScriptingCall[] = "ScriptingCall";
inline constexpr char kScriptingMessage[] = "ScriptingMessage";
inline constexpr char kScriptingEncrypt[] = "ScriptingEncrypt";

#define SCRIPT_ENGINE_CALL __cdecl

// The entry points, in the form GetProcAddress hands them out. The constant
// arguments (the "one" of ScriptingOpen, the "zero"s) are 0 or 1.
using ScriptingOpenFunction = int32_t(SCRIPT_ENGINE_CALL*)(HWND mainWindow, const wchar_t* packages,
                                                           const wchar_t* extensionsPath, int32_t one);
using ScriptingCloseFunction = int32_t(SCRIPT_ENGINE_CALL*)();
using ScriptingAddFunction = int32_t(SCRIPT_ENGINE_CALL*)(const wchar_t* scriptPath, int32_t zero);
using ScriptingRemoveFunction = int32_t(SCRIPT_ENGINE_CALL*)(const wchar_t* scriptPath, int32_t zero);
using ScriptingCallFunction = int32_t(SCRIPT_ENGINE_CALL*)(const wchar_t* scriptPath, const wchar_t* functionName,
                                                           int32_t zero, int32_t argumentCount, VARIANT* arguments);
using ScriptingMessageFunction = int32_t(SCRIPT_ENGINE_CALL*)(const wchar_t* scriptPath, int32_t code, int32_t zero,
                                                              intptr_t argument4, intptr_t argument5,
                                                              intptr_t argument6);
using ScriptingEncryptFunction = int32_t(SCRIPT_ENGINE_CALL*)(const wchar_t* sourcePath,
                                                              const wchar_t* destinationPath);

// A request's result that the library gives when it has written the result
// word (the first 32 bits of "ScriptSharedMemory") itself.
inline constexpr int32_t kResultWrittenByEngine = -1;

// ---- ScriptingMessage

// Argument 5: the ANSI function name; argument 6: a scratch int32_t. 1 when
// the script defines a global function of that name.
inline constexpr int32_t kScriptMessageHasFunction = 14;
// Argument 5: SignParameters*, all zero. The library fills in the versions of
// the script's signature; the editor ignores the result.
inline constexpr int32_t kScriptMessageReadSignature = 16;
// Argument 5: SignParameters* with the destination and the versions. 1 when
// the signed copy was written.
inline constexpr int32_t kScriptMessageWriteSigned = 17;

struct SignParameters {
  const wchar_t* destination;  // full path of the signed copy to write (message 17)
  uint32_t majorVersion;
  uint32_t minorVersion;
};

// ---- ScriptingEncrypt

inline constexpr int32_t kEncryptOk = 0;
inline constexpr int32_t kEncryptOpenFailed = 1;
inline constexpr int32_t kEncryptReadFailed = 2;
inline constexpr int32_t kEncryptAlreadyEncrypted = 3;
inline constexpr int32_t kEncryptWriteFailed = 4;

// An encrypted script file begins with these four bytes.
inline constexpr char kEncryptedMark[] = "DES!";

// ---- The timer message

// UM_TESTCLIENTRESULT, sent or posted by the library to the editor's main
// window when a script's timer is due; lParam points to the record below. The
// editor then calls the script's "EventApplicationTimer" with the timer value
// as its one VT_I4 argument.
inline constexpr UINT kTestClientResultMessage = WM_USER + 402;  // 1426
struct TestClientTimerRecord {
  int32_t unused;
  int32_t timerValue;
  const wchar_t* scriptPath;  // UTF-16, terminated
};

// Both records keep their natural layout on either build: the pointer is a
// machine word, at its natural place.
static_assert(offsetof(SignParameters, destination) == 0);
static_assert(offsetof(SignParameters, majorVersion) == sizeof(void*));
static_assert(offsetof(SignParameters, minorVersion) == sizeof(void*) + 4);
static_assert(sizeof(SignParameters) == sizeof(void*) + 8);
static_assert(offsetof(TestClientTimerRecord, timerValue) == 4);
static_assert(offsetof(TestClientTimerRecord, scriptPath) == 8);
static_assert(sizeof(TestClientTimerRecord) == 8 + sizeof(void*));

// ---- Kernel objects of the test client

// The engine creates the three events (manual reset) in ScriptingOpen; the
// editor opens them, and creates the mapping and its two hand-over events.
inline constexpr wchar_t kScriptThreadCompletedEvent[] = L"ScriptThreadCompletedEvent";
inline constexpr wchar_t kScriptThreadCallbackEvent[] = L"ScriptThreadCallbackEvent";
inline constexpr wchar_t kScriptThreadCallbackCompletedEvent[] = L"ScriptThreadCallbackCompletedEvent";
inline constexpr wchar_t kScriptSharedMemory[] = L"ScriptSharedMemory";
inline constexpr DWORD kScriptSharedMemorySize = 16384;  // the first 32 bits are the result word
inline constexpr wchar_t kTestClientEvent[] = L"TestClientEvent";
inline constexpr wchar_t kTestClientResultEvent[] = L"TestClientResultEvent";

// ---- The debug-trace channel

// The editor creates it and sets the attached event while it shows the
// trace; the script manager (here: the engine) writes one record at a time
// into the mapping, sets the debug event and waits for the complete event.
inline constexpr wchar_t kDebugTraceMapping[] = L"VelmoraScriptManagerSharedMemory";
inline constexpr DWORD kDebugTraceMappingSize = 4096;
inline constexpr wchar_t kDebugTraceEvent[] = L"VelmoraScriptDebugEvent";
inline constexpr wchar_t kDebugTraceCompleteEvent[] = L"VelmoraScriptDebugCompleteEvent";
inline constexpr wchar_t kDebugTraceAttachedEvent[] = L"VelmoraScriptDebugAttachedEvent";
inline constexpr wchar_t kDebugThreadClosedownEvent[] = L"DebugThreadClosedownEvent";
// A record: a 32-bit code, then UTF-16 text ending with a 0 unit.
inline constexpr uint32_t kTraceFunctionEntered = 4097;  // text: the function's name
inline constexpr uint32_t kTraceFunctionExited = 4098;
inline constexpr uint32_t kTraceText = 4100;  // text: one line
inline constexpr uint32_t kTraceTextOther = 4102;
inline constexpr size_t kTraceTextOffset = 4;
inline constexpr size_t kTraceTextUnits = (kDebugTraceMappingSize - kTraceTextOffset) / sizeof(wchar_t);
