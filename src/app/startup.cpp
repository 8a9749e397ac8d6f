#include "app/startup.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <Scintilla.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "api/api_assistance.h"
#include "api/completion.h"
#include "api/function_list.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/recent_files_menu.h"
#include "app/shell_page_listener.h"
#include "app/window_menu.h"
#include "base/handles.h"
#include "base/process_state.h"
#include "base/text_helpers.h"
#include "config/localised_menu.h"
#include "config/prompts_file.h"
#include "config/settings_store.h"
#include "config/text_table.h"
#include "desktop/file_associations.h"
#include "desktop/help.h"
#include "documents/document_io.h"
#include "documents/editor_page.h"
#include "documents/page_events.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "tools/editing_tools_listener.h"
#include "tools/editor_context_menu.h"
#include "scripting/scripting_page_listener.h"
#include "scripting/test_client.h"
#include "scripting/debug_trace_channel.h"
#include "scripting/output_pane.h"
#include "tools/search_state.h"

namespace {

std::wstring SpecialFolder(int folderId) {
  wchar_t path[MAX_PATH] = {};
  if (!::SHGetSpecialFolderPathW(nullptr, path, folderId, FALSE)) return {};
  return path;
}

std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

bool ReadIsVistaOrLater() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!::GetVersionExW(&version)) return false;
#pragma GCC diagnostic pop
  return version.dwMajorVersion >= 6;
}

// A structured exception raised while the registry is written ends the
// registration run at once with its own exit code.
LONG WINAPI EndRegistrationRun(EXCEPTION_POINTERS*) { ::ExitProcess(4); }

void ReadProcessFolders(ProcessState& process) {
  process.isVistaOrLater = ReadIsVistaOrLater();
  process.commonAppDataFolder = SpecialFolder(CSIDL_COMMON_APPDATA);
  process.localAppDataFolder = SpecialFolder(CSIDL_LOCAL_APPDATA);
  process.exePath = ModulePath();
}

