// The Output pane: the editor's log of what the test client did, of reload
// results and of the screen reader's debug trace. The writers below are the
// only ways to write to it; all of them may be called from any thread.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "base/text_format.h"

// The pane the shell created (a read-only multi-line edit control).
void AttachOutputPane(HWND pane);
HWND OutputPaneWindow();

// While paused nothing is written; what arrives meanwhile is dropped.
void SetOutputPaused(bool paused);
bool IsOutputPaused();

// Appends the text and a line end at the end of the pane, unless it is paused
// or the main window is closing. From another thread the whole line goes in
// as one step on the pane's own thread, so lines of different writers never
// mix and a click in the pane cannot move where a line lands.
void OutputAppendLine(std::wstring_view text);
// The same, and the line is also raised as a UI Automation notification of
// the pane where the system offers one, so that a screen reader speaks it
// wherever the focus is. For the lines the editor itself writes (reload
// results, test-client lines); the script manager's trace is not announced.
void OutputAnnounceLine(std::wstring_view text);

// One line feed at the end of a formatted text goes: the line end is the
// pane's own. A carriage return before it stays.
inline void DropFinalLineFeed(std::wstring& text) {
  if (!text.empty() && text.back() == L'\n') text.pop_back();
}

// Formats the text (printf rules, checked against the arguments), drops one
// line feed at its end, and appends it as a line. A text whose placeholders
// do not fit its arguments writes nothing.
template <typename... Args>
void OutputPrint(std::wstring_view format, const Args&... args) {
  std::optional<std::wstring> text = FormatWide(format, args...);
  if (!text) return;
  DropFinalLineFeed(*text);
  OutputAppendLine(*text);
}
// OutputPrint, announced as OutputAnnounceLine announces.
template <typename... Args>
void OutputAnnounce(std::wstring_view format, const Args&... args) {
  std::optional<std::wstring> text = FormatWide(format, args...);
  if (!text) return;
  DropFinalLineFeed(*text);
  OutputAnnounceLine(*text);
}

// Clear All: the pane's text becomes empty, paused or not.
void ClearOutput();

// Installs the pane's own handling (nothing typed or deleted, its context
// menu, the jump to a source line); it removes itself when the pane goes.
void SubclassOutputPane(HWND pane);

// Runs the work on the pane's thread and returns once it has run: at once on
// that thread, otherwise handed over through a message the subclass takes.
// False when it could not run (no pane, or not subclassed yet).
bool RunOnOutputPaneThread(const std::function<void()>& work);
