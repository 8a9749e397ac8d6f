// The interface between the editor and a script engine library
// (script_engine.dll): the seven entry points, the values they exchange, the
// kernel objects of the test client and the debug-trace channel. Plain
// declarations only, so that the editor, the engine and the tests can share
// this one header.
//
// Every entry point uses the C calling convention and is exported under its
// plain name. Paths are full UTF-16 paths; every result is a 32-bit integer.
// Values that carry pointers (message arguments, the fields below) have the
// build's own pointer size, so a 32-bit editor hosts a 32-bit engine and a
// 64-bit editor a 64-bit one.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>

#define SCRIPT_ENGINE_CALL __cdecl

// Message codes of ScriptingMessage.
inline constexpr int kScriptMessageHasFunction = 14;    // argument 5: ANSI name; 1 when the script defines it
inline constexpr int kScriptMessageReadSignature = 16;  // argument 5: SignParameters*; fills the versions
inline constexpr int kScriptMessageWriteSigned = 17;    // argument 5: SignParameters*; 1 when written

// Argument 5 of messages 16 and 17.
struct SignParameters {
  const wchar_t* destination;  // the signed copy to write (message 17)
  uint32_t majorVersion;
  uint32_t minorVersion;
};

// Results of ScriptingEncrypt.
inline constexpr int kEncryptOk = 0;
inline constexpr int kEncryptOpenFailed = 1;
inline constexpr int kEncryptReadFailed = 2;
inline constexpr int kEncryptAlreadyEncrypted = 3;
inline constexpr int kEncryptWriteFailed = 4;

// An encrypted script file begins with these four bytes.
inline constexpr char kEncryptedMark[] = "DES!";

// Posted by the engine to the editor's main window when a script's timer is
// due; lParam points to a TestClientTimerRecord that stays valid while the
// engine is open. The editor then calls the script's "EventApplicationTimer"
// with the timer value as its one VT_I4 argument.
inline constexpr UINT kTestClientResultMessage = WM_USER + 402;  // 1426
struct TestClientTimerRecord {
  int32_t unused;
  int32_t timerValue;
  const wchar_t* scriptPath;
};

// Kernel objects of the test client. The engine creates the three events
// (manual reset) and the mapping in ScriptingOpen; the editor opens them.
inline constexpr wchar_t kScriptThreadCompletedEvent[] = L"ScriptThreadCompletedEvent";
inline constexpr wchar_t kScriptThreadCallbackEvent[] = L"ScriptThreadCallbackEvent";
inline constexpr wchar_t kScriptThreadCallbackCompletedEvent[] = L"ScriptThreadCallbackCompletedEvent";
inline constexpr wchar_t kScriptSharedMemory[] = L"ScriptSharedMemory";
inline constexpr DWORD kScriptSharedMemorySize = 16384;  // the first 32 bits are the result word
inline constexpr wchar_t kTestClientEvent[] = L"TestClientEvent";
inline constexpr wchar_t kTestClientResultEvent[] = L"TestClientResultEvent";

// The debug-trace channel: the editor creates it and sets the attached event
// while it shows the trace; the engine writes one record at a time into the
// mapping, sets the debug event and waits for the complete event.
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

// The entry points, in the form GetProcAddress hands them out.
using ScriptingOpenFunction = int(SCRIPT_ENGINE_CALL*)(HWND mainWindow, const wchar_t* packages,
                                                       const wchar_t* extensionsPath, int one);
using ScriptingCloseFunction = int(SCRIPT_ENGINE_CALL*)();
using ScriptingAddFunction = int(SCRIPT_ENGINE_CALL*)(const wchar_t* scriptPath, int zero);
using ScriptingRemoveFunction = int(SCRIPT_ENGINE_CALL*)(const wchar_t* scriptPath, int zero);
using ScriptingCallFunction = int(SCRIPT_ENGINE_CALL*)(const wchar_t* scriptPath, const wchar_t* functionName, int zero,
                                                       int argumentCount, VARIANT* arguments);
using ScriptingMessageFunction = int(SCRIPT_ENGINE_CALL*)(const wchar_t* scriptPath, int code, int zero,
                                                          intptr_t argument4, intptr_t argument5, intptr_t argument6);
using ScriptingEncryptFunction = int(SCRIPT_ENGINE_CALL*)(const wchar_t* sourcePath, const wchar_t* destinationPath);

// The settings file the editor reads "Dll Path", "Packages" and "Extensions
// Path" from; the engine reads its own keys from the same section.
inline constexpr wchar_t kScriptEngineIni[] = L"script_engine.ini";
inline constexpr wchar_t kScriptEngineIniSection[] = L"Engine";
