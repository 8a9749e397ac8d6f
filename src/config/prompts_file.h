// The language file: one quoted, escaped text per row of the text table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Escaping as written: quotes become \" , the text is quoted, then line feeds
// become \n.
std::wstring EscapePromptText(std::wstring_view text);
std::wstring UnescapePromptText(std::wstring_view value);

// The file's bytes as text: UTF-16LE after an FF FE mark (kept in the text),
// otherwise 8-bit text in the ANSI code page.
std::wstring DecodePromptsFile(const std::vector<unsigned char>& bytes);

// The unescaped value of every text-table row found in the text, in table
// order (none where the row's key is absent).
std::vector<std::optional<std::wstring>> ParsePrompts(std::wstring_view text);

// Replaces every occurrence of find in text (occurrences do not overlap).
void ReplaceAllText(std::wstring_view find, std::wstring& text, std::wstring_view replacement);

void WritePromptsTemplate(const std::wstring& path);
void LoadPrompts(const std::wstring& path);
