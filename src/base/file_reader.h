// Reading a file whole, byte for byte, with a bound on its size: a file that
// is larger than its reader can sensibly hold is refused before anything is
// allocated or read.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

enum class ReadOutcome { Read, CannotOpen, ReadFailed, TooLarge };

// Reads the file into bytes (emptied first). CannotOpen when it cannot be
// opened for reading (a folder cannot), TooLarge when it holds more than
// maxBytes (nothing is read then), ReadFailed when reading stops with an
// error (bytes is empty then). A file that shrinks while it is read gives what
// it still holds. The file is opened with the given sharing, so that a reader
// can let others keep writing it or not.
ReadOutcome ReadWholeFile(const std::wstring& path, uint64_t maxBytes, std::string& bytes,
                          DWORD share = FILE_SHARE_READ);
