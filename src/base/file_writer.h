// Writing a file without ever losing the one already on disk. The bytes go to
// a temporary file beside it, every write is checked, the data is flushed, and
// only then does the temporary file take the original's place (keeping the
// original's attributes, and keeping the original under a backup name until
// the swap is complete). On any failure the original is left exactly as it
// was, or put back as it was.
//
// A path that is a symbolic link is followed, so the file it points at gets
// the new text and the link stays a link. Where the original cannot be
// replaced by a new file (another program holds it open without letting it be
// renamed, its folder takes no new files, or it has further hard links), it is
// written over in place with its old bytes set aside first (save_in_place.h).
// A read-only file is refused.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// Fills block with the bytes of the content that start at offset. A save may
// ask for the same block more than once.
using BlockSource = std::function<void(size_t offset, std::span<char> block)>;

// Writes length bytes, taken from source in blocks of at most blockSize, to
// path. Returns ERROR_SUCCESS, or the system error that stopped the save.
DWORD WriteFileSafely(const std::wstring& path, size_t length, size_t blockSize, const BlockSource& source);
DWORD WriteFileSafely(const std::wstring& path, std::string_view bytes, size_t blockSize);

// Writes all of bytes to an open file, going on after short writes; false
// (with the last error set) when the system stops taking bytes.
bool WriteAll(HANDLE file, const char* bytes, size_t size);

// Writes length bytes from source, in blocks of at most blockSize, at the
// current position of file. ERROR_SUCCESS, or the error that stopped it.
DWORD WriteBlocks(HANDLE file, size_t length, size_t blockSize, const BlockSource& source);

// The calling thread's last error, or fallback when the system left none.
DWORD LastErrorOr(DWORD fallback);

// The call that swaps a finished temporary file in for the original, leaving
// the original under backup: ReplaceFileW unless a test has put in a stand-in
// that acts out one of the system's rarer failures. It returns whether the
// swap was made, with the last error set when not.
using FileReplacer =
    std::function<bool(const std::wstring& replaced, const std::wstring& replacement, const std::wstring& backup)>;
// An empty replacer restores the real call; returns the previous one.
FileReplacer SetFileReplacer(FileReplacer replacer);
