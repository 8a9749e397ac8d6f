// The language file: one quoted, escaped text per row of the text table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A file larger than this is not a prompts file and is not read. A complete
// translation is some 12 KB; every text is looked for through the whole file
// at start-up, so the bound also bounds how long a stray file can delay it.
inline constexpr size_t kMaxPromptsFileBytes = 1024u * 1024u;

// Escaping as written: quotes become \" , the text is quoted, then line feeds
// become \n.
std::wstring EscapePromptText(std::wstring_view text);
// The reverse for a value found between the quotes: \n becomes a line feed,
// then \" becomes a quote.
std::wstring UnescapePromptText(std::wstring_view value);

// The file's bytes as text: UTF-16LE after an FF FE mark (kept in the text),
// otherwise 8-bit text in the ANSI code page.
std::wstring DecodePromptsFile(std::string_view bytes);

// The unescaped value of every text-table row found in the text, in table
// order (none where the row's key is absent).
std::vector<std::optional<std::wstring>> ParsePrompts(std::wstring_view text);

// Replaces every occurrence of find in text (occurrences do not overlap). An
// empty find changes nothing.
void ReplaceAllText(std::wstring_view find, std::wstring& text, std::wstring_view replacement);

// Writes the file with every current text, when nothing of that name exists.
void WritePromptsTemplate(const std::wstring& path);
// Makes the texts found in the file current; the other rows get their
// built-in texts.
void LoadPrompts(const std::wstring& path);
