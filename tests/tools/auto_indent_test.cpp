// AutoIndent on a bare editor: which character ends a line in each
// end-of-line mode, and where the selection goes when the indentation
// changes.
#include "tools/auto_indent.h"

#include <gtest/gtest.h>

#include <Scintilla.h>

#include "support/bare_editor.h"
#include "support/editor_messages.h"

namespace {

struct IndentCase {
  const char* name;
  int eolMode;  // SC_EOL_CRLF, SC_EOL_CR, SC_EOL_LF
  int character;
  const char* text;
  sptr_t anchor, caret;  // the caret is on the line to indent
  const char* result;
  sptr_t anchorAfter, caretAfter;
};

const IndentCase kCases[] = {
    {"CR LF: a line feed indents", SC_EOL_CRLF, '\n', "    x\r\n", 7, 7, "    x\r\n    ", 11, 11},
    {"CR LF: a carriage return does not", SC_EOL_CRLF, '\r', "    x\r\n", 7, 7, "    x\r\n", 7, 7},
    {"LF: a line feed indents", SC_EOL_LF, '\n', "    x\n", 6, 6, "    x\n    ", 10, 10},
    {"LF: a carriage return does not", SC_EOL_LF, '\r', "    x\n", 6, 6, "    x\n", 6, 6},
    {"CR: a carriage return indents", SC_EOL_CR, '\r', "    x\r", 6, 6, "    x\r    ", 10, 10},
    {"CR: a line feed does not", SC_EOL_CR, '\n', "    x\r", 6, 6, "    x\r", 6, 6},
    {"another character does not", SC_EOL_LF, 'a', "    x\na", 7, 7, "    x\na", 7, 7},
    {"a line above without indentation changes nothing", SC_EOL_LF, '\n', "x\n  y", 2, 2, "x\n  y", 2, 2},
    {"the first line has no line above", SC_EOL_LF, '\n', "  y", 0, 0, "  y", 0, 0},
    {"the indentation already there is kept as it is", SC_EOL_LF, '\n', "    x\n    y", 6, 6, "    x\n    y", 6, 6},
    // Growing from 2 to 4: what lies at or after the old end of the
    // indentation (8) moves by 2, what lies before it stays.
    {"growing: a caret before the indentation stays", SC_EOL_LF, '\n', "    x\n  y", 6, 6, "    x\n    y", 6, 6},
    {"growing: a caret inside it stays", SC_EOL_LF, '\n', "    x\n  y", 7, 7, "    x\n    y", 7, 7},
    {"growing: a caret at its end moves", SC_EOL_LF, '\n', "    x\n  y", 8, 8, "    x\n    y", 10, 10},
    {"growing: a selection after it moves", SC_EOL_LF, '\n', "    x\n  yz", 9, 10, "    x\n    yz", 11, 12},
    {"growing: a selection from the line above keeps its start", SC_EOL_LF, '\n', "    x\n  y", 2, 9, "    x\n    y", 2,
     11},
    // Shrinking from 6 to 4: the old end is 12, the new 10; what lies between
    // them goes to the new end, what lies after moves by -2.
    {"shrinking: a caret before the new end stays", SC_EOL_LF, '\n', "    x\n      y", 7, 7, "    x\n    y", 7, 7},
    {"shrinking: a caret between the ends goes to the new end", SC_EOL_LF, '\n', "    x\n      y", 11, 11,
     "    x\n    y", 10, 10},
    {"shrinking: a caret at the old end moves", SC_EOL_LF, '\n', "    x\n      y", 12, 12, "    x\n    y", 10, 10},
    {"shrinking: a selection across the old end", SC_EOL_LF, '\n', "    x\n      yz", 8, 13, "    x\n    yz", 8, 11},
};

TEST(AutoIndent, IndentsLikeTheLineAboveKeepingTheSelection) {
  BareEditor editor;
  ASSERT_NE(editor.window(), nullptr);
  Sci(editor.window(), SCI_SETUSETABS, 0);
  for (const IndentCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Sci(editor.window(), SCI_SETEOLMODE, c.eolMode);
    editor.SetText(c.text);
    editor.Select(c.anchor, c.caret);
    AutoIndent(editor.sci(), c.character);
    EXPECT_EQ(editor.Text(), c.result);
    EXPECT_EQ(editor.Anchor(), c.anchorAfter);
    EXPECT_EQ(editor.Caret(), c.caretAfter);
  }
}

TEST(AutoIndent, TakesTabsAsTheEditorIndents) {
  BareEditor editor;
  Sci(editor.window(), SCI_SETEOLMODE, SC_EOL_LF);
  Sci(editor.window(), SCI_SETUSETABS, 1);
  Sci(editor.window(), SCI_SETTABWIDTH, 4);
  editor.SetText("\t\tx\n");
  editor.Select(4, 4);
  AutoIndent(editor.sci(), '\n');
  EXPECT_EQ(editor.Text(), "\t\tx\n\t\t");
  EXPECT_EQ(editor.Caret(), 6);
}

}  // namespace
