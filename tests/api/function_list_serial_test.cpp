#include <windows.h>

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "api/function_list.h"
#include "app/main_window.h"
#include "base/process_state.h"
#include "documents/page_host.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/editor_messages.h"
#include "support/main_window_fixture.h"
#include "support/message_pump.h"
#include "support/temp_folder.h"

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

// A long list is filled while the program waits for input. These open
// scripts long enough that the list is still filling when the next thing
// happens, as it is after a large script is opened.
class FunctionListFillTest : public MainWindowFixture {
 protected:
  static constexpr int kLongCount = 3000;

  // Definition i of "function <prefix><i>(a)" on line 3 * i. A padded
  // script carries a long comment in each function, which makes it long
  // enough (over a megabyte) to be scanned at the list's first tick too.
  static std::string LongScript(const std::string& prefix, int count, bool padded = false) {
    const std::string body = padded ? "  -- " + std::string(400, '.') + "\n" : "  x = a\n";
    std::string text;
    for (int i = 0; i < count; ++i) text += "function " + prefix + std::to_string(i) + "(a)\n" + body + "end\n";
    return text;
  }
  static std::vector<Entry> LongScriptEntries(const std::string& prefix, int count) {
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) entries.push_back({prefix + std::to_string(i) + "(a)", 3 * i});
    return entries;
  }

  // Opens a script as a second instance hands one over.
  EditorPage* Open(const std::wstring& name, const std::string& text) const {
    const std::wstring path = folder().File(name);
    WriteFileBytes(path, text);
    COPYDATASTRUCT data{};
    data.dwData = COPYDATA_OPEN_FILE;
    data.cbData = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(path.c_str());
    ::SendMessageW(window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    return CurrentPage();
  }
  // A long script just opened, its list still filling (and for a padded
  // one, its text still to be scanned).
  EditorPage* OpenLong(const std::string& prefix = "F", bool padded = false) const {
    EditorPage* page =
        Open(L"long-" + std::wstring(prefix.begin(), prefix.end()) + L".lua", LongScript(prefix, kLongCount, padded));
    EXPECT_LT(::SendMessageW(Main().functionList, CB_GETCOUNT, 0, 0), kLongCount) << "the list was filled at once";
    if (padded) EXPECT_EQ(::SendMessageW(Main().functionList, CB_GETCOUNT, 0, 0), 0) << "the text was scanned at once";
    EXPECT_FALSE(IsFunctionListComplete());
    return page;
  }
  EditorPage* OpenPadded(const std::string& prefix = "F") const { return OpenLong(prefix, true); }
  // Lets the list's timer run until nothing more is added.
  static void PumpUntilIdle() {
    PumpMessagesUntil([] { return IsFunctionListComplete(); });
    PumpMessages(50);
  }
  // The caret moved, as the editor tells the main window.
  void TellCaretMoved(const EditorPage& page) const {
    SCNotification notification{};
    notification.nmhdr = {page.editor, 0, SCN_UPDATEUI};
    notification.updated = SC_UPDATE_SELECTION;
    ::SendMessageW(window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notification));
  }
  static std::wstring ShownText() {
    wchar_t text[256] = {};
    ::GetWindowTextW(Main().functionList, text, 256);
    return text;
  }
};

TEST_F(FunctionListFillTest, ALongListHoldsEveryDefinitionOnceTheProgramIsIdle) {
  ASSERT_NE(OpenLong(), nullptr);
  PumpUntilIdle();
  EXPECT_TRUE(IsFunctionListComplete());
  EXPECT_EQ(ListEntries(), LongScriptEntries("F", kLongCount));
}

