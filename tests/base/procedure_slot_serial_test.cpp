#include "base/procedure_slot.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "base/handles.h"

namespace {

ProcedureSlots& Slots() {
  static ProcedureSlots slots;
  return slots;
}

std::string& Seen() {
  static std::string seen;
  return seen;
}

constexpr UINT kProbe = WM_APP + 7;

LRESULT CALLBACK Ours(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbe) Seen() += "ours ";
  if (message == WM_NCDESTROY) {
    const LRESULT result = Slots().PassOn(window, message, wParam, lParam);
    Slots().Forget(window);
    return result;
  }
  return Slots().PassOn(window, message, wParam, lParam);
}

LRESULT CALLBACK OnTop(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == kProbe) Seen() += "top ";
  return ::DefSubclassProc(window, message, wParam, lParam);
}

UniqueWindow NewWindow() {
  return UniqueWindow(::CreateWindowExW(0, L"Static", L"probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr));
}

TEST(ProcedureSlots, MessagesPassThroughAndThePreviousProcedureComesBack) {
  UniqueWindow window = NewWindow();
  ASSERT_TRUE(window);
  const LONG_PTR original = ::GetWindowLongPtrW(window.get(), GWLP_WNDPROC);
  ASSERT_TRUE(Slots().Install(window.get(), Ours));
  EXPECT_FALSE(Slots().Install(window.get(), Ours)) << "once only";
  Seen().clear();
  ::SendMessageW(window.get(), kProbe, 0, 0);
  EXPECT_EQ(Seen(), "ours ");
  // The window's own behaviour is passed on.
  wchar_t text[16] = {};
  ::GetWindowTextW(window.get(), text, 16);
  EXPECT_STREQ(text, L"probe");
  EXPECT_TRUE(Slots().Restore(window.get(), Ours));
  EXPECT_EQ(::GetWindowLongPtrW(window.get(), GWLP_WNDPROC), original);
  EXPECT_FALSE(Slots().Holds(window.get()));
}

TEST(ProcedureSlots, AProcedureInstalledOnTopKeepsItsChain) {
  UniqueWindow window = NewWindow();
  ASSERT_TRUE(Slots().Install(window.get(), Ours));
  ASSERT_TRUE(::SetWindowSubclass(window.get(), OnTop, 1, 0));
  EXPECT_FALSE(Slots().Restore(window.get(), Ours));
  Seen().clear();
  ::SendMessageW(window.get(), kProbe, 0, 0);
  EXPECT_EQ(Seen(), "top ours ");
  ::RemoveWindowSubclass(window.get(), OnTop, 1);
  // Destroyed, the window leaves nothing behind.
  HWND handle = window.get();
  window.reset();
  EXPECT_FALSE(Slots().Holds(handle));
}

}  // namespace
