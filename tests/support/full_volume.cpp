#include "support/full_volume.h"

#include <windows.h>

#include "support/host_shell.h"

FullVolume::FullVolume() {
  static unsigned counter = 0;
  unixPath_ = "/tmp/se-full-volume-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++counter);
  windowsPath_ = WindowsPathOfHost(unixPath_);
  const std::string marker = unixPath_ + "/.mounted";
  RunHostShell("mkdir -p " + unixPath_ + " && mount -t tmpfs -o size=1m tmpfs " + unixPath_ + " && touch " + marker);
  mounted_ = ::GetFileAttributesW(WindowsPathOfHost(marker).c_str()) != INVALID_FILE_ATTRIBUTES;
}

FullVolume::~FullVolume() {
  if (mounted_) RunHostShell("umount " + unixPath_);
  RunHostShell("rmdir " + unixPath_);
}
