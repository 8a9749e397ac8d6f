// The Find and Replace dialogs of the real main window, driven through their
// controls, and F3 and Shift+F3 through the accelerator table.
#include <windows.h>

#include <gtest/gtest.h>

#include <Scintilla.h>

#include <string>

#include "base/dialog.h"
#include "base/process_state.h"
#include "config/text_table.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/accelerator_keys.h"
#include "support/dialog_answers.h"
#include "support/editor_messages.h"
#include "support/main_window_fixture.h"
#include "tools/find_dialog.h"
#include "tools/replace_dialog.h"
#include "tools/search_state.h"

namespace {

constexpr wchar_t kAppName[] = L"Velmora Script Editor";

class FindReplaceTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    FindState() = SearchState{};
    ReplaceState() = SearchState{};
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    RestoreDefaultTexts();
  }

  static HWND Editor() { return CurrentPage()->editor; }
  static void Select(sptr_t anchor, sptr_t caret) { Sci(Editor(), SCI_SETSEL, anchor, caret); }
  static std::pair<sptr_t, sptr_t> Selection() {
    return {Sci(Editor(), SCI_GETANCHOR), Sci(Editor(), SCI_GETCURRENTPOS)};
  }
  // Shows the window and puts the focus in the current script, as a user
  // working in it has it.
  void WorkInTheScript() {
    ::ShowWindow(window(), SW_SHOW);
    ::SetForegroundWindow(window());
    FocusCurrentEditor();
  }
  static bool FocusIsIn(HWND dialog, int id) {
    HWND focus = ::GetFocus();
    HWND control = ::GetDlgItem(dialog, id);
    return focus && (focus == control || ::IsChild(control, focus));
  }
};

using Selected = std::pair<sptr_t, sptr_t>;

TEST_F(FindReplaceTest, FindDialogSearchesTheCurrentScriptAndSaysWhenNothingIsLeft) {
  AddLoadedPage("alpha beta Alpha\r\nalpha");
  SendCommand(CMD_FIND);
  HWND dialog = FindDialogWindow();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Process().activeDialog, dialog);
  EXPECT_EQ(::GetWindow(dialog, GW_OWNER), window());
  EXPECT_TRUE(IsItemChecked(dialog, IDC_FIND_DOWN));

  MessageBoxAnswers boxes;
  SetItemText(dialog, IDC_FIND_TEXT, L"alpha");
  struct {
    bool matchCase, up;
    Selected selected;
  } const presses[] = {
      {false, false, {0, 5}},    // the match at the very start
      {false, false, {11, 16}},  // other letter cases too
      {true, false, {18, 23}},   // match case skips none here: the next "alpha"
      {true, true, {0, 5}},      // upwards, match case: back over "Alpha"
  };
  for (const auto& press : presses) {
    CheckItem(dialog, IDC_FIND_MATCH_CASE, press.matchCase);
    CheckItem(dialog, IDC_FIND_UP, press.up);
    CheckItem(dialog, IDC_FIND_DOWN, !press.up);
    PressButton(dialog, IDOK);
    EXPECT_EQ(Selection(), press.selected);
  }
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(FindState().findText, L"alpha");
  EXPECT_EQ(FindState().matchCase, 1);
  EXPECT_EQ(FindState().searchUpwards, 1);

  PressButton(dialog, IDOK);  // nothing above the first match, and no wrapping
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].owner, dialog);
  EXPECT_EQ(boxes.shown()[0].text, L"Cannot find 'alpha'");
  EXPECT_EQ(boxes.shown()[0].caption, kAppName);
  EXPECT_EQ(boxes.shown()[0].type, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(Selection(), (Selected{0, 5}));

  CheckItem(dialog, IDC_FIND_WRAP_AROUND, true);
  PressButton(dialog, IDOK);
  EXPECT_EQ(Selection(), (Selected{18, 23}));

  // An empty text finds nothing, rather than the caret again.
  SetItemText(dialog, IDC_FIND_TEXT, L"");
  PressButton(dialog, IDOK);
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[1].text, L"Cannot find ''");

  // A text too long for the state is not taken over: the last one is searched.
  SetItemText(dialog, IDC_FIND_TEXT, std::wstring(260, L'x'));
  CheckItem(dialog, IDC_FIND_UP, false);
  CheckItem(dialog, IDC_FIND_DOWN, true);
  Select(0, 0);
  PressButton(dialog, IDOK);
  EXPECT_EQ(FindState().findText, L"");
  SetItemText(dialog, IDC_FIND_TEXT, std::wstring(259, L'x'));
  PressButton(dialog, IDOK);
  EXPECT_EQ(FindState().findText, std::wstring(259, L'x'));

  PressButton(dialog, IDCANCEL);
  EXPECT_FALSE(::IsWindow(dialog));
  EXPECT_EQ(FindDialogWindow(), nullptr);
  EXPECT_EQ(Process().activeDialog, nullptr);
}

