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
void WriteFileBytes(const std::wstring& path, const std::vector<unsigned char>& bytes);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
