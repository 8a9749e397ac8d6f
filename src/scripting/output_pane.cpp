#include "scripting/output_pane.h"

#include <atomic>
#include <mutex>
#include <string>

#include "base/exception_report.h"
#include "base/process_state.h"
#include "scripting/output_context_menu.h"
#include "scripting/output_notification.h"
#include "scripting/source_line_jump.h"

namespace {
// Work handed to the pane's thread. The message carries its address, which the
// subclass compares with the one being handed over before touching it: a
// message of this number from anywhere else is ignored.
struct PaneWork {
  const std::function<void()>* work;
  bool ran = false;
};
constexpr UINT kPaneWorkMessage = WM_APP + 0x2F1;

struct OutputPaneState {
  std::atomic<HWND> pane = nullptr;
  std::atomic<bool> paused = false;
  // One hand-over at a time; only threads other than the pane's take it, and
  // the pane's thread never waits for it, so it cannot hold that thread up.
  std::mutex handOver;
  std::atomic<PaneWork*> pending = nullptr;
  // The pane whose own procedure is installed, which takes handed-over work.
  std::atomic<HWND> subclassed = nullptr;
};

OutputPaneState& State() {
  static OutputPaneState state;
  return state;
}

bool IsPaneThread(HWND pane) { return ::GetWindowThreadProcessId(pane, nullptr) == ::GetCurrentThreadId(); }

// The text ends at an embedded terminator, as the control would read it, so
// the line end always follows what is shown.
std::wstring_view UpToTerminator(std::wstring_view text) { return text.substr(0, text.find(L'\0')); }

// The caret goes to the end first, whatever the user selected meanwhile,
// then the text and its line end go in as one replacement: the same text as
// two, one change for the control to lay out and for a screen reader to
// report.
void PutLineAtEnd(HWND pane, std::wstring_view text) {
  text = UpToTerminator(text);
  std::wstring line;
  line.reserve(text.size() + 2);
  line.append(text).append(L"\r\n");
  const LRESULT end = ::SendMessageW(pane, WM_GETTEXTLENGTH, 0, 0);
  ::SendMessageW(pane, EM_SETSEL, static_cast<WPARAM>(end), end);
  ::Sleep(0);
  ::SendMessageW(pane, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
}

// On the pane's thread, where nothing else can come between the messages.
void AppendOnPaneThread(HWND pane, std::wstring_view text, bool announce) {
  if (IsOutputPaused() || IsClosing()) return;
  PutLineAtEnd(pane, text);
  if (announce) RaiseOutputNotification(pane, UpToTerminator(text));
}

void WriteLine(std::wstring_view text, bool announce) {
  HWND pane = State().pane;
  if (!pane || IsOutputPaused() || IsClosing()) return;
  if (IsPaneThread(pane)) {
    AppendOnPaneThread(pane, text, announce);
    return;
  }
  const bool ran = RunOnOutputPaneThread([&] { AppendOnPaneThread(pane, text, announce); });
  // Before the pane is subclassed (while the main window is being created)
  // the messages can only be sent from here, one by one.
  if (!ran && ::IsWindow(pane)) PutLineAtEnd(pane, text);
}

LRESULT RunHandedOverWork(LPARAM lParam) {
  PaneWork* item = reinterpret_cast<PaneWork*>(lParam);
  if (!item || item != State().pending.load()) return 0;
  item->ran = true;
  (*item->work)();
  return 1;
}

WNDPROC PreviousProcedure(HWND pane) { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(pane, GWLP_USERDATA)); }

LRESULT HandlePaneMessage(HWND pane, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC previous) {
  switch (message) {
    case WM_CHAR:
      // Nothing is typed, pasted, cut or deleted with Backspace.
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_DELETE) return 0;
      if (wParam == VK_RETURN) {
        // Enter does what a double click does, for keyboard users.
        JumpToSourceLine(pane);
        return 0;
      }
      break;
    case WM_RBUTTONUP: {
      POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ::ClientToScreen(pane, &point);
      ShowOutputContextMenu(point);
      // Handled here, so no WM_CONTEXTMENU follows from the default handling.
      return 0;
    }
    case WM_CONTEXTMENU: {
      // Only the keyboard gets here: at the pane's top-left corner.
      RECT rect{};
      ::GetWindowRect(pane, &rect);
      ShowOutputContextMenu(POINT{rect.left, rect.top});
      return 1;
    }
    case WM_LBUTTONDBLCLK:
      // Swallowed, so no word is selected.
      JumpToSourceLine(pane);
      return 0;
    case kPaneWorkMessage:
      return RunHandedOverWork(lParam);
    case WM_NCDESTROY: {
      ::SetWindowLongPtrW(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      ::SetWindowLongPtrW(pane, GWLP_USERDATA, 0);
      // Writers that come later find no pane rather than a handle that may
      // name another window by then.
      HWND attached = pane;
      State().pane.compare_exchange_strong(attached, nullptr);
      HWND own = pane;
      State().subclassed.compare_exchange_strong(own, nullptr);
      break;
    }
    default:
      break;
  }
  return ::CallWindowProcW(previous, pane, message, wParam, lParam);
}

// A window procedure in place of the class's rather than a subclass chain:
// under Wine every message to a window subclassed through the common controls
// pays a server round trip, and the pane takes several per appended line.
LRESULT CALLBACK OutputPaneProcedure(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC previous = PreviousProcedure(pane);
  if (!previous) return ::DefWindowProcW(pane, message, wParam, lParam);
  return GuardProcedure(0, [&] { return HandlePaneMessage(pane, message, wParam, lParam, previous); });
}
}  // namespace

void AttachOutputPane(HWND pane) {
  State().pane = pane;
  State().paused = false;
}

HWND OutputPaneWindow() { return State().pane; }

void SetOutputPaused(bool paused) { State().paused = paused; }
bool IsOutputPaused() { return State().paused; }

void OutputAppendLine(std::wstring_view text) { WriteLine(text, false); }
void OutputAnnounceLine(std::wstring_view text) { WriteLine(text, true); }

void ClearOutput() {
  if (HWND pane = State().pane) ::SetWindowTextW(pane, L"");
}

void SubclassOutputPane(HWND pane) {
  if (!pane || PreviousProcedure(pane)) return;
  const LONG_PTR previous = ::GetWindowLongPtrW(pane, GWLP_WNDPROC);
  ::SetWindowLongPtrW(pane, GWLP_USERDATA, previous);
  ::SetWindowLongPtrW(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OutputPaneProcedure));
  State().subclassed = pane;
}

bool RunOnOutputPaneThread(const std::function<void()>& work) {
  HWND pane = State().pane;
  if (!pane) return false;
  if (IsPaneThread(pane)) {
    work();
    return true;
  }
  OutputPaneState& state = State();
  if (state.subclassed != pane) return false;
  std::lock_guard lock(state.handOver);
  PaneWork item{&work};
  state.pending = &item;
  ::SendMessageW(pane, kPaneWorkMessage, 0, reinterpret_cast<LPARAM>(&item));
  state.pending = nullptr;
  return item.ran;
}