TEST_F(FindReplaceTest, FindBoxStartsWithASelectionWithinTheCaretLine) {
  AddLoadedPage("first line\r\nsecond line\r\n");
  FindState().findText = L"earlier";
  struct {
    const char* name;
    sptr_t anchor, caret;
    const wchar_t* box;
  } const cases[] = {
      {"a selection inside the line", 6, 10, L"line"},
      {"no selection: an empty box", 3, 3, L""},
      {"a selection across lines: the last search", 6, 15, L"earlier"},
      {"a selection that takes the line end", 0, 12, L"earlier"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.anchor, c.caret);
    SendCommand(CMD_FIND);
    HWND dialog = FindDialogWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ItemText(dialog, IDC_FIND_TEXT), c.box);
    // A new dialog each time: its check boxes start cleared, Down checked.
    EXPECT_FALSE(IsItemChecked(dialog, IDC_FIND_WRAP_AROUND));
    CheckItem(dialog, IDC_FIND_WRAP_AROUND, true);
    PressButton(dialog, IDCANCEL);
  }
}

TEST_F(FindReplaceTest, FindShownAgainKeepsItsTextAndTakesTheFocusToItsBox) {
  WorkInTheScript();
  SendCommand(CMD_FIND);
  HWND dialog = FindDialogWindow();
  ASSERT_NE(dialog, nullptr);
  SetItemText(dialog, IDC_FIND_TEXT, L"kept");
  CheckItem(dialog, IDC_FIND_MATCH_CASE, true);
  ::SetFocus(::GetDlgItem(dialog, IDOK));
  FocusCurrentEditor();
  Process().activeDialog = nullptr;  // another dialog took the keys meanwhile

  SendCommand(CMD_FIND);
  EXPECT_EQ(FindDialogWindow(), dialog);
  EXPECT_EQ(ItemText(dialog, IDC_FIND_TEXT), L"kept");
  EXPECT_TRUE(IsItemChecked(dialog, IDC_FIND_MATCH_CASE));
  EXPECT_TRUE(FocusIsIn(dialog, IDC_FIND_TEXT));
  EXPECT_EQ(Process().activeDialog, dialog);

  PressButton(dialog, IDCANCEL);
  EXPECT_TRUE(IsEditorFocused());  // back where the user was working
}

// F3 and Shift+F3 repeat the Find dialog's search. Their menu items are
// greyed while there is no find text, and the keys of greyed items do
// nothing; a search in the dialog brings them to life at once.
TEST_F(FindReplaceTest, F3AndShiftF3RepeatTheSearchOnceThereIsAFindText) {
  AddLoadedPage("one two one two one");
  WorkInTheScript();
  MessageBoxAnswers boxes;
  EXPECT_TRUE(MenuState(CMD_FIND_NEXT) & MF_GRAYED);
  PressAccelerator(window(), VK_F3);
  EXPECT_TRUE(boxes.shown().empty());  // not even "Cannot find ''"
  EXPECT_EQ(Selection(), (Selected{0, 0}));

  SendCommand(CMD_FIND);
  HWND dialog = FindDialogWindow();
  ASSERT_NE(dialog, nullptr);
  SetItemText(dialog, IDC_FIND_TEXT, L"two");
  PressButton(dialog, IDOK);
  ASSERT_EQ(Selection(), (Selected{4, 7}));
  PressButton(dialog, IDCANCEL);
  FocusCurrentEditor();

  PressAccelerator(window(), VK_F3);
  EXPECT_EQ(Selection(), (Selected{12, 15}));
  EXPECT_FALSE(MenuState(CMD_FIND_NEXT) & MF_GRAYED);
  EXPECT_FALSE(MenuState(CMD_FIND_PREVIOUS) & MF_GRAYED);
  PressAccelerator(window(), VK_F3, kShift);
  EXPECT_EQ(Selection(), (Selected{4, 7}));
  EXPECT_EQ(FindState().searchUpwards, 1);
  EXPECT_TRUE(boxes.shown().empty());

  // Upwards stays until the next F3: nothing above the first "two".
  PressAccelerator(window(), VK_F3, kShift);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].owner, window());
  EXPECT_EQ(boxes.shown()[0].text, L"Cannot find 'two'");
  EXPECT_EQ(boxes.shown()[0].type, static_cast<UINT>(MB_ICONINFORMATION));
  PressAccelerator(window(), VK_F3);
  EXPECT_EQ(Selection(), (Selected{12, 15}));
  EXPECT_EQ(FindState().searchUpwards, 0);
}

