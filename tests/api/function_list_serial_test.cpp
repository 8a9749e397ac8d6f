#include <windows.h>

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/function_list.h"
#include "app/main_window.h"
#include "resources/resource_ids.h"
#include "support/editor_messages.h"
#include "support/main_window_fixture.h"
#include "support/message_pump.h"

namespace {

struct Entry {
  std::string text;
  LRESULT line;
  bool operator==(const Entry&) const = default;
};

std::vector<Entry> ListEntries() {
  HWND list = Main().functionList;
  std::vector<Entry> entries;
  const LRESULT count = ::SendMessageA(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::string text(static_cast<size_t>(::SendMessageA(list, CB_GETLBTEXTLEN, i, 0)) + 1, '\0');
    ::SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(text.size() - 1);
    entries.push_back({text, ::SendMessageA(list, CB_GETITEMDATA, i, 0)});
  }
  return entries;
}

using FunctionListTest = MainWindowFixture;

std::string ScriptWithDefinitionsAt(std::initializer_list<int> lines, int lineCount) {
  std::string text;
  auto next = lines.begin();
  for (int i = 0; i < lineCount; ++i) {
    if (next != lines.end() && *next == i) {
      text += "function F" + std::to_string(i) + "()\n";
      ++next;
    } else {
      text += "x = 1\n";
    }
  }
  return text;
}

TEST_F(FunctionListTest, RefreshListsTheDefinitionsWithTheirLines) {
  EditorPage* page = AddLoadedPage("function First()\r\nend\r\nfunction \xE9t\xE9(a)\r\nlocal function Hidden()\r\n");
  ASSERT_NE(page, nullptr);
  HWND editor = page->editor;
  RefreshFunctionList(*page);
  EXPECT_EQ(ListEntries(), (std::vector<Entry>{{"First()", 0}, {"\xE9t\xE9(a)", 2}}));

  Sci(editor, SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(""));
  RefreshFunctionList(*page);
  EXPECT_TRUE(ListEntries().empty());
}

TEST_F(FunctionListTest, RefreshFollowsChangedNamesAndLines) {
  EditorPage* page = AddLoadedPage("function A()\nfunction B()\n");
  ASSERT_NE(page, nullptr);
  HWND editor = page->editor;
  RefreshFunctionList(*page);
  struct Step {
    const char* text;
    std::vector<Entry> expected;
  };
  const Step steps[] = {
      {"function A()\nfunction C()\n", {{"A()", 0}, {"C()", 1}}},
      {"\nfunction A()\nfunction C()\n", {{"A()", 1}, {"C()", 2}}},
      {"\nfunction A()\nfunction C()\n", {{"A()", 1}, {"C()", 2}}},
  };
  for (const Step& step : steps) {
    Sci(editor, SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(step.text));
    RefreshFunctionList(*page);
    EXPECT_EQ(ListEntries(), step.expected) << step.text;
  }
}

TEST_F(FunctionListTest, ClosingTheDropDownGoesToTheChosenDefinition) {
  EditorPage* page = AddLoadedPage(ScriptWithDefinitionsAt({0, 150}, 300));
  ASSERT_NE(page, nullptr);
  HWND editor = page->editor;
  ::MoveWindow(editor, 0, 0, 400, 200, TRUE);
  RefreshFunctionList(*page);
  ASSERT_EQ(ListEntries().size(), 2u);

  ::SendMessageW(Main().functionList, CB_SETCURSEL, 1, 0);
  OnFunctionListCloseUp();
  EXPECT_EQ(Sci(editor, SCI_LINEFROMPOSITION, Sci(editor, SCI_GETCURRENTPOS)), 150);
  EXPECT_EQ(Sci(editor, SCI_GETFIRSTVISIBLELINE), 150);

  ::SendMessageW(Main().functionList, CB_SETCURSEL, 0, 0);
  OnFunctionListCloseUp();
  EXPECT_EQ(Sci(editor, SCI_GETCURRENTPOS), 0);
  EXPECT_EQ(Sci(editor, SCI_GETFIRSTVISIBLELINE), 0);
}

TEST_F(FunctionListTest, ClosingWithNothingSelectedLeavesTheCaret) {
  EditorPage* page = AddLoadedPage(ScriptWithDefinitionsAt({5}, 10));
  ASSERT_NE(page, nullptr);
  HWND editor = page->editor;
  RefreshFunctionList(*page);
  Sci(editor, SCI_GOTOPOS, 3);
  ::SendMessageW(Main().functionList, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  OnFunctionListCloseUp();
  EXPECT_EQ(Sci(editor, SCI_GETCURRENTPOS), 3);
}

TEST_F(FunctionListTest, ArrowKeysOpenTheDropDownAndMoveTheSelection) {
  EditorPage* page = AddLoadedPage(ScriptWithDefinitionsAt({1, 2, 3}, 5));
  ASSERT_NE(page, nullptr);
  HWND editor = page->editor;
  RefreshFunctionList(*page);
  HWND list = Main().functionList;
  ::SendMessageW(list, CB_SETCURSEL, 0, 0);
  ::ShowWindow(window(), SW_SHOW);
  FocusFunctionList();
  EXPECT_EQ(::GetFocus(), list);

  ::SendMessageW(list, WM_KEYDOWN, VK_UP, 0);
  EXPECT_TRUE(::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0));
  ::SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
  PumpMessages();
  ASSERT_FALSE(::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0));

