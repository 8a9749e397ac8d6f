// The text rules of the completion lists and call tips: which word stands
// before the caret, what filters the lists, and how a chosen name goes into
// the line. Plain functions over the editor's 8-bit text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text without the bytes at either end that are below 33, above 125 or
// 128 and above (blanks, control characters, "~", DEL and every non-ASCII
// byte). None for an empty text; the empty text when everything goes.
std::optional<std::string> TrimOutside(std::string_view text);

// The word the lists and tips start from, given the caret's line up to the
// caret: the text from its last space on (all of it without one), trimmed.
// None only when the caret is at the start of its line; empty after a space.
std::optional<std::string> WordBeforeCaret(std::string_view lineBeforeCaret);

// The member list's filter: the word after its last "(" or "=", whichever is
// later (all of it when it has neither).
std::string MemberFilter(std::string_view word);

// The constant list's filter: the word cut after its last "(", then after its
// last ",", then after its last "=", each time only when it occurs.
std::string ConstantFilter(std::string_view word);

// The part of the line before the caret that an accepted entry keeps: up to
// and including its last space, tab, ",", "(" or "="; empty when there is none.
std::string_view AcceptedPrefix(std::string_view lineBeforeCaret);

// The line after accepting a name: the kept prefix, the name, "()" for a
// function without parameters, then the rest of the line after the caret. The
// caret goes right after the name and its parentheses.
struct AcceptedLine {
  std::string text;
  size_t caret;
};
AcceptedLine AcceptName(std::string_view lineBeforeCaret, std::string_view restOfLine, std::string_view name,
                        bool addParentheses);

// Whether the text before the caret is a name that a member list completes,
// from the Lua lexer's styles: the character before the caret is part of an
// identifier. A "." that ends the text is styled as an operator by the lexer
// (it joins the name only once a letter follows), so for it the character
// before the "." decides, which may also be a library name such as "string"
// (the styles of the keyword lists 1 to 7). A "." in a string, a comment or a
// number, or after a keyword or a bracket, opens nothing.
bool IsMemberContext(int styleBeforeCaret, char charBeforeCaret, int styleBeforeDot);

// Keys whose release refreshes an open list: every code from 0x30 to 0x7A,
// and with Shift down only the letters (0x41 to 0x5A and 0x61 to 0x7A).
bool IsWordKeyCode(unsigned virtualKey, bool shiftDown);