TEST_F(FindReplaceTest, ReplaceComparesTheSelectionIgnoringCaseAndFindsTheNextMatch) {
  AddLoadedPage("Cat cat CAT");
  SendCommand(CMD_REPLACE);
  HWND dialog = ReplaceDialogWindow();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Process().activeDialog, dialog);
  EXPECT_EQ(::GetWindow(dialog, GW_OWNER), window());
  EXPECT_EQ(ItemText(dialog, IDC_FIND_TEXT), L"");  // nothing pre-filled
  MessageBoxAnswers boxes;
  SetItemText(dialog, IDC_FIND_TEXT, L"cat");
  SetItemText(dialog, IDC_FIND_REPLACEMENT, L"dog");

  // Nothing selected: the first match, at the very start, is found and
  // replaced, and the next one selected.
  PressButton(dialog, IDC_FIND_REPLACE);
  EXPECT_EQ(EditorText(Editor()), "dog cat CAT");
  EXPECT_EQ(Selection(), (Selected{4, 7}));
  PressButton(dialog, IDC_FIND_REPLACE);
  EXPECT_EQ(EditorText(Editor()), "dog dog CAT");
  EXPECT_EQ(Selection(), (Selected{8, 11}));
  // The selection "CAT" is the find text ignoring case, even with match case.
  CheckItem(dialog, IDC_FIND_MATCH_CASE, true);
  PressButton(dialog, IDC_FIND_REPLACE);
  EXPECT_EQ(EditorText(Editor()), "dog dog dog");
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].owner, dialog);
  EXPECT_EQ(boxes.shown()[0].text, L"Cannot find 'cat'");
  EXPECT_EQ(ReplaceState().replacementText, "dog");
  EXPECT_EQ(ReplaceState().matchCase, 1);
  // The Find state is the dialog's own business: F3 knows nothing of it.
  EXPECT_EQ(FindState().findText, L"");

  // Find Next selects without replacing.
  Select(0, 0);
  CheckItem(dialog, IDC_FIND_MATCH_CASE, false);
  SetItemText(dialog, IDC_FIND_TEXT, L"DOG");
  PressButton(dialog, IDOK);
  EXPECT_EQ(Selection(), (Selected{0, 3}));
  EXPECT_EQ(EditorText(Editor()), "dog dog dog");
}

TEST_F(FindReplaceTest, ReplaceAllIsOneUndoStepAndEndsWhenTheReplacementHoldsTheText) {
  AddLoadedPage("a-a-a");
  SendCommand(CMD_REPLACE);
  HWND dialog = ReplaceDialogWindow();
  ASSERT_NE(dialog, nullptr);
  SetItemText(dialog, IDC_FIND_TEXT, L"a");
  SetItemText(dialog, IDC_FIND_REPLACEMENT, L"aa");
  CheckItem(dialog, IDC_FIND_WRAP_AROUND, true);
  Select(2, 2);
  PressButton(dialog, IDC_FIND_REPLACE_ALL);
  EXPECT_EQ(EditorText(Editor()), "aa-aa-aa");
  // One Undo from the Edit menu takes the whole run back.
  SendCommand(CMD_UNDO);
  EXPECT_EQ(EditorText(Editor()), "a-a-a");
}

