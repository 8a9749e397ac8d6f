#include "base/temporary_file.h"

#include <atomic>

#include "base/text_helpers.h"

namespace {

// One sequence for every scratch name this process makes, so that a save's
// temporary file and its backup never ask for the same name.
std::wstring NextName(const std::wstring& folderPrefix, std::wstring_view extension) {
  static std::atomic<unsigned> counter = 0;
  return folderPrefix + L"~save" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) +
         std::wstring(extension);
}

bool NameIsTaken(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

constexpr int kNameAttempts = 100;

}  // namespace

std::wstring FolderPrefixOf(std::wstring_view path) {
  auto folder = FolderOf(path);
  return folder ? std::wstring(*folder) + L"\\" : std::wstring();
}

std::wstring UnusedNameIn(const std::wstring& folderPrefix, std::wstring_view extension) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::wstring candidate = NextName(folderPrefix, extension);
    if (::GetFileAttributesW(candidate.c_str()) == INVALID_FILE_ATTRIBUTES && ::GetLastError() == ERROR_FILE_NOT_FOUND)
      return candidate;
  }
  return {};
}

TemporaryFile::TemporaryFile(const std::wstring& folderPrefix, std::wstring_view extension) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::wstring candidate = NextName(folderPrefix, extension);
    file_.reset(::CreateFileW(candidate.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file_) {
      path_ = std::move(candidate);
      return;
    }
    if (!NameIsTaken(::GetLastError())) return;
  }
}

TemporaryFile::~TemporaryFile() { Discard(); }

bool TemporaryFile::Close() { return !file_ || ::CloseHandle(file_.release()) != FALSE; }

void TemporaryFile::Keep() {
  Close();
  path_.clear();
}

void TemporaryFile::Discard() {
  DWORD error = ::GetLastError();  // cleaning up must not hide why a save failed
  file_.reset();
  if (!path_.empty()) ::DeleteFileW(path_.c_str());
  path_.clear();
  ::SetLastError(error);
}
