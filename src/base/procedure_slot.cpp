#include "base/procedure_slot.h"

#include <algorithm>

WNDPROC ProcedureSlots::Previous(HWND window) const {
  for (const Slot& slot : slots_) {
    if (slot.window == window) return slot.previous;
  }
  return nullptr;
}

bool ProcedureSlots::Holds(HWND window) const { return Previous(window) != nullptr; }

bool ProcedureSlots::Install(HWND window, WNDPROC procedure) {
  if (!window || Holds(window)) return false;
  const auto previous =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
  if (!previous) return false;
  slots_.push_back({window, previous});
  return true;
}

bool ProcedureSlots::Restore(HWND window, WNDPROC procedure) {
  const WNDPROC previous = Previous(window);
  if (!previous || ::GetWindowLongPtrW(window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(procedure)) return false;
  ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  Forget(window);
  return true;
}

void ProcedureSlots::Forget(HWND window) {
  std::erase_if(slots_, [&](const Slot& slot) { return slot.window == window; });
}

LRESULT ProcedureSlots::PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
  const WNDPROC previous = Previous(window);
  return previous ? ::CallWindowProcW(previous, window, message, wParam, lParam)
                  : ::DefWindowProcW(window, message, wParam, lParam);
}
