// The editor's help: the compiled help file "scr_00044.chm", shown by the
// system's HTML Help library, which is loaded at run time. Without the
// library or the file every help command does nothing and says nothing.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "base/scintilla_editor.h"

inline constexpr wchar_t kHelpFileName[] = L"scr_00044.chm";
// The help library's window class, with which its help window is known.
inline constexpr wchar_t kHelpWindowClass[] = L"HH Parent";

// Where the help file is: the Language folder of the shared application data
// (on Windows 6 or later, under "Velmora" and the program folder's name) or
// of the program's folder (before), when a file is there; otherwise the file
// beside the program, whether or not it exists. A program folder without a
// backslash (a drive root) has no name to use, so its help is beside it.
// `exeFolder` has no trailing backslash; isExistingFile tells whether a path
// names a file (not a directory).
std::wstring ChooseHelpPath(const std::wstring& exeFolder, bool isVistaOrLater, const std::wstring& commonAppDataFolder,
                            const std::function<bool(const std::wstring&)>& isExistingFile);
std::wstring LocateHelpFile(const std::wstring& exeFolder, bool isVistaOrLater,
                            const std::wstring& commonAppDataFolder);

// Keeps the path and loads the help library once.
void InitHelp(const std::wstring& path);
bool IsHelpAvailable();

enum class HelpKind { Search, Index, Contents };
// Shows the help window over the work area at the given pane; the index
// looks up the keyword and, when the help window is in front by then, is
// pressed Enter for the user so that it opens the keyword's topic.
void ShowHelp(HWND owner, HelpKind kind, const std::optional<std::wstring>& keyword);

// The help index's keyword for an editor: its selection when it has one,
// else the word at the caret without the line end it may run into; none
// when there is neither.
std::optional<std::wstring> HelpIndexKeyword(Editor& editor);

// Whether a window is a help window of this process.
bool IsOwnHelpWindow(HWND window);
// At exit: closes the help window last shown, when it is still a help window
// of this process, and forgets it.
void CloseHelpWindow();
// Then: unloads the library and forgets the path.
void UnloadHelp();
