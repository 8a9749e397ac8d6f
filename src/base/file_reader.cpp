#include "base/file_reader.h"

#include <algorithm>
#include <new>

#include "base/handles.h"

ReadOutcome ReadWholeFile(const std::wstring& path, uint64_t maxBytes, std::string& bytes, DWORD share) {
  bytes.clear();
  UniqueFile file(
      ::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return ReadOutcome::CannotOpen;

  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return ReadOutcome::ReadFailed;
  if (static_cast<uint64_t>(size.QuadPart) > maxBytes) return ReadOutcome::TooLarge;
  try {
    bytes.resize(static_cast<size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    return ReadOutcome::TooLarge;
  }

  size_t filled = 0;
  while (filled < bytes.size()) {
    const DWORD ask = static_cast<DWORD>(std::min<size_t>(bytes.size() - filled, 0x40000000));
    DWORD got = 0;
    if (!::ReadFile(file.get(), bytes.data() + filled, ask, &got, nullptr)) {
      bytes.clear();
      return ReadOutcome::ReadFailed;
    }
    if (got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  return ReadOutcome::Read;
}
