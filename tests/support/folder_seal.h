// A folder in which no file can be created, renamed or deleted while its
// files can still be written, as where a user may change a script but not add
// files beside it. Made with the host's immutable attribute on the folder
// (root may do everything else), for the life of the object. Where that is
// impossible, sealed() is false and the test skips.
#pragma once

#include <string>

class FolderSeal {
 public:
  explicit FolderSeal(const std::wstring& folder);
  ~FolderSeal();
  FolderSeal(const FolderSeal&) = delete;
  FolderSeal& operator=(const FolderSeal&) = delete;

  bool sealed() const { return sealed_; }

 private:
  std::string hostPath_;
  bool sealed_ = false;
};
