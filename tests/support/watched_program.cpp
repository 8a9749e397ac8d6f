#include "support/watched_program.h"

#include <cstring>

#include "support/child_process.h"

namespace {

constexpr BYTE kBreakInstruction = 0xCC;
constexpr DWORD kTrapFlag = 0x100;

// The name a library gives itself in its export directory, read from an
// image mapped at base in the process (this one or another).
std::string ExportName(HANDLE process, const BYTE* base) {
  auto read = [&](const void* address, void* into, size_t size) {
    SIZE_T done = 0;
    return ::ReadProcessMemory(process, address, into, size, &done) && done == size;
  };
  IMAGE_DOS_HEADER dos{};
  if (!read(base, &dos, sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) return {};
  IMAGE_NT_HEADERS nt{};
  if (!read(base + dos.e_lfanew, &nt, sizeof nt) || nt.Signature != IMAGE_NT_SIGNATURE) return {};
  const IMAGE_DATA_DIRECTORY& directory = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (directory.VirtualAddress == 0) return {};
  IMAGE_EXPORT_DIRECTORY exports{};
  if (!read(base + directory.VirtualAddress, &exports, sizeof exports)) return {};
  char name[MAX_PATH] = {};
  SIZE_T done = 0;
  ::ReadProcessMemory(process, base + exports.Name, name, sizeof name - 1, &done);
  return name;
}

bool SameName(const std::string& a, const std::string& b) { return ::lstrcmpiA(a.c_str(), b.c_str()) == 0; }

}  // namespace

WatchedProgram::WatchedProgram(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder,
                               const std::vector<WatchedFunction>& functions) {
  // Where each function's code lies, as a library and an offset in it: the
  // same library is mapped from the same file in the program.
  for (const WatchedFunction& watched : functions) {
    HMODULE library = ::GetModuleHandleA(watched.library);
    if (!library) library = ::LoadLibraryA(watched.library);
    const auto address = reinterpret_cast<uintptr_t>(library ? ::GetProcAddress(library, watched.function) : nullptr);
    HMODULE holder = nullptr;
    if (!address ||
        !::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(address), &holder))
      continue;
    const std::string holderName = ExportName(::GetCurrentProcess(), reinterpret_cast<const BYTE*>(holder));
    if (holderName.empty()) continue;
    breakpoints_.push_back({watched.function, holderName, address - reinterpret_cast<uintptr_t>(holder)});
  }

  PROCESS_INFORMATION info;
  if (!StartProcess(exe, arguments, folder, DEBUG_ONLY_THIS_PROCESS, info)) return;
  process_ = info.hProcess;
  processId_ = info.dwProcessId;
  // The thread's handle comes again with the process's first event.
  ::CloseHandle(info.hThread);
}

WatchedProgram::~WatchedProgram() {
  if (!process_) return;
  if (!exitCode_) {
    ::TerminateProcess(process_, 1);
    RunUntilExit(5000);
  }
  if (!exitCode_) ::DebugActiveProcessStop(processId_);
  ::CloseHandle(process_);
}

std::vector<std::string> WatchedProgram::watched() const {
  std::vector<std::string> names;
  for (const Breakpoint& breakpoint : breakpoints_) names.push_back(breakpoint.function);
  return names;
}

bool WatchedProgram::WriteByte(uintptr_t address, BYTE value) {
  auto* target = reinterpret_cast<void*>(address);
  DWORD protection = 0;
  const bool unprotected = ::VirtualProtectEx(process_, target, 1, PAGE_EXECUTE_READWRITE, &protection);
  SIZE_T done = 0;
  const bool written = ::WriteProcessMemory(process_, target, &value, 1, &done) && done == 1;
  if (unprotected) ::VirtualProtectEx(process_, target, 1, protection, &protection);
  ::FlushInstructionCache(process_, target, 1);
  return written;
}

void WatchedProgram::OnLibraryLoaded(void* base) {
  const std::string name = ExportName(process_, static_cast<const BYTE*>(base));
  for (Breakpoint& breakpoint : breakpoints_) {
    if (breakpoint.address || !SameName(name, breakpoint.library)) continue;
    const uintptr_t address = reinterpret_cast<uintptr_t>(base) + breakpoint.offset;
    SIZE_T done = 0;
    if (!::ReadProcessMemory(process_, reinterpret_cast<void*>(address), &breakpoint.original, 1, &done)) continue;
    if (WriteByte(address, kBreakInstruction)) breakpoint.address = address;
  }
}