TEST_F(FindReplaceTest, ReplaceInSelectionKeepsToTheSelection) {
  AddLoadedPage("aaa b aaa");
  SendCommand(CMD_REPLACE);
  HWND dialog = ReplaceDialogWindow();
  ASSERT_NE(dialog, nullptr);
  MessageBoxAnswers boxes;
  SetItemText(dialog, IDC_FIND_TEXT, L"a");
  SetItemText(dialog, IDC_FIND_REPLACEMENT, L"");

  Select(3, 3);
  PressButton(dialog, IDC_FIND_REPLACE_IN_SELECTION);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].owner, dialog);
  EXPECT_EQ(boxes.shown()[0].text, L"Selection is Empty.");
  EXPECT_EQ(boxes.shown()[0].caption, kAppName);
  EXPECT_EQ(boxes.shown()[0].type, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(EditorText(Editor()), "aaa b aaa");

  // Each removal shortens the text: the range's end follows, so the "aaa"
  // after the selection stays.
  Select(0, 5);
  PressButton(dialog, IDC_FIND_REPLACE_IN_SELECTION);
  EXPECT_EQ(EditorText(Editor()), " b aaa");
  EXPECT_EQ(boxes.shown().size(), 1u);

  // Longer replacements end too, and reach the whole selection.
  SetItemText(dialog, IDC_FIND_REPLACEMENT, L"aa");
  Select(3, 6);
  PressButton(dialog, IDC_FIND_REPLACE_IN_SELECTION);
  EXPECT_EQ(EditorText(Editor()), " b aaaaaa");
}

TEST_F(FindReplaceTest, ReplaceComesBackAsItWasAndForgetsAClosedScript) {
  WorkInTheScript();
  EditorPage* first = AddLoadedPage("x x");
  SendCommand(CMD_REPLACE);
  HWND dialog = ReplaceDialogWindow();
  ASSERT_NE(dialog, nullptr);
  SetItemText(dialog, IDC_FIND_TEXT, L"x");
  SetItemText(dialog, IDC_FIND_REPLACEMENT, L"y");
  CheckItem(dialog, IDC_FIND_WHOLE_WORD, true);

  ASSERT_TRUE(FocusIsIn(dialog, IDC_FIND_TEXT));
  PressButton(dialog, IDCANCEL);  // Close hides it
  EXPECT_TRUE(::IsWindow(dialog));
  EXPECT_FALSE(::IsWindowVisible(dialog));
  EXPECT_EQ(Process().activeDialog, nullptr);
  EXPECT_TRUE(IsEditorFocused());  // back where the user was working

  SendCommand(CMD_REPLACE);
  EXPECT_EQ(ReplaceDialogWindow(), dialog);
  EXPECT_TRUE(::IsWindowVisible(dialog));
  EXPECT_EQ(Process().activeDialog, dialog);
  EXPECT_EQ(ItemText(dialog, IDC_FIND_TEXT), L"x");
  EXPECT_EQ(ItemText(dialog, IDC_FIND_REPLACEMENT), L"y");
  EXPECT_TRUE(IsItemChecked(dialog, IDC_FIND_WHOLE_WORD));
  EXPECT_TRUE(FocusIsIn(dialog, IDC_FIND_TEXT));

  // The script it works on is closed: its buttons do nothing, not even to
  // the script that is current now.
  EditorPage* second = AddLoadedPage("x x");
  EXPECT_EQ(ReplaceDialogTarget(), first);
  DiscardPage(TabOfPage(first));
  EXPECT_EQ(ReplaceDialogTarget(), nullptr);
  SelectTab(TabOfPage(second));
  PressButton(dialog, IDC_FIND_REPLACE_ALL);
  EXPECT_EQ(EditorText(Editor()), "x x");
  // Opened again, it works on the current script.
  SendCommand(CMD_REPLACE);
  EXPECT_EQ(ReplaceDialogTarget(), second);
  PressButton(dialog, IDC_FIND_REPLACE_ALL);
  EXPECT_EQ(EditorText(Editor()), "y y");
}

}  // namespace
