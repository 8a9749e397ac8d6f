// Stands in for the system's UI Automation library in the tests: the two
// functions the editor looks up, recording each notification raised, and a
// provider object that counts its references so that a leak shows.
#include <windows.h>
#include <oleauto.h>
#include <uiautomationcore.h>

#include <string>

namespace {
LONG references = 0;
int notifications = 0;
std::wstring lastText;
std::wstring lastActivity;
HWND lastWindow = nullptr;

class Provider : public IRawElementProviderSimple {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references)); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&references)); }
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple**) override { return E_NOTIMPL; }
};
Provider provider;
}  // namespace

extern "C" {
__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND window, IRawElementProviderSimple** result) {
  if (!result) return E_INVALIDARG;
  lastWindow = window;
  provider.AddRef();
  *result = &provider;
  return S_OK;
}

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseNotificationEvent(IRawElementProviderSimple* element, int, int, BSTR displayString, BSTR activityId) {
  if (element != &provider) return E_INVALIDARG;
  ++notifications;
  lastText.assign(displayString, ::SysStringLen(displayString));
  lastActivity.assign(activityId, ::SysStringLen(activityId));
  return S_OK;
}

// What was raised: the count, and the last text, window and activity.
__declspec(dllexport) int NotificationCount() { return notifications; }
__declspec(dllexport) const wchar_t* LastNotificationText() { return lastText.c_str(); }
__declspec(dllexport) const wchar_t* LastNotificationActivity() { return lastActivity.c_str(); }
__declspec(dllexport) HWND LastNotificationWindow() { return lastWindow; }
__declspec(dllexport) LONG ProviderReferences() { return references; }
}
