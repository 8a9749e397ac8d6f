// The seven entry points of script_engine.dll. Each checks what the editor
// hands over (null pointers, lengths, counts) before the engine uses it.
#include <windows.h>

#include <memory>
#include <type_traits>

#include "engine/stub_names.h"
#include "engine/encrypted_script.h"
#include "engine/engine.h"
#include "engine/engine_files.h"
#include "engine/engine_settings.h"
#include "engine/engine_text.h"
#include "base/script_engine_interface.h"
#include "engine/signed_script.h"
#include "engine/variant_arguments.h"

#define SCRIPT_ENGINE_EXPORT extern "C" __declspec(dllexport)

namespace {
// The longest path or name taken from the editor.
constexpr size_t kLongestText = 32767;
constexpr int kMostArguments = 256;

// The open engine; no static owner, so nothing waits on a thread while the
// library is being unloaded.
SRWLOCK engineLock = SRWLOCK_INIT;
std::shared_ptr<Engine>* openEngine = nullptr;

std::shared_ptr<Engine> CurrentEngine() {
  AcquireSRWLockShared(&engineLock);
  std::shared_ptr<Engine> engine = openEngine ? *openEngine : nullptr;
  ReleaseSRWLockShared(&engineLock);
  return engine;
}

bool ReadText(const wchar_t* text, std::wstring& out) {
  if (!text) return false;
  size_t length = BoundedLength(text, kLongestText + 1);
  if (length > kLongestText) return false;
  out.assign(text, length);
  return true;
}

bool ReadPath(const wchar_t* text, std::wstring& out) { return ReadText(text, out) && !out.empty(); }

HMODULE ThisLibrary() {
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&CurrentEngine), &self);
  return self;
}

// Messages 16 and 17 get their record from the editor's own memory.
SignParameters* SignParametersAt(intptr_t address) {
  auto* parameters = reinterpret_cast<SignParameters*>(address);
  return parameters;
}
}  // namespace

SCRIPT_ENGINE_EXPORT int32_t SCRIPT_ENGINE_CALL ScriptingOpen(HWND mainWindow, const wchar_t* packages,
                                                              const wchar_t* extensionsPath, int32_t) {
  if (CurrentEngine()) return 1;
  Engine::Setup setup;
  setup.mainWindow = mainWindow;
  if (packages && !ReadText(packages, setup.packages)) return 0;
  if (extensionsPath && !ReadText(extensionsPath, setup.extensionsPath)) return 0;
  HMODULE self = ThisLibrary();
  setup.settings = ReadEngineSettings(EngineSettingsPath(self));
  setup.stubNames = ReadStubNames(ModuleFolder(self) + L"APIData.dat");
  std::shared_ptr<Engine> engine = Engine::Start(std::move(setup));
  if (!engine) return 0;
  AcquireSRWLockExclusive(&engineLock);
  bool first = !openEngine;
  if (first) openEngine = new std::shared_ptr<Engine>(engine);
  ReleaseSRWLockExclusive(&engineLock);
  if (!first) engine->Stop();  // opened twice at once: the first one stays
  return 1;
}

SCRIPT_ENGINE_EXPORT int32_t SCRIPT_ENGINE_CALL ScriptingClose() {
  AcquireSRWLockExclusive(&engineLock);
  std::shared_ptr<Engine>* engine = openEngine;
  openEngine = nullptr;
  ReleaseSRWLockExclusive(&engineLock);
  if (engine) {
    (*engine)->Stop();
    delete engine;
  }
  return 1;
}

SCRIPT_ENGINE_EXPORT int32_t SCRIPT_ENGINE_CALL ScriptingAdd(const wchar_t* scriptPath, int32_t) {
  std::wstring path;
  auto engine = CurrentEngine();
  if (!engine || !ReadPath(scriptPath, path)) return 0;
  return engine->Add(path);
}

