// How the editing tools answer the pages' events: typed line ends are
// indented, and a closed page is no longer the Replace dialog's.
#pragma once

#include "documents/page_events.h"

PageListener& EditingToolsPageListener();
