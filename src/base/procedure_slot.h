// Subclassing through a window's own procedure slot (GWLP_WNDPROC), for the
// windows that receive a message for every key typed. A window subclassed
// with SetWindowSubclass looks its subclasses up among its properties on
// every message, which under Wine is a call to its server; a procedure in the
// slot costs a plain call.
#pragma once

#include <windows.h>

#include <vector>

class ProcedureSlots {
 public:
  // Puts the procedure into the window's slot, keeping the one it replaces;
  // false when the window already holds one of these or cannot be changed.
  bool Install(HWND window, WNDPROC procedure);
  // Puts the replaced procedure back, only while this one is still the
  // window's own (one installed on top of it keeps its chain).
  bool Restore(HWND window, WNDPROC procedure);
  // Called for WM_NCDESTROY, after the message was passed on.
  void Forget(HWND window);
  bool Holds(HWND window) const;
  // The message to the procedure that was replaced.
  LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;

 private:
  struct Slot {
    HWND window;
    WNDPROC previous;
  };
  WNDPROC Previous(HWND window) const;
  std::vector<Slot> slots_;
};
