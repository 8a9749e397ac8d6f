// Pages and tabs of the real main window: creating, selecting, labelling and
// closing them.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <Scintilla.h>

#include <string>
#include <vector>

#include "api/function_list.h"
#include "app/main_window.h"
#include "app/status_bar.h"
#include "documents/tab_menu.h"
#include "documents/page_closing.h"
#include "base/process_state.h"
#include "base/handles.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/dialog_answers.h"
#include "support/main_window_fixture.h"
#include "support/temp_folder.h"

namespace {

class PagesTest : public MainWindowFixture {
 protected:
  // Three named pages; tab i holds pages_[i]. The fixture's Untitled page is
  // closed first.
  void MakeThreePages() {
    for (const wchar_t* path : {L"C:\\s\\a.lua", L"C:\\s\\b.lua", L"C:\\s\\c.lua"})
      pages_.push_back(AddPage(std::wstring(path)));
    Pages().menuTab = 0;
    ASSERT_EQ(SendCommand(CMD_TAB_CLOSE), 1);
    ASSERT_EQ(TabCount(), 3);
  }
  std::vector<EditorPage*> pages_;
};

struct CloseCase {
  int current;
  int closed;
  int expectedCurrent;  // the index of the page that is current afterwards, before the close
};

class ClosePageTest : public PagesTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosePageTest, CurrentTabAfterClosing) {
  MakeThreePages();
  const CloseCase& c = GetParam();
  SelectTab(c.current);
  Pages().menuTab = c.closed;
  EXPECT_EQ(SendCommand(CMD_TAB_CLOSE), 1);
  ASSERT_EQ(TabCount(), 2);
  EXPECT_EQ(CurrentPage(), pages_[c.expectedCurrent]);
  EXPECT_EQ(PageOfTab(Pages().currentTab), pages_[c.expectedCurrent]);
  EXPECT_EQ(::GetWindowLongPtrW(CurrentPage()->editor, GWL_STYLE) & WS_VISIBLE, WS_VISIBLE);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosePageTest,
                         ::testing::Values(CloseCase{2, 0, 2},    // left of the current: same page stays current
                                           CloseCase{1, 1, 0},    // the current: the one to its left
                                           CloseCase{0, 0, 1},    // the first and current: the new first
                                           CloseCase{0, 2, 0}));  // right of the current

TEST_F(PagesTest, ClosingTheOnlyPageLeavesOneNewUntitledPage) {
  AddPage(std::wstring(L"C:\\s\\a.lua"));
  Pages().menuTab = 0;
  SendCommand(CMD_TAB_CLOSE);
  Pages().menuTab = 0;
  SendCommand(CMD_TAB_CLOSE);
  ASSERT_EQ(TabCount(), 1);
  EXPECT_FALSE(CurrentPage()->path);
  EXPECT_EQ(TabLabel(0), L"Untitled");
  EXPECT_EQ(FirstPage()->NextPage(), nullptr);
}

TEST_F(PagesTest, CancelledPromptClosesNothing) {
  Type(*CurrentPage(), "x");
  MessageBoxAnswers answers;
  answers.Queue(IDCANCEL);
  Pages().menuTab = 0;
  EXPECT_EQ(SendCommand(CMD_TAB_CLOSE), 0);
  EXPECT_EQ(TabCount(), 1);
  EXPECT_EQ(answers.shown().at(0).text, L"Save changes to Untitled?");
}

TEST_F(PagesTest, YesSavesThePageOfTheClosedTabEvenWhenNotCurrent) {
  TempFolder folder;
  const std::wstring path = folder.File(L"kept.lua");
  WriteFileBytes(path, std::string("old"));
  EditorPage* other = AddPage(path);
  Type(*other, "new ");
  EditorPage* current = AddPage(std::wstring(L"C:\\s\\b.lua"));
  Type(*current, "unsaved");

  MessageBoxAnswers answers;
  answers.Queue(IDYES);
  Pages().menuTab = 1;
  EXPECT_EQ(SendCommand(CMD_TAB_CLOSE), 1);
  EXPECT_EQ(answers.shown().at(0).text, L"Save changes to kept.lua?");
  const std::vector<unsigned char> saved = ReadFileBytes(path);
  EXPECT_EQ(std::string(saved.begin(), saved.end()), "new ");
  // Saving another page leaves the current page's unsaved state alone.
  EXPECT_EQ(CurrentPage(), current);
  EXPECT_EQ(current->modified, 1);
  EXPECT_EQ(TabLabel(Pages().currentTab), L"b.lua *");
}

