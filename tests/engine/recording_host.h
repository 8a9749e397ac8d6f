// A script host that keeps what a script's state asks of it, for driving a
// ScriptState directly.
#pragma once

#include <string>
#include <vector>

#include "engine/script_state.h"

class RecordingHost : public ScriptHost {
 public:
  // "Text", "> name" for an entered function, "<" for an exit.
  std::vector<std::wstring> events;
  bool attached = true;
  bool stop = false;
  size_t timerRoom = 100;
  std::vector<std::pair<DWORD, int>> timers;

  void TraceText(std::wstring_view line) override { events.emplace_back(line); }
  void TraceFunctionEntered(std::wstring_view name) override { events.push_back(L"> " + std::wstring(name)); }
  void TraceFunctionExited() override { events.push_back(L"<"); }
  bool TraceAttached() override { return attached; }
  bool StopRequested() override { return stop; }
  bool StartTimer(ScriptState&, DWORD milliseconds, int value) override {
    if (timers.size() >= timerRoom) return false;
    timers.emplace_back(milliseconds, value);
    return true;
  }
};
