#include "scripting/debug_trace_channel.h"

#include <windows.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "base/handles.h"
#include "base/process_state.h"
#include "config/editor_styling.h"
#include "scripting/debug_trace_record.h"
#include "scripting/output_pane.h"

namespace {

struct Channel {
  UniqueKernelHandle sharedBlock;
  UniqueKernelHandle debugEvent;
  UniqueKernelHandle completeEvent;
  UniqueKernelHandle attachedEvent;
  UniqueKernelHandle closedownEvent;
  // The thread's view of the block, mapped at its first record and kept until
  // the channel closes: the script manager cannot tell, and the thread saves
  // two calls into the system per record.
  UniqueMappedView view;
  // The record being shown, handed to the pane's thread, which shows and
  // acknowledges it.
  DebugTraceRecord record;
  std::function<void()> show;
  UniqueKernelHandle thread;
};

// Touched on the pane's thread only.
std::unique_ptr<Channel>& Running() {
  static std::unique_ptr<Channel> channel;
  return channel;
}

UniqueKernelHandle ManualResetEvent(const wchar_t* name) {
  return UniqueKernelHandle(::CreateEventW(nullptr, TRUE, FALSE, name));
}

// The block belongs to another process, which may change it at any moment:
// it is copied once, and only the copy is read.
std::optional<DebugTraceRecord> ReadRecord(Channel& channel) {
  if (!channel.view) {
    channel.view.reset(::MapViewOfFile(channel.sharedBlock.get(), FILE_MAP_ALL_ACCESS, 0, 0, kDebugTraceMappingSize));
    if (!channel.view) return std::nullopt;
  }
  std::array<std::byte, kDebugTraceMappingSize> block;
  std::memcpy(block.data(), channel.view.get(), block.size());
  return ParseDebugTraceRecord(block);
}

void Acknowledge(Channel& channel) { ::SetEvent(channel.completeEvent.get()); }

// On the pane's thread, which owns the pane and sets the tracing switch. The
// acknowledgement follows the line into the pane: when the script manager
// sees it, the line is there.
void ShowAndAcknowledge(Channel& channel) {
  if (auto line = TraceRecordLine(channel.record, Styling().functionTracingEnabled)) OutputAppendLine(*line);
  Acknowledge(channel);
}

// Codes that show nothing, and records that would be dropped anyway, cost
// the pane's thread nothing.
bool WorthShowing(const DebugTraceRecord& record) {
  return MayShowTraceRecord(record.code) && !IsOutputPaused() && !IsClosing();
}

// The record goes to the pane's thread in a sent message, and that thread
// acknowledges it once it is shown. Every wait of the pane's thread carries
// out sent messages (the message loop, dialogs and menus, the test client's
// waits, and the stop below), so the trace keeps flowing while a script runs
// in the test client, and the stop never waits on a record held up in a send.
DWORD WINAPI TraceThread(void* parameter) {
  Channel& channel = *static_cast<Channel*>(parameter);
  // Closing down comes first, so that a script manager that keeps setting its
  // event cannot keep the thread from ending.
  const HANDLE records[2] = {channel.closedownEvent.get(), channel.debugEvent.get()};
  for (;;) {
    if (::WaitForMultipleObjects(2, records, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return 1;
    std::optional<DebugTraceRecord> record = ReadRecord(channel);
    ::ResetEvent(channel.debugEvent.get());
    if (record && WorthShowing(*record)) {
      channel.record = std::move(*record);
      if (RunOnOutputPaneThread(channel.show)) continue;
    }
    Acknowledge(channel);
  }
}

// Waits for the thread to end while carrying out the messages it sends to
// the pane meanwhile; posted messages stay queued for the message loop.
void WaitDispatchingSentMessages(HANDLE thread) {
  for (;;) {
    MSG message;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    const DWORD woken = ::MsgWaitForMultipleObjectsEx(1, &thread, INFINITE, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
    if (woken == WAIT_OBJECT_0) return;
    if (woken == WAIT_FAILED && ::WaitForSingleObject(thread, 10) == WAIT_OBJECT_0) return;
  }
}
}  // namespace

bool StartDebugTraceChannel() {
  if (Running()) return true;
  auto channel = std::make_unique<Channel>();
  channel->sharedBlock.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                  static_cast<DWORD>(kDebugTraceMappingSize), kDebugTraceMapping));
  if (!channel->sharedBlock) return false;
  channel->debugEvent = ManualResetEvent(kDebugTraceEvent);
  channel->completeEvent = ManualResetEvent(kDebugTraceCompleteEvent);
  channel->attachedEvent = ManualResetEvent(kDebugTraceAttachedEvent);
  channel->closedownEvent = ManualResetEvent(kDebugThreadClosedownEvent);
  if (!channel->debugEvent || !channel->completeEvent || !channel->attachedEvent || !channel->closedownEvent) {
    return false;
  }
  Channel* self = channel.get();
  channel->show = [self] { ShowAndAcknowledge(*self); };
  ::SetEvent(channel->attachedEvent.get());
  channel->thread.reset(::CreateThread(nullptr, 0, TraceThread, channel.get(), 0, nullptr));
  if (!channel->thread) {
    ::ResetEvent(channel->attachedEvent.get());
    return false;
  }
  Running() = std::move(channel);
  return true;
}

void StopDebugTraceChannel() {
  std::unique_ptr<Channel>& running = Running();
  if (!running) return;
  ::ResetEvent(running->attachedEvent.get());
  ::SetEvent(running->closedownEvent.get());
  WaitDispatchingSentMessages(running->thread.get());
  running.reset();
}

bool IsDebugTraceChannelRunning() { return Running() != nullptr; }