int RunMessageLoop(HWND mainWindow, HACCEL accelerators) {
  MSG message{};
  for (;;) {
    BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    // Every message is offered to the accelerators first, whatever window it
    // is for, so the keys also work while a modeless dialog has the focus.
    if (accelerators && ::TranslateAcceleratorW(mainWindow, accelerators, &message)) continue;
    HWND dialog = Process().activeDialog;
    if (dialog && ::IsDialogMessageW(dialog, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

std::wstring FolderWithoutSlash(const std::wstring& folderWithSlash) {
  return folderWithSlash.empty() ? folderWithSlash : folderWithSlash.substr(0, folderWithSlash.size() - 1);
}

// A script named relative to the folder the program was started in. Made full
// at once: the page remembers it (a path without a folder would not be), the
// recent files keep it, and a running instance that is handed it has a
// current folder of its own.
std::wstring FullPath(const std::wstring& path) {
  DWORD n = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  n = ::GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
  if (n == 0 || n >= full.size()) return path;
  full.resize(n);
  return full;
}

// Every element of the command line, from the program's own path to the
// last; none, after saying so, when the line cannot be split.
void ForEachCommandLineElement(const std::function<void(const std::wstring&)>& examine) {
  std::vector<std::wstring> elements;
  if (!SplitCommandLine(::GetCommandLineW(), elements)) {
    std::fputs("CommandLineToArgvW failed\n", stdout);
    return;
  }
  for (const std::wstring& element : elements) examine(element);
}

}  // namespace

int RunEditor(HINSTANCE instance, int showCommand) {
  ProcessState& process = Process();
  process.closing = false;
  ReadProcessFolders(process);

  if (HasRegisterSwitch(::GetCommandLineW())) {
    ::SetUnhandledExceptionFilter(EndRegistrationRun);
    RegisterFileTypes(process.exePath, process.isVistaOrLater);
    return 0;
  }

  // Looked up before this instance registers its own class, so it can never
  // find itself.
  process.otherInstance = ::FindWindowW(kMainWindowClass, nullptr);
  // A second instance makes no window (see InitInstance), so it needs
  // neither window class nor the API database.
  if (!process.otherInstance) {
    // The API database is read while the rest of start-up runs; the main
    // window's creation takes it.
    if (auto folder = FolderOf(process.exePath)) PrefetchApiAssistance(std::wstring(*folder) + L"\\");
    Scintilla_RegisterClasses(instance);
    if (!RegisterMainClass(instance)) return 0;
  }
  FindState().findText.clear();
  if (!InitInstance(instance, showCommand)) return 0;

  if (process.isVistaOrLater) {
    if (HMODULE user32 = ::LoadLibraryW(L"user32")) AllowLowIntegrityMessages(user32, process.mainWindow);
  }

  HACCEL accelerators = ::LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS));
  int exitCode = RunMessageLoop(process.mainWindow, accelerators);

  while (EditorPage* page = FirstPage()) delete page;
  CloseHelpWindow();
  UnloadHelp();
  return exitCode;
}

bool InitInstance(HINSTANCE instance, int showCommand) {
  ProcessState& process = Process();
  process.instance = instance;
  PageListHead() = nullptr;

  auto exeFolder = FolderOf(process.exePath);
  process.exeFolder = exeFolder ? std::wstring(*exeFolder) + L"\\" : std::wstring();
  process.promptsPath = process.exeFolder + L"pro00044.ini";

  ResolveSettingsPath(process.exePath, process.isVistaOrLater, process.localAppDataFolder);
  FillMissingSettings();
  EnsureDefaultSearchPath(FolderWithoutSlash(process.exeFolder), process.isVistaOrLater, process.commonAppDataFolder,
                          process.localAppDataFolder);
  WritePromptsTemplate(process.promptsPath);
  LoadPrompts(process.promptsPath);

  // A second instance hands its scripts over where this one would make its
  // window, and makes none: nothing of it is ever shown, and a window of the
  // program's class, even one about to go, could be taken for the running
  // editor by a third instance started at the same moment, whose scripts
  // would then be lost with it.
  if (process.otherInstance) {
    HandOverCommandLine(process.otherInstance);
    return false;
  }

  // Only the instance that stays needs help; loading its library pulls in
  // half a dozen more.
  process.helpPath =
      LocateHelpFile(FolderWithoutSlash(process.exeFolder), process.isVistaOrLater, process.commonAppDataFolder);
  InitHelp(process.helpPath);

  // The window's children are common controls; only an instance that makes
  // them loads the library.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  UniqueMenu placeholderMenu(::LoadMenuW(instance, MAKEINTRESOURCEW(IDR_MAIN_MENU)));
  HWND window =
      ::CreateWindowExW(0, kMainWindowClass, Text(TextId::APP_NAME).c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, placeholderMenu.get(), instance, nullptr);
  if (!window) return false;
  placeholderMenu.release();  // the window owns it now
  process.mainWindow = window;

  process.signingEnabled = HasSigningSwitch(::GetCommandLineW());

  InstallMenuBar(window);

  ::ShowWindow(window, showCommand);
  ::UpdateWindow(window);
  ::DragAcceptFiles(window, TRUE);
  return true;
}

void InstallMenuBar(HWND window) {
  UniqueMenu source(::LoadMenuW(Process().instance, MAKEINTRESOURCEW(IDR_MAIN_MENU)));
  HMENU localised = ::CreateMenu();
  if (source) BuildLocalisedMenu(localised, source.get(), Process().signingEnabled);
  UniqueMenu replaced(::GetMenu(window));
  ::SetMenu(window, localised);

  UpdateMenuState(nullptr);
  RefreshRecentFilesMenu();
  // The first page was listed while the placeholder was still the menu bar.
  RefreshWindowMenu();
}

void SubscribeSubsystemsToPages() {
  // The editors' context menu is the editing tools' menu.
  SetEditorContextMenuHandler(ShowEditorContextMenu);
  SubscribeToPages(ShellPageListener());
  SubscribeToPages(FunctionListPageListener());
  SubscribeToPages(EditingToolsPageListener());
  SubscribeToPages(CompletionPageListener());
  SubscribeToPages(ScriptingPageListener());
}

void UnsubscribeSubsystemsFromPages() {
  SetEditorContextMenuHandler(nullptr);
  UnsubscribeFromPages(ScriptingPageListener());
  UnsubscribeFromPages(CompletionPageListener());
  UnsubscribeFromPages(EditingToolsPageListener());
  UnsubscribeFromPages(FunctionListPageListener());
  UnsubscribeFromPages(ShellPageListener());
}

bool AllowLowIntegrityMessages(HMODULE user32, HWND mainWindow) {
  // Only the hand-over of a path from a second instance and files dropped
  // from the desktop have to cross an integrity level; every other message
  // stays closed to lower-integrity senders. Where the per-window filter
  // exists it is used, so the opening is limited to the main window.
  using FilterForWindow = BOOL(WINAPI*)(HWND, UINT, DWORD, PCHANGEFILTERSTRUCT);
  using FilterForProcess = BOOL(WINAPI*)(UINT, DWORD);
  auto forWindow = reinterpret_cast<FilterForWindow>(::GetProcAddress(user32, "ChangeWindowMessageFilterEx"));
  auto forProcess = reinterpret_cast<FilterForProcess>(::GetProcAddress(user32, "ChangeWindowMessageFilter"));
  if (!forWindow && !forProcess) return true;
  bool allowed = true;
  for (UINT message : kLowIntegrityMessages) {
    const BOOL done =
        forWindow ? forWindow(mainWindow, message, MSGFLT_ALLOW, nullptr) : forProcess(message, MSGFLT_ADD);
    allowed = allowed && done != FALSE;
  }
  return allowed;
}

void HandOverToRunningInstance(HWND otherInstance, HWND sender, const std::wstring& path) {
  COPYDATASTRUCT data{};
  data.dwData = COPYDATA_OPEN_FILE;
  data.cbData = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(path.c_str());
  ::SendMessageW(otherInstance, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&data));
}

