#include "engine/trace_channel.h"

#include <algorithm>
#include <cstring>

#include "base/script_engine_interface.h"

bool TraceChannel::Open(HANDLE stop) {
  stop_ = stop;
  mapping_.reset(
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kDebugTraceMappingSize, kDebugTraceMapping));
  debugEvent_.reset(CreateEventW(nullptr, TRUE, FALSE, kDebugTraceEvent));
  completeEvent_.reset(CreateEventW(nullptr, TRUE, FALSE, kDebugTraceCompleteEvent));
  attachedEvent_.reset(CreateEventW(nullptr, TRUE, FALSE, kDebugTraceAttachedEvent));
  if (mapping_) view_.reset(MapViewOfFile(mapping_.get(), FILE_MAP_WRITE, 0, 0, kDebugTraceMappingSize));
  return view_ && debugEvent_ && completeEvent_ && attachedEvent_;
}

bool TraceChannel::IsAttached() const {
  return attachedEvent_ && WaitForSingleObject(attachedEvent_.get(), 0) == WAIT_OBJECT_0;
}

bool TraceChannel::WaitForAcknowledgement(DWORD milliseconds) {
  // Short slices, so that a viewer that detaches (or an engine that closes)
  // ends the wait.
  constexpr DWORD kSlice = 50;
  ULONGLONG start = GetTickCount64();
  for (;;) {
    HANDLE handles[2] = {completeEvent_.get(), stop_};
    DWORD count = stop_ ? 2 : 1;
    DWORD waited = WaitForMultipleObjects(count, handles, FALSE, kSlice);
    if (waited == WAIT_OBJECT_0) return true;
    if (waited != WAIT_TIMEOUT) return false;  // stopping, or a failed wait
    if (!IsAttached()) return false;
    if (GetTickCount64() - start >= milliseconds) return false;
  }
}

void TraceChannel::Write(uint32_t code, std::wstring_view text, Wait wait) {
  if (!view_) return;
  AcquireSRWLockExclusive(&lock_);
  if (!IsAttached()) {
    // A viewer that comes later starts afresh.
    unanswered_ = stuck_ = false;
    ReleaseSRWLockExclusive(&lock_);
    return;
  }
  if (unanswered_) {
    // The previous record must be taken before this one overwrites it. A
    // viewer that let one wait out its time is not waited for again.
    bool mayWait = wait == Wait::kForAcknowledgement && !stuck_;
    if (WaitForSingleObject(completeEvent_.get(), 0) == WAIT_OBJECT_0 ||
        (mayWait && WaitForAcknowledgement(kStuckViewerMilliseconds))) {
      unanswered_ = false;
      stuck_ = false;
    } else if (mayWait) {
      stuck_ = true;
    }
  }
  if (!unanswered_) {
    ResetEvent(completeEvent_.get());
    auto* record = static_cast<unsigned char*>(view_.get());
    std::memcpy(record, &code, sizeof code);
    size_t units = std::min(text.size(), kTraceTextUnits - 1);
    std::memcpy(record + kTraceTextOffset, text.data(), units * sizeof(wchar_t));
    std::memset(record + kTraceTextOffset + units * sizeof(wchar_t), 0, sizeof(wchar_t));
    SetEvent(debugEvent_.get());
    unanswered_ = true;
    if (wait == Wait::kForAcknowledgement) {
      if (WaitForAcknowledgement(kStuckViewerMilliseconds)) {
        unanswered_ = false;
      } else {
        stuck_ = true;
      }
    }
  }
  ReleaseSRWLockExclusive(&lock_);
}

void TraceChannel::WriteLines(uint32_t code, std::wstring_view text, Wait wait) {
  size_t start = 0;
  for (;;) {
    size_t end = text.find_first_of(L"\r\n", start);
    std::wstring_view line = text.substr(start, end == std::wstring_view::npos ? std::wstring_view::npos : end - start);
    do {
      std::wstring_view piece = line.substr(0, kTraceTextUnits - 1);
      Write(code, piece, wait);
      line.remove_prefix(piece.size());
    } while (!line.empty());
    if (end == std::wstring_view::npos) return;
    start = end + 1;
    if (text[end] == L'\r' && start < text.size() && text[start] == L'\n') ++start;
    if (start == text.size()) return;  // a final line end starts no empty line
  }
}
