// The one way the program shows the Open and Save As dialogs. Tests install
// an answerer that fills the OPENFILENAMEW as the user would have.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <functional>

enum class FileDialogKind { Open, Save };

// Returns true when the user chose a file (lpstrFile and nFilterIndex filled).
using FileDialogAnswerer = std::function<bool(FileDialogKind, OPENFILENAMEW&)>;

bool ShowFileDialog(FileDialogKind kind, OPENFILENAMEW& request);
FileDialogAnswerer SetFileDialogAnswerer(FileDialogAnswerer answerer);
