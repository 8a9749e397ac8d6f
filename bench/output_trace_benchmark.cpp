// The debug trace's road into the Output pane, measured: 10,000 records of
// 100 characters written by the trace writer (a process of its own playing
// the script manager) through the channel into the pane of the real main
// window, against a bare program in the same run that appends the same lines
// to an edit control with EM_REPLACESEL. Then the time per record when the
// pane already holds 1,000 and 100,000 lines, the same for the bare control,
// and what a Sleep(0) costs. Prints the figures and the ratios on its last
// lines; asserts nothing.
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "base/handles.h"
#include "base/process_state.h"
#include "scripting/debug_trace_channel.h"
#include "support/figures.h"
#include "support/main_window_process.h"
#include "support/scratch_folder.h"

namespace {

constexpr int kRecords = 10000;
constexpr int kGrowthRecords = 1000;
constexpr int kRuns = 3;
constexpr UINT kWriterEnded = WM_APP + 1;

double MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A trace line of 100 characters, as the script manager might send.
std::wstring TraceText() {
  std::wstring text = L"Speak(focus moved to the list of recent documents) in EventFocusChanged, line 1234, ";
  while (text.size() < 100) text += L'x';
  text.resize(100);
  return text;
}

// Lines of 100 characters, to fill a pane or a control with.
std::wstring Lines(int count) {
  std::wstring all;
  all.reserve(static_cast<size_t>(count) * 102);
  const std::wstring line = TraceText();
  for (int i = 0; i < count; ++i) all.append(line).append(L"\r\n");
  return all;
}

struct WriterWatch {
  HANDLE process;
  DWORD loopThread;
};

DWORD WINAPI WatchWriter(void* parameter) {
  const WriterWatch& watch = *static_cast<WriterWatch*>(parameter);
  ::WaitForSingleObject(watch.process, INFINITE);
  while (!::PostThreadMessageW(watch.loopThread, kWriterEnded, 0, 0)) ::Sleep(1);
  return 0;
}

// Runs the writer to its end while this thread answers the pane; the
// writer's own time from its first record to its last acknowledgement.
std::optional<double> RunWriter(int records, unsigned code) {
  const std::wstring report = ProgramBeside(L"output_trace_benchmark.report");
  ::DeleteFileW(report.c_str());
  const std::wstring program = ProgramBeside(L"trace_writer.exe");
  std::wstring commandLine = L"\"" + program + L"\" --record " + std::to_wstring(code) + L" \"" + TraceText() +
                             L"\" --repeat " + std::to_wstring(records) + L" --report \"" + report + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &info)) {
    std::printf("cannot start trace_writer.exe\n");
    return std::nullopt;
  }
  UniqueKernelHandle process(info.hProcess);
  UniqueKernelHandle thread(info.hThread);
  // This thread runs a message loop as the program's own does, until a
  // watcher tells it that the writer has ended.
  WriterWatch watch{process.get(), ::GetCurrentThreadId()};
  UniqueKernelHandle watcher(::CreateThread(nullptr, 0, WatchWriter, &watch, 0, nullptr));
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.hwnd == nullptr && message.message == kWriterEnded) break;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  ::WaitForSingleObject(watcher.get(), INFINITE);
  DWORD acknowledged = 0;
  ::GetExitCodeProcess(process.get(), &acknowledged);
  long reported = 0;
  long long microseconds = 0;
  FILE* file = _wfopen(report.c_str(), L"r");
  if (file) {
    if (std::fscanf(file, "acknowledged=%ld microseconds=%lld", &reported, &microseconds) != 2) microseconds = 0;
    std::fclose(file);
  }
  ::DeleteFileW(report.c_str());
  if (acknowledged != static_cast<DWORD>(records) || microseconds <= 0) {
    std::printf("the writer had %lu of %d records acknowledged\n", static_cast<unsigned long>(acknowledged), records);
    return std::nullopt;
  }
  return static_cast<double>(microseconds);
}

// The bare program's control: as the pane is made, in a window of its own.
class BareControl {
 public:
  explicit BareControl(HINSTANCE instance) {
    top_.reset(::CreateWindowExW(0, WC_STATICW, L"bare", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 800, nullptr, nullptr,
                                 instance, nullptr));
    edit_ =
        ::CreateWindowExW(0, WC_EDITW, nullptr,
                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL | ES_MULTILINE | ES_READONLY,
                          0, 600, 1000, 150, top_.get(), nullptr, instance, nullptr);
    ::SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(ANSI_FIXED_FONT)), TRUE);
    ::SendMessageW(edit_, EM_LIMITTEXT, 0, 0);
  }
  void Fill(const std::wstring& text) {
    ::SetWindowTextW(edit_, text.c_str());
    const LRESULT end = ::SendMessageW(edit_, WM_GETTEXTLENGTH, 0, 0);
    ::SendMessageW(edit_, EM_SETSEL, end, end);
  }
  // The least that appends the lines: the caret stays at the end after each
  // replacement, so one EM_REPLACESEL a line.
  double AppendMicroseconds(int count) {
    const std::wstring line = TraceText() + L"\r\n";
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) ::SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
    return MicrosecondsSince(start);
  }
  // The append written out message by message: select all, deselect,
  // Sleep(0), the text, the line end.
  double SixMessageMicroseconds(int count) {
    const std::wstring line = TraceText();
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
      ::SendMessageW(edit_, EM_SETSEL, 0, -1);
      ::SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(-1), -1);
      ::Sleep(0);
      ::SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(-1), -1);
      ::SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
      ::SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(-1), -1);
      ::SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"\r\n"));
    }
    return MicrosecondsSince(start);
  }

 private:
  UniqueWindow top_;
  HWND edit_ = nullptr;
};