void HandOverCommandLine(HWND otherInstance) {
  ForEachCommandLineElement([&](const std::wstring& element) {
    if (IsTestClientArgument(element) || !IsScriptArgument(element)) return;
    HandOverToRunningInstance(otherInstance, nullptr, FullPath(ScriptPathFromArgument(element)));
  });
  if (::IsIconic(otherInstance)) ::ShowWindow(otherInstance, SW_RESTORE);
  ::SetForegroundWindow(otherInstance);
}

bool OnMainWindowCreate(HWND mainWindow) {
  // First, so that every editor is given the interface's function names.
  LoadApiAssistance(Process().exeFolder);
  CreateMainChildren(mainWindow);
  SubscribeSubsystemsToPages();
  // The pane and its channel are ready before the command line's scripts are
  // opened: in test-client mode their start-up functions run as they are
  // added, and what they print would otherwise be lost.
  SubclassOutputPane(Main().outputPane);
  StartDebugTraceChannel();

  bool opened = false;
  ForEachCommandLineElement([&](const std::wstring& element) {
    // The engine opens where its switch stands among the arguments: a script
    // named before it is loaded before the mode is on.
    if (IsTestClientArgument(element)) {
      TestClientOpen(mainWindow);
      return;
    }
    if (!IsScriptArgument(element)) return;
    if (LoadDocument(FullPath(ScriptPathFromArgument(element)))) opened = true;
  });

  // Even when the command line could not be read, the window starts with a
  // page, so every later step finds one.
  if (!opened) CreateUntitledPage();
  return true;
}

void OnMainWindowDestroy() {
  ReleaseApiAssistance();
  UnsubscribeSubsystemsFromPages();
  // The channel stops before the engine closes: its thread hands records to
  // the pane, and the engine may still be writing some.
  StopDebugTraceChannel();
  TestClientClose();
  RestoreDefaultTexts();
  ::PostQuitMessage(0);
}
