// The debug-trace channel as the editor runs it, for tests that play the
// editor's side of it: the mapping and the events it creates, and a thread
// that takes and acknowledges each record the engine writes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/handles.h"
#include "base/script_engine_interface.h"

struct TraceRecord {
  uint32_t code;
  std::wstring text;
  bool operator==(const TraceRecord&) const = default;
};

// The debug-trace channel as the editor runs it, from construction to
// destruction; the attached event is set all that time (until Detach).
class TraceViewer {
 public:
  TraceViewer();
  ~TraceViewer();
  TraceViewer(const TraceViewer&) = delete;
  TraceViewer& operator=(const TraceViewer&) = delete;

  std::vector<TraceRecord> Records() const;
  // The texts of the 4100 records.
  std::vector<std::wstring> Lines() const;
  void Clear();
  // Waits (dispatching messages) until the records satisfy the test.
  bool WaitFor(const std::function<bool(const std::vector<TraceRecord>&)>& test, DWORD milliseconds = 5000) const;
  bool WaitForLine(const std::wstring& line, DWORD milliseconds = 5000) const;
  void Detach();
  // Each record is answered only after this long (a slow viewer).
  void SetDelay(DWORD milliseconds) { delay_ = milliseconds; }

 private:
  static DWORD WINAPI ThreadMain(void* self);
  void Run();

  UniqueKernelHandle mapping_, debugEvent_, completeEvent_, attachedEvent_, closedownEvent_, thread_;
  mutable SRWLOCK lock_ = SRWLOCK_INIT;
  std::vector<TraceRecord> records_;
  volatile DWORD delay_ = 0;
};
