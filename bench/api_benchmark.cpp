// The API database and the completion subclass under load:
//  1. decoding a 24 MB payload (20,000 functions) with the program's LZSS
//     decoder against a plain ring-buffer decoder compiled in here, and the
//     parse that follows;
//  2. start-up with that database beside the program against start-up with
//     none: the whole program, from its start to a main window that answers,
//     and the main window's creation inside this process;
//  3. typing into a page holding a 100,000-line script, 200 characters each
//     sent as WM_KEYDOWN, WM_CHAR and WM_KEYUP, with the editor subclass and
//     without it.
// Prints the figures, then the ratios on its last lines; asserts nothing.
#include <windows.h>

#include <Scintilla.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "api/api_assistance.h"
#include "api/api_data_file.h"
#include "api/api_database.h"
#include "api/completion.h"
#include "api/lzss.h"
#include "app/main_window.h"
#include "base/handles.h"
#include "base/process_state.h"
#include "base/scintilla_editor.h"
#include "documents/pages.h"
#include "support/figures.h"
#include "support/main_window_process.h"
#include "support/scratch_folder.h"

namespace {

constexpr size_t kPayloadBytes = 24u * 1024 * 1024;
constexpr int kFunctions = 20000;
constexpr int kDecodeRuns = 7;
constexpr int kStartRuns = 9;
constexpr int kScriptLines = 100000;
constexpr int kTypedCharacters = 200;

// The plain decoder: the ring kept as a ring, every byte written to it and
// to the output, as the scheme is usually written down.
size_t ReferenceLzssDecode(const uint8_t* in, size_t inSize, uint8_t* out, size_t capacity) {
  uint8_t ring[4096];
  std::memset(ring, ' ', 4078);
  std::memset(ring + 4078, 0, 18);
  unsigned r = 4078;
  unsigned flags = 0;
  size_t i = 0;
  size_t o = 0;
  for (;;) {
    if (((flags >>= 1) & 0x100) == 0) {
      if (i >= inSize) break;
      flags = in[i++] | 0xFF00u;
    }
    if (flags & 1) {
      if (i >= inSize || o >= capacity) break;
      const uint8_t c = in[i++];
      out[o++] = c;
      ring[r] = c;
      r = (r + 1) & 4095;
    } else {
      if (i + 1 >= inSize) break;
      const unsigned position = in[i] | ((in[i + 1] & 0xF0u) << 4);
      const unsigned length = (in[i + 1] & 0x0Fu) + 3;
      i += 2;
      for (unsigned k = 0; k < length; ++k) {
        if (o >= capacity) return o;
        const uint8_t c = ring[(position + k) & 4095];
        out[o++] = c;
        ring[r] = c;
        r = (r + 1) & 4095;
      }
    }
  }
  return o;
}

// A database of the given number of functions and about the given size:
// every function with a description, a prototype, four parameters with
// descriptions and values, and a return description; a constant every tenth.
std::wstring GenerateApiText(int functions, size_t payloadBytes) {
  const size_t perFunction = payloadBytes / sizeof(wchar_t) / functions;
  static const wchar_t* words[] = {L"speaks",  L"the",    L"current", L"line",    L"of",    L"focused",
                                   L"control", L"and",    L"braille", L"display", L"reads", L"window",
                                   L"text",    L"cursor", L"when",    L"moves"};
  std::wstring text;
  text.reserve(payloadBytes / sizeof(wchar_t) + 4096);
  unsigned seed = 12345;
  auto word = [&] {
    seed = seed * 1103515245u + 12345u;
    return words[(seed >> 16) % std::size(words)];
  };
  for (int n = 0; n < functions; ++n) {
    const size_t start = text.size();
    const std::wstring name = L"Lib" + std::to_wstring(n % 50) + L".Function" + std::to_wstring(n);
    text += L"HD|" + name + L"\r\nDS|";
    const size_t descriptionStart = text.size();
    text += L"\r\nPT|" + name + L"(first, second, third, fourth)\r\n";
    for (const wchar_t* parameter : {L"first", L"second", L"third", L"fourth"}) {
      text += L"PA|";
      text += parameter;
      text += L"\r\nPD|The ";
      text += parameter;
      text += L" value, ";
      text += word();
      text += L" ";
      text += word();
      text += L".\r\nPP|1,2,3\r\n";
    }
    text += L"RD|Returns ";
    text += word();
    text += L".\r\n";
    if (n % 10 == 0) text += L"CN|CONSTANT_" + std::to_wstring(n) + L"\r\nCD|A constant.\r\n";
    // The description grows until the function has its share of the size.
    std::wstring description;
    while (text.size() - start + description.size() + 8 < perFunction) {
      description += word();
      description += L' ';
    }
    text.insert(descriptionStart, description);
  }
  return text;
}

std::vector<uint8_t> Utf16Bytes(const std::wstring& text) {
  std::vector<uint8_t> bytes(text.size() * sizeof(wchar_t));
  std::memcpy(bytes.data(), text.data(), bytes.size());
  return bytes;
}

// --- 1. Decoding ---

struct DecodeFigures {
  double program = 0;
  double reference = 0;
  double parse = 0;
  bool same = false;
};

DecodeFigures MeasureDecoding(const std::vector<uint8_t>& file, size_t payloadSize) {
  DecodeFigures figures;
  const std::span<const uint8_t> stream(file.data() + kApiDataHeaderSize, file.size() - kApiDataHeaderSize);
  std::vector<uint8_t> ours(payloadSize);
  std::vector<uint8_t> theirs(payloadSize);
  std::vector<double> programTimes, referenceTimes, parseTimes;
  for (int run = 0; run < kDecodeRuns; ++run) {
    auto start = Clock::now();
    LzssDecode(stream, ours);
    programTimes.push_back(SecondsSince(start));
    start = Clock::now();
    ReferenceLzssDecode(stream.data(), stream.size(), theirs.data(), theirs.size());
    referenceTimes.push_back(SecondsSince(start));
  }
  figures.same = ours == theirs;
  for (int run = 0; run < 3; ++run) {
    auto start = Clock::now();
    ApiDatabase database;
    database.apiText = DecodeApiText(file);
    ParseApiText(database);
    BuildKeywordList(database);
    parseTimes.push_back(SecondsSince(start));
  }
  {
    // Where a load's time goes, once.
    auto mark = Clock::now();
    auto lap = [&mark] {
      const double seconds = SecondsSince(mark);
      mark = Clock::now();
      return seconds * 1e3;
    };
    ApiDatabase database;
    database.apiText = DecodeApiText(file);
    const double decoded = lap();
    ParseApiText(database);
    const double parsed = lap();
    BuildKeywordList(database);
    const double listed = lap();
    UniqueWindow editor(::CreateWindowExW(0, L"Scintilla", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                          ::GetModuleHandleW(nullptr), nullptr));
    Editor lua(editor.get());
    lua.UseLuaLexer();
    lap();
    ::SendMessageW(editor.get(), SCI_SETKEYWORDS, 4, reinterpret_cast<LPARAM>(database.keywordList->c_str()));
    const double handed = lap();
    ReleaseApiDatabase(database);
    const double released = lap();
    std::printf(
        "one load: decode %.1f ms, parse %.1f ms, keyword list %.1f ms, keyword set 4 to an editor %.1f ms, "
        "release %.1f ms\n",
        decoded, parsed, listed, handed, released);
  }
  figures.program = UpperMiddle(programTimes);
  figures.reference = UpperMiddle(referenceTimes);
  figures.parse = UpperMiddle(parseTimes);
  return figures;
}

// --- 2. Start-up ---

// The whole program started from a folder of its own, until its main window
// answers a message; the process is then ended.
double TimeProgramStart(const std::wstring& folder) {
  std::wstring command = L"\"" + folder + L"\\ScriptEditor.exe\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const auto start = Clock::now();
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process))
    return -1;
  UniqueKernelHandle thread(process.hThread);
  UniqueKernelHandle child(process.hProcess);
  double seconds = -1;
  while (SecondsSince(start) < 60) {
    HWND window = ::FindWindowW(kMainWindowClass, nullptr);
    DWORD owner = 0;
    if (window) ::GetWindowThreadProcessId(window, &owner);
    DWORD_PTR answer = 0;
    if (window && owner == process.dwProcessId &&
        ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer)) {
      seconds = SecondsSince(start);
      break;
    }
    ::Sleep(1);
  }
  ::TerminateProcess(child.get(), 0);
  ::WaitForSingleObject(child.get(), 30000);
  return seconds;
}

