// The writing side of the debug-trace channel: the engine plays the script
// manager, handing the editor one record at a time through the shared
// mapping and waiting for its acknowledgement. Records are written only while
// a viewer has the attached event set.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "base/handles.h"

class TraceChannel {
 public:
  TraceChannel() { InitializeSRWLock(&lock_); }
  TraceChannel(const TraceChannel&) = delete;
  TraceChannel& operator=(const TraceChannel&) = delete;

  // Creates (or opens, when the editor made them first) the mapping and the
  // events. `stop` (may be null) cuts a wait for an acknowledgement short.
  bool Open(HANDLE stop);
  bool IsAttached() const;

  enum class Wait { kForAcknowledgement, kNo };
  // One record; text longer than a record holds is cut. A writer that must
  // not wait (a thread the viewer may need) leaves the acknowledgement to the
  // next writer, and drops its record while an earlier one is unanswered.
  void Write(uint32_t code, std::wstring_view text, Wait wait = Wait::kForAcknowledgement);
  // Text records, one per line of the text (CR LF, LF or CR end a line), each
  // line cut into pieces that fit a record.
  void WriteLines(uint32_t code, std::wstring_view text, Wait wait = Wait::kForAcknowledgement);

  // How long a record may stay unanswered before the viewer counts as stuck:
  // further records are then dropped until it answers.
  static constexpr DWORD kStuckViewerMilliseconds = 5000;

 private:
  bool WaitForAcknowledgement(DWORD milliseconds);

  SRWLOCK lock_;
  UniqueKernelHandle mapping_, debugEvent_, completeEvent_, attachedEvent_;
  UniqueMappedView view_;
  HANDLE stop_ = nullptr;
  bool unanswered_ = false;  // a record is with the viewer
  bool stuck_ = false;       // and it let the last wait run out
};
