// A full small volume for tests of failing writes: a 1 MiB tmpfs mounted for
// the life of the object and reached through Wine's Z: drive. Mounting needs
// root; where it is impossible, mounted() is false and the test skips.
#pragma once

#include <string>

class FullVolume {
 public:
  FullVolume();
  ~FullVolume();
  FullVolume(const FullVolume&) = delete;
  FullVolume& operator=(const FullVolume&) = delete;

  bool mounted() const { return mounted_; }
  // The Windows path of the volume's root folder (Z:\...).
  const std::wstring& path() const { return windowsPath_; }

 private:
  std::string unixPath_;
  std::wstring windowsPath_;
  bool mounted_ = false;
};
