// The three tool dialogs as a user meets them: their texts from the text
// table, a name for every control, a mnemonic of its own for each; and Go To
// Line's own work.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <Scintilla.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "base/dialog.h"
#include "base/process_state.h"
#include "config/text_table.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/accelerator_keys.h"
#include "support/accessibility_check.h"
#include "support/editor_messages.h"
#include "support/main_window_fixture.h"
#include "support/text_lines.h"
#include "support/window_text.h"
#include "tools/find_dialog.h"
#include "tools/replace_dialog.h"

namespace {

struct Shown {
  int control;
  const wchar_t* text;
};

class ToolDialogsTest : public MainWindowFixture {
 protected:
  void TearDown() override {
    MainWindowFixture::TearDown();
    RestoreDefaultTexts();
  }
  // The dialog a command has just opened: the one the message loop now gives
  // its keys to.
  HWND Opened(UINT command) {
    Process().activeDialog = nullptr;
    SendCommand(command);
    return Process().activeDialog;
  }
  static std::wstring StatusPart(int part) {
    wchar_t text[256] = {};
    ::SendMessageW(Main().statusBar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text));
    return text;
  }
  static sptr_t CaretLine() {
    HWND editor = CurrentPage()->editor;
    return Sci(editor, SCI_LINEFROMPOSITION, Sci(editor, SCI_GETCURRENTPOS));
  }
};

TEST_F(ToolDialogsTest, EachDialogShowsItsTextsAndCanBeWorkedFromTheKeyboard) {
  AddLoadedPage("one\r\ntwo\r\nthree");
  struct {
    UINT command;
    const wchar_t* title;
    std::vector<Shown> texts;
    std::vector<Shown> names;
  } const dialogs[] = {
      {CMD_FIND,
       L"Find",
       {{IDOK, L"&Find Next"},
        {IDCANCEL, L"&Cancel"},
        {IDC_FIND_TEXT_LABEL, L"Fi&nd what:"},
        {IDC_FIND_WHOLE_WORD, L"Match &whole word only"},
        {IDC_FIND_MATCH_CASE, L"Match cas&e"},
        {IDC_FIND_WRAP_AROUND, L"Wrap ar&ound"},
        {IDC_FIND_DIRECTION, L"Direction"},
        {IDC_FIND_UP, L"&Up"},
        {IDC_FIND_DOWN, L"&Down"}},
       {{IDC_FIND_TEXT, L"Find what:"}}},
      {CMD_REPLACE,
       L"Replace",
       {{IDC_FIND_TEXT_LABEL, L"Fi&nd what:"},
        {IDC_FIND_WHOLE_WORD, L"Match &whole word only"},
        {IDC_FIND_MATCH_CASE, L"Match cas&e"},
        {IDC_FIND_WRAP_AROUND, L"Wrap ar&ound"},
        {IDOK, L"&Find Next"},
        {IDCANCEL, L"&Close"},
        {IDC_FIND_REPLACEMENT_LABEL, L"Re&place with:"},
        {IDC_FIND_REPLACE, L"&Replace"},
        {IDC_FIND_REPLACE_ALL, L"Replace &All"},
        {IDC_FIND_REPLACE_IN_SELECTION, L"Replace in &Selection"}},
       {{IDC_FIND_TEXT, L"Find what:"}, {IDC_FIND_REPLACEMENT, L"Replace with:"}}},
      {CMD_GOTO_LINE,
       L"Goto",
       {{IDOK, L"&OK"}, {IDCANCEL, L"&Cancel"}, {IDC_GOTO_LINE_LABEL, L"&Line number (1 - 3):"}},
       {{IDC_GOTO_LINE, L"Line number (1 - 3):"}}},
  };
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.title);
    HWND dialog = Opened(d.command);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(::GetWindow(dialog, GW_OWNER), window());
    EXPECT_EQ(WindowText(dialog), d.title);
    for (const Shown& shown : d.texts) EXPECT_EQ(ItemText(dialog, shown.control), shown.text) << shown.control;
    EXPECT_EQ(Joined(UnnamedControls(dialog)), L"");
    EXPECT_EQ(Joined(DialogMnemonicProblems(dialog)), L"");
    // Each box is named by the label before it.
    for (const Shown& name : d.names) EXPECT_EQ(AccessibleName(::GetDlgItem(dialog, name.control)), name.text);
    PressButton(dialog, IDCANCEL);
  }
}

