#include "support/scratch_folder.h"

std::wstring ProgramBeside(const wchar_t* fileName) {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.rfind(L'\\') + 1) + fileName;
}

ScratchFolder::ScratchFolder(const wchar_t* name) {
  wchar_t base[MAX_PATH + 1] = {};
  ::GetTempPathW(MAX_PATH, base);
  path_ = std::wstring(base) + name + L"-" + std::to_wstring(::GetCurrentProcessId());
  ::CreateDirectoryW(path_.c_str(), nullptr);
}

namespace {

// Removes the folder with its files and the folders in it (a link to a folder
// goes as a link, what it leads to stays).
void RemoveFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        ::DeleteFileW(path.c_str());
      else if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        ::RemoveDirectoryW(path.c_str());
      else
        RemoveFolder(path);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
  }
  ::RemoveDirectoryW(folder.c_str());
}

}  // namespace

ScratchFolder::~ScratchFolder() { RemoveFolder(path_); }

std::wstring ScratchFolder::CopyProgram(const wchar_t* fileName) const {
  const std::wstring copy = File(fileName);
  return ::CopyFileW(ProgramBeside(fileName).c_str(), copy.c_str(), FALSE) ? copy : std::wstring();
}

bool WriteWholeFile(const std::wstring& path, std::span<const uint8_t> bytes) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool whole =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  return ::CloseHandle(file) && whole;
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  return WriteWholeFile(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}
