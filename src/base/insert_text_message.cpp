#include "base/insert_text_message.h"

#include "resources/resource_ids.h"

namespace {
// Being per thread, it is never set for a message sent from elsewhere, and
// nothing dispatches posted messages while the text is inserted.
thread_local bool sendingInsertText = false;
}  // namespace

LRESULT SendInsertText(HWND mainWindow, const wchar_t* text) {
  if (!mainWindow || ::GetWindowThreadProcessId(mainWindow, nullptr) != ::GetCurrentThreadId()) return 0;
  sendingInsertText = true;
  const LRESULT result = ::SendMessageW(mainWindow, UM_INSERTTEXT, 0, reinterpret_cast<LPARAM>(text));
  sendingInsertText = false;
  return result;
}

bool IsSendingInsertText() { return sendingInsertText; }
