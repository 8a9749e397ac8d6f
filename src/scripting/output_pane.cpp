#include "scripting/output_pane.h"

#include <atomic>
#include <string>

#include "base/process_state.h"

namespace {
struct OutputPaneState {
  std::atomic<HWND> pane = nullptr;
  std::atomic<bool> paused = false;
};

OutputPaneState& State() {
  static OutputPaneState state;
  return state;
}
}  // namespace

void AttachOutputPane(HWND pane) {
  State().pane = pane;
  State().paused = false;
}

HWND OutputPaneWindow() { return State().pane; }

void SetOutputPaused(bool paused) { State().paused = paused; }
bool IsOutputPaused() { return State().paused; }

void OutputAppendLine(std::wstring_view text) {
  HWND pane = State().pane;
  if (!pane || State().paused || IsClosing()) return;
  const std::wstring line(text);
  // The caret goes to the end first, whatever the user selected meanwhile.
  ::SendMessageW(pane, EM_SETSEL, 0, -1);
  ::SendMessageW(pane, EM_SETSEL, static_cast<WPARAM>(-1), -1);
  ::Sleep(0);
  ::SendMessageW(pane, EM_SETSEL, static_cast<WPARAM>(-1), -1);
  ::SendMessageW(pane, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(line.c_str()));
  ::SendMessageW(pane, EM_SETSEL, static_cast<WPARAM>(-1), -1);
  ::SendMessageW(pane, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(L"\r\n"));
}
