#include "support/chm_storage.h"

#include <windows.h>
#include <objbase.h>

// The storage's interface, declared here since no header of the toolchain
// does. It has external linkage, as an interface implemented elsewhere must:
// in an unnamed namespace the compiler may take its pure functions for ones
// nobody implements, and drop the calls.
struct IITStorage : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE StgCreateDocfile(const WCHAR*, DWORD, DWORD, IStorage**) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgCreateDocfileOnILockBytes(ILockBytes*, DWORD, DWORD, IStorage**) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgIsStorageFile(const WCHAR*) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgIsStorageILockBytes(ILockBytes*) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgOpenStorage(const WCHAR*, IStorage*, DWORD, SNB, DWORD, IStorage**) = 0;
};

namespace {

// The storage's class and interface, as the system registers them.
constexpr CLSID kItStorageClass = {0x5d02926a, 0x212e, 0x11d0, {0x9d, 0xf9, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec}};
constexpr IID kItStorageInterface = {0x88cc31de, 0x27ab, 0x11d0, {0x9d, 0xf9, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec}};

template <typename Interface>
struct Released {
  Interface* pointer = nullptr;
  ~Released() {
    if (pointer) pointer->Release();
  }
};

struct ComScope {
  HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ~ComScope() {
    if (SUCCEEDED(result)) ::CoUninitialize();
  }
};

}  // namespace

std::optional<std::string> ReadChmFile(const std::wstring& chmPath, const std::wstring& name) {
  ComScope com;
  Released<IITStorage> storage;
  if (FAILED(::CoCreateInstance(kItStorageClass, nullptr, CLSCTX_INPROC_SERVER, kItStorageInterface,
                                reinterpret_cast<void**>(&storage.pointer))))
    return std::nullopt;
  Released<IStorage> root;
  if (FAILED(storage.pointer->StgOpenStorage(chmPath.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                                             &root.pointer)))
    return std::nullopt;
  Released<IStream> stream;
  if (FAILED(root.pointer->OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream.pointer)))
    return std::nullopt;
  std::string bytes;
  char buffer[8192];
  for (;;) {
    ULONG read = 0;
    const HRESULT result = stream.pointer->Read(buffer, sizeof buffer, &read);
    bytes.append(buffer, read);
    if (FAILED(result) || read == 0) break;
  }
  return bytes;
}
