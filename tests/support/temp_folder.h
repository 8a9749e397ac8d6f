// A fresh folder under the temporary folder, removed with its content when
// the test ends.
#pragma once

#include <string>
#include <vector>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::wstring& path() const { return path_; }
  // path() + "\\" + name
  std::wstring File(const std::wstring& name) const;

 private:
  std::wstring path_;
};

std::vector<unsigned char> ReadFileBytes(const std::wstring& path);
// The bytes of a file as a string, for comparing with what was written.
std::string ReadFileString(const std::wstring& path);
// The names in a folder (without "." and ".."), sorted.
std::vector<std::wstring> FolderContent(const std::wstring& folder);
// size bytes of a pattern that repeats only after a long stretch, so that a
// block written twice or at the wrong offset shows.
std::string PatternedBytes(size_t size);
void WriteFileBytes(const std::wstring& path, const std::vector<unsigned char>& bytes);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
