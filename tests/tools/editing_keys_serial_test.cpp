// Keys typed into a script of the real main window: Enter indents the new
// line through the editor's notifications, Ctrl+Q comments lines through the
// accelerator table, and Ctrl+Z takes either back in one step.
#include <windows.h>

#include <gtest/gtest.h>

#include <Scintilla.h>

#include <string>

#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/accelerator_keys.h"
#include "support/editor_messages.h"
#include "support/main_window_fixture.h"

namespace {

using EditingKeysTest = MainWindowFixture;

// The indentation is measured in columns: the editor writes it with tabs or
// spaces as its settings say.
TEST_F(EditingKeysTest, EnterIndentsTheNewLineLikeTheOneAbove) {
  struct {
    int eolMode;
    const char* text;
    const char* lineEnd;
  } const cases[] = {
      {SC_EOL_CRLF, "  if x then", "\r\n"},
      {SC_EOL_LF, "    call()", "\n"},
      {SC_EOL_CR, "\tlocal y", "\r"},
      {SC_EOL_CRLF, "end", "\r\n"},  // no indentation above: none below
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EditorPage* page = AddLoadedPage(c.text);
    HWND editor = page->editor;
    Sci(editor, SCI_SETEOLMODE, c.eolMode);
    Sci(editor, SCI_DOCUMENTEND);
    ::SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 1);
    ::SendMessageW(editor, WM_CHAR, '\r', 1);
    const std::string text = EditorText(editor);
    const std::string lineAbove = std::string(c.text) + c.lineEnd;
    EXPECT_EQ(text.substr(0, lineAbove.size()), lineAbove);
    EXPECT_EQ(text.find_first_not_of(" \t", lineAbove.size()), std::string::npos);  // blanks only
    EXPECT_EQ(Sci(editor, SCI_GETLINECOUNT), 2);
    EXPECT_EQ(Sci(editor, SCI_GETLINEINDENTATION, 1), Sci(editor, SCI_GETLINEINDENTATION, 0));
    EXPECT_EQ(Sci(editor, SCI_GETCURRENTPOS), Sci(editor, SCI_GETLENGTH));  // after the indentation
  }
}

TEST_F(EditingKeysTest, CtrlQCommentsTheSelectedLinesAndCtrlZTakesItBack) {
  ::ShowWindow(window(), SW_SHOW);
  EditorPage* page = AddLoadedPage("a = 1\r\n--! b = 2\r\nc = 3\r\n");
  FocusCurrentEditor();
  HWND editor = page->editor;
  Sci(editor, SCI_SETSEL, 0, 14);  // into the second line
  PressAccelerator(window(), 'Q', kCtrl);
  EXPECT_EQ(EditorText(editor), "--! a = 1\r\nb = 2\r\nc = 3\r\n");
  SendCommand(CMD_UNDO);
  EXPECT_EQ(EditorText(editor), "a = 1\r\n--! b = 2\r\nc = 3\r\n");
}

}  // namespace
