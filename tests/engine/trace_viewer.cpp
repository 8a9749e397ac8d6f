#include "engine/trace_viewer.h"

#include <cstring>

#include "support/message_pump.h"

TraceViewer::TraceViewer() {
  mapping_.reset(
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kDebugTraceMappingSize, kDebugTraceMapping));
  debugEvent_.reset(CreateEventW(nullptr, TRUE, FALSE, kDebugTraceEvent));
  completeEvent_.reset(CreateEventW(nullptr, TRUE, FALSE, kDebugTraceCompleteEvent));
  attachedEvent_.reset(CreateEventW(nullptr, TRUE, FALSE, kDebugTraceAttachedEvent));
  SetEvent(attachedEvent_.get());
  closedownEvent_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  thread_.reset(CreateThread(nullptr, 0, &TraceViewer::ThreadMain, this, 0, nullptr));
}

TraceViewer::~TraceViewer() {
  ResetEvent(attachedEvent_.get());
  SetEvent(closedownEvent_.get());
  WaitForSingleObject(thread_.get(), INFINITE);
}

DWORD WINAPI TraceViewer::ThreadMain(void* self) {
  static_cast<TraceViewer*>(self)->Run();
  return 1;
}

void TraceViewer::Run() {
  for (;;) {
    HANDLE handles[2] = {debugEvent_.get(), closedownEvent_.get()};
    if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0) return;
    if (delay_) Sleep(delay_);
    if (void* view = MapViewOfFile(mapping_.get(), FILE_MAP_ALL_ACCESS, 0, 0, kDebugTraceMappingSize)) {
      TraceRecord record{};
      std::memcpy(&record.code, view, sizeof record.code);
      auto* text = reinterpret_cast<const wchar_t*>(static_cast<const char*>(view) + kTraceTextOffset);
      size_t length = 0;
      while (length < kTraceTextUnits && text[length]) ++length;
      record.text.assign(text, length);
      UnmapViewOfFile(view);
      AcquireSRWLockExclusive(&lock_);
      records_.push_back(std::move(record));
      ReleaseSRWLockExclusive(&lock_);
    }
    ResetEvent(debugEvent_.get());
    SetEvent(completeEvent_.get());
  }
}

std::vector<TraceRecord> TraceViewer::Records() const {
  AcquireSRWLockShared(&lock_);
  std::vector<TraceRecord> copy = records_;
  ReleaseSRWLockShared(&lock_);
  return copy;
}

std::vector<std::wstring> TraceViewer::Lines() const {
  std::vector<std::wstring> lines;
  for (const TraceRecord& record : Records()) {
    if (record.code == kTraceText) lines.push_back(record.text);
  }
  return lines;
}

void TraceViewer::Clear() {
  AcquireSRWLockExclusive(&lock_);
  records_.clear();
  ReleaseSRWLockExclusive(&lock_);
}

bool TraceViewer::WaitFor(const std::function<bool(const std::vector<TraceRecord>&)>& test, DWORD milliseconds) const {
  return PumpMessagesUntil([&] { return test(Records()); }, milliseconds);
}

bool TraceViewer::WaitForLine(const std::wstring& line, DWORD milliseconds) const {
  return WaitFor(
      [&](const std::vector<TraceRecord>& records) {
        for (const TraceRecord& record : records) {
          if (record.code == kTraceText && record.text == line) return true;
        }
        return false;
      },
      milliseconds);
}

void TraceViewer::Detach() { ResetEvent(attachedEvent_.get()); }
