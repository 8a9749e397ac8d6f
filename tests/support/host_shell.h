// Reaching the machine underneath Wine from a test: shell commands run there
// (mounting a small volume, making a Unix symbolic link, sealing a folder)
// and the paths that lead between the two sides. Tests that need this skip
// where it fails.
#pragma once

#include <optional>
#include <string>

// The Windows path of a host path, through Wine's Z: drive.
std::wstring WindowsPathOfHost(const std::string& hostPath);
// The host path of a Windows path; none outside Wine or for a path that has
// no host file behind it.
std::optional<std::string> HostPathOf(const std::wstring& windowsPath);
// A host path in single quotes, for a command line.
std::string ShellQuoted(const std::string& text);
// Runs a command line in the host's shell and waits for it; true when it
// finished with exit status 0. Only ASCII is passed through.
bool RunHostShell(const std::string& script);
