#include "base/save_in_place.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "base/handles.h"
#include "base/temporary_file.h"

namespace {

constexpr size_t kCopyBlockSize = 131072;

bool SeekTo(HANDLE file, ULONGLONG offset) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != FALSE;
}

// Reads exactly size bytes from the current position; a file that ends
// sooner (another program shortened it) is a failure.
bool ReadExactly(HANDLE file, char* bytes, size_t size) {
  while (size > 0) {
    DWORD got = 0;
    if (!::ReadFile(file, bytes, static_cast<DWORD>(std::min<size_t>(size, 0x40000000)), &got, nullptr)) return false;
    if (got == 0) {
      ::SetLastError(ERROR_HANDLE_EOF);
      return false;
    }
    bytes += got;
    size -= got;
  }
  return true;
}

bool CopyBytes(HANDLE from, HANDLE to, ULONGLONG count, char* buffer) {
  while (count > 0) {
    size_t n = static_cast<size_t>(std::min<ULONGLONG>(count, kCopyBlockSize));
    if (!ReadExactly(from, buffer, n) || !WriteAll(to, buffer, n)) return false;
    count -= n;
  }
  return true;
}

std::wstring TemporaryFolderPrefix() {
  wchar_t folder[MAX_PATH + 1] = {};
  DWORD size = ::GetTempPathW(MAX_PATH + 1, folder);
  return size > 0 && size <= MAX_PATH ? std::wstring(folder, size) : std::wstring();
}

// The old bytes of a script while it is being overwritten.
class OldBytes {
 public:
  // Copies the length bytes of file aside; ERROR_SUCCESS, or why no copy
  // could be made anywhere (then nothing may be overwritten).
  DWORD Take(HANDLE file, ULONGLONG length, const std::wstring& path) {
    length_ = length;
    if (length == 0) return ERROR_SUCCESS;
    buffer_.reset(new (std::nothrow) char[kCopyBlockSize]);
    if (!buffer_) return ERROR_NOT_ENOUGH_MEMORY;
    // Beside the script first: the same volume, and where a user who finds it
    // after a crash will look. The temporary folder serves where the script's
    // folder takes no new files.
    std::vector<std::wstring> folders{FolderPrefixOf(path)};
    if (std::wstring temporary = TemporaryFolderPrefix(); !temporary.empty()) folders.push_back(std::move(temporary));
    for (const std::wstring& folder : folders) {
      auto backup = std::make_unique<TemporaryFile>(folder, L".bak");
      if (*backup && SeekTo(file, 0) && CopyBytes(file, backup->handle(), length, buffer_.get()) &&
          ::FlushFileBuffers(backup->handle())) {
        backup_ = std::move(backup);
        return ERROR_SUCCESS;
      }
    }
    // Memory last: it does not outlive a crash, and a very large script may
    // not fit.
    if (length > SIZE_MAX) return ERROR_NOT_ENOUGH_MEMORY;
    memory_.reset(new (std::nothrow) char[static_cast<size_t>(length)]);
    if (!memory_) return ERROR_NOT_ENOUGH_MEMORY;
    if (!SeekTo(file, 0) || !ReadExactly(file, memory_.get(), static_cast<size_t>(length)))
      return LastErrorOr(ERROR_READ_FAULT);
    return ERROR_SUCCESS;
  }

  // Gives file back its old length and bytes, and flushes it.
  bool PutBack(HANDLE file) {
    // Cut to the old length first, so that a full volume gets back the room
    // the failed write took before the old bytes need it.
    if (!SeekTo(file, length_) || !::SetEndOfFile(file) || !SeekTo(file, 0)) return false;
    if (backup_) {
      if (!SeekTo(backup_->handle(), 0) || !CopyBytes(backup_->handle(), file, length_, buffer_.get())) return false;
    } else if (length_ > 0 && !WriteAll(file, memory_.get(), static_cast<size_t>(length_))) {
      return false;
    }
    return ::FlushFileBuffers(file) != FALSE;
  }

  // The copy is no longer needed (the backup file, if any, is deleted).
  void Drop() { backup_.reset(); }
  // The copy is all that is left of the old script: a backup file stays.
  void Keep() {
    if (backup_) backup_->Keep();
  }

 private:
  ULONGLONG length_ = 0;
  std::unique_ptr<TemporaryFile> backup_;
  std::unique_ptr<char[]> memory_;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace

DWORD WriteInPlace(const std::wstring& path, size_t length, size_t blockSize, const BlockSource& source) {
  // Shared as a program that holds the script open allows it; one that
  // holds it exclusively makes this fail, and that is reported.
  UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return LastErrorOr(ERROR_WRITE_FAULT);
  LARGE_INTEGER oldLength{};
  if (!::GetFileSizeEx(file.get(), &oldLength)) return LastErrorOr(ERROR_READ_FAULT);

  OldBytes old;
  if (DWORD error = old.Take(file.get(), static_cast<ULONGLONG>(oldLength.QuadPart), path); error != ERROR_SUCCESS)
    return error;

  DWORD error =
      SeekTo(file.get(), 0) ? WriteBlocks(file.get(), length, blockSize, source) : LastErrorOr(ERROR_WRITE_FAULT);
  if (error == ERROR_SUCCESS && !::SetEndOfFile(file.get())) error = LastErrorOr(ERROR_WRITE_FAULT);
  if (error == ERROR_SUCCESS && !::FlushFileBuffers(file.get())) error = LastErrorOr(ERROR_WRITE_FAULT);
  if (error == ERROR_SUCCESS) {
    old.Drop();
    return ERROR_SUCCESS;
  }
  if (old.PutBack(file.get()))
    old.Drop();
  else
    old.Keep();
  return error;
}
