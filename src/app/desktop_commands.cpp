#include "app/desktop_commands.h"

#include "app/main_window.h"
#include "config/options_dialog.h"
#include "desktop/about_dialog.h"
#include "desktop/help.h"
#include "documents/page_restyling.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"

namespace {

LRESULT About(const Command&) {
  ShowAboutDialog(Main().window);
  return 0;
}

LRESULT HelpIndex(const Command&) {
  std::optional<std::wstring> keyword;
  if (EditorPage* page = CurrentPage(); page && page->editor) keyword = HelpIndexKeyword(page->sci);
  ShowHelp(Main().window, HelpKind::Index, keyword);
  return 0;
}

template <HelpKind kKind>
LRESULT HelpPane(const Command&) {
  ShowHelp(Main().window, kKind, std::nullopt);
  return 0;
}

LRESULT Options(const Command&) {
  // The pages are restyled where they are, so none looks modified and each
  // keeps its undo history.
  if (OpenOptionsDialog(Main().window)) RestyleAllPages();
  return 0;
}

constexpr CommandRow kDesktopRows[] = {
    {CMD_ABOUT, CMD_ABOUT, About},
    {CMD_HELP_INDEX, CMD_HELP_INDEX, HelpIndex},
    {CMD_HELP_CONTENTS, CMD_HELP_CONTENTS, HelpPane<HelpKind::Contents>},
    {CMD_HELP_SEARCH, CMD_HELP_SEARCH, HelpPane<HelpKind::Search>},
    {CMD_OPTIONS, CMD_OPTIONS, Options},
};

}  // namespace

std::span<const CommandRow> DesktopCommandRows() { return kDesktopRows; }