// Choosing, focusing and looking entries up need the whole list: each
// finishes the fill before it reads the list, with no message loop between.
TEST_F(FunctionListFillTest, WhatNeedsTheWholeListFinishesTheFillFirst) {
  ::ShowWindow(window(), SW_SHOW);
  HACCEL table = ::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
  ASSERT_NE(table, nullptr);
  HWND list = Main().functionList;
  struct Case {
    const char* name;
    std::function<void(const EditorPage&)> act;
    std::function<void(const EditorPage&)> check;
  };
  const Case cases[] = {
      {"Alt+U",
       [&](const EditorPage& page) {
         BYTE keys[256] = {};
         ::GetKeyboardState(keys);
         keys[VK_MENU] = 0x80;
         ::SetKeyboardState(keys);
         MSG key{page.editor, WM_SYSKEYDOWN, 'U', 0x20160001, 0, {}};
         EXPECT_TRUE(::TranslateAcceleratorW(window(), table, &key));
         keys[VK_MENU] = 0;
         ::SetKeyboardState(keys);
       },
       [&](const EditorPage&) { EXPECT_EQ(::GetFocus(), list); }},
      {"the list takes the focus (a click, F6)", [&](const EditorPage&) { ::SetFocus(list); },
       [&](const EditorPage&) { EXPECT_EQ(::GetFocus(), list); }},
      {"choosing an entry",
       [&](const EditorPage&) {
         ::SendMessageW(list, CB_SETCURSEL, 7, 0);
         SendCommand(IDC_FUNCTION_LIST, reinterpret_cast<LPARAM>(list), CBN_CLOSEUP);
       },
       [&](const EditorPage& page) {
         EXPECT_EQ(Sci(page.editor, SCI_LINEFROMPOSITION, Sci(page.editor, SCI_GETCURRENTPOS)), 21);
       }},
      {"a look-up of a late entry",
       [&](const EditorPage&) {
         CompleteFunctionList();
         EXPECT_EQ(::SendMessageA(list, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("f2998")),
                   2998);
       },
       [](const EditorPage&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorPage* page = OpenLong();
    ASSERT_NE(page, nullptr);
    FocusCurrentEditor();
    c.act(*page);
    EXPECT_TRUE(IsFunctionListComplete());
    EXPECT_EQ(ListEntries(), LongScriptEntries("F", kLongCount));
    c.check(*page);
  }
  ::DestroyAcceleratorTable(table);
  ::ShowWindow(window(), SW_HIDE);
}

// A fill still under way, or a text still to be scanned, belongs to the page
// that started it: whatever makes another page's functions the list's leaves
// no entry of the old page, at once and after every tick.
TEST_F(FunctionListFillTest, ChangingPagesDuringTheFillLeavesNoEntryOfTheOldPage) {
  const std::string shortScript = "function Short()\nend\nfunction Other(b)\n";
  const std::vector<Entry> shortEntries = {{"Short()", 0}, {"Other(b)", 2}};
  struct Case {
    const char* name;
    std::function<void(bool padded)> act;
    std::vector<Entry> expected;
  };
  const Case cases[] = {
      {"a switch to the other tab", [&](bool) { SendCommand(CMD_PREVIOUS_TAB); }, shortEntries},
      {"a second open, of a short script", [&](bool) { Open(L"second.lua", shortScript); }, shortEntries},
      {"a second open, of a long one", [&](bool padded) { OpenLong("G", padded); }, LongScriptEntries("G", kLongCount)},
      {"closing the page",
       [&](bool) {
         Pages().menuTab = Pages().currentTab;
         SendCommand(CMD_TAB_CLOSE);
       },
       shortEntries},
  };
  for (const bool padded : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (padded ? ", text still to be scanned" : ""));
      while (TabCount() > 0) DiscardPage(0);
      ASSERT_NE(Open(L"short.lua", shortScript), nullptr);
      ASSERT_NE(OpenLong("F", padded), nullptr);
      c.act(padded);
      // With no message loop in between.
      if (c.expected.size() <= 2) EXPECT_EQ(ListEntries(), c.expected);
      PumpUntilIdle();
      EXPECT_EQ(ListEntries(), c.expected);
    }
  }
}

// The last page closes during the fill: the new "Untitled" page has no
// functions, and no entry of the closed page is added afterwards.
TEST_F(FunctionListFillTest, ClosingTheLastPageDuringTheFillEmptiesTheList) {
  for (const bool padded : {false, true}) {
    SCOPED_TRACE(padded ? "text still to be scanned" : "list still filling");
    while (TabCount() > 0) DiscardPage(0);
    ASSERT_NE(OpenLong("F", padded), nullptr);
    Pages().menuTab = Pages().currentTab;
    SendCommand(CMD_TAB_CLOSE);
    ASSERT_EQ(TabCount(), 1);
    EXPECT_TRUE(ListEntries().empty());
    PumpUntilIdle();
    EXPECT_TRUE(ListEntries().empty());
  }
}

// A page that goes with no other taking its place (as when the window
// closes) leaves nothing behind that would go on adding its entries.
TEST_F(FunctionListFillTest, APageThatGoesTakesItsWaitingEntriesWithIt) {
  for (const bool padded : {false, true}) {
    SCOPED_TRACE(padded ? "text still to be scanned" : "list still filling");
    ASSERT_NE(OpenLong("F", padded), nullptr);
    const LRESULT count = ::SendMessageW(Main().functionList, CB_GETCOUNT, 0, 0);
    DiscardPage(Pages().currentTab);
    PumpMessages(100);
    EXPECT_EQ(::SendMessageW(Main().functionList, CB_GETCOUNT, 0, 0), count);
    EXPECT_TRUE(IsFunctionListComplete());
  }
}

// The list goes with the main window, before the pages are deleted: nothing
// is left waiting that would read a page afterwards.
TEST_F(FunctionListFillTest, TheWindowTakesWhatWaitsWithIt) {
  ASSERT_NE(OpenPadded(), nullptr);
  Process().closing = true;
  ::DestroyWindow(window());
  while (EditorPage* page = FirstPage()) delete page;
  EXPECT_TRUE(IsFunctionListComplete());
  CompleteFunctionList();
  EXPECT_EQ(FunctionListWindow(), nullptr);
}

