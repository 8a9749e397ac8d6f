// FindNext on a bare editor: directions, wrap around, whole word, match case,
// a range, and what it leaves selected.
#include "tools/find_next.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/bare_editor.h"
#include "support/editor_messages.h"

namespace {

// Positions: "alpha" 0, "beta" 6, "Alpha" 11, "alphabet" 17, line end 25,
// "beta" 26, "alpha" 31 to 36, the end.
constexpr char kText[] = "alpha beta Alpha alphabet\nbeta alpha";

struct Flags {
  bool wholeWord = false;
  bool matchCase = false;
  bool wrap = false;
  bool up = false;
};

struct FindCase {
  const char* name;
  const wchar_t* find;
  Flags flags;
  sptr_t anchor, caret;               // the selection before
  int rangeStart, rangeEnd;           // the state's range
  sptr_t found;                       // FindNext's result
  sptr_t selectedStart, selectedEnd;  // the selection after
};

const FindCase kCases[] = {
    {"a match at the very start is found", L"alpha", {}, 0, 0, 0, 0, 0, 0, 5},
    {"downwards starts after the selection", L"alpha", {}, 0, 5, 0, 0, 11, 11, 16},
    {"match case skips other letter cases", L"alpha", {false, true}, 0, 5, 0, 0, 17, 17, 22},
    {"whole word skips the start of a longer word", L"alpha", {true}, 12, 16, 0, 0, 31, 31, 36},
    {"whole word and match case together", L"alpha", {true, true}, 0, 5, 0, 0, 31, 31, 36},
    {"a match that ends at the document's end", L"alpha", {}, 26, 26, 0, 0, 31, 31, 36},
    {"nothing below the last match", L"alpha", {}, 31, 36, 0, 0, -1, 31, 36},
    {"wrap around goes on from the start", L"alpha", {false, false, true}, 31, 36, 0, 0, 0, 0, 5},
    {"wrap around from inside the last match", L"beta", {false, false, true}, 28, 28, 0, 0, 6, 6, 10},
    {"upwards starts before the selection", L"alpha", {false, false, false, true}, 31, 36, 0, 0, 17, 17, 22},
    {"nothing above the first match", L"alpha", {false, false, false, true}, 0, 5, 0, 0, -1, 0, 5},
    {"upwards wrap goes on from the end", L"alpha", {false, false, true, true}, 0, 5, 0, 0, 31, 31, 36},
    {"a reversed selection counts by its ends", L"beta", {}, 10, 6, 0, 0, 26, 26, 30},
    {"a range is searched whatever the selection", L"alpha", {}, 31, 36, 6, 25, 11, 11, 16},
    {"a range is searched forwards even upwards", L"alpha", {false, false, false, true}, 0, 0, 6, 25, 11, 11, 16},
    {"a range never wraps", L"alpha", {false, false, true}, 0, 0, 18, 25, -1, 0, 0},
    {"an empty find text finds nothing", L"", {false, false, true}, 3, 3, 0, 0, -1, 3, 3},
    {"a text that is not there", L"gamma", {false, false, true}, 0, 0, 0, 0, -1, 0, 0},
};

SearchState StateOf(const FindCase& c) {
  SearchState state;
  state.findText = c.find;
  state.wholeWord = c.flags.wholeWord;
  state.matchCase = c.flags.matchCase;
  state.wrapAround = c.flags.wrap;
  state.searchUpwards = c.flags.up;
  state.rangeStart = c.rangeStart;
  state.rangeEnd = c.rangeEnd;
  return state;
}

TEST(FindNext, FindsAndSelectsByTheStateFlags) {
  BareEditor editor;
  ASSERT_NE(editor.window(), nullptr);
  editor.SetText(kText);
  for (const FindCase& c : kCases) {
    SCOPED_TRACE(c.name);
    editor.Select(c.anchor, c.caret);
    EXPECT_EQ(FindNext(editor.sci(), StateOf(c)), c.found);
    // A match is selected from its start to its end, the caret at the end.
    EXPECT_EQ(editor.Anchor(), c.selectedStart);
    EXPECT_EQ(editor.Caret(), c.selectedEnd);
  }
}

// Repeated presses step through every match and stop at the last one.
TEST(FindNext, RepeatedSearchesStepThroughEveryMatch) {
  BareEditor editor;
  editor.SetText(kText);
  SearchState state;
  state.findText = L"ALPHA";
  std::vector<sptr_t> found;
  for (int i = 0; i < 6; ++i) found.push_back(FindNext(editor.sci(), state));
  EXPECT_EQ(found, (std::vector<sptr_t>{0, 11, 17, 31, -1, -1}));

  state.searchUpwards = 1;
  found.clear();
  for (int i = 0; i < 5; ++i) found.push_back(FindNext(editor.sci(), state));
  EXPECT_EQ(found, (std::vector<sptr_t>{17, 11, 0, -1, -1}));
}

TEST(FindNext, OpensTheFoldedBlockOfTheMatch) {
  BareEditor editor;
  editor.SetText("function f()\n  local target\nend\n");
  HWND window = editor.window();
  Sci(window, SCI_SETFOLDLEVEL, 0, SC_FOLDLEVELBASE | SC_FOLDLEVELHEADERFLAG);
  Sci(window, SCI_SETFOLDLEVEL, 1, SC_FOLDLEVELBASE + 1);
  Sci(window, SCI_SETFOLDLEVEL, 2, SC_FOLDLEVELBASE + 1);
  Sci(window, SCI_FOLDLINE, 0, SC_FOLDACTION_CONTRACT);
  ASSERT_FALSE(Sci(window, SCI_GETLINEVISIBLE, 1));
  SearchState state;
  state.findText = L"target";
  EXPECT_EQ(FindNext(editor.sci(), state), 21);
  EXPECT_TRUE(Sci(window, SCI_GETLINEVISIBLE, 1));
}

}  // namespace
