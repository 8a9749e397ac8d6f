#include "documents/file_writer.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>

#include "base/handles.h"
#include "base/text_helpers.h"

namespace {

// A temporary file that is deleted when it goes out of scope, unless it has
// been moved into place. The handle is closed before the deletion.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::wstring& target) {
    static std::atomic<unsigned> counter = 0;
    std::wstring folder;
    if (auto parent = FolderOf(target)) folder = std::wstring(*parent) + L"\\";
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::wstring candidate =
          folder + L"~save" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + L".tmp";
      file_.reset(
          ::CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
      if (file_) {
        path_ = std::move(candidate);
        return;
      }
      if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    file_.reset();
    if (!path_.empty()) ::DeleteFileW(path_.c_str());
  }

  explicit operator bool() const { return static_cast<bool>(file_); }
  HANDLE handle() const { return file_.get(); }
  const std::wstring& path() const { return path_; }
  bool Close() { return ::CloseHandle(file_.release()) != FALSE; }
  void Keep() { path_.clear(); }

 private:
  UniqueFile file_;
  std::wstring path_;
};

// ERROR_SUCCESS when the file exists and may be written, ERROR_FILE_NOT_FOUND
// when there is none yet, otherwise why it may not be written (a read-only
// file or a folder gives ERROR_ACCESS_DENIED). The probe changes nothing.
DWORD ProbeTarget(const std::wstring& path) {
  UniqueFile probe(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return probe ? ERROR_SUCCESS : ::GetLastError();
}

DWORD LastErrorOr(DWORD fallback) {
  DWORD error = ::GetLastError();
  return error != ERROR_SUCCESS ? error : fallback;
}

DWORD MoveIntoPlace(const std::wstring& from, const std::wstring& to) {
  return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? ERROR_SUCCESS
             : LastErrorOr(ERROR_WRITE_FAULT);
}

}  // namespace

bool WriteAll(HANDLE file, const char* bytes, size_t size) {
  while (size > 0) {
    DWORD ask = static_cast<DWORD>(std::min<size_t>(size, 0x40000000));
    DWORD written = 0;
    if (!::WriteFile(file, bytes, ask, &written, nullptr)) return false;
    // A full volume may take part of a block and still report success; the
    // rest is asked again so that the real error comes out.
    if (written == 0) {
      ::SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    bytes += written;
    size -= std::min<size_t>(written, size);
  }
  return true;
}

DWORD WriteFileSafely(const std::wstring& path, size_t length, size_t blockSize, const BlockSource& source) {
  DWORD probe = ProbeTarget(path);
  if (probe != ERROR_SUCCESS && probe != ERROR_FILE_NOT_FOUND) return probe;
  const bool replacing = probe == ERROR_SUCCESS;
  const DWORD attributes = replacing ? ::GetFileAttributesW(path.c_str()) : INVALID_FILE_ATTRIBUTES;

  TemporaryFile temporary(path);
  if (!temporary) return LastErrorOr(ERROR_WRITE_FAULT);

  if (length > 0) {
    std::unique_ptr<char[]> block(new (std::nothrow) char[std::min(length, blockSize)]);
    if (!block) return ERROR_NOT_ENOUGH_MEMORY;
    for (size_t offset = 0; offset < length;) {
      size_t n = std::min(blockSize, length - offset);
      source(offset, std::span<char>(block.get(), n));
      if (!WriteAll(temporary.handle(), block.get(), n)) return LastErrorOr(ERROR_WRITE_FAULT);
      offset += n;
    }
  }
  if (!::FlushFileBuffers(temporary.handle())) return LastErrorOr(ERROR_WRITE_FAULT);
  if (!temporary.Close()) return LastErrorOr(ERROR_WRITE_FAULT);

  DWORD placed = ERROR_SUCCESS;
  if (replacing) {
    if (!::ReplaceFileW(path.c_str(), temporary.path().c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                        nullptr)) {
      placed = LastErrorOr(ERROR_WRITE_FAULT);
      // The original went away since the probe: this is a first save after all.
      if (placed == ERROR_FILE_NOT_FOUND) placed = MoveIntoPlace(temporary.path(), path);
    }
  } else {
    placed = MoveIntoPlace(temporary.path(), path);
  }
  if (placed != ERROR_SUCCESS) return placed;
  temporary.Keep();
  // Not every file system carries the attributes over in the replacement.
  if (attributes != INVALID_FILE_ATTRIBUTES && ::GetFileAttributesW(path.c_str()) != attributes)
    ::SetFileAttributesW(path.c_str(), attributes);
  return ERROR_SUCCESS;
}

DWORD WriteFileSafely(const std::wstring& path, std::string_view bytes, size_t blockSize) {
  return WriteFileSafely(path, bytes.size(), blockSize, [bytes](size_t offset, std::span<char> block) {
    std::copy_n(bytes.data() + offset, block.size(), block.data());
  });
}
