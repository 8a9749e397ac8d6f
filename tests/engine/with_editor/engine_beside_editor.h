// The project's own script engine with the real editor: the folder an editor
// runs from in test-client mode (its script_engine.ini naming a copy of the
// built engine in a folder of its own, the screen reader's functions in an
// APIData.dat beside the engine), and where the tests read what the engine
// traced.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

// The engine built with these tests (the 64-bit engine for the 64-bit tests,
// the 32-bit one for the 32-bit tests): build/<tree>/engine/script_engine.dll.
std::wstring BuiltEnginePath();

class EngineBesideEditor {
 public:
  EngineBesideEditor();
  const std::wstring& Folder() const { return folder_.path(); }
  std::wstring File(const std::wstring& name) const { return folder_.File(name); }
  // <folder>\engine\script_engine.dll, a copy of the built engine.
  std::wstring EnginePath() const;
  // The editor's script_engine.ini in the folder: "Dll Path" names the
  // library, followed by these "key=value" lines.
  void WriteEditorSettings(const std::wstring& libraryPath, const std::vector<std::wstring>& lines = {}) const;
  // The engine's own keys beside the engine, where it looks first.
  void WriteEngineSettings(const std::vector<std::wstring>& lines) const;
  // APIData.dat beside the engine naming these functions.
  void WriteApiData(const std::vector<std::wstring>& functionNames) const;
  std::wstring WriteScript(const std::wstring& name, const std::string& text) const;

 private:
  TempFolder folder_;
};

// The lines of a window's text (an Output pane), also of another process's.
std::vector<std::wstring> TextLines(HWND window);

// What the engine traced (its 4100 lines), as the editor's Output pane shows
// it.
class ShownTrace {
 public:
  // The Output pane to read from (in this process or another).
  void SetPane(HWND pane) { pane_ = pane; }
  std::vector<std::wstring> Lines() const;
  bool Has(const std::wstring& line) const;
  // Waits, dispatching messages, until the line is there.
  bool WaitForLine(const std::wstring& line, DWORD milliseconds = 10000) const;
  // Whether `lines` came in that order (others may come between them).
  bool HasInOrder(const std::vector<std::wstring>& lines) const;

 private:
  HWND pane_ = nullptr;
};