// Close All But This asks about each other modified page, as closing it
// alone would; one answer of Cancel keeps every page.
struct CloseOthersCase {
  const char* name;
  std::vector<int> answers;            // to the prompts for a.lua and c.lua, in tab order
  bool closed;                         // only b.lua is left
  std::vector<std::string> fileBytes;  // a.lua and c.lua on disk afterwards
};

class CloseOthersTest : public PagesTest, public ::testing::WithParamInterface<CloseOthersCase> {};

TEST_P(CloseOthersTest, AsksAboutEachModifiedPage) {
  const CloseOthersCase& c = GetParam();
  TempFolder folder;
  for (const wchar_t* name : {L"a.lua", L"b.lua", L"c.lua"}) {
    const std::wstring path = folder.File(name);
    WriteFileBytes(path, std::string("old"));
    pages_.push_back(AddPage(path));
  }
  Pages().menuTab = 0;
  ASSERT_EQ(SendCommand(CMD_TAB_CLOSE), 1);  // the fixture's Untitled page
  for (EditorPage* page : pages_) Type(*page, "new ");

  MessageBoxAnswers answers;
  for (int answer : c.answers) answers.Queue(answer);
  Pages().menuTab = 1;
  EXPECT_EQ(SendCommand(CMD_TAB_CLOSE_OTHERS), c.closed ? 1 : 0);

  std::vector<std::wstring> asked;
  for (const auto& shown : answers.shown()) asked.push_back(shown.text);
  const std::vector<std::wstring> expectedAsked = {L"Save changes to a.lua?", L"Save changes to c.lua?"};
  EXPECT_EQ(asked, std::vector<std::wstring>(expectedAsked.begin(), expectedAsked.begin() + c.answers.size()));
  if (c.closed) {
    ASSERT_EQ(TabCount(), 1);
    EXPECT_EQ(CurrentPage(), pages_[1]);
    EXPECT_EQ(FirstPage(), pages_[1]);
    EXPECT_EQ(FirstPage()->NextPage(), nullptr);
    EXPECT_EQ(TabLabel(0), L"b.lua *");
  } else {
    EXPECT_EQ(TabCount(), 3);
  }
  const wchar_t* const others[] = {L"a.lua", L"c.lua"};
  for (size_t i = 0; i < 2; ++i) {
    const std::vector<unsigned char> bytes = ReadFileBytes(folder.File(others[i]));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.fileBytes[i]) << testing::PrintToString(others[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CloseOthersTest,
    ::testing::Values(CloseOthersCase{"SaveBoth", {IDYES, IDYES}, true, {"new ", "new "}},
                      CloseOthersCase{"DiscardOneSaveOne", {IDNO, IDYES}, true, {"old", "new "}},
                      CloseOthersCase{"CancelFirst", {IDCANCEL}, false, {"old", "old"}},
                      CloseOthersCase{"CancelSecondKeepsTheFirstSaved", {IDYES, IDCANCEL}, false, {"new ", "old"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagesTest, CloseAllButThisClosesUnchangedPagesWithoutAsking) {
  MakeThreePages();
  MessageBoxAnswers answers;
  Pages().menuTab = 1;
  EXPECT_EQ(SendCommand(CMD_TAB_CLOSE_OTHERS), 1);
  EXPECT_TRUE(answers.shown().empty());
  ASSERT_EQ(TabCount(), 1);
  EXPECT_EQ(Pages().currentTab, 0);
  EXPECT_EQ(CurrentPage(), pages_[1]);
  EXPECT_EQ(FirstPage(), pages_[1]);
  EXPECT_EQ(FirstPage()->NextPage(), nullptr);
}

TEST_F(PagesTest, ModifiedLabelAndTabMenuText) {
  EditorPage* page = AddPage(std::wstring(L"C:\\scripts\\name.lua"));
  EXPECT_EQ(TabLabel(1), L"name.lua");
  Type(*page, "x");
  EXPECT_EQ(TabLabel(1), L"name.lua *");
  EXPECT_FALSE(MenuState(CMD_SAVE) & MF_GRAYED);

  UniqueMenu menu = BuildTabMenu(TabLabel(1));
  wchar_t text[100] = {};
  ::GetMenuStringW(menu.get(), CMD_TAB_SAVE, text, 100, MF_BYCOMMAND);
  EXPECT_STREQ(text, L"&Save name.lua *");
  ::GetMenuStringW(menu.get(), 2, text, 100, MF_BYPOSITION);
  EXPECT_STREQ(text, L"Close All &But This");

  ::SendMessageW(page->editor, SCI_SETSAVEPOINT, 0, 0);
  EXPECT_EQ(TabLabel(1), L"name.lua");
  EXPECT_EQ(page->modified, 0);
  EXPECT_TRUE(MenuState(CMD_SAVE) & MF_GRAYED);
}

TEST_F(PagesTest, PathWithoutBackslashIsUntitled) {
  EditorPage* page = AddPage(std::wstring(L"loose.lua"));
  EXPECT_FALSE(page->path);
  EXPECT_EQ(TabLabel(1), L"Untitled");
}

std::wstring StatusText(int part) {
  wchar_t text[260] = {};
  ::SendMessageW(Main().statusBar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text));
  return text;
}

// Counts the writes of the status bar's file-name part.
LRESULT CALLBACK CountNameWrites(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR count) {
  if (message == SB_SETTEXTW && LOBYTE(LOWORD(wParam)) == 1) ++*reinterpret_cast<int*>(count);
  return ::DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(PagesTest, StatusBarShowsLineNameAndMode) {
  EditorPage* page = AddPage(std::wstring(L"C:\\s\\a.lua"));
  int nameWrites = 0;
  ::SetWindowSubclass(Main().statusBar, CountNameWrites, 1, reinterpret_cast<DWORD_PTR>(&nameWrites));
  Type(*page, "one\ntwo\nthree");
  UpdateStatusBar();
  EXPECT_EQ(StatusText(0), L"Ln 3");
  EXPECT_EQ(StatusText(1), L"a.lua");
  EXPECT_EQ(StatusText(2), L"INS");
  EXPECT_EQ(nameWrites, 0);  // the name was already shown when the page was selected

  ::SendMessageW(page->editor, SCI_SETOVERTYPE, 1, 0);
  UpdateStatusBar();
  EXPECT_EQ(StatusText(2), L"OVR");
  SelectTab(0);
  EXPECT_EQ(StatusText(1), L"Untitled");
  EXPECT_EQ(nameWrites, 1);
  ::RemoveWindowSubclass(Main().statusBar, CountNameWrites, 1);
}

TEST_F(PagesTest, TabCyclingAndWindowMenuSelectTabs) {
  MakeThreePages();
  SelectTab(2);
  SendCommand(CMD_NEXT_TAB);
  EXPECT_EQ(Pages().currentTab, 0);
  SendCommand(CMD_PREVIOUS_TAB);
  EXPECT_EQ(Pages().currentTab, 2);
  SendCommand(CMD_WINDOW_FIRST + 1);
  EXPECT_EQ(CurrentPage(), pages_[1]);
  SendCommand(CMD_WINDOW_FIRST + 3);  // beyond the last tab
  EXPECT_EQ(CurrentPage(), pages_[1]);
  // Only the current editor is shown.
  for (EditorPage* page : pages_) {
    EXPECT_EQ((::GetWindowLongPtrW(page->editor, GWL_STYLE) & WS_VISIBLE) != 0, page == pages_[1]);
  }
}

TEST_F(PagesTest, CaretMovesSelectTheFunctionOfTheCaretLine) {
  EditorPage* page = CurrentPage();
  Type(*page, "-- header\n\nfunction One()\nend\n\nfunction Two()\nend\n");
  RefreshFunctionList(*page);
  HWND list = Main().functionList;
  ASSERT_EQ(::SendMessageW(list, CB_GETCOUNT, 0, 0), 2);
  struct Step {
    int line;  // zero-based caret line
    LRESULT selection;
  };
  // Definitions on lines 2 and 5; the line directly above one keeps the selection.
  for (const Step step : {Step{3, 0}, Step{4, 0}, Step{6, 1}, Step{0, CB_ERR}, Step{1, CB_ERR}, Step{2, 0}}) {
    ::SendMessageW(page->editor, SCI_GOTOLINE, step.line, 0);
    SyncFunctionList(*page);
    EXPECT_EQ(::SendMessageW(list, CB_GETCURSEL, 0, 0), step.selection) << step.line;
  }
}

}  // namespace
