// Scratch files that a save makes beside a script (or in the temporary
// folder): each gets a name no other file has, and is deleted when its owner
// goes out of scope unless the save has decided to keep it.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "base/handles.h"

// The folder part of path with its trailing backslash, or empty when the path
// names no folder (the current folder is meant then).
std::wstring FolderPrefixOf(std::wstring_view path);

// A name in folderPrefix (as given by FolderPrefixOf) that no file holds right
// now, ending in extension; empty when none could be found.
std::wstring UnusedNameIn(const std::wstring& folderPrefix, std::wstring_view extension);

class TemporaryFile {
 public:
  // Creates a new file, opened for reading and writing and shared with nobody,
  // under a fresh name in folderPrefix. On failure the object is empty and the
  // last error tells why.
  TemporaryFile(const std::wstring& folderPrefix, std::wstring_view extension);
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();

  explicit operator bool() const { return static_cast<bool>(file_); }
  HANDLE handle() const { return file_.get(); }
  const std::wstring& path() const { return path_; }
  // Closes the handle; the file stays until the owner is gone.
  bool Close();
  // The file is no longer this object's to delete: it has been moved into
  // place, or it holds bytes that must not be lost.
  void Keep();
  // Closes and deletes the file now.
  void Discard();

 private:
  UniqueFile file_;
  std::wstring path_;
};
