// Whole-file reading and writing for the engine: scripts are read whole, and
// encrypted or signed copies replace their destination only once they are
// completely written.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

enum class FileReadError { kNone, kOpen, kRead, kTooLarge };

struct FileReadResult {
  FileReadError error = FileReadError::kNone;
  std::string bytes;
};

// Scripts larger than this are refused rather than read into memory.
inline constexpr size_t kLargestScriptFile = 64u * 1024 * 1024;

FileReadResult ReadWholeFile(const std::wstring& path, size_t largest = kLargestScriptFile);
// Writes the bytes to a new file beside the destination and then puts it in
// the destination's place, so a failed write leaves the old file whole.
bool ReplaceFileWith(const std::wstring& destination, std::string_view bytes);
// The folder of a module (the program with nullptr), with a trailing backslash.
std::wstring ModuleFolder(HMODULE module);
bool FileExists(const std::wstring& path);
