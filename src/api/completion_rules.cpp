#include "api/completion_rules.h"

#include <SciLexer.h>

namespace {

bool IsKept(unsigned char c) { return c >= 33 && c <= 125; }

std::string_view AfterLast(std::string_view text, char c) {
  const size_t at = text.rfind(c);
  return at == std::string_view::npos ? text : text.substr(at + 1);
}

}  // namespace

std::optional<std::string> TrimOutside(std::string_view text) {
  if (text.empty()) return std::nullopt;
  size_t start = 0;
  size_t end = text.size();
  while (start < end && !IsKept(static_cast<unsigned char>(text[start]))) ++start;
  while (end > start && !IsKept(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(start, end - start));
}

std::optional<std::string> WordBeforeCaret(std::string_view lineBeforeCaret) {
  const size_t space = lineBeforeCaret.rfind(' ');
  return TrimOutside(space == std::string_view::npos ? lineBeforeCaret : lineBeforeCaret.substr(space));
}

std::string MemberFilter(std::string_view word) {
  const size_t cut = word.find_last_of("(=");
  return std::string(cut == std::string_view::npos ? word : word.substr(cut + 1));
}

std::string ConstantFilter(std::string_view word) {
  std::string_view filter = AfterLast(word, '(');
  filter = AfterLast(filter, ',');
  filter = AfterLast(filter, '=');
  return std::string(filter);
}

std::string_view AcceptedPrefix(std::string_view lineBeforeCaret) {
  const size_t cut = lineBeforeCaret.find_last_of(" \t,(=");
  return cut == std::string_view::npos ? std::string_view() : lineBeforeCaret.substr(0, cut + 1);
}

AcceptedLine AcceptName(std::string_view lineBeforeCaret, std::string_view restOfLine, std::string_view name,
                        bool addParentheses) {
  AcceptedLine accepted;
  accepted.text = AcceptedPrefix(lineBeforeCaret);
  accepted.text += name;
  if (addParentheses) accepted.text += "()";
  accepted.caret = accepted.text.size();
  accepted.text += restOfLine;
  return accepted;
}

bool IsMemberContext(int styleBeforeCaret, char charBeforeCaret, int styleBeforeDot) {
  if (styleBeforeCaret == SCE_LUA_IDENTIFIER) return true;
  if (charBeforeCaret != '.' || styleBeforeCaret != SCE_LUA_OPERATOR) return false;
  return styleBeforeDot == SCE_LUA_IDENTIFIER || (styleBeforeDot >= SCE_LUA_WORD2 && styleBeforeDot <= SCE_LUA_WORD8);
}

bool IsWordKeyCode(unsigned virtualKey, bool shiftDown) {
  if (!shiftDown) return virtualKey >= 0x30 && virtualKey <= 0x7A;
  return (virtualKey >= 0x41 && virtualKey <= 0x5A) || (virtualKey >= 0x61 && virtualKey <= 0x7A);
}
