// Where the benchmarks put what they write: a fresh folder under the
// temporary folder, and programs built beside the running benchmark.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

// A program (or, for an empty name, the folder with its closing backslash)
// built beside the running benchmark.
std::wstring ProgramBeside(const wchar_t* fileName);

// A fresh folder under the temporary folder; what is in it goes with it.
class ScratchFolder {
 public:
  explicit ScratchFolder(const wchar_t* name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::wstring& path() const { return path_; }
  std::wstring File(const wchar_t* name) const { return path_ + L"\\" + name; }
  // A copy of a program beside the benchmark, so that what it writes beside
  // itself lands here; empty when it could not be copied.
  std::wstring CopyProgram(const wchar_t* fileName) const;

 private:
  std::wstring path_;
};

// The file holds exactly these bytes, or false.
bool WriteWholeFile(const std::wstring& path, std::span<const uint8_t> bytes);
bool WriteWholeFile(const std::wstring& path, const std::string& bytes);
