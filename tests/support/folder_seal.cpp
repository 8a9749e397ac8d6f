#include "support/folder_seal.h"

#include "support/host_shell.h"

FolderSeal::FolderSeal(const std::wstring& folder) {
  if (auto hostPath = HostPathOf(folder)) {
    hostPath_ = *hostPath;
    sealed_ = RunHostShell("chattr +i " + ShellQuoted(hostPath_));
  }
}

FolderSeal::~FolderSeal() {
  if (sealed_) RunHostShell("chattr -i " + ShellQuoted(hostPath_));
}
