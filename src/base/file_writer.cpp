#include "base/file_writer.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "base/handles.h"
#include "base/final_path.h"
#include "base/replace_recovery.h"
#include "base/save_in_place.h"
#include "base/temporary_file.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

FileReplacer& InstalledReplacer() {
  static FileReplacer replacer;
  return replacer;
}

bool ReplaceWithBackup(const std::wstring& replaced, const std::wstring& replacement, const std::wstring& backup) {
  if (const FileReplacer& replacer = InstalledReplacer()) return replacer(replaced, replacement, backup);
  return ::ReplaceFileW(replaced.c_str(), replacement.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                        nullptr) != FALSE;
}

// Which file a name holds; it stays the same when the file is renamed.
struct FileIdentity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
  bool known = false;

  bool Matches(const FileIdentity& other) const {
    return known && other.known && volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
  }
};

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow, true};
}

FileIdentity IdentityOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  return ::GetFileInformationByHandle(file, &info) ? IdentityOf(info) : FileIdentity{};
}

// What a save learns about its target before it writes anything.
struct Target {
  // ERROR_SUCCESS when the file is there and may be written,
  // ERROR_FILE_NOT_FOUND when there is none yet, otherwise why it may not be
  // written (a read-only file or a folder gives ERROR_ACCESS_DENIED).
  DWORD error = ERROR_SUCCESS;
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  DWORD links = 1;
  FileIdentity identity;
  // False when the file may be written but not renamed away, as replacing it
  // needs: another program holds it without delete sharing, or the user may
  // change it but not remove it.
  bool renamable = true;
};

// The probes change nothing.
Target ProbeTarget(const std::wstring& path) {
  Target target;
  UniqueFile probe(::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!probe) {
    DWORD error = ::GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) {
      target.error = error;
      return target;
    }
    probe.reset(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe) {
      target.error = LastErrorOr(error);
      return target;
    }
    target.renamable = false;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(probe.get(), &info)) {
    target.attributes = info.dwFileAttributes;
    target.links = info.nNumberOfLinks;
    target.identity = IdentityOf(info);
  } else {
    target.attributes = ::GetFileAttributesW(path.c_str());
  }
  return target;
}

FileAt WhatIsAt(const std::wstring& name, const FileIdentity& original, const FileIdentity& newText) {
  // The name itself is looked at: a link found there is some other file.
  UniqueFile file(::CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) {
    DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileAt::Nothing : FileAt::Other;
  }
  FileIdentity identity = IdentityOf(file.get());
  if (identity.Matches(original)) return FileAt::Original;
  if (identity.Matches(newText)) return FileAt::NewText;
  return FileAt::Other;
}

DWORD MoveIntoPlace(const std::wstring& from, const std::wstring& to, DWORD flags) {
  return ::MoveFileExW(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH) ? ERROR_SUCCESS
                                                                                 : LastErrorOr(ERROR_WRITE_FAULT);
}

// After a failed replace call: puts the original back under its name where the
// system left it elsewhere, and deletes the new text only once the original
// is known to be in place. Returns ERROR_SUCCESS when the new text ended up
// under the name after all, otherwise error; originalInPlace tells whether
// the target is the untouched original.
DWORD RecoverFromFailedReplace(const std::wstring& target, const std::wstring& backup, TemporaryFile& temporary,
                               const FileIdentity& original, const FileIdentity& newText, DWORD error,
                               bool& originalInPlace) {
  bool restoreTried = false, placeTried = false;
  for (;;) {
    const ReplaceScene scene{WhatIsAt(target, original, newText), WhatIsAt(backup, original, newText),
                             WhatIsAt(temporary.path(), original, newText)};
    switch (DecideReplaceRecovery(scene)) {
      case ReplaceRecovery::Saved:
        temporary.Keep();
        if (scene.backup == FileAt::Original) ::DeleteFileW(backup.c_str());
        return ERROR_SUCCESS;
      case ReplaceRecovery::OriginalKept:
        originalInPlace = true;
        if (scene.temporary == FileAt::NewText)
          temporary.Discard();
        else
          temporary.Keep();  // whatever is under that name now is not ours
        return error;
      case ReplaceRecovery::RestoreOriginal:
        if (restoreTried || MoveIntoPlace(backup, target, 0) != ERROR_SUCCESS) break;
        restoreTried = true;
        continue;
      case ReplaceRecovery::PlaceNewText:
        if (placeTried || MoveIntoPlace(temporary.path(), target, 0) != ERROR_SUCCESS) break;
        placeTried = true;
        continue;
      case ReplaceRecovery::LeaveAll:
        break;
    }
    // Every copy stays where it is: the original or the new text may be the
    // only one left.
    temporary.Keep();
    return error;
  }
}

}  // namespace

