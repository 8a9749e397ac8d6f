#include "app/copy_command.h"

#include <algorithm>
#include <string>

#include "base/clipboard.h"
#include "app/main_window.h"
#include "base/process_state.h"
#include "documents/pages.h"

namespace {
// The caret line with its line end.
void CopyFromEditor(Editor& editor) {
  // While the window closes the editor is not read, and nothing is copied.
  if (IsClosing()) return;
  if (editor.SelectionStart() != editor.SelectionEnd()) {
    editor.CallWindowsMessage(WM_COPY);
    return;
  }
  // Even an empty last line is a line, and copying it empties the clipboard.
  // (This editing component counts the line without room for a terminator.)
  const Scintilla::Position length = editor.GetCurLine(0, nullptr);
  if (length < 0) return;
  std::string line(static_cast<size_t>(length) + 1, '\0');
  if (editor.GetCurLine(length, line.data()) < 0) return;
  line.resize(static_cast<size_t>(length));
  CopyAnsiToClipboard(line);
}

// The caret line without its line end.
void CopyFromOutputPane(HWND pane) {
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  if (start != end) {
    ::SendMessageW(pane, WM_COPY, 0, 0);
    return;
  }
  const auto line = ::SendMessageW(pane, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0);
  // EM_GETLINE takes the buffer's size in its first 16-bit word.
  const auto length = std::min<LRESULT>(::SendMessageW(pane, EM_LINELENGTH, start, 0), 0xFFFF);
  if (length < 1) return;
  std::wstring buffer(static_cast<size_t>(length) + 2, L'\0');
  buffer[0] = static_cast<wchar_t>(length);
  const auto copied = ::SendMessageW(pane, EM_GETLINE, line, reinterpret_cast<LPARAM>(buffer.data()));
  if (copied < 1) return;
  buffer.resize(static_cast<size_t>(std::min<LRESULT>(copied, length)));
  CopyWideToClipboard(buffer);
}
}  // namespace

void CopyCommand() {
  if (IsEditorFocused()) {
    CopyFromEditor(CurrentPage()->sci);
  } else if (HWND pane = Main().outputPane; pane && ::GetFocus() == pane) {
    CopyFromOutputPane(pane);
  }
}
