// The record the screen reader's script manager hands over through the
// debug-trace channel, and what the Output pane shows for it. The bytes come
// from another process, so they are read within the record's block only and
// taken as they are: any code, any text, no terminator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The channel's shared block (kDebugTraceMappingSize bytes): a 4-byte code,
// then up to 4092 bytes of text; its names and codes are the engine
// interface's.
#include "base/script_engine_interface.h"

struct DebugTraceRecord {
  uint32_t code = 0;
  // UTF-16 units up to the first 0 unit or the end of the block.
  std::wstring text;
};

// Reads a record from a block of at most kDebugTraceMappingSize bytes: the code
// (little-endian) from its first four bytes, 0 when the block is shorter, and
// the text from the rest, an odd last byte left out.
DebugTraceRecord ParseDebugTraceRecord(std::span<const std::byte> block);

// True for the codes that may show a line (the others are only acknowledged).
bool MayShowTraceRecord(uint32_t code);

// The line the pane gets for a record (as the Output pane's printing writes
// it, a final line feed dropped), or none: the function entries and exits
// only while tracing is on, text lines always, other codes never.
std::optional<std::wstring> TraceRecordLine(const DebugTraceRecord& record, bool tracingOn);
