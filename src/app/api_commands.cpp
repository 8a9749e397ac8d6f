#include "app/api_commands.h"

#include "api/completion.h"
#include "api/insert_function_dialog.h"
#include "app/main_window.h"
#include "resources/resource_ids.h"

namespace {

LRESULT OpenDialog(const Command&) {
  OpenInsertFunctionDialog(Main().window, std::nullopt);
  return 0;
}

LRESULT OpenDialogForWord(const Command&) {
  OpenInsertFunctionDialogForWord(Main().window);
  return 0;
}

LRESULT ConstantList(const Command&) {
  ShowConstantList();
  return 0;
}

constexpr CommandRow kApiCommandRows[] = {
    {CMD_INSERT_FUNCTION_KEY, CMD_INSERT_FUNCTION_KEY, OpenDialog},
    {CMD_INSERT_FUNCTION, CMD_INSERT_FUNCTION, OpenDialog},
    {CMD_INSERT_FUNCTION_FOR_WORD, CMD_INSERT_FUNCTION_FOR_WORD, OpenDialogForWord},
    {CMD_CONSTANT_LIST, CMD_CONSTANT_LIST, ConstantList},
};

}  // namespace

std::span<const CommandRow> ApiCommandRows() { return kApiCommandRows; }