  // The drop-down opens and the key still moves the selection.
  ::SendMessageW(list, CB_SETCURSEL, 1, 0);
  ::SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_TRUE(::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(::SendMessageW(list, CB_GETCURSEL, 0, 0), 2);
  ::SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
  ::ShowWindow(window(), SW_HIDE);
}

}  // namespace

namespace {

class FunctionListNotificationTest : public MainWindowFixture {
 protected:
  // A script with definitions on lines 0 and 150, its list filled, the
  // second entry chosen in the list and the caret on line 10.
  HWND PrepareChoice() {
    EditorPage* page = AddLoadedPage(ScriptWithDefinitionsAt({0, 150}, 300));
    if (!page) return nullptr;
    RefreshFunctionList(*page);
    Sci(page->editor, SCI_GOTOLINE, 10);
    ::SendMessageW(Main().functionList, CB_SETCURSEL, 1, 0);
    return page->editor;
  }
  static LRESULT CaretLine(HWND editor) { return Sci(editor, SCI_LINEFROMPOSITION, Sci(editor, SCI_GETCURRENTPOS)); }
  LRESULT Notify(WORD code) const {
    return ::SendMessageW(window(), WM_COMMAND, MAKEWPARAM(IDC_FUNCTION_LIST, code),
                          reinterpret_cast<LPARAM>(Main().functionList));
  }
};

// Moving through the open list must not move the caret with every entry
// passed: only closing it goes to the entry chosen.
TEST_F(FunctionListNotificationTest, OnlyTheCloseUpNotificationGoesToTheChosenDefinition) {
  HWND editor = PrepareChoice();
  ASSERT_NE(editor, nullptr);
  for (WORD code :
       {CBN_SELCHANGE, CBN_DROPDOWN, CBN_SETFOCUS, CBN_KILLFOCUS, CBN_SELENDOK, CBN_SELENDCANCEL, CBN_DBLCLK}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Notify(code), 0);
    EXPECT_EQ(CaretLine(editor), 10);
  }
  EXPECT_EQ(Notify(CBN_CLOSEUP), 0);
  EXPECT_EQ(CaretLine(editor), 150);
}

// The same with the notifications the list itself sends while the user opens
// it, moves down an entry and closes it.
TEST_F(FunctionListNotificationTest, OpeningAndMovingThroughTheListLeaveTheCaretUntilItCloses) {
  ::ShowWindow(window(), SW_SHOW);
  HWND editor = PrepareChoice();
  ASSERT_NE(editor, nullptr);
  HWND list = Main().functionList;
  ::SendMessageW(list, CB_SETCURSEL, 0, 0);
  ::SetFocus(list);

  ::SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(CaretLine(editor), 10);
  ::SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
  ASSERT_EQ(::SendMessageW(list, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(CaretLine(editor), 10);

  ::SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_EQ(CaretLine(editor), 150);
  EXPECT_EQ(::GetFocus(), editor);
  ::ShowWindow(window(), SW_HIDE);
}

}  // namespace
