// Saving a script over its own bytes, for the cases where it cannot be
// replaced by a new file: another program holds it open without letting it be
// renamed, the folder takes no new files, or the file has further names (hard
// links) that must all see the new text.
//
// Nothing is overwritten before the old bytes are safe elsewhere: in a backup
// file beside the script, else in one in the temporary folder (either is
// flushed first, so it outlives a crash during the write), else in memory. If
// any step of the write fails, the old bytes and the old length are put back
// and the first error is reported; a backup file that could not be put back
// is kept for the user.
#pragma once

#include <windows.h>

#include <string>

#include "base/file_writer.h"

DWORD WriteInPlace(const std::wstring& path, size_t length, size_t blockSize, const BlockSource& source);
