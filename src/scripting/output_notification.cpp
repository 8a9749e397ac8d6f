#include "scripting/output_notification.h"

#include <oleauto.h>
#include <uiautomationcore.h>

#include <utility>

#include "base/handles.h"

namespace {
// The system's values, which the compiler's headers do not all carry yet.
constexpr int kNotificationKindOther = 4;
constexpr int kNotificationProcessingImportantAll = 0;
constexpr wchar_t kActivityId[] = L"VelmoraScriptEditor.Output";

using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using RaiseNotificationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);

struct NotificationLibrary {
  std::wstring name = L"UIAutomationCore.dll";
  bool lookedUp = false;
  UniqueModule module;
  HostProviderFromHwnd hostProvider = nullptr;
  RaiseNotificationEvent raise = nullptr;
};

NotificationLibrary& Library() {
  static NotificationLibrary library;
  return library;
}

// A bare name is never looked for beside the program or in the current
// folder, where anyone could have put a library of that name.
HMODULE LoadNamed(const std::wstring& name) {
  const bool fullPath = name.find(L'\\') != std::wstring::npos;
  return ::LoadLibraryExW(name.c_str(), nullptr,
                          fullPath ? LOAD_WITH_ALTERED_SEARCH_PATH : LOAD_LIBRARY_SEARCH_SYSTEM32);
}

const NotificationLibrary& LookedUp() {
  NotificationLibrary& library = Library();
  if (library.lookedUp) return library;
  library.lookedUp = true;
  library.module.reset(LoadNamed(library.name));
  if (!library.module) return library;
  library.hostProvider =
      reinterpret_cast<HostProviderFromHwnd>(::GetProcAddress(library.module.get(), "UiaHostProviderFromHwnd"));
  library.raise =
      reinterpret_cast<RaiseNotificationEvent>(::GetProcAddress(library.module.get(), "UiaRaiseNotificationEvent"));
  return library;
}

struct BstrOwner {
  BSTR text;
  explicit BstrOwner(std::wstring_view value)
      : text(::SysAllocStringLen(value.data(), static_cast<UINT>(value.size()))) {}
  ~BstrOwner() { ::SysFreeString(text); }
  BstrOwner(const BstrOwner&) = delete;
  BstrOwner& operator=(const BstrOwner&) = delete;
};
}  // namespace

void RaiseOutputNotification(HWND window, std::wstring_view text) {
  if (text.empty() || !window) return;
  const NotificationLibrary& library = LookedUp();
  if (!library.hostProvider || !library.raise) return;
  IRawElementProviderSimple* provider = nullptr;
  if (FAILED(library.hostProvider(window, &provider)) || !provider) return;
  BstrOwner display(text);
  BstrOwner activity(kActivityId);
  if (display.text && activity.text) {
    library.raise(provider, kNotificationKindOther, kNotificationProcessingImportantAll, display.text, activity.text);
  }
  provider->Release();
}

std::wstring SetNotificationLibrary(std::wstring name) {
  NotificationLibrary& library = Library();
  std::wstring previous = std::exchange(library.name, std::move(name));
  library.hostProvider = nullptr;
  library.raise = nullptr;
  library.module.reset();
  library.lookedUp = false;
  return previous;
}
