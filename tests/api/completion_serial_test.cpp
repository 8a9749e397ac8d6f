// The member and constant lists and the call tips, driven through the real
// editor's key and character messages in the order a keyboard sends them,
// and read back from the editor, the list and the tip.
#include <windows.h>
#include <commctrl.h>

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/api_assistance.h"
#include "api/completion.h"
#include "api/function_list.h"
#include "app/main_window.h"
#include "base/caret_point.h"
#include "base/process_state.h"
#include "config/editor_styling.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/api_fixture.h"
#include "support/editor_messages.h"
#include "support/keyboard_messages.h"
#include "support/list_entries.h"
#include "support/message_pump.h"

namespace {

using Names = std::vector<std::wstring>;

std::string CaretLine(HWND editor) {
  const sptr_t line = Sci(editor, SCI_LINEFROMPOSITION, Sci(editor, SCI_GETCURRENTPOS));
  const sptr_t start = Sci(editor, SCI_POSITIONFROMLINE, line);
  const sptr_t end = Sci(editor, SCI_GETLINEENDPOSITION, line);
  std::string text(static_cast<size_t>(end - start) + 1, '\0');
  Sci_TextRange range{{static_cast<Sci_PositionCR>(start), static_cast<Sci_PositionCR>(end)}, text.data()};
  Sci(editor, SCI_GETTEXTRANGE, 0, reinterpret_cast<sptr_t>(&range));
  text.resize(text.size() - 1);
  return text;
}

sptr_t CaretColumn(HWND editor) {
  const sptr_t caret = Sci(editor, SCI_GETCURRENTPOS);
  return caret - Sci(editor, SCI_POSITIONFROMLINE, Sci(editor, SCI_LINEFROMPOSITION, caret));
}

std::wstring TipText(HWND tip) {
  wchar_t text[512] = {};
  ::SendMessageW(tip, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  return text;
}

// Where a list or tip below the caret goes: the caret point one text line
// lower, on the screen.
POINT BelowCaretOf(HWND editor) {
  const sptr_t caret = Sci(editor, SCI_GETCURRENTPOS);
  POINT point{static_cast<LONG>(Sci(editor, SCI_POINTXFROMPOSITION, 0, caret)),
              static_cast<LONG>(Sci(editor, SCI_POINTYFROMPOSITION, 0, caret))};
  ::ClientToScreen(editor, &point);
  point.y += static_cast<LONG>(Sci(editor, SCI_TEXTHEIGHT, Sci(editor, SCI_LINEFROMPOSITION, caret) + 1));
  return point;
}

RECT WindowRect(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return rect;
}

class CompletionTest : public ApiWindowFixture {
 protected:
  void SetUp() override {
    ApiWindowFixture::SetUp();
    page_ = CurrentPage();
    ASSERT_NE(page_, nullptr);
    editor_ = page_->editor;
    savedAutoComplete_ = Styling().autoCompleteEnabled;
  }
  void TearDown() override {
    Styling().autoCompleteEnabled = savedAutoComplete_;
    SetEditorContextMenuHandler(nullptr);
    ApiWindowFixture::TearDown();
  }
  HWND popup() const { return page_->popupList; }
  LRESULT Selection() const { return ::SendMessageW(popup(), LB_GETCURSEL, 0, 0); }

  EditorPage* page_ = nullptr;
  HWND editor_ = nullptr;
  bool savedAutoComplete_ = true;
};

TEST_F(CompletionTest, TheMemberListFollowsTheTypedName) {
  TypeKeys(editor_, "x = Lib.");
  ASSERT_NE(popup(), nullptr);
  EXPECT_TRUE(::IsWindowVisible(popup()));
  // Sorted, each without the typed part up to its last ".", the first chosen.
  EXPECT_EQ(ListBoxEntries(popup()), (Names{L"Rate", L"Wipe", L"Write"}));
  EXPECT_EQ(Selection(), 0);
  const RECT rect = WindowRect(popup());
  const POINT below = BelowCaretOf(editor_);
  EXPECT_EQ(rect.left, below.x);
  EXPECT_EQ(rect.top, below.y);
  EXPECT_EQ(rect.bottom - rect.top, 100);
  EXPECT_GT(rect.right - rect.left, ::GetSystemMetrics(SM_CXVSCROLL));
  // It never takes the activation or the focus.
  EXPECT_TRUE(::GetWindowLongPtrW(popup(), GWL_EXSTYLE) & WS_EX_NOACTIVATE);
  EXPECT_NE(::GetFocus(), popup());
  EXPECT_NE(::GetActiveWindow(), popup());

  HWND list = popup();
  TypeKeys(editor_, "W");
  EXPECT_EQ(popup(), list) << "the same list is refilled";
  EXPECT_EQ(ListBoxEntries(popup()), (Names{L"Wipe", L"Write"}));
  TypeKeys(editor_, "r");
  EXPECT_EQ(ListBoxEntries(popup()), (Names{L"Write"}));
  PressKey(editor_, VK_BACK, L'\b');
  EXPECT_EQ(ListBoxEntries(popup()), (Names{L"Wipe", L"Write"}));
  PressKey(editor_, VK_BACK, L'\b');
  EXPECT_EQ(ListBoxEntries(popup()), (Names{L"Rate", L"Wipe", L"Write"}));
  // Deleting the "." closes it.
  PressKey(editor_, VK_BACK, L'\b');
  EXPECT_EQ(popup(), nullptr);
  EXPECT_FALSE(::IsWindow(list));
  EXPECT_EQ(CaretLine(editor_), "x = Lib");
}

TEST_F(CompletionTest, TheListsKeysMoveTheSelectionAndLeaveTheText) {
  TypeKeys(editor_, "Lib.");
  ASSERT_NE(popup(), nullptr);
  struct Step {
    UINT key;
    LRESULT selection;
  } steps[] = {{VK_DOWN, 1}, {VK_DOWN, 2}, {VK_DOWN, 2},  {VK_UP, 1},  {VK_HOME, 0},
               {VK_UP, 0},   {VK_END, 2},  {VK_PRIOR, 0}, {VK_NEXT, 2}};
  for (const Step& step : steps) {
    PressKey(editor_, step.key);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(Selection(), step.selection) << "key " << step.key;
  }
  EXPECT_EQ(CaretLine(editor_), "Lib.");
  EXPECT_EQ(CaretColumn(editor_), 4);
  // Escape closes it; the text stays.
  PressKey(editor_, VK_ESCAPE, 0x1B);
  EXPECT_EQ(popup(), nullptr);
  EXPECT_EQ(CaretLine(editor_), "Lib.");
}

TEST_F(CompletionTest, LeftAndRightCloseTheList) {
  for (UINT key : {VK_LEFT, VK_RIGHT}) {
    TypeKeys(editor_, "Lib.");
    ASSERT_NE(popup(), nullptr);
    PressKey(editor_, key);
    EXPECT_EQ(popup(), nullptr) << key;
    Sci(editor_, SCI_CLEARALL);
  }
}

TEST_F(CompletionTest, EnterPutsTheChosenNameIntoTheLine) {
  struct Case {
    const char* what;
    const char* text;   // the script before typing
    int caret;          // where typing starts
    const char* typed;  // typed with the list open after the "."
    int downs;          // Down presses before Enter
    const char* line;   // the line afterwards
    int column;         // the caret afterwards
  } cases[] = {
      {"a function with parameters", "", 0, "x = Lib.W", 1, "x = Lib.Write", 13},
      {"a function without parameters gets its parentheses", "", 0, "x = Lib.W", 0, "x = Lib.Wipe()", 14},
      {"the rest of the line follows the parentheses", "x = Libe", 7, ".Wip", 0, "x = Lib.Wipe()e", 14},
      {"the typed word is replaced by the full name", "", 0, "lib.wr", 0, "Lib.Write", 9},
  };
  for (const Case& c : cases) {
    Sci(editor_, SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(c.text));
    Sci(editor_, SCI_GOTOPOS, c.caret);
    TypeKeys(editor_, c.typed);
    ASSERT_NE(popup(), nullptr) << c.what;
    for (int i = 0; i < c.downs; ++i) PressKey(editor_, VK_DOWN);
    PressKey(editor_, VK_RETURN, L'\r');
    EXPECT_EQ(popup(), nullptr) << c.what;
    EXPECT_EQ(CaretLine(editor_), c.line) << c.what;
    EXPECT_EQ(CaretColumn(editor_), c.column) << c.what;
    // No line break was inserted.
    EXPECT_EQ(Sci(editor_, SCI_GETLINECOUNT), 1) << c.what;
  }
}

TEST_F(CompletionTest, ADotOutsideAnIdentifierOpensNothing) {
  const char* texts[] = {"s = \"Lib.", "-- Lib.", "x = 3."};
  for (const char* text : texts) {
    Sci(editor_, SCI_CLEARALL);
    TypeKeys(editor_, text);
    EXPECT_EQ(popup(), nullptr) << text;
  }
  // The keypad's decimal key is not the "." key.
  Sci(editor_, SCI_CLEARALL);
  TypeKeys(editor_, "Lib");
  PressKey(editor_, VK_DECIMAL, L'.');
  EXPECT_EQ(popup(), nullptr);
  EXPECT_EQ(CaretLine(editor_), "Lib.");
  // A name that matches nothing opens no list.
  Sci(editor_, SCI_CLEARALL);
  TypeKeys(editor_, "Other.");
  EXPECT_EQ(popup(), nullptr);
}

TEST_F(CompletionTest, AListRefreshedToNothingStaysOpenUntilClosed) {
  TypeKeys(editor_, "Lib.Q");
  ASSERT_NE(popup(), nullptr);
  EXPECT_TRUE(ListBoxEntries(popup()).empty());
  RECT rect = WindowRect(popup());
  EXPECT_EQ(rect.right - rect.left, 0);
  PressKey(editor_, VK_RETURN, L'\r');
  EXPECT_EQ(popup(), nullptr);
  EXPECT_EQ(CaretLine(editor_), "Lib.Q");
  EXPECT_EQ(Sci(editor_, SCI_GETLINECOUNT), 1);
}

TEST_F(CompletionTest, TheConstantListOffersTheConstantsOfTheWordBeforeTheCaret) {
  struct Case {
    const char* typed;
    Names entries;
  } cases[] = {
      {"Foo(a,SPE", {L"SPEECH_PITCH", L"SPEECH_RATE"}},       {"Foo(a, spe", {L"SPEECH_PITCH", L"SPEECH_RATE"}},
      {"x = ", {L"SPEECH_PITCH", L"SPEECH_RATE", L"VOLUME"}}, {"Foo(", {L"SPEECH_PITCH", L"SPEECH_RATE", L"VOLUME"}},
      {"", {L"SPEECH_PITCH", L"SPEECH_RATE", L"VOLUME"}},
  };
  for (const Case& c : cases) {
    Sci(editor_, SCI_CLEARALL);
    TypeKeys(editor_, c.typed);
    SendCommand(CMD_CONSTANT_LIST);
    ASSERT_NE(popup(), nullptr) << c.typed;
    EXPECT_TRUE(::IsWindowVisible(popup())) << c.typed;
    EXPECT_EQ(ListBoxEntries(popup()), c.entries) << c.typed;
    EXPECT_EQ(Selection(), LB_ERR) << "none selected: " << c.typed;
    PressKey(editor_, VK_ESCAPE, 0x1B);
    EXPECT_EQ(popup(), nullptr) << c.typed;
  }
}

TEST_F(CompletionTest, AConstantIsInsertedWithoutParentheses) {
  // Set rather than typed: the "(" would show a call tip, which is not what
  // this is about.
  Sci(editor_, SCI_SETTEXT, 0, reinterpret_cast<sptr_t>("Lib.Rate(SPEECH_R"));
  Sci(editor_, SCI_DOCUMENTEND);
  SendCommand(CMD_CONSTANT_LIST);
  ASSERT_NE(popup(), nullptr);
  EXPECT_EQ(ListBoxEntries(popup()), (Names{L"SPEECH_RATE"}));
  // Enter with nothing selected closes the list and changes nothing.
  PressKey(editor_, VK_RETURN, L'\r');
  EXPECT_EQ(popup(), nullptr);
  EXPECT_EQ(CaretLine(editor_), "Lib.Rate(SPEECH_R");

  SendCommand(CMD_CONSTANT_LIST);
  ASSERT_NE(popup(), nullptr);
  PressKey(editor_, VK_DOWN);
  EXPECT_EQ(Selection(), 0);
  PressKey(editor_, VK_RETURN, L'\r');
  EXPECT_EQ(popup(), nullptr);
  EXPECT_EQ(CaretLine(editor_), "Lib.Rate(SPEECH_RATE");
  EXPECT_EQ(CaretColumn(editor_), 20);
}

TEST_F(CompletionTest, CallTipsShowTheCallForm) {
  HWND tip = page_->tipWindow;
  TypeKeys(editor_, "Lib.Write(");
  EXPECT_TRUE(::IsWindowVisible(tip));
  EXPECT_EQ(TipText(tip), L"Lib.Write(text, mode)");
  EXPECT_FALSE(::IsRectEmpty(&page_->tipRect));
  const RECT tipWindowRect = WindowRect(tip);
  EXPECT_TRUE(::EqualRect(&page_->tipRect, &tipWindowRect));
  EXPECT_EQ(LastCompletionMode(), CompletionMode::CallTip);

  // Any other key leaves it, Escape included; ")" hides it.
  TypeKeys(editor_, "a");
  PressKey(editor_, VK_ESCAPE, 0x1B);
  EXPECT_TRUE(::IsWindowVisible(tip));
  TypeKeys(editor_, ")");
  EXPECT_FALSE(::IsWindowVisible(tip));
  EXPECT_TRUE(::IsRectEmpty(&page_->tipRect));

  // A new "(" shows it again; Enter without a list hides it.
  TypeKeys(editor_, " Say(");
  EXPECT_TRUE(::IsWindowVisible(tip));
  EXPECT_EQ(TipText(tip), L"Say(text)");
  PressKey(editor_, VK_RETURN, L'\r');
  EXPECT_FALSE(::IsWindowVisible(tip));

  // After a space there is no word, and nothing is shown.
  TypeKeys(editor_, "x = (");
  EXPECT_FALSE(::IsWindowVisible(tip));
  EXPECT_TRUE(::IsRectEmpty(&page_->tipRect));
}

TEST_F(CompletionTest, AFunctionOfTheScriptItselfShowsItsDefinitionLine) {
  Sci(editor_, SCI_SETTEXT, 0, reinterpret_cast<sptr_t>("function MyFunc(a, b)\r\nend\r\n"));
  RefreshFunctionList(*page_);
  Sci(editor_, SCI_DOCUMENTEND);
  TypeKeys(editor_, "MyF(");
  EXPECT_EQ(TipText(page_->tipWindow), L"MyFunc(a, b)") << "the first entry beginning with the word";
  EXPECT_TRUE(::IsWindowVisible(page_->tipWindow));
  // A user function of "APIUser.txt" shows its line.
  TypeKeys(editor_, ") MyTool(");
  EXPECT_EQ(TipText(page_->tipWindow), L"MyTool(first, second)");
}

// The list of a long script is filled over timer ticks; a call tip that
// looks for an entry not yet added finds it all the same.
TEST_F(CompletionTest, AFunctionNotYetListedShowsItsDefinitionLineToo) {
  std::string script;
  for (int i = 0; i < 2000; ++i) script += "function Helper" + std::to_string(i) + "(x)\r\nend\r\n";
  script += "function LastOne(a, b, c)\r\nend\r\n";
  Sci(editor_, SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(script.c_str()));
  RefreshFunctionList(*page_);
  ASSERT_FALSE(IsFunctionListComplete());
  Sci(editor_, SCI_DOCUMENTEND);
  TypeKeys(editor_, "LastO(");
  EXPECT_EQ(TipText(page_->tipWindow), L"LastOne(a, b, c)");
}

TEST_F(CompletionTest, TheConstantListHangsUnderAnOpenCallTip) {
  TypeKeys(editor_, "Lib.Rate(");
  ASSERT_TRUE(::IsWindowVisible(page_->tipWindow));
  SendCommand(CMD_CONSTANT_LIST);
  ASSERT_NE(popup(), nullptr);
  EXPECT_EQ(WindowRect(popup()).top, page_->tipRect.bottom);
  EXPECT_EQ(WindowRect(popup()).left, BelowCaretOf(editor_).x);
  // "(" closes the list.
  TypeKeys(editor_, "(");
  EXPECT_EQ(popup(), nullptr);
}

TEST_F(CompletionTest, AutoCompleteOffOpensNoMemberListAndNoTipButKeepsTheConstantList) {
  Styling().autoCompleteEnabled = false;
  TypeKeys(editor_, "Lib.Write(");
  EXPECT_EQ(popup(), nullptr);
  EXPECT_FALSE(::IsWindowVisible(page_->tipWindow));
  SendCommand(CMD_CONSTANT_LIST);
  ASSERT_NE(popup(), nullptr);
  PressKey(editor_, VK_DOWN);
  EXPECT_EQ(Selection(), 0);
  PressKey(editor_, VK_RETURN, L'\r');
  EXPECT_EQ(CaretLine(editor_), "Lib.Write(SPEECH_PITCH");
}

TEST_F(CompletionTest, NothingIsOpenedWhileTheWindowCloses) {
  Process().closing = true;
  TypeKeys(editor_, "Lib.");
  SendCommand(CMD_CONSTANT_LIST);
  TypeKeys(editor_, "Write(");
  Process().closing = false;
  EXPECT_EQ(popup(), nullptr);
  EXPECT_FALSE(::IsWindowVisible(page_->tipWindow));
  EXPECT_EQ(CaretLine(editor_), "Lib.Write(");
}

TEST_F(CompletionTest, ControlCharactersAreNotInserted) {
  TypeKeys(editor_, "ab");
  for (wchar_t control : {wchar_t{1}, wchar_t{0x11}, wchar_t{0x1F}}) ::SendMessageW(editor_, WM_CHAR, control, 1);
  EXPECT_EQ(EditorTextOf(editor_), "ab");
  // Without the subclass the editing component would insert them.
  DetachCompletion(*page_);
  ::SendMessageW(editor_, WM_CHAR, 1, 1);
  EXPECT_EQ(EditorTextOf(editor_), "ab\x01");
  AttachCompletion(*page_);
}

TEST_F(CompletionTest, LosingTheFocusClosesTheListAndHidesTheTip) {
  TypeKeys(editor_, "Lib.Write(Lib.");
  ASSERT_NE(popup(), nullptr);
  ASSERT_TRUE(::IsWindowVisible(page_->tipWindow));
  // The focus going into the list keeps it (a click into it).
  ::SendMessageW(editor_, WM_KILLFOCUS, reinterpret_cast<WPARAM>(popup()), 0);
  EXPECT_NE(popup(), nullptr);
  EXPECT_FALSE(::IsWindowVisible(page_->tipWindow));
  ::SendMessageW(editor_, WM_KILLFOCUS, reinterpret_cast<WPARAM>(Main().outputPane), 0);
  EXPECT_EQ(popup(), nullptr);
}

TEST_F(CompletionTest, ThePopupsOwnKeysAndDoubleClick) {
  struct Case {
    const char* what;
    bool constants;
    UINT message;
    WPARAM key;
    const char* line;  // afterwards
    bool open;         // the list is still open
  } cases[] = {
      {"Enter in a member list accepts", false, WM_KEYDOWN, VK_RETURN, "Lib.Rate", false},
      {"Escape in a member list closes it", false, WM_KEYDOWN, VK_ESCAPE, "Lib.", false},
      {"a double click in a member list accepts", false, WM_LBUTTONDBLCLK, 0, "Lib.Rate", false},
      {"Enter in a constant list does nothing", true, WM_KEYDOWN, VK_RETURN, "", true},
      {"Escape in a constant list closes it", true, WM_KEYDOWN, VK_ESCAPE, "", false},
      {"a double click in a constant list accepts", true, WM_LBUTTONDBLCLK, 0, "SPEECH_PITCH", false},
  };
  for (const Case& c : cases) {
    Sci(editor_, SCI_CLEARALL);
    if (c.constants) {
      SendCommand(CMD_CONSTANT_LIST);
      ::SendMessageW(popup(), LB_SETCURSEL, 0, 0);
    } else {
      TypeKeys(editor_, "Lib.");
    }
    ASSERT_NE(popup(), nullptr) << c.what;
    ::SendMessageW(popup(), c.message, c.key, 0);
    EXPECT_EQ(CaretLine(editor_), c.line) << c.what;
    EXPECT_EQ(popup() != nullptr, c.open) << c.what;
    ClosePopupList();
  }
}

TEST_F(CompletionTest, TheListFollowsTheMainWindowWhenItMoves) {
  TypeKeys(editor_, "Lib.");
  ASSERT_NE(popup(), nullptr);
  const RECT before = WindowRect(popup());
  RECT frame = WindowRect(window());
  ::SetWindowPos(window(), nullptr, frame.left + 37, frame.top + 21, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT after = WindowRect(popup());
  const POINT below = BelowCaretOf(editor_);
  EXPECT_EQ(after.left, below.x);
  EXPECT_EQ(after.top, below.y);
  EXPECT_EQ(after.left - before.left, 37);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
}

struct ContextMenuCall {
  EditorPage* page = nullptr;
  POINT point{};
  int count = 0;
};
ContextMenuCall lastMenu;

void RecordContextMenu(EditorPage& page, POINT point) {
  lastMenu.page = &page;
  lastMenu.point = point;
  ++lastMenu.count;
}

TEST_F(CompletionTest, TheContextMenuOpensAtTheMouseOrAtTheCaret) {
  lastMenu = {};
  SetEditorContextMenuHandler(RecordContextMenu);
  EXPECT_EQ(::SendMessageW(editor_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editor_), MAKELPARAM(120, 240)), 1);
  EXPECT_EQ(lastMenu.count, 1);
  EXPECT_EQ(lastMenu.page, page_);
  EXPECT_EQ(lastMenu.point.x, 120);
  EXPECT_EQ(lastMenu.point.y, 240);
  // From the keyboard (both words 0xFFFF): at the caret.
  TypeKeys(editor_, "abc");
  EXPECT_EQ(::SendMessageW(editor_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editor_), MAKELPARAM(0xFFFF, 0xFFFF)), 1);
  EXPECT_EQ(lastMenu.count, 2);
  const POINT caret = CaretScreenPoint(editor_);
  EXPECT_EQ(lastMenu.point.x, caret.x);
  EXPECT_EQ(lastMenu.point.y, caret.y);
  // A point left of and above the screen's origin keeps its sign.
  ::SendMessageW(editor_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editor_), MAKELPARAM(-5, -7));
  EXPECT_EQ(lastMenu.point.x, -5);
  EXPECT_EQ(lastMenu.point.y, -7);
}

TEST_F(CompletionTest, EveryNewPageGetsTheSubclass) {
  EditorPage* second = AddPage();
  ASSERT_NE(second, nullptr);
  TypeKeys(second->editor, "Lib.");
  EXPECT_NE(second->popupList, nullptr);
  EXPECT_EQ(page_->popupList, nullptr);
}

}  // namespace
