// What a screen reader learns of the completion popups and call tips, which
// never take the focus: WinEvents raised for them, caught by a hook as a
// screen reader's would be, and what the windows answer when asked.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/completion.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/api_fixture.h"
#include "support/keyboard_messages.h"
#include "support/list_entries.h"
#include "support/message_pump.h"

namespace {

struct WinEvent {
  DWORD event;
  HWND window;
  LONG object;
  LONG child;
};

std::vector<WinEvent>& Events() {
  static std::vector<WinEvent> events;
  return events;
}

void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  Events().push_back({event, window, object, child});
}

// Listens to the events of this process for as long as it lives.
class WinEventRecorder {
 public:
  WinEventRecorder()
      : hook_(::SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_SELECTION, nullptr, RecordEvent,
                                ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT)) {
    Events().clear();
  }
  ~WinEventRecorder() {
    if (hook_) ::UnhookWinEvent(hook_);
  }
  bool installed() const { return hook_ != nullptr; }
  // The events seen so far of one kind for one window, delivered as the hook
  // delivers them: through this thread's messages.
  std::vector<WinEvent> Seen(DWORD event, HWND window) const {
    PumpMessages(30);
    std::vector<WinEvent> seen;
    for (const WinEvent& e : Events()) {
      if (e.event == event && e.window == window) seen.push_back(e);
    }
    return seen;
  }

 private:
  HWINEVENTHOOK hook_;
};

// The entry a list box's accessible object names as its child: child n is
// entry n - 1.
std::wstring ListEntry(HWND list, LONG child) {
  const std::vector<std::wstring> entries = ListBoxEntries(list);
  return child >= 1 && static_cast<size_t>(child) <= entries.size() ? entries[static_cast<size_t>(child) - 1] : L"";
}

using AnnouncementTest = ApiWindowFixture;

TEST_F(AnnouncementTest, TheSelectedEntryOfAnOpenListIsAnnounced) {
  WinEventRecorder recorder;
  ASSERT_TRUE(recorder.installed());
  EditorPage* page = CurrentPage();
  TypeKeys(page->editor, "Lib.");
  HWND popup = page->popupList;
  ASSERT_NE(popup, nullptr);
  std::vector<WinEvent> focus = recorder.Seen(EVENT_OBJECT_FOCUS, popup);
  ASSERT_FALSE(focus.empty()) << "the first entry is announced when the list opens";
  EXPECT_EQ(focus.back().object, OBJID_CLIENT);
  EXPECT_EQ(focus.back().child, 1);
  EXPECT_EQ(ListEntry(popup, focus.back().child), L"Rate");

  PressKey(page->editor, VK_DOWN);
  focus = recorder.Seen(EVENT_OBJECT_FOCUS, popup);
  ASSERT_FALSE(focus.empty());
  EXPECT_EQ(focus.back().child, 2);
  EXPECT_EQ(ListEntry(popup, focus.back().child), L"Wipe");

  // Narrowing the list announces its new first entry.
  TypeKeys(page->editor, "Wr");
  focus = recorder.Seen(EVENT_OBJECT_FOCUS, popup);
  EXPECT_EQ(ListEntry(popup, focus.back().child), L"Write");
}

TEST_F(AnnouncementTest, AConstantListAnnouncesOnlyOnceAnEntryIsChosen) {
  WinEventRecorder recorder;
  EditorPage* page = CurrentPage();
  SendCommand(CMD_CONSTANT_LIST);
  HWND popup = page->popupList;
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(recorder.Seen(EVENT_OBJECT_FOCUS, popup).empty()) << "nothing is selected yet";
  PressKey(page->editor, VK_DOWN);
  const std::vector<WinEvent> focus = recorder.Seen(EVENT_OBJECT_FOCUS, popup);
  ASSERT_EQ(focus.size(), 1u);
  EXPECT_EQ(ListEntry(popup, focus.back().child), L"SPEECH_PITCH");
}

TEST_F(AnnouncementTest, AShownCallTipIsAnnouncedWithTheCallFormAsItsText) {
  WinEventRecorder recorder;
  EditorPage* page = CurrentPage();
  TypeKeys(page->editor, "Lib.Write(");
  const std::vector<WinEvent> shown = recorder.Seen(EVENT_OBJECT_SHOW, page->tipWindow);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().object, OBJID_WINDOW);
  EXPECT_EQ(shown.back().child, CHILDID_SELF);
  wchar_t text[256] = {};
  ::GetWindowTextW(page->tipWindow, text, 256);
  EXPECT_STREQ(text, L"Lib.Write(text, mode)");
  // A tip with nothing to show is not announced.
  Events().clear();
  TypeKeys(page->editor, ") (");
  EXPECT_TRUE(recorder.Seen(EVENT_OBJECT_SHOW, page->tipWindow).empty());
}

}  // namespace