DWORD LastErrorOr(DWORD fallback) {
  DWORD error = ::GetLastError();
  return error != ERROR_SUCCESS ? error : fallback;
}

FileReplacer SetFileReplacer(FileReplacer replacer) { return std::exchange(InstalledReplacer(), std::move(replacer)); }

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

DWORD WriteBlocks(HANDLE file, size_t length, size_t blockSize, const BlockSource& source) {
  if (length == 0) return ERROR_SUCCESS;
  std::unique_ptr<char[]> block(new (std::nothrow) char[std::min(length, blockSize)]);
  if (!block) return ERROR_NOT_ENOUGH_MEMORY;
  for (size_t offset = 0; offset < length;) {
    size_t n = std::min(blockSize, length - offset);
    source(offset, std::span<char>(block.get(), n));
    if (!WriteAll(file, block.get(), n)) return LastErrorOr(ERROR_WRITE_FAULT);
    offset += n;
  }
  return ERROR_SUCCESS;
}

DWORD WriteFileSafely(const std::wstring& path, size_t length, size_t blockSize, const BlockSource& source) {
  const std::wstring target = ResolveFinalPath(path);
  const Target facts = ProbeTarget(target);
  if (facts.error != ERROR_SUCCESS && facts.error != ERROR_FILE_NOT_FOUND) return facts.error;
  const bool replacing = facts.error == ERROR_SUCCESS;
  // The attribute is the user's "do not change this file"; it is honoured even
  // where the system would let the file be opened for writing.
  if (replacing && facts.attributes != INVALID_FILE_ATTRIBUTES && (facts.attributes & FILE_ATTRIBUTE_READONLY))
    return ERROR_ACCESS_DENIED;
  // A new file would take only this name away from the other hard links, and
  // one that cannot be renamed cannot be replaced.
  if (replacing && (!facts.renamable || facts.links > 1)) return WriteInPlace(target, length, blockSize, source);

  TemporaryFile temporary(FolderPrefixOf(target), L".tmp");
  if (!temporary) {
    DWORD error = LastErrorOr(ERROR_WRITE_FAULT);
    // A folder that takes no new files may still let its files be written.
    if (replacing && error == ERROR_ACCESS_DENIED) return WriteInPlace(target, length, blockSize, source);
    return error;
  }
  const FileIdentity newText = IdentityOf(temporary.handle());
  if (DWORD error = WriteBlocks(temporary.handle(), length, blockSize, source); error != ERROR_SUCCESS) return error;
  if (!::FlushFileBuffers(temporary.handle())) return LastErrorOr(ERROR_WRITE_FAULT);
  if (!temporary.Close()) return LastErrorOr(ERROR_WRITE_FAULT);

  if (!replacing) {
    if (DWORD error = MoveIntoPlace(temporary.path(), target, MOVEFILE_REPLACE_EXISTING); error != ERROR_SUCCESS)
      return error;
    temporary.Keep();
    return ERROR_SUCCESS;
  }

  // The original waits under the backup name until the new text is in place,
  // so that whatever step of the swap fails, it can be put back.
  const std::wstring backup = UnusedNameIn(FolderPrefixOf(target), L".bak");
  if (backup.empty()) return ERROR_FILE_EXISTS;
  if (ReplaceWithBackup(target, temporary.path(), backup)) {
    temporary.Keep();
    ::DeleteFileW(backup.c_str());
  } else {
    const DWORD error = LastErrorOr(ERROR_WRITE_FAULT);
    bool originalInPlace = false;
    DWORD recovered =
        RecoverFromFailedReplace(target, backup, temporary, facts.identity, newText, error, originalInPlace);
    // Opened since the probe by a program that does not let it be renamed.
    if (recovered == ERROR_SHARING_VIOLATION && originalInPlace) return WriteInPlace(target, length, blockSize, source);
    if (recovered != ERROR_SUCCESS) return recovered;
  }
  // Not every file system carries the attributes over in the replacement.
  if (facts.attributes != INVALID_FILE_ATTRIBUTES && ::GetFileAttributesW(target.c_str()) != facts.attributes)
    ::SetFileAttributesW(target.c_str(), facts.attributes);
  return ERROR_SUCCESS;
}

DWORD WriteFileSafely(const std::wstring& path, std::string_view bytes, size_t blockSize) {
  return WriteFileSafely(path, bytes.size(), blockSize, [bytes](size_t offset, std::span<char> block) {
    std::copy_n(bytes.data() + offset, block.size(), block.data());
  });
}
