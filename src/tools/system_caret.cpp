#include "tools/system_caret.h"

#include "base/process_state.h"

void PlaceSystemCaret(Editor& editor) {
  if (IsClosing() || !editor || !editor.Focus()) return;
  // Telling the focused editor again that it has the focus shows its caret
  // where it is now, which moves the system caret there.
  editor.SetFocus(true);
}
