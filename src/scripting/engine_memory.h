// Reading what the script engine library hands over by pointer. The library
// runs inside this process but is not part of the program, and a message
// carrying such a pointer can come from anywhere: nothing is read that the
// system does not report as committed, readable memory, and a text must end
// within a bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "scripting/engine_library.h"

// Longest path the system takes, in UTF-16 units without the terminator.
inline constexpr size_t kMaxEnginePathUnits = 32767;

// How many bytes from `address` on are committed and readable, up to `wanted`.
size_t ReadableBytesAt(const void* address, size_t wanted);

// The terminated UTF-16 text at `text`, or none when it is not readable or
// does not end within maxUnits units.
std::optional<std::wstring> ReadTerminatedText(const wchar_t* text, size_t maxUnits);

// A timer record as the library sent it.
struct TimerTick {
  int32_t timerValue;
  std::wstring scriptPath;
};

// The record at `record`, copied, with its path; none when the record or its
// path cannot be read whole, or the path is empty.
std::optional<TimerTick> ReadTimerRecord(const void* record);
