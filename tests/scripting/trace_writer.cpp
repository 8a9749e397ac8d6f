// Plays the screen reader's script manager on the debug-trace channel, from a
// process of its own: opens the editor's shared block and events by their
// names, and for each record writes it, sets the debug event, waits for the
// completion event and resets it.
//
//   trace_writer [options] --record CODE TEXT [--record CODE TEXT ...]
//     --repeat N          the list of records N times over (default 1)
//     --number            each text gets " #n" appended (n counts from 1)
//     --delay MS          a pause before each record
//     --ack-timeout MS    how long to wait for each completion (default 10000)
//     --wait-attached MS  first wait this long for the editor's "attached" event
//     --unterminated      the text fills the whole block with no terminating 0
//     --flood N           first sets the debug event N times without waiting,
//                         each time with a record of a code that shows nothing
//     --flood-code CODE   the flood's records have this code and the text
//                         "flood" instead
//     --report PATH       writes "acknowledged=N microseconds=T" to PATH
//     --check-pane        on each acknowledgement, reads the editor's Output
//                         pane and counts the record only when its text is the
//                         pane's last line by then; stops at the first that is
//                         not
//
// The exit code is the number of records acknowledged, or -1 when the
// channel's objects could not be opened. The names and the block's layout are
// written out here as the channel's description gives them.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

