// The word around the caret: the pure rule over a line, and the editor's
// caret line through WordAtCaret.
#include "tools/word_at_caret.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/bare_editor.h"

namespace {

struct WordCase {
  const char* name;
  const char* line;
  size_t column;
  bool atDocumentStart;
  std::optional<std::string> word;
};

const WordCase kCases[] = {
    {"a dotted name after a space, before a parenthesis", "  x = Speak.Text(name)\r\n", 9, false, "Speak.Text"},
    {"the caret at the start of the name", "  x = Speak.Text(name)\r\n", 6, false, "Speak.Text"},
    {"the caret between the parentheses runs to the line end", "  x = Speak.Text(name)\r\n", 18, false,
     "Speak.Text(name)\r\n"},
    {"a tab starts the word too", "\tSay(1)", 2, false, "Say"},
    {"no blank before: the line's start", "Say(1)", 2, false, "Say"},
    {"at the document's start the word starts at the caret", "Say(1)", 0, true, "Say"},
    {"commas and closing parentheses stay in the word", "  f(a,b) g", 3, false, "f"},
    {"the caret on a blank", "a b", 1, false, std::nullopt},
    {"the caret right after a word, on a blank", "ab cd", 2, false, std::nullopt},
    {"the caret before an opening parenthesis", "  f(x)", 3, false, "f"},
    {"an empty line", "", 0, false, std::nullopt},
    {"a line of blanks", "   \r\n", 1, false, std::nullopt},
    {"the caret at the line end keeps the line end", "  call\r\n", 6, false, "call\r\n"},
};

TEST(WordInLine, TakesTheWordAroundTheColumn) {
  for (const WordCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WordInLine(c.line, c.column, c.atDocumentStart), c.word);
  }
}

TEST(WordAtCaret, ReadsTheCaretLineOfTheEditor) {
  BareEditor editor;
  ASSERT_NE(editor.window(), nullptr);
  editor.SetText("Speak(1)\r\n  x = Speak.Text(name)\r\n\r\n");
  struct {
    sptr_t caret;
    std::optional<std::string> word;
  } const cases[] = {
      {0, "Speak"},                  // the document's start
      {3, "Speak"},                  // no blank before the caret: from the line's start
      {6, "Speak(1)\r\n"},           // ... to the line's end from between the parentheses
      {17, "Speak.Text"},            // inside the dotted name
      {28, "Speak.Text(name)\r\n"},  // between the parentheses
      {34, "\r\n"},                  // an empty line's line end is no blank
      {36, std::nullopt},            // the empty last line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caret);
    editor.Select(c.caret, c.caret);
    EXPECT_EQ(WordAtCaret(editor.sci()), c.word);
  }
}

}  // namespace