// The main window's creation in this process, as start-up does it: its
// creation handling loads the database from the program folder and makes the
// first page; then the menu bar goes in.
double TimeWindowCreation(const std::wstring& folder) {
  Process().exeFolder = folder + L"\\";
  const auto start = Clock::now();
  HWND window = CreateMainWindow();
  if (!window) return -1;
  PumpQueued();
  const double seconds = SecondsSince(start);
  DestroyMainWindow(window);
  return seconds;
}

// --- 3. Typing ---

LPARAM KeyData(UINT virtualKey, bool release) {
  LPARAM data = 1 | static_cast<LPARAM>(::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC) & 0xFF) << 16;
  if (release) data |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  return data;
}

// Median time per character typed at the end of the page's text.
double TimeTyping(HWND editor) {
  static const char kLine[] = "local total = count + 1 -- adds one more item\r";
  std::vector<double> times;
  for (int i = 0; i < kTypedCharacters; ++i) {
    const char c = kLine[i % (sizeof kLine - 1)];
    const UINT key = c == '\r' ? VK_RETURN : static_cast<UINT>(::VkKeyScanA(c) & 0xFF);
    const auto start = Clock::now();
    ::SendMessageW(editor, WM_KEYDOWN, key, KeyData(key, false));
    ::SendMessageW(editor, WM_CHAR, static_cast<unsigned char>(c), KeyData(key, false));
    ::SendMessageW(editor, WM_KEYUP, key, KeyData(key, true));
    times.push_back(SecondsSince(start));
  }
  return UpperMiddle(times);
}