namespace {
constexpr DWORD kBlockSize = 4096;

struct Record {
  uint32_t code;
  std::wstring text;
};

struct Options {
  std::vector<Record> records;
  long repeat = 1;
  bool number = false;
  DWORD delay = 0;
  DWORD ackTimeout = 10000;
  DWORD waitAttached = 0;
  bool unterminated = false;
  bool checkPane = false;
  long flood = 0;
  std::optional<uint32_t> floodCode;
  std::wstring report;
};

bool ReadOptions(int argc, wchar_t** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::wstring name = argv[i];
    const bool hasValue = i + 1 < argc;
    if (name == L"--record" && i + 2 < argc) {
      options.records.push_back({static_cast<uint32_t>(std::wcstoul(argv[i + 1], nullptr, 10)), argv[i + 2]});
      i += 2;
    } else if (name == L"--repeat" && hasValue) {
      options.repeat = std::wcstol(argv[++i], nullptr, 10);
    } else if (name == L"--number") {
      options.number = true;
    } else if (name == L"--delay" && hasValue) {
      options.delay = std::wcstoul(argv[++i], nullptr, 10);
    } else if (name == L"--ack-timeout" && hasValue) {
      options.ackTimeout = std::wcstoul(argv[++i], nullptr, 10);
    } else if (name == L"--wait-attached" && hasValue) {
      options.waitAttached = std::wcstoul(argv[++i], nullptr, 10);
    } else if (name == L"--unterminated") {
      options.unterminated = true;
    } else if (name == L"--check-pane") {
      options.checkPane = true;
    } else if (name == L"--flood" && hasValue) {
      options.flood = std::wcstol(argv[++i], nullptr, 10);
    } else if (name == L"--flood-code" && hasValue) {
      options.floodCode = static_cast<uint32_t>(std::wcstoul(argv[++i], nullptr, 10));
    } else if (name == L"--report" && hasValue) {
      options.report = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

void WriteRecord(unsigned char* block, uint32_t code, const std::wstring& text, bool unterminated) {
  for (int i = 0; i < 4; ++i) block[i] = static_cast<unsigned char>(code >> (8 * i));
  unsigned char* out = block + 4;
  const size_t room = (kBlockSize - 4) / 2;
  if (unterminated) {
    // The text over and over, to the last byte of the block.
    for (size_t i = 0; i < room; ++i) {
      const wchar_t c = text.empty() ? L'x' : text[i % text.size()];
      out[2 * i] = static_cast<unsigned char>(c & 0xFF);
      out[2 * i + 1] = static_cast<unsigned char>(c >> 8);
    }
    return;
  }
  const size_t length = text.size() < room ? text.size() : room - 1;
  for (size_t i = 0; i < length; ++i) {
    out[2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
    out[2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
  }
  out[2 * length] = 0;
  out[2 * length + 1] = 0;
}

// The editor's Output pane: the one edit control among the main window's
// children.
HWND FindOutputPane() {
  HWND main = ::FindWindowW(L"VelmoraScriptMainWClass", nullptr);
  return main ? ::FindWindowExW(main, nullptr, L"Edit", nullptr) : nullptr;
}

bool PaneEndsWithLine(HWND pane, const std::wstring& text) {
  DWORD_PTR length = 0;
  if (!::SendMessageTimeoutW(pane, WM_GETTEXTLENGTH, 0, 0, SMTO_BLOCK, 5000, &length)) return false;
  std::wstring content(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!::SendMessageTimeoutW(pane, WM_GETTEXT, content.size(), reinterpret_cast<LPARAM>(content.data()), SMTO_BLOCK,
                             5000, &copied)) {
    return false;
  }
  content.resize(copied);
  const std::wstring line = text + L"\r\n";
  return content.size() >= line.size() && content.compare(content.size() - line.size(), line.size(), line) == 0;
}

void Report(const std::wstring& path, long acknowledged, long long microseconds) {
  if (path.empty()) return;
  FILE* file = _wfopen(path.c_str(), L"w");
  if (!file) return;
  std::fprintf(file, "acknowledged=%ld microseconds=%lld\n", acknowledged, microseconds);
  std::fclose(file);
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  Options options;
  if (!ReadOptions(argc, argv, options)) {
    std::fputs("trace_writer: unknown or incomplete option\n", stderr);
    return -1;
  }
  HANDLE block = ::OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, L"VelmoraScriptManagerSharedMemory");
  HANDLE debug = ::OpenEventW(EVENT_ALL_ACCESS, FALSE, L"VelmoraScriptDebugEvent");
  HANDLE complete = ::OpenEventW(EVENT_ALL_ACCESS, FALSE, L"VelmoraScriptDebugCompleteEvent");
  HANDLE attached = ::OpenEventW(SYNCHRONIZE, FALSE, L"VelmoraScriptDebugAttachedEvent");
  if (!block || !debug || !complete || !attached) return -1;
  auto* view = static_cast<unsigned char*>(::MapViewOfFile(block, FILE_MAP_ALL_ACCESS, 0, 0, kBlockSize));
  if (!view) return -1;
  if (options.waitAttached && ::WaitForSingleObject(attached, options.waitAttached) != WAIT_OBJECT_0) return -1;

  for (long i = 0; i < options.flood; ++i) {
    WriteRecord(view, options.floodCode.value_or(0xFFFFFFFFu - static_cast<uint32_t>(i)), L"flood", false);
    ::SetEvent(debug);
  }
  if (options.flood) {
    // Once the editor has taken the last one (it resets the debug event, then
    // sets the completion at once), the completions it left are cleared.
    for (DWORD waited = 0; ::WaitForSingleObject(debug, 0) == WAIT_OBJECT_0 && waited < options.ackTimeout; ++waited) {
      ::Sleep(1);
    }
    ::Sleep(100);
    ::ResetEvent(complete);
  }

  LARGE_INTEGER frequency, start, end;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&start);
  long acknowledged = 0;
  long sequence = 0;
  bool stopped = false;
  for (long round = 0; round < options.repeat && !stopped; ++round) {
    for (const Record& record : options.records) {
      if (options.delay) ::Sleep(options.delay);
      ++sequence;
      const std::wstring text = options.number ? record.text + L" #" + std::to_wstring(sequence) : record.text;
      WriteRecord(view, record.code, text, options.unterminated);
      ::SetEvent(debug);
      if (::WaitForSingleObject(complete, options.ackTimeout) != WAIT_OBJECT_0) {
        stopped = true;
        break;
      }
      ::ResetEvent(complete);
      if (options.checkPane && !PaneEndsWithLine(FindOutputPane(), text)) {
        stopped = true;
        break;
      }
      ++acknowledged;
    }
  }
  ::QueryPerformanceCounter(&end);
  Report(options.report, acknowledged, (end.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart);
  ::UnmapViewOfFile(view);
  ::CloseHandle(attached);
  ::CloseHandle(complete);
  ::CloseHandle(debug);
  ::CloseHandle(block);
  return static_cast<int>(acknowledged);
}