void FillPane(const std::wstring& text) { ::SetWindowTextW(Main().outputPane, text.c_str()); }

double SleepZeroMicroseconds(int count) {
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) ::Sleep(0);
  return MicrosecondsSince(start) / count;
}

}  // namespace

int main() {
  ScratchFolder folder(L"output-trace-benchmark");
  if (!PrepareMainWindowProcess(folder.File(L"ScriptEditor.ini"))) return 1;

  // Hidden, as in the tests: a shown edit control under Wine without a window
  // manager pays tens of milliseconds per line for scrolling on the X
  // display, for the pane and the bare control alike.
  HWND window = CreateMainWindow();
  if (!window) return 1;
  PumpQueued();
  if (!IsDebugTraceChannelRunning()) {
    std::printf("the debug-trace channel did not start\n");
    return 1;
  }
  BareControl bare(Process().instance);

  Best editor, baseline, sixMessages, channelOnly, pane1k, pane100k, bare1k, bare100k;
  const std::wstring thousand = Lines(1000);
  const std::wstring hundredThousand = Lines(100000);
  for (int run = 1; run <= kRuns; ++run) {
    FillPane(L"");
    const std::optional<double> through = RunWriter(kRecords, 4100);
    bare.Fill(L"");
    const double direct = bare.AppendMicroseconds(kRecords);
    bare.Fill(L"");
    const double literal = bare.SixMessageMicroseconds(kRecords);
    // Records that show nothing: what the channel costs by itself.
    const std::optional<double> unshown = RunWriter(kRecords, 4099);
    if (!through || !unshown) return 1;
    editor.Take(*through);
    baseline.Take(direct);
    sixMessages.Take(literal);
    channelOnly.Take(*unshown);
    std::printf(
        "run %d: %d records through the channel %.0f ms, bare control %.0f ms, bare six-message append %.0f ms, "
        "channel alone %.0f ms\n",
        run, kRecords, *through / 1000, direct / 1000, literal / 1000, *unshown / 1000);

    FillPane(thousand);
    const std::optional<double> small = RunWriter(kGrowthRecords, 4100);
    FillPane(hundredThousand);
    const std::optional<double> large = RunWriter(kGrowthRecords, 4100);
    bare.Fill(thousand);
    const double bareSmall = bare.AppendMicroseconds(kGrowthRecords);
    bare.Fill(hundredThousand);
    const double bareLarge = bare.AppendMicroseconds(kGrowthRecords);
    if (!small || !large) return 1;
    pane1k.Take(*small / kGrowthRecords);
    pane100k.Take(*large / kGrowthRecords);
    bare1k.Take(bareSmall / kGrowthRecords);
    bare100k.Take(bareLarge / kGrowthRecords);
    std::printf(
        "run %d: per record with 1,000 lines %.0f us, with 100,000 lines %.0f us (bare control %.0f us, %.0f us)\n",
        run, *small / kGrowthRecords, *large / kGrowthRecords, bareSmall / kGrowthRecords, bareLarge / kGrowthRecords);
  }
  const double sleepZero = SleepZeroMicroseconds(100000);

  Process().closing = true;
  ::DestroyWindow(window);

  std::printf("best of %d runs\n", kRuns);
  std::printf("Sleep(0): %.2f us a call\n", sleepZero);
  std::printf("channel alone (records that show nothing): %.0f us a record\n", channelOnly.value / kRecords);
  std::printf("bare six-message append: %.0f ms for %d lines\n", sixMessages.value / 1000, kRecords);
  std::printf("%d records: channel into the pane %.0f ms, bare control %.0f ms\n", kRecords, editor.value / 1000,
              baseline.value / 1000);
  std::printf("per record: pane with 1,000 lines %.0f us, with 100,000 lines %.0f us\n", pane1k.value, pane100k.value);
  std::printf("per record, bare control: with 1,000 lines %.0f us, with 100,000 lines %.0f us (ratio %.2f)\n",
              bare1k.value, bare100k.value, bare100k.value / bare1k.value);
  std::printf("channel/bare ratio %.2f\n", editor.value / baseline.value);
  std::printf("100,000/1,000 lines ratio %.2f\n", pane100k.value / pane1k.value);
  return 0;
}
