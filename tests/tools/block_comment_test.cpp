// ToggleBlockComment on a bare editor: which lines it takes, each line on its
// own, and one undo step for the whole toggle.
#include "tools/block_comment.h"

#include <gtest/gtest.h>

#include <Scintilla.h>

#include "support/bare_editor.h"
#include "support/editor_messages.h"

namespace {

struct ToggleCase {
  const char* name;
  const char* text;
  sptr_t anchor, caret;
  const char* result;
};

const ToggleCase kCases[] = {
    {"the caret's line", "one\ntwo\n", 5, 5, "one\n--! two\n"},
    {"a selection inside one line", "one\ntwo\n", 4, 6, "one\n--! two\n"},
    {"a selection ending at a line's start leaves that line", "one\ntwo\nthree", 0, 8, "--! one\n--! two\nthree"},
    {"a reversed selection", "one\ntwo\nthree", 9, 1, "--! one\n--! two\n--! three"},
    {"commented lines lose the marker", "--! one\n--! two\n", 0, 12, "one\ntwo\n"},
    {"a mixed selection swaps the two kinds", "--! one\ntwo\n--! three", 0, 20, "one\n--! two\nthree"},
    {"an empty line gets the marker", "one\n\ntwo", 0, 6, "--! one\n--! \n--! two"},
    {"an indented line gets it before the indentation", "  one", 3, 3, "--!   one"},
    {"a marker after indentation is no marker", "  --! one", 0, 0, "--!   --! one"},
    {"without its space it is no marker either", "--!one", 0, 0, "--! --!one"},
    {"CR LF lines", "one\r\ntwo\r\n", 0, 6, "--! one\r\n--! two\r\n"},
    {"the last line without a line end", "one\ntwo", 6, 6, "one\n--! two"},
    {"a line of just the marker", "--! ", 0, 0, ""},
};

TEST(ToggleBlockComment, TogglesEachSelectedLine) {
  BareEditor editor;
  ASSERT_NE(editor.window(), nullptr);
  for (const ToggleCase& c : kCases) {
    SCOPED_TRACE(c.name);
    editor.SetText(c.text);
    editor.Select(c.anchor, c.caret);
    ToggleBlockComment(editor.sci());
    EXPECT_EQ(editor.Text(), c.result);
  }
}

TEST(ToggleBlockComment, TwiceRestoresTheBytesAndEachIsOneUndoStep) {
  BareEditor editor;
  const char original[] = "--! done\r\n  local x = 1\r\n\r\n--!no\r\nend";
  editor.SetText(original);
  editor.Select(0, static_cast<sptr_t>(sizeof original - 1));
  ToggleBlockComment(editor.sci());
  const std::string once = editor.Text();
  EXPECT_EQ(once, "done\r\n--!   local x = 1\r\n--! \r\n--! --!no\r\n--! end");

  // The toggle leaves the selection where its edits put it; the same lines
  // are selected again for the second.
  editor.Select(0, static_cast<sptr_t>(once.size()));
  ToggleBlockComment(editor.sci());
  EXPECT_EQ(editor.Text(), original);

  Sci(editor.window(), SCI_UNDO);
  EXPECT_EQ(editor.Text(), once);
  Sci(editor.window(), SCI_UNDO);
  EXPECT_EQ(editor.Text(), original);
  EXPECT_FALSE(Sci(editor.window(), SCI_CANUNDO));
}

}  // namespace