// A text long enough to be scanned at the first tick is listed as it was at
// the refresh, as a short one is: a change before the scan is made only once
// the text as it was has been read, so the entries keep their old lines until
// the next save or tab switch.
TEST_F(FunctionListFillTest, AChangeBeforeTheScanLeavesTheListAsTheTextWas) {
  struct Case {
    const char* name;
    std::function<void(HWND editor)> change;
  };
  const Case cases[] = {
      {"lines inserted above", [](HWND editor) { Sci(editor, SCI_INSERTTEXT, 0, reinterpret_cast<sptr_t>("\n\n")); }},
      {"a character typed", [](HWND editor) { ::SendMessageW(editor, WM_CHAR, 'x', 0); }},
      {"the first line deleted",
       [](HWND editor) { Sci(editor, SCI_DELETERANGE, 0, Sci(editor, SCI_POSITIONFROMLINE, 1)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorPage* page = OpenPadded();
    ASSERT_NE(page, nullptr);
    c.change(page->editor);
    PumpUntilIdle();
    EXPECT_EQ(ListEntries(), LongScriptEntries("F", kLongCount));
  }
}

// Saving a long page scans it again once the program is idle; the list keeps
// its entries meanwhile (they are the page's own), and shows the saved
// text's afterwards.
TEST_F(FunctionListFillTest, SavingALongPageKeepsItsListUntilTheNewOneIsKnown) {
  EditorPage* page = OpenPadded();
  ASSERT_NE(page, nullptr);
  PumpUntilIdle();
  ASSERT_EQ(ListEntries(), LongScriptEntries("F", kLongCount));
  Sci(page->editor, SCI_DOCUMENTEND);
  Type(*page, "function Added()\n");
  ASSERT_EQ(SendCommand(CMD_SAVE), 1);
  EXPECT_EQ(::SendMessageW(Main().functionList, CB_GETCOUNT, 0, 0), kLongCount);
  PumpUntilIdle();
  std::vector<Entry> expected = LongScriptEntries("F", kLongCount);
  expected.push_back({"Added()", 3 * kLongCount});
  EXPECT_EQ(ListEntries(), expected);
}

// What needs the whole list scans a waiting text first, then fills.
TEST_F(FunctionListFillTest, WhatNeedsTheWholeListScansAWaitingTextFirst) {
  HWND list = Main().functionList;
  const std::vector<Entry> expected = LongScriptEntries("F", kLongCount);
  ASSERT_NE(OpenPadded(), nullptr);
  SendCommand(CMD_FOCUS_FUNCTION_LIST);
  EXPECT_TRUE(IsFunctionListComplete());
  EXPECT_EQ(ListEntries(), expected);

  ASSERT_NE(OpenPadded("F"), nullptr);
  CompleteFunctionList();
  EXPECT_EQ(::SendMessageA(list, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("f2998")), 2998);
  EXPECT_EQ(ListEntries(), expected);
}

// A caret move while the text waits to be scanned is followed once it is.
TEST_F(FunctionListFillTest, ACaretMoveBeforeTheScanIsFollowedByIt) {
  EditorPage* page = OpenPadded();
  ASSERT_NE(page, nullptr);
  Sci(page->editor, SCI_GOTOLINE, 3 * 1500 + 1);
  TellCaretMoved(*page);
  PumpUntilIdle();
  EXPECT_EQ(::SendMessageW(Main().functionList, CB_GETCURSEL, 0, 0), 1500);
  EXPECT_EQ(ShownText(), L"F1500(a)");
}

// The caret's function is selected, and shown as the list's text, even while
// the entries after the first ones are still to come; the fill keeps it.
TEST_F(FunctionListFillTest, TheCaretsFunctionIsSelectedDuringTheFillAndAfter) {
  struct Case {
    int caretLine;  // zero-based
    int selection;
  };
  const Case cases[] = {{3 * (kLongCount - 1) + 1, kLongCount - 1}, {3 * 1500 + 1, 1500}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caretLine);
    EditorPage* page = OpenLong();
    ASSERT_NE(page, nullptr);
    Sci(page->editor, SCI_GOTOLINE, c.caretLine);
    TellCaretMoved(*page);
    const std::wstring expected = L"F" + std::to_wstring(c.selection) + L"(a)";
    EXPECT_EQ(::SendMessageW(Main().functionList, CB_GETCURSEL, 0, 0), c.selection);
    EXPECT_EQ(ShownText(), expected);
    PumpUntilIdle();
    EXPECT_TRUE(IsFunctionListComplete());
    EXPECT_EQ(::SendMessageW(Main().functionList, CB_GETCURSEL, 0, 0), c.selection);
    EXPECT_EQ(ShownText(), expected);
  }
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
