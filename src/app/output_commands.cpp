#include "app/output_commands.h"

#include "resources/resource_ids.h"
#include "scripting/output_pane.h"

namespace {
LRESULT ClearAll(const Command&) {
  ClearOutput();
  return 0;
}

LRESULT PauseOrResume(const Command& command) {
  // Lines that arrive while paused are dropped, and Resume does not bring
  // them back.
  SetOutputPaused(command.id == CMD_OUTPUT_PAUSE);
  return 0;
}

constexpr CommandRow kOutputRows[] = {
    {CMD_OUTPUT_CLEAR_ALL, CMD_OUTPUT_CLEAR_ALL, ClearAll},
    {CMD_OUTPUT_PAUSE, CMD_OUTPUT_RESUME, PauseOrResume},
};
}  // namespace

std::span<const CommandRow> OutputCommandRows() { return kOutputRows; }
