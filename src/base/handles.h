// Owners for Win32 handles: each closes its handle exactly once, when it goes
// out of scope or is reset. One template serves every handle kind; a kind's
// traits name its "no handle" value and how it is closed.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <utility>

template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueHandle() { reset(); }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != Traits::Invalid(); }

  Handle release() { return std::exchange(handle_, Traits::Invalid()); }
  void reset(Handle handle = Traits::Invalid()) {
    Handle old = std::exchange(handle_, handle);
    if (old != Traits::Invalid()) Traits::Close(old);
  }

 private:
  Handle handle_ = Traits::Invalid();
};

namespace handle_traits {
template <typename H, auto CloseFunction>
struct NullIsInvalid {
  using Handle = H;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { CloseFunction(h); }
};

template <auto CloseFunction>
struct MinusOneIsInvalid {
  using Handle = HANDLE;
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h) { CloseFunction(h); }
};

inline void CloseKernelHandle(HANDLE h) { ::CloseHandle(h); }
inline void CloseFindHandle(HANDLE h) { ::FindClose(h); }
inline void CloseWindowHandle(HWND h) { ::DestroyWindow(h); }
inline void CloseMenuHandle(HMENU h) { ::DestroyMenu(h); }
inline void CloseRegistryKey(HKEY h) { ::RegCloseKey(h); }
inline void CloseModule(HMODULE h) { ::FreeLibrary(h); }
inline void CloseGdiObject(HGDIOBJ h) { ::DeleteObject(h); }
inline void CloseMappedView(void* view) { ::UnmapViewOfFile(view); }
inline void CloseGlobalMemory(HGLOBAL h) { ::GlobalFree(h); }
inline void CloseDropHandle(HDROP h) { ::DragFinish(h); }
inline void CloseAcceleratorTable(HACCEL h) { ::DestroyAcceleratorTable(h); }
}  // namespace handle_traits

// Handles of files (CreateFileW reports failure as INVALID_HANDLE_VALUE).
using UniqueFile = UniqueHandle<handle_traits::MinusOneIsInvalid<handle_traits::CloseKernelHandle>>;
using UniqueFindHandle = UniqueHandle<handle_traits::MinusOneIsInvalid<handle_traits::CloseFindHandle>>;
// Events, threads, file mappings (failure is a null handle).
using UniqueKernelHandle = UniqueHandle<handle_traits::NullIsInvalid<HANDLE, handle_traits::CloseKernelHandle>>;
using UniqueWindow = UniqueHandle<handle_traits::NullIsInvalid<HWND, handle_traits::CloseWindowHandle>>;
using UniqueMenu = UniqueHandle<handle_traits::NullIsInvalid<HMENU, handle_traits::CloseMenuHandle>>;
using UniqueRegistryKey = UniqueHandle<handle_traits::NullIsInvalid<HKEY, handle_traits::CloseRegistryKey>>;
using UniqueModule = UniqueHandle<handle_traits::NullIsInvalid<HMODULE, handle_traits::CloseModule>>;
using UniqueGdiObject = UniqueHandle<handle_traits::NullIsInvalid<HGDIOBJ, handle_traits::CloseGdiObject>>;
using UniqueMappedView = UniqueHandle<handle_traits::NullIsInvalid<void*, handle_traits::CloseMappedView>>;
using UniqueGlobalMemory = UniqueHandle<handle_traits::NullIsInvalid<HGLOBAL, handle_traits::CloseGlobalMemory>>;
using UniqueAcceleratorTable = UniqueHandle<handle_traits::NullIsInvalid<HACCEL, handle_traits::CloseAcceleratorTable>>;
