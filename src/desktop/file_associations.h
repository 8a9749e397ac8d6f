// Records the editor in the registry as the handler of ".lua" and ".lux"
// files and as a Default Programs application. Every failure is silent.
#pragma once

#include <windows.h>

#include <string>

void RegisterFileTypes(const std::wstring& exePath, bool isVistaOrLater);
void RegisterCapabilities(const std::wstring& exePath);
// Deletes a key and all its subkeys; true when the key is gone.
bool DeleteRegistryTree(HKEY root, const std::wstring& path);