SCRIPT_ENGINE_EXPORT int32_t SCRIPT_ENGINE_CALL ScriptingRemove(const wchar_t* scriptPath, int32_t) {
  std::wstring path;
  auto engine = CurrentEngine();
  if (!engine || !ReadPath(scriptPath, path)) return 0;
  return engine->Remove(path);
}

SCRIPT_ENGINE_EXPORT int32_t SCRIPT_ENGINE_CALL ScriptingCall(const wchar_t* scriptPath, const wchar_t* functionName,
                                                              int32_t, int32_t argumentCount, VARIANT* arguments) {
  std::wstring path, name;
  auto engine = CurrentEngine();
  if (!engine || !ReadPath(scriptPath, path) || !ReadPath(functionName, name)) return 0;
  if (argumentCount < 0 || argumentCount > kMostArguments || (argumentCount > 0 && !arguments)) return 0;
  std::vector<ScriptValue> values;
  for (int i = 0; i < argumentCount; ++i) values.push_back(ScriptValueOf(arguments[i]));
  return engine->Call(path, AnsiFromWide(name), std::move(values));
}

SCRIPT_ENGINE_EXPORT int32_t SCRIPT_ENGINE_CALL ScriptingMessage(const wchar_t* scriptPath, int32_t code, int32_t,
                                                                 intptr_t, intptr_t argument5, intptr_t) {
  std::wstring path;
  if (!ReadPath(scriptPath, path)) return 0;
  switch (code) {
    case kScriptMessageHasFunction: {
      auto engine = CurrentEngine();
      auto* name = reinterpret_cast<const char*>(argument5);
      if (!engine || !name) return 0;
      size_t length = BoundedLength(name, kLongestText + 1);
      if (length == 0 || length > kLongestText) return 0;
      return engine->HasFunction(path, std::string(name, length));
    }
    case kScriptMessageReadSignature: {
      SignParameters* parameters = SignParametersAt(argument5);
      if (!parameters) return 0;
      FileReadResult file = ReadWholeFile(path);
      if (file.error != FileReadError::kNone) return 0;
      auto signature = FindSignature(file.bytes);
      if (!signature) return 0;
      // The versions seed the next signing even when the text has changed
      // since; the result tells whether the signature still holds.
      parameters->majorVersion = signature->majorVersion;
      parameters->minorVersion = signature->minorVersion;
      return SignatureHolds(file.bytes, *signature) ? 1 : 0;
    }
    case kScriptMessageWriteSigned: {
      SignParameters* parameters = SignParametersAt(argument5);
      std::wstring destination;
      if (!parameters || !ReadPath(parameters->destination, destination)) return 0;
      return WriteSignedCopy(path, destination, parameters->majorVersion, parameters->minorVersion) ? 1 : 0;
    }
    default:
      return 0;
  }
}

SCRIPT_ENGINE_EXPORT int32_t SCRIPT_ENGINE_CALL ScriptingEncrypt(const wchar_t* sourcePath,
                                                                 const wchar_t* destinationPath) {
  std::wstring source, destination;
  if (!ReadPath(sourcePath, source)) return kEncryptOpenFailed;
  if (!ReadPath(destinationPath, destination)) return kEncryptWriteFailed;
  return EncryptScript(source, destination);
}

// Each export is exactly the entry point the shared header declares.
static_assert(std::is_same_v<decltype(&ScriptingOpen), ScriptingOpenFunction>);
static_assert(std::is_same_v<decltype(&ScriptingClose), ScriptingCloseFunction>);
static_assert(std::is_same_v<decltype(&ScriptingAdd), ScriptingAddFunction>);
static_assert(std::is_same_v<decltype(&ScriptingRemove), ScriptingRemoveFunction>);
static_assert(std::is_same_v<decltype(&ScriptingCall), ScriptingCallFunction>);
static_assert(std::is_same_v<decltype(&ScriptingMessage), ScriptingMessageFunction>);
static_assert(std::is_same_v<decltype(&ScriptingEncrypt), ScriptingEncryptFunction>);
