// The Insert Function dialog driven through its controls, its keyboard hook
// (with keys typed as a keyboard types them) and its list view, down to the
// text it inserts into the current script.
#include <windows.h>
#include <commctrl.h>

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/api_assistance.h"
#include "api/insert_function_dialog.h"
#include "app/main_window.h"
#include "base/process_state.h"
#include "config/text_table.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/accessibility_check.h"
#include "support/api_fixture.h"
#include "support/dialog_answers.h"
#include "support/editor_messages.h"
#include "support/list_entries.h"
#include "support/message_pump.h"
#include "support/text_lines.h"
#include "support/window_text.h"

namespace {

using Names = std::vector<std::wstring>;

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

Names Rows(HWND list) {
  Names rows;
  const LRESULT count = ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  for (int i = 0; i < count; ++i) rows.push_back(ListViewCell(list, i, 0) + L"=" + ListViewCell(list, i, 1));
  return rows;
}

// Keys typed as a keyboard types them, into whatever has the focus: they go
// through the message queue, and so through the dialog's keyboard hook.
void TypeRealKey(WORD virtualKey) {
  INPUT input[2] = {};
  input[0].type = INPUT_KEYBOARD;
  input[0].ki.wVk = virtualKey;
  input[1] = input[0];
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(2, input, sizeof(INPUT));
  PumpMessages(80);
}

void TypeRealText(const char* text) {
  for (const char* c = text; *c; ++c) TypeRealKey(static_cast<WORD>(::VkKeyScanA(*c) & 0xFF));
}

// The search edit's own messages: a key released in it.
void ReleaseKeyIn(HWND edit, UINT key) { ::SendMessageW(edit, WM_KEYUP, key, (1 << 30) | (1u << 31) | 1); }

class InsertFunctionTest : public ApiWindowFixture {
 protected:
  void SetUp() override {
    ApiWindowFixture::SetUp();
    page_ = CurrentPage();
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    CloseInsertFunctionDialog();
    ApiWindowFixture::TearDown();
  }
  HWND Open(UINT command = CMD_INSERT_FUNCTION_KEY) {
    SendCommand(command);
    HWND dialog = InsertFunctionDialogWindow();
    if (dialog) {
      ::SetForegroundWindow(dialog);
      PumpMessages(50);
    }
    return dialog;
  }
  static HWND Item(HWND dialog, int id) { return ::GetDlgItem(dialog, id); }
  static void Choose(HWND dialog, const wchar_t* name) {
    HWND functions = Item(dialog, IDC_INSERT_FUNCTIONS);
    const LRESULT index =
        ::SendMessageW(functions, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    ::SendMessageW(functions, LB_SETCURSEL, index, 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_INSERT_FUNCTIONS, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(functions));
  }

  EditorPage* page_ = nullptr;
};

TEST_F(InsertFunctionTest, OpensWithEveryFunctionAndTheFirstOnesDetailsAndNamesEveryControl) {
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Process().activeDialog, dialog);
  EXPECT_EQ(ClassOf(dialog), L"#32770");
  EXPECT_EQ(::GetWindow(dialog, GW_OWNER), window());
  EXPECT_EQ(WindowText(dialog), L"Insert Function");
  EXPECT_EQ(WindowText(Item(dialog, IDOK)), L"&OK");
  EXPECT_EQ(WindowText(Item(dialog, IDCANCEL)), L"&Cancel");
  EXPECT_TRUE(::IsWindowVisible(dialog));
  // The user starts in the search text.
  EXPECT_EQ(::GetFocus(), Item(dialog, IDC_INSERT_SEARCH));

