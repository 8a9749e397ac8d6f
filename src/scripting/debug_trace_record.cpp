#include "scripting/debug_trace_record.h"

#include <algorithm>

#include "base/text_format.h"
#include "scripting/output_pane.h"

DebugTraceRecord ParseDebugTraceRecord(std::span<const std::byte> block) {
  block = block.first(std::min<size_t>(block.size(), kDebugTraceMappingSize));
  DebugTraceRecord record;
  if (block.size() < kTraceTextOffset) return record;
  for (size_t i = 0; i < 4; ++i) record.code |= static_cast<uint32_t>(block[i]) << (8 * i);
  const std::span<const std::byte> text = block.subspan(kTraceTextOffset);
  const size_t units = text.size() / 2;
  size_t length = 0;
  while (length < units && (text[2 * length] != std::byte{0} || text[2 * length + 1] != std::byte{0})) ++length;
  record.text.resize(length);
  for (size_t i = 0; i < length; ++i) {
    record.text[i] =
        static_cast<wchar_t>(static_cast<unsigned>(text[2 * i]) | (static_cast<unsigned>(text[2 * i + 1]) << 8));
  }
  return record;
}

bool MayShowTraceRecord(uint32_t code) {
  return code == kTraceFunctionEntered || code == kTraceFunctionExited || code == kTraceText ||
         code == kTraceTextOther;
}

namespace {
// What the pane's printing makes of a formatted text.
std::optional<std::wstring> Printed(std::optional<std::wstring> text) {
  if (text) DropFinalLineFeed(*text);
  return text;
}
}  // namespace

std::optional<std::wstring> TraceRecordLine(const DebugTraceRecord& record, bool tracingOn) {
  switch (record.code) {
    case kTraceFunctionEntered:
      if (!tracingOn) return std::nullopt;
      return Printed(FormatWide(L"Entered function '%s'.\r\n", std::wstring_view(record.text)));
    case kTraceFunctionExited:
      if (!tracingOn) return std::nullopt;
      return Printed(FormatWide(L"Exited function."));
    case kTraceText:
    case kTraceTextOther:
      return record.text;
    default:
      return std::nullopt;
  }
}
