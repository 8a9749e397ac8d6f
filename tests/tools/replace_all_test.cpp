// Replace All and Replace in Selection on a bare editor: every run ends, none
// touches text outside its range, and one undo takes a whole run back.
#include "tools/replace_all.h"

#include <gtest/gtest.h>

#include <Scintilla.h>

#include "support/bare_editor.h"
#include "support/editor_messages.h"

namespace {

struct ReplaceCase {
  const char* name;
  const char* text;
  const wchar_t* find;
  const char* replacement;
  bool wrap, wholeWord, matchCase, up;
  sptr_t anchor, caret;      // the selection before
  int rangeStart, rangeEnd;  // a range end above 0: Replace in Selection
  const char* result;
  int replaced;
  sptr_t caretAfter;  // after the last replacement (the caret stays put when none)
};

const ReplaceCase kCases[] = {
    {"from the caret downwards", "a a a", L"a", "b", false, false, false, false, 2, 2, 0, 0, "a b b", 2, 5},
    {"a match at the start of the text", "a a", L"a", "b", false, false, false, false, 0, 0, 0, 0, "b b", 2, 3},
    {"the replacement holds the find text", "a a a", L"a", "aa", false, false, false, false, 0, 0, 0, 0, "aa aa aa", 3,
     8},
    {"the replacement holds the find text, wrapping", "a a a", L"a", "aa", true, false, false, false, 2, 2, 0, 0,
     "aa aa aa", 3, 2},
    {"wrapping from the middle of a match", "abab", L"ab", "xab", true, false, false, false, 1, 1, 0, 0, "xabxab", 2,
     3},
    {"upwards, wrapping", "a a a", L"a", "aa", true, false, false, true, 3, 3, 0, 0, "aa aa aa", 3, 8},
    {"upwards without wrapping stops at the start", "a a a", L"a", "aa", false, false, false, true, 3, 3, 0, 0,
     "aa aa a", 2, 2},
    {"case is ignored unless asked for", "Cat cat", L"cat", "dog", false, false, false, false, 0, 0, 0, 0, "dog dog", 2,
     7},
    {"match case", "Cat cat", L"cat", "dog", false, false, true, false, 0, 0, 0, 0, "Cat dog", 1, 7},
    {"whole words, the replacement holding the word", "cat catalogue cat", L"cat", "cat cat", true, true, false, false,
     0, 0, 0, 0, "cat cat catalogue cat cat", 2, 25},
    {"removing every match", "aaaa", L"aa", "", true, false, false, false, 0, 0, 0, 0, "", 2, 0},
    {"an empty find text replaces nothing", "abc", L"", "x", true, false, false, false, 1, 1, 0, 0, "abc", 0, 1},
    {"nothing to find", "abc", L"z", "x", true, false, false, false, 1, 1, 0, 0, "abc", 0, 1},
    {"a selection: longer replacements", "ab ab ab", L"ab", "abab", true, false, false, false, 0, 5, 0, 5,
     "abab abab ab", 2, 9},
    {"a selection: shorter replacements leave what follows alone", "aaa b aaa", L"a", "", true, false, false, false, 0,
     5, 0, 5, " b aaa", 3, 0},
    {"a selection in the middle", "a a a a", L"a", "aa", false, false, false, false, 2, 5, 2, 5, "a aa aa a", 2, 7},
    {"a selection does not wrap", "x a x", L"x", "y", true, false, false, false, 2, 5, 2, 5, "x a y", 1, 5},
};

SearchState StateOf(const ReplaceCase& c) {
  SearchState state;
  state.findText = c.find;
  state.wholeWord = c.wholeWord;
  state.matchCase = c.matchCase;
  state.wrapAround = c.wrap;
  state.searchUpwards = c.up;
  state.rangeStart = c.rangeStart;
  state.rangeEnd = c.rangeEnd;
  return state;
}

TEST(ReplaceAll, EndsAndKeepsToItsRange) {
  BareEditor editor;
  ASSERT_NE(editor.window(), nullptr);
  for (const ReplaceCase& c : kCases) {
    SCOPED_TRACE(c.name);
    editor.SetText(c.text);
    editor.Select(c.anchor, c.caret);
    EXPECT_EQ(ReplaceAll(editor.sci(), StateOf(c), c.replacement), c.replaced);
    EXPECT_EQ(editor.Text(), c.result);
    if (c.replaced > 0) {
      EXPECT_EQ(editor.Caret(), c.caretAfter);
      EXPECT_EQ(editor.Anchor(), c.caretAfter);
    }
  }
}

TEST(ReplaceAll, OneUndoTakesTheWholeRunBack) {
  BareEditor editor;
  editor.SetText("one two one two one");
  SearchState state;
  state.findText = L"one";
  state.wrapAround = 1;
  ASSERT_EQ(ReplaceAll(editor.sci(), state, "three"), 3);
  ASSERT_EQ(editor.Text(), "three two three two three");
  Sci(editor.window(), SCI_UNDO);
  EXPECT_EQ(editor.Text(), "one two one two one");
  EXPECT_FALSE(Sci(editor.window(), SCI_CANUNDO));
}

}  // namespace
