#include "documents/file_reader.h"

#include <algorithm>
#include <new>

#include "app/handles.h"
#include "documents/document_rules.h"

LoadOutcome ReadScriptFile(const std::wstring& path, std::string& bytes) {
  bytes.clear();
  UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return LoadOutcome::CannotOpen;

  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return LoadOutcome::ReadFailed;
  if (static_cast<uint64_t>(size.QuadPart) > kMaxLoadableSize) return LoadOutcome::TooLarge;
  try {
    bytes.resize(static_cast<size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    return LoadOutcome::TooLarge;
  }

  // Read until the size found above is filled or the file ends early (it may
  // have shrunk meanwhile: what is there is what gets shown).
  size_t filled = 0;
  while (filled < bytes.size()) {
    DWORD ask = static_cast<DWORD>(std::min<size_t>(bytes.size() - filled, 0x40000000));
    DWORD got = 0;
    if (!::ReadFile(file.get(), bytes.data() + filled, ask, &got, nullptr)) {
      bytes.clear();
      return LoadOutcome::ReadFailed;
    }
    if (got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  if (IsEncryptedScript(bytes.data(), bytes.size())) return LoadOutcome::Encrypted;
  return LoadOutcome::Loaded;
}
