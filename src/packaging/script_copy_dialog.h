// The save dialog that asks where an encrypted or signed copy of a script
// goes.
#pragma once

#include <optional>
#include <string>

// The chosen path, or none when the user cancelled.
std::optional<std::wstring> AskCopyDestination(const std::wstring& title);
