#include "api/api_matching.h"

#include <vector>

namespace {

template <typename Char>
Char UpperAscii(Char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<Char>(c - 'a' + 'A') : c;
}

template <typename Char>
bool StartsWithIgnoringCase(std::basic_string_view<Char> prefix, std::basic_string_view<Char> text) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (UpperAscii(prefix[i]) != UpperAscii(text[i])) return false;
  }
  return true;
}

// One element of a pattern: a character to match as it is, "?" or "*".
struct PatternItem {
  enum Kind { kLiteral, kAnyOne, kAnyRun } kind;
  wchar_t literal;
};

}  // namespace

bool StartsWithNoCase(std::wstring_view prefix, std::wstring_view text) { return StartsWithIgnoringCase(prefix, text); }

bool StartsWithNoCaseAnsi(std::string_view prefix, std::string_view text) {
  return StartsWithIgnoringCase(prefix, text);
}

bool MatchWildcard(std::wstring_view text, std::wstring_view pattern) {
  std::vector<PatternItem> items;
  items.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == L'\\') {
      if (i + 1 == pattern.size()) return false;
      items.push_back({PatternItem::kLiteral, pattern[++i]});
    } else if (pattern[i] == L'*') {
      items.push_back({PatternItem::kAnyRun, 0});
    } else if (pattern[i] == L'?') {
      items.push_back({PatternItem::kAnyOne, 0});
    } else {
      items.push_back({PatternItem::kLiteral, pattern[i]});
    }
  }
  // Greedy matching that returns to the last "*" on a mismatch and lets it
  // take one more character: linear in the text for each "*", never
  // exponential.
  size_t t = 0;
  size_t p = 0;
  size_t starItem = static_cast<size_t>(-1);
  size_t starText = 0;
  while (t < text.size()) {
    if (p < items.size() && items[p].kind == PatternItem::kAnyRun) {
      starItem = p++;
      starText = t;
    } else if (p < items.size() && (items[p].kind == PatternItem::kAnyOne || items[p].literal == text[t])) {
      ++p;
      ++t;
    } else if (starItem != static_cast<size_t>(-1)) {
      p = starItem + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (p < items.size() && items[p].kind == PatternItem::kAnyRun) ++p;
  return p == items.size();
}