std::string GenerateScript(int lines) {
  std::string text;
  for (int n = 0; n < lines; ++n) {
    if (n % 20 == 0) text += "function Handler" + std::to_string(n) + "(control, state)\r\n";
    text += "  Speak(\"state \" .. state, false) -- line " + std::to_string(n) + "\r\n";
  }
  return text;
}

}  // namespace

int main() {
  ScratchFolder withDatabase(L"api-benchmark-with");
  ScratchFolder withoutDatabase(L"api-benchmark-without");
  if (!PrepareMainWindowProcess(withoutDatabase.File(L"settings.ini"))) return 1;

  // 1. Decoding.
  const std::wstring apiText = GenerateApiText(kFunctions, kPayloadBytes);
  const std::vector<uint8_t> payload = Utf16Bytes(apiText);
  const std::vector<uint8_t> file = PackApiData(payload);
  std::printf("database: %d functions, payload %zu bytes, file %zu bytes\n", kFunctions, payload.size(), file.size());
  const DecodeFigures decode = MeasureDecoding(file, payload.size());
  std::printf("decode (median of %d): program %.1f ms, reference %.1f ms%s\n", kDecodeRuns, decode.program * 1e3,
              decode.reference * 1e3, decode.same ? "" : "  (OUTPUTS DIFFER)");
  std::printf("decode, parse and keyword list: %.1f ms\n", decode.parse * 1e3);

  // 2. Start-up.
  WriteWholeFile(withDatabase.File(L"APIData.dat"), file);
  for (const ScratchFolder* folder : {&withDatabase, &withoutDatabase}) folder->CopyProgram(L"ScriptEditor.exe");
  std::vector<double> programWith, programWithout, windowWith, windowWithout;
  for (int run = 0; run < kStartRuns + 1; ++run) {
    // The first run of each writes the program's settings and texts beside
    // it, and is not counted.
    const double with = TimeProgramStart(withDatabase.path());
    const double without = TimeProgramStart(withoutDatabase.path());
    if (run > 0) {
      programWith.push_back(with);
      programWithout.push_back(without);
    }
  }
  for (int run = 0; run < kStartRuns + 1; ++run) {
    const double with = TimeWindowCreation(withDatabase.path());
    const double without = TimeWindowCreation(withoutDatabase.path());
    if (run > 0) {
      windowWith.push_back(with);
      windowWithout.push_back(without);
    }
  }
  std::printf("program start to an answering window (median of %d): with the database %.0f ms, without %.0f ms\n",
              kStartRuns, UpperMiddle(programWith) * 1e3, UpperMiddle(programWithout) * 1e3);
  std::printf(
      "main window creation in this process, reading the database then and there (median of %d): "
      "with %.1f ms, without %.1f ms\n",
      kStartRuns, UpperMiddle(windowWith) * 1e3, UpperMiddle(windowWithout) * 1e3);

  // 3. Typing, on a page of the real main window with the default database.
  Process().exeFolder = ProgramBeside(L"");
  HWND window = CreateMainWindow();
  if (!window) return 1;
  ::ShowWindow(window, SW_SHOWNORMAL);
  PumpQueued();
  EditorPage* page = CurrentPage();
  if (!page) return 1;
  const std::string script = GenerateScript(kScriptLines);
  ::SendMessageW(page->editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(script.c_str()));
  ::SendMessageW(page->editor, SCI_DOCUMENTEND, 0, 0);
  ::SetFocus(page->editor);
  PumpQueued();
  std::vector<double> typedWith, typedWithout;
  for (int run = 0; run < 3; ++run) {
    typedWith.push_back(TimeTyping(page->editor));
    PumpQueued();
    DetachCompletion(*page);
    typedWithout.push_back(TimeTyping(page->editor));
    AttachCompletion(*page);
    PumpQueued();
  }
  const long long lines = ::SendMessageW(page->editor, SCI_GETLINECOUNT, 0, 0);
  const double typingWith = Summarise(typedWith).min;
  const double typingWithout = Summarise(typedWithout).min;
  std::printf(
      "typing into a page of %lld lines, %d characters a run (median per character, best of 3 runs): "
      "with the subclass %.1f us, without %.1f us\n",
      lines, kTypedCharacters, typingWith * 1e6, typingWithout * 1e6);
  Process().closing = true;
  ::DestroyWindow(window);
  PumpQueued();

  std::printf("decode ratio (program / reference): %.2f\n", decode.program / decode.reference);
  std::printf("start-up ratio (program with / without the database): %.2f\n",
              UpperMiddle(programWith) / UpperMiddle(programWithout));
  std::printf("window creation ratio (with / without the database): %.2f\n",
              UpperMiddle(windowWith) / UpperMiddle(windowWithout));
  std::printf("typing ratio (with / without the subclass): %.2f\n", typingWith / typingWithout);
  return 0;
}