  // Every function, the user's own included, sorted; the first one chosen.
  HWND functions = Item(dialog, IDC_INSERT_FUNCTIONS);
  EXPECT_EQ(ListBoxEntries(functions), (Names{L"Lib.Rate", L"Lib.Wipe", L"Lib.Write", L"MyTool", L"Say"}));
  EXPECT_EQ(::SendMessageW(functions, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(WindowText(Item(dialog, IDC_INSERT_DETAILS)),
            L"Lib.Rate(rate)\r\n\r\nDescription:\r\nSets the speech rate.\r\n\r\nReturn Value:\r\nThe rate "
            L"before.\r\n");
  HWND parameters = Item(dialog, IDC_INSERT_PARAMETERS);
  EXPECT_EQ(Rows(parameters), (Names{L"rate="}));
  EXPECT_EQ(WindowText(Item(dialog, IDC_INSERT_PARAMETER_NAME)), L"rate");
  EXPECT_EQ(WindowText(Item(dialog, IDC_INSERT_PARAMETER_DESCRIPTION)), L"One of the rate constants.");
  for (int column = 0; column < 2; ++column) {
    wchar_t title[64] = {};
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT | LVCF_WIDTH;
    info.pszText = title;
    info.cchTextMax = 64;
    ASSERT_TRUE(::SendMessageW(parameters, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&info)));
    EXPECT_STREQ(title, column == 0 ? L"Parameter" : L"Value");
    EXPECT_EQ(info.cx, column == 0 ? 150 : 300);
  }

  // Every control is named, every label and button has a mnemonic of its own.
  EXPECT_EQ(Joined(UnnamedControls(dialog)), L"");
  EXPECT_EQ(Joined(DialogMnemonicProblems(dialog)), L"");
  EXPECT_EQ(AccessibleName(Item(dialog, IDC_INSERT_SEARCH)), L"Function name:");
  EXPECT_EQ(AccessibleName(Item(dialog, IDC_INSERT_FUNCTIONS)), L"Functions:");
  EXPECT_EQ(AccessibleName(Item(dialog, IDC_INSERT_DETAILS)), L"Description:");
  EXPECT_EQ(AccessibleName(Item(dialog, IDC_INSERT_PARAMETERS)), L"Parameter values:");
  EXPECT_EQ(AccessibleName(Item(dialog, IDC_INSERT_PARAMETER_DESCRIPTION)), L"Parameter help:");

  // A user function reads its line and two absent parts; one without
  // parameters has an empty list and empty parameter details.
  Choose(dialog, L"MyTool");
  EXPECT_EQ(WindowText(Item(dialog, IDC_INSERT_DETAILS)),
            L"MyTool(first, second)\r\n\r\nDescription:\r\n(null)\r\n\r\nReturn Value:\r\n(null)\r\n");
  EXPECT_EQ(Rows(parameters), (Names{L"first=", L" second="}));
  Choose(dialog, L"Lib.Wipe");
  EXPECT_TRUE(Rows(parameters).empty());
  EXPECT_EQ(WindowText(Item(dialog, IDC_INSERT_PARAMETER_NAME)), L"");
  EXPECT_EQ(WindowText(Item(dialog, IDC_INSERT_PARAMETER_DESCRIPTION)), L"");

  // The open dialog is only brought forward, by the key and by the menu.
  for (UINT command : {CMD_INSERT_FUNCTION_KEY, CMD_INSERT_FUNCTION, CMD_INSERT_FUNCTION_FOR_WORD}) {
    EXPECT_EQ(Open(command), dialog) << command;
    EXPECT_EQ(
        ::SendMessageW(functions, LB_GETCURSEL, 0, 0),
        ::SendMessageW(functions, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"Lib.Wipe")))
        << "it keeps its state";
  }

