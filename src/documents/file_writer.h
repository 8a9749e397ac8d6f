// Writing a file without ever losing the one already on disk: the bytes go to
// a temporary file beside it, every write is checked, the data is flushed, and
// only then does the temporary file take the original's place (keeping the
// original's attributes). On any failure the temporary file is removed and
// the original is left exactly as it was.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// Fills block with the bytes of the content that start at offset.
using BlockSource = std::function<void(size_t offset, std::span<char> block)>;

// Writes length bytes, taken from source in blocks of at most blockSize, to
// path. Returns ERROR_SUCCESS, or the system error that stopped the save.
DWORD WriteFileSafely(const std::wstring& path, size_t length, size_t blockSize, const BlockSource& source);
DWORD WriteFileSafely(const std::wstring& path, std::string_view bytes, size_t blockSize);

// Writes all of bytes to an open file, going on after short writes; false
// (with the last error set) when the system stops taking bytes.
bool WriteAll(HANDLE file, const char* bytes, size_t size);
