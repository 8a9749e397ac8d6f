// The system's UI Automation library's stand-in, built beside the tests: it
// records the notifications the editor raises. Installed for as long as the
// object lives.
#pragma once

#include <windows.h>

#include <string>

#include "scripting/output_notification.h"
#include "support/child_process.h"

class NotificationDouble {
 public:
  NotificationDouble() : path_(BesideTests(L"notification_double.dll")) { previous_ = SetNotificationLibrary(path_); }
  ~NotificationDouble() { SetNotificationLibrary(previous_); }
  // Valid once a notification has loaded the library.
  int Count() const {
    return Call<int (*)()>(
        "NotificationCount", [](auto f) { return f(); }, 0);
  }
  std::wstring Text() const {
    return Call<const wchar_t* (*)()>(
        "LastNotificationText", [](auto f) { return std::wstring(f()); }, std::wstring());
  }
  std::wstring Activity() const {
    return Call<const wchar_t* (*)()>(
        "LastNotificationActivity", [](auto f) { return std::wstring(f()); }, std::wstring());
  }
  HWND Window() const {
    return Call<HWND (*)()>(
        "LastNotificationWindow", [](auto f) { return f(); }, HWND{});
  }
  LONG References() const {
    return Call<LONG (*)()>(
        "ProviderReferences", [](auto f) { return f(); }, -1L);
  }

 private:
  template <typename F, typename Read, typename R>
  R Call(const char* name, Read read, R fallback) const {
    HMODULE module = ::GetModuleHandleW(path_.c_str());
    if (!module) return fallback;
    auto function = reinterpret_cast<F>(::GetProcAddress(module, name));
    return function ? read(function) : fallback;
  }
  std::wstring path_;
  std::wstring previous_;
};