bool WatchedProgram::OnBreakpoint(DWORD threadId, uintptr_t address) {
  size_t index = 0;
  while (index < breakpoints_.size() && breakpoints_[index].address != address) ++index;
  if (index == breakpoints_.size()) return false;  // not ours: the loader's first break, say
  const auto thread = threads_.find(threadId);
  if (thread == threads_.end()) return false;

  CONTEXT context{};
  context.ContextFlags = CONTEXT_FULL;
  ::GetThreadContext(thread->second, &context);
  WatchedCall call{breakpoints_[index].function, {}};
#if defined(__x86_64__) || defined(_M_X64)
  call.arguments[0] = context.Rcx;
  call.arguments[1] = context.Rdx;
  call.arguments[2] = context.R8;
  call.arguments[3] = context.R9;
  context.Rip = address;
#else
  // At the entry the stack holds the return address, then the arguments.
  DWORD stack[5] = {};
  SIZE_T done = 0;
  ::ReadProcessMemory(process_, reinterpret_cast<void*>(context.Esp), stack, sizeof stack, &done);
  for (int i = 0; i < 4; ++i) call.arguments[i] = stack[i + 1];
  context.Eip = static_cast<DWORD>(address);
#endif
  calls_.push_back(call);

  // Runs the original instruction once, then the breakpoint goes back.
  WriteByte(address, breakpoints_[index].original);
  context.EFlags |= kTrapFlag;
  ::SetThreadContext(thread->second, &context);
  rearm_[threadId] = index;
  return true;
}

void WatchedProgram::OnSingleStep(DWORD threadId) {
  const auto pending = rearm_.find(threadId);
  if (pending == rearm_.end()) return;
  WriteByte(breakpoints_[pending->second].address, kBreakInstruction);
  rearm_.erase(pending);
}

DWORD WatchedProgram::Handle(const DEBUG_EVENT& event) {
  switch (event.dwDebugEventCode) {
    case CREATE_PROCESS_DEBUG_EVENT:
      if (event.u.CreateProcessInfo.hFile) ::CloseHandle(event.u.CreateProcessInfo.hFile);
      threads_[event.dwThreadId] = event.u.CreateProcessInfo.hThread;
      return DBG_CONTINUE;
    case CREATE_THREAD_DEBUG_EVENT:
      threads_[event.dwThreadId] = event.u.CreateThread.hThread;
      return DBG_CONTINUE;
    case EXIT_THREAD_DEBUG_EVENT:
      threads_.erase(event.dwThreadId);
      return DBG_CONTINUE;
    case LOAD_DLL_DEBUG_EVENT:
      if (event.u.LoadDll.hFile) ::CloseHandle(event.u.LoadDll.hFile);
      OnLibraryLoaded(event.u.LoadDll.lpBaseOfDll);
      return DBG_CONTINUE;
    case EXIT_PROCESS_DEBUG_EVENT:
      exitCode_ = event.u.ExitProcess.dwExitCode;
      return DBG_CONTINUE;
    case EXCEPTION_DEBUG_EVENT: {
      const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
      if (record.ExceptionCode == EXCEPTION_BREAKPOINT) {
        OnBreakpoint(event.dwThreadId, reinterpret_cast<uintptr_t>(record.ExceptionAddress));
        return DBG_CONTINUE;
      }
      if (record.ExceptionCode == EXCEPTION_SINGLE_STEP && rearm_.count(event.dwThreadId)) {
        OnSingleStep(event.dwThreadId);
        return DBG_CONTINUE;
      }
      return DBG_EXCEPTION_NOT_HANDLED;
    }
    default:
      return DBG_CONTINUE;
  }
}

bool WatchedProgram::RunUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  if (!process_) return done();
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  while (!exitCode_) {
    if (done()) return true;
    if (::GetTickCount64() >= deadline) break;
    DEBUG_EVENT event{};
    if (!::WaitForDebugEvent(&event, 20)) continue;
    const DWORD status = Handle(event);
    ::ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
  }
  return done();
}

std::optional<DWORD> WatchedProgram::RunUntilExit(DWORD timeoutMs) {
  RunUntil([] { return false; }, timeoutMs);
  return exitCode_;
}
