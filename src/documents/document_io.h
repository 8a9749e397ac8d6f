// Moving script text between files and pages: open, save, save as, save all,
// revert, dropped files and files handed over by a second instance.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

class EditorPage;

// Block size for writing.
inline constexpr size_t kFileBlockSize = 131072;

bool IsEncryptedScript(const void* bytes, size_t size);

// Opens a file into a new page; true when a page was opened.
bool LoadDocument(const std::wstring& path);
// Writes the page's text to the file, replacing it only once every byte is
// safely on disk; then (unless the main window closes) sets the page's save
// point.
bool SaveDocument(const std::wstring& path, EditorPage& page);

// The Save As name rule: appends ".lux" or ".lua" when the chosen name does
// not end in a dot and three characters.
std::wstring ApplySaveAsNameRule(const std::wstring& chosen, DWORD filterIndex);

// Commands. tabSelector: n > 0 picks tab n - 1, 0 the current tab.
LRESULT SaveCommand(LPARAM tabSelector);
LRESULT SaveAsCommand(LPARAM tabSelector);
void SaveAllCommand();
void OpenCommand();
void RevertCommand();
void OnDropFiles(HDROP drop);
void OnOpenRequest(const COPYDATASTRUCT& data);
