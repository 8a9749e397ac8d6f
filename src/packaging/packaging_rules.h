// The rules of encrypting and signing that need no window: where the plain
// copy of a script goes, how paths are compared, and the message for each
// outcome of an encryption.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The copy kept of a script's plain text when it is encrypted over itself:
// the path with the extension of its file name cut off (the whole path when
// the file name has no dot; a dot in a folder name is no extension) and
// "_plaintext.lua" after it, beside the script.
std::wstring PlainCopyPath(std::wstring_view scriptPath);

// Whether two paths are the same text, ignoring letter case.
bool IsSamePathIgnoringCase(std::wstring_view a, std::wstring_view b);

// The message shown for ScriptingEncrypt's result.
std::wstring EncryptOutcomeText(int32_t result);
// The message for a library or an entry point that cannot be found.
std::wstring EncryptUnavailableText();
