#include "scripting/engine_memory.h"

#include <windows.h>

#include <cstring>

namespace {
bool IsReadable(const MEMORY_BASIC_INFORMATION& region) {
  if (region.State != MEM_COMMIT) return false;
  if (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) return false;
  constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                              PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  return (region.Protect & kReadable) != 0;
}
}  // namespace

size_t ReadableBytesAt(const void* address, size_t wanted) {
  size_t readable = 0;
  auto next = reinterpret_cast<uintptr_t>(address);
  while (readable < wanted) {
    MEMORY_BASIC_INFORMATION region{};
    if (::VirtualQuery(reinterpret_cast<const void*>(next), &region, sizeof region) != sizeof region) break;
    if (!IsReadable(region)) break;
    const uintptr_t end = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
    if (end <= next) break;
    readable += end - next;
    next = end;
  }
  return readable < wanted ? readable : wanted;
}

std::optional<std::wstring> ReadTerminatedText(const wchar_t* text, size_t maxUnits) {
  if (!text) return std::nullopt;
  const size_t maxBytes = (maxUnits + 1) * sizeof(wchar_t);
  const size_t readableUnits = ReadableBytesAt(text, maxBytes) / sizeof(wchar_t);
  std::wstring copy;
  for (size_t i = 0; i < readableUnits; ++i) {
    wchar_t unit;
    std::memcpy(&unit, text + i, sizeof unit);
    if (unit == L'\0') return copy;
    copy.push_back(unit);
  }
  return std::nullopt;
}

std::optional<TimerTick> ReadTimerRecord(const void* record) {
  if (!record || ReadableBytesAt(record, sizeof(TestClientTimerRecord)) < sizeof(TestClientTimerRecord)) return std::nullopt;
  TestClientTimerRecord copy;
  std::memcpy(&copy, record, sizeof copy);
  std::optional<std::wstring> path = ReadTerminatedText(copy.scriptPath, kMaxEnginePathUnits);
  if (!path || path->empty()) return std::nullopt;
  return TimerTick{copy.timerValue, std::move(*path)};
}
