// The real program, started from a folder of its own with a database beside
// it: the database it read ahead reaches the page of the script it opens, and
// neither database file is touched.
#include <windows.h>

#include <SciLexer.h>
#include <Scintilla.h>
#include <gtest/gtest.h>

#include <string>

#include "base/handles.h"
#include "support/api_fixture.h"
#include "support/temp_folder.h"

namespace {

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.rfind(L'\\'));
}

// The visible editor of the program's main window.
HWND VisibleEditor(HWND mainWindow) {
  for (HWND child = ::FindWindowExW(mainWindow, nullptr, L"Scintilla", nullptr); child;
       child = ::FindWindowExW(mainWindow, child, L"Scintilla", nullptr)) {
    if (::IsWindowVisible(child)) return child;
  }
  return nullptr;
}

TEST(ApiProgram, TheDatabaseBesideTheProgramColoursTheScriptItOpens) {
  TempFolder folder;
  ASSERT_TRUE(
      ::CopyFileW((ProgramFolder() + L"\\ScriptEditor.exe").c_str(), folder.File(L"ScriptEditor.exe").c_str(), FALSE));
  WriteApiDataFile(folder.path(), kFixtureApiText);
  WriteFileBytes(folder.File(L"APIUser.txt"), std::string(kFixtureUserFunctions));
  WriteFileBytes(folder.File(L"script.lua"), std::string("Lib.Write(x)\r\nMyTool()\r\nOther()\r\n"));
  const std::string data = ReadFileString(folder.File(L"APIData.dat"));

  std::wstring command = L"\"" + folder.File(L"ScriptEditor.exe") + L"\" script.lua";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.path().c_str(),
                               &startup, &started));
  UniqueKernelHandle process(started.hProcess);
  UniqueKernelHandle thread(started.hThread);

  HWND mainWindow = nullptr;
  HWND editor = nullptr;
  for (const ULONGLONG deadline = ::GetTickCount64() + 20000; !editor && ::GetTickCount64() < deadline;) {
    mainWindow = ::FindWindowW(L"VelmoraScriptMainWClass", nullptr);
    DWORD owner = 0;
    if (mainWindow) ::GetWindowThreadProcessId(mainWindow, &owner);
    if (owner == started.dwProcessId) editor = VisibleEditor(mainWindow);
    ::Sleep(20);
  }
  ASSERT_NE(editor, nullptr);
  ::SendMessageW(editor, SCI_COLOURISE, 0, -1);
  const LRESULT secondLine = ::SendMessageW(editor, SCI_POSITIONFROMLINE, 1, 0);
  const LRESULT thirdLine = ::SendMessageW(editor, SCI_POSITIONFROMLINE, 2, 0);
  EXPECT_EQ(::SendMessageW(editor, SCI_GETSTYLEAT, 0, 0), SCE_LUA_WORD5);
  EXPECT_EQ(::SendMessageW(editor, SCI_GETSTYLEAT, secondLine, 0), SCE_LUA_WORD5) << "a user function";
  EXPECT_EQ(::SendMessageW(editor, SCI_GETSTYLEAT, thirdLine, 0), SCE_LUA_IDENTIFIER);

  ::PostMessageW(mainWindow, WM_CLOSE, 0, 0);
  if (::WaitForSingleObject(process.get(), 20000) != WAIT_OBJECT_0) ::TerminateProcess(process.get(), 1);
  EXPECT_EQ(ReadFileString(folder.File(L"APIData.dat")), data);
  EXPECT_EQ(ReadFileString(folder.File(L"APIUser.txt")), kFixtureUserFunctions);
}

}  // namespace
