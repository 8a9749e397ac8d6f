// Keeping whole every value the settings file is given. The profile functions
// write a file without a UTF-16 mark in the ANSI code page, where a character
// outside it turns into another one or "?" (a recent file named with such a
// character could then never be opened again). A file that starts with the
// UTF-16LE mark they keep in UTF-16. So a new settings file is started as
// UTF-16LE with its mark, and an existing 8-bit one is converted to UTF-16LE
// before it is given a value the ANSI code page cannot hold; until then an
// 8-bit file stays exactly as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A settings file larger than this is not converted (it holds a few kilobytes;
// the whole file is read to convert it).
inline constexpr size_t kMaxConvertedSettingsBytes = 16u * 1024u * 1024u;

// Whether text goes through the ANSI code page unchanged: no character of it
// is replaced by a default or a look-alike.
bool AnsiCodePageHolds(std::wstring_view text);

// Whether the file's bytes begin with a UTF-16 mark, which the profile
// functions keep (and then write any character).
bool StartsWithUtf16Mark(std::string_view bytes);

// The text of an 8-bit settings file, as it is meant: the ANSI code page, as
// the profile functions read it, or UTF-8 after a UTF-8 mark (the mark
// dropped).
std::wstring DecodeEightBitSettings(std::string_view bytes);

// The bytes of a UTF-16LE file with its mark holding text.
std::string EncodeUtf16Settings(std::wstring_view text);

// Makes the settings file at path able to hold text before the profile
// functions write it: a missing file is created holding only the UTF-16LE
// mark; an 8-bit file is converted to UTF-16LE with its mark when text needs
// it (written beside it and then put in its place, so the file is never lost).
// False when a conversion was needed and could not be made; the file is then
// as it was.
bool PrepareSettingsFileFor(const std::wstring& path, std::wstring_view text);