  // Cancel ends it; the editor has the focus again.
  PressButton(dialog, IDCANCEL);
  EXPECT_FALSE(::IsWindow(dialog));
  EXPECT_EQ(Process().activeDialog, nullptr);
  EXPECT_EQ(InsertFunctionDialogWindow(), nullptr);
}

TEST_F(InsertFunctionTest, TheSearchTextFiltersAndUpAndDownMoveTheList) {
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  HWND search = Item(dialog, IDC_INSERT_SEARCH);
  HWND functions = Item(dialog, IDC_INSERT_FUNCTIONS);
  struct Step {
    const wchar_t* text;
    Names entries;
  } steps[] = {
      {L"wri", {L"Lib.Write"}},
      {L"LIB.", {L"Lib.Rate", L"Lib.Wipe", L"Lib.Write"}},
      {L"Tool", {}},  // user functions are not searched
      {L"", {L"Lib.Rate", L"Lib.Wipe", L"Lib.Write", L"Say"}},
  };
  for (const Step& step : steps) {
    ::SetWindowTextW(search, step.text);
    ReleaseKeyIn(search, 'X');
    EXPECT_EQ(ListBoxEntries(functions), step.entries) << step.text;
  }
  // Down and Up are taken from the edit: its caret stays, the list moves and
  // the details follow; nothing moves beyond either end.
  ::SetWindowTextW(search, L"Lib");
  ReleaseKeyIn(search, 'B');
  EXPECT_EQ(::SendMessageW(search, WM_KEYDOWN, VK_DOWN, 1), 1);
  struct Move {
    UINT key;
    LRESULT selection;
    const wchar_t* firstDetailsLine;
  } moves[] = {{VK_UP, 0, L"Lib.Rate(rate)"},
               {VK_DOWN, 1, L"Lib.Wipe()"},
               {VK_DOWN, 2, L"Lib.Write(text, mode)"},
               {VK_DOWN, 2, L"Lib.Write(text, mode)"},
               {VK_UP, 1, L"Lib.Wipe()"}};
  for (const Move& move : moves) {
    ReleaseKeyIn(search, move.key);
    EXPECT_EQ(::SendMessageW(functions, LB_GETCURSEL, 0, 0), move.selection);
    const std::wstring details = WindowText(Item(dialog, IDC_INSERT_DETAILS));
    EXPECT_EQ(details.substr(0, details.find(L'\r')), move.firstDetailsLine);
  }
  EXPECT_EQ(WindowText(search), L"Lib");
}

TEST_F(InsertFunctionTest, ShiftF2SearchesForTheWordAtTheCaret) {
  Sci(page_->editor, SCI_SETTEXT, 0, reinterpret_cast<sptr_t>("  lib.write(text)"));
  Sci(page_->editor, SCI_GOTOPOS, 6);
  HWND dialog = Open(CMD_INSERT_FUNCTION_FOR_WORD);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(WindowText(Item(dialog, IDC_INSERT_SEARCH)), L"lib.write");
  EXPECT_EQ(ListBoxEntries(Item(dialog, IDC_INSERT_FUNCTIONS)), (Names{L"Lib.Write"}));
  EXPECT_EQ(Rows(Item(dialog, IDC_INSERT_PARAMETERS)), (Names{L"text=", L"mode="}));
}

TEST_F(InsertFunctionTest, ValuesAreTypedInPlaceAndGoIntoTheCall) {
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  Choose(dialog, L"Lib.Write");
  HWND parameters = Item(dialog, IDC_INSERT_PARAMETERS);

  // Focusing the list selects its first row; Enter there edits its value in
  // an edit box named for screen readers.
  ::SetFocus(parameters);
  PumpMessages(50);
  EXPECT_EQ(::SendMessageW(parameters, LVM_GETSELECTIONMARK, 0, 0), 0);
  TypeRealKey(VK_RETURN);
  HWND editor = ::GetFocus();
  ASSERT_NE(editor, parameters) << "Enter opened no editor";
  EXPECT_EQ(ClassOf(editor), L"Edit");
  EXPECT_EQ(::GetParent(editor), parameters);
  EXPECT_EQ(AccessibleName(editor), L"Value text:");
  TypeRealText("'hi'");
  // Escape keeps the text and returns to the list.
  TypeRealKey(VK_ESCAPE);
  EXPECT_FALSE(::IsWindow(editor));
  EXPECT_TRUE(::IsWindow(dialog)) << "Escape in the editor does not close the dialog";
  EXPECT_EQ(::GetFocus(), parameters);
  EXPECT_EQ(Rows(parameters), (Names{L"text='hi'", L"mode="}));

  // The second row offers its possible values in a drop-down; Enter closes it.
  TypeRealKey(VK_DOWN);
  TypeRealKey(VK_RETURN);
  HWND field = ::GetFocus();
  HWND dropDown = ::GetParent(field);
  ASSERT_EQ(ClassOf(dropDown), L"ComboBox");
  EXPECT_EQ(ComboBoxEntries(dropDown), (Names{L"1", L"2", L"3"}));
  EXPECT_EQ(::SendMessageW(dropDown, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(AccessibleName(dropDown), L"Value mode:");
  EXPECT_EQ(UnnamedControls(dialog), std::vector<std::wstring>{});
  TypeRealText("2");
  TypeRealKey(VK_RETURN);
  EXPECT_FALSE(::IsWindow(dropDown));
  EXPECT_EQ(::GetFocus(), parameters);
  EXPECT_EQ(Rows(parameters), (Names{L"text='hi'", L"mode=2"}));

  // Opened again, the drop-down selects the value it holds.
  TypeRealKey(VK_RETURN);
  dropDown = ::GetParent(::GetFocus());
  ASSERT_EQ(ClassOf(dropDown), L"ComboBox");
  EXPECT_EQ(::SendMessageW(dropDown, CB_GETCURSEL, 0, 0), 1);
  TypeRealKey(VK_RETURN);

  // OK inserts the call at the caret and closes the dialog.
  Sci(page_->editor, SCI_SETTEXT, 0, reinterpret_cast<sptr_t>("x = "));
  Sci(page_->editor, SCI_DOCUMENTEND);
  PressButton(dialog, IDOK);
  EXPECT_FALSE(::IsWindow(dialog));
  EXPECT_EQ(Process().activeDialog, nullptr);
  EXPECT_EQ(EditorTextOf(page_->editor), "x = Lib.Write('hi', 2)");

  // Opened anew, the Value column is empty, but the values come back into
  // the call.
  dialog = Open();
  ASSERT_NE(dialog, nullptr);
  Choose(dialog, L"Lib.Write");
  EXPECT_EQ(Rows(Item(dialog, IDC_INSERT_PARAMETERS)), (Names{L"text=", L"mode="}));
  PressButton(dialog, IDOK);
  EXPECT_EQ(EditorTextOf(page_->editor), "x = Lib.Write('hi', 2)Lib.Write('hi', 2)");
}

TEST_F(InsertFunctionTest, APatternOffersTheMatchingConstantsAndAClickEditsAValue) {
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  Choose(dialog, L"Lib.Rate");
  HWND parameters = Item(dialog, IDC_INSERT_PARAMETERS);
  // A click on the Value cell: the list view reports it with NM_CLICK.
  RECT cell{};
  cell.top = 1;
  cell.left = LVIR_BOUNDS;
  ASSERT_TRUE(::SendMessageW(parameters, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell)));
  const LPARAM point = MAKELPARAM(cell.left + 5, (cell.top + cell.bottom) / 2);
  ::PostMessageW(parameters, WM_LBUTTONUP, 0, point);
  ::SendMessageW(parameters, WM_LBUTTONDOWN, MK_LBUTTON, point);
  PumpMessages(50);
  HWND dropDown = ::GetParent(::GetFocus());
  ASSERT_EQ(ClassOf(dropDown), L"ComboBox");
  // "SPEECH_*": the constants of that prefix, in the constant list's order.
  EXPECT_EQ(ComboBoxEntries(dropDown), (Names{L"SPEECH_RATE", L"SPEECH_PITCH"}));
  ::SendMessageW(dropDown, CB_SETCURSEL, 1, 0);
  // Leaving it keeps its value.
  ::SetFocus(Item(dialog, IDC_INSERT_SEARCH));
  EXPECT_FALSE(::IsWindow(dropDown));
  EXPECT_EQ(Rows(parameters), (Names{L"rate=SPEECH_PITCH"}));
  // A cancelled dialog keeps the values too.
  PressButton(dialog, IDCANCEL);
  const ApiDatabase* database = Api();
  ASSERT_NE(database, nullptr);
  const UserData* rate = nullptr;
  for (const UserData* f = database->FirstFunction(); f; f = f->Next()) {
    if (f->name == L"Lib.Rate") rate = f;
  }
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(ComposeCall(*rate), std::wstring(L"Lib.Rate(SPEECH_PITCH)"));
}

TEST_F(InsertFunctionTest, ACallTooLongToInsertKeepsTheDialogOpen) {
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  Choose(dialog, L"Say");
  ApiDatabase* database = Api();
  Parameter* text = nullptr;
  for (UserData* f = database->FirstFunction(); f; f = f->Next()) {
    if (f->name == L"Say") text = f->FirstParameter();
  }
  ASSERT_NE(text, nullptr);
  // "Say(" and ")" and 255 characters: 260 in all.
  text->value = std::wstring(255, L'a');
  MessageBoxAnswers boxes;
  PressButton(dialog, IDOK);
  EXPECT_TRUE(::IsWindow(dialog));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find(L"259"), std::wstring::npos);
  EXPECT_EQ(EditorTextOf(page_->editor), "");
  // One character less fits exactly.
  text->value = std::wstring(254, L'a');
  PressButton(dialog, IDOK);
  EXPECT_FALSE(::IsWindow(dialog));
  EXPECT_EQ(EditorTextOf(page_->editor), "Say(" + std::string(254, 'a') + ")");
}

TEST(ComposeCall, JoinsValuesAndNames) {
  ApiDatabase db;
  ParseApiTextInto(db, L"HD|Lib.Write\r\nPA|text\r\nPA|mode\r\nHD|Wipe\r\n");
  UserData* wipe = db.FirstFunction();
  UserData* write = wipe->Next();
  EXPECT_EQ(ComposeCallText(*wipe), L"Wipe()");
  EXPECT_EQ(ComposeCallText(*write), L"Lib.Write(text, mode)");
  write->FirstParameter()->Next()->value = L"1";
  EXPECT_EQ(ComposeCallText(*write), L"Lib.Write(text, 1)");
  write->FirstParameter()->value = L"";
  EXPECT_EQ(ComposeCallText(*write), L"Lib.Write(, 1)") << "an emptied value counts as typed";
}

}  // namespace