// A prompts file translates the dialogs as everything else.
TEST_F(ToolDialogsTest, TranslatedTextsReachTheDialogs) {
  SetLoadedText(static_cast<int>(TextId::IDS_FIND_WINDOW_TITLE), L"Suchen");
  SetLoadedText(static_cast<int>(TextId::IDS_FIND_FINDWHAT), L"&Suchen nach:");
  SetLoadedText(static_cast<int>(TextId::IDS_LINE_NUMBER), L"&Zeile (1 - %d):");
  HWND find = Opened(CMD_FIND);
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(WindowText(find), L"Suchen");
  EXPECT_EQ(ItemText(find, IDC_FIND_TEXT_LABEL), L"&Suchen nach:");
  HWND goTo = Opened(CMD_GOTO_LINE);
  ASSERT_NE(goTo, nullptr);
  EXPECT_EQ(ItemText(goTo, IDC_GOTO_LINE_LABEL), L"&Zeile (1 - 1):");
  // A translation with the wrong placeholder is shown as it stands.
  SetLoadedText(static_cast<int>(TextId::IDS_LINE_NUMBER), L"&Zeile (%s):");
  HWND another = Opened(CMD_GOTO_LINE);
  ASSERT_NE(another, nullptr);
  EXPECT_NE(another, goTo);  // a new one each time
  EXPECT_EQ(ItemText(another, IDC_GOTO_LINE_LABEL), L"&Zeile (%s):");
}

TEST_F(ToolDialogsTest, GoToLineJumpsToTheTypedLine) {
  AddLoadedPage("1\r\n2\r\n3\r\n4\r\n5");
  Sci(CurrentPage()->editor, SCI_GOTOLINE, 2);
  struct {
    const wchar_t* typed;
    sptr_t line;  // the caret's line afterwards, from 0
  } const cases[] = {
      {L"2", 1},
      {L" 3 lines", 2},              // read as _wtoi reads
      {L"0", 2},                     // 0 and below move nothing
      {L"99", 4},                    // beyond the end: the last line
      {L"00000000000000000002", 4},  // only the first 19 characters count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
    const std::wstring caretLine = std::to_wstring(CaretLine() + 1);
    HWND dialog = Opened(CMD_GOTO_LINE);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ItemText(dialog, IDC_GOTO_LINE_LABEL), L"&Line number (1 - 5):");
    EXPECT_EQ(ItemText(dialog, IDC_GOTO_LINE), caretLine);
    EXPECT_EQ(StatusPart(0), caretLine);
    SetItemText(dialog, IDC_GOTO_LINE, c.typed);
    PressButton(dialog, IDOK);
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_EQ(Process().activeDialog, nullptr);
    EXPECT_EQ(CaretLine(), c.line);
  }
  // Cancel moves nothing.
  const sptr_t before = CaretLine();
  HWND dialog = Opened(CMD_GOTO_LINE);
  ASSERT_NE(dialog, nullptr);
  SetItemText(dialog, IDC_GOTO_LINE, L"1");
  PressButton(dialog, IDCANCEL);
  EXPECT_FALSE(::IsWindow(dialog));
  EXPECT_EQ(CaretLine(), before);
}

TEST_F(ToolDialogsTest, TwoOpenDialogsEachTakeTheKeysWhenActivated) {
  ::ShowWindow(window(), SW_SHOW);
  HWND find = Opened(CMD_FIND);
  HWND goTo = Opened(CMD_GOTO_LINE);
  ASSERT_NE(find, nullptr);
  ASSERT_NE(goTo, nullptr);
  EXPECT_EQ(Process().activeDialog, goTo);
  ::SendMessageW(find, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(Process().activeDialog, find);
  // A closed dialog takes no keys any more.
  ::SendMessageW(goTo, WM_ACTIVATE, WA_ACTIVE, 0);
  PressButton(goTo, IDCANCEL);
  EXPECT_NE(Process().activeDialog, goTo);
  ::SendMessageW(find, WM_ACTIVATE, WA_CLICKACTIVE, 0);
  EXPECT_EQ(Process().activeDialog, find);
}

INT_PTR CALLBACK PlainDialogProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The check itself finds what it is for: a control without a mnemonic (OK and
// Cancel need none: Enter and Escape reach them), and two controls that share
// one.
TEST(DialogMnemonicCheck, FindsMissingAndSharedMnemonics) {
  HWND dialog = CreateModelessDialog(nullptr, 9001, PlainDialogProcedure);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(DialogMnemonicProblems(dialog).empty());
  SetItemText(dialog, 101, L"Loud");
  EXPECT_EQ(DialogMnemonicProblems(dialog).size(), 1u);
  SetItemText(dialog, 101, L"&Loud");
  SetItemText(dialog, IDOK, L"&OK");
  SetItemText(dialog, IDCANCEL, L"Ca&ncel");  // N is the name box's, through its label
  const std::vector<std::wstring> problems = DialogMnemonicProblems(dialog);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find(L"shared"), std::wstring::npos);
  ::DestroyWindow(dialog);
}

}  // namespace
