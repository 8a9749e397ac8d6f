// The editor's VARIANT arguments as values a script function gets: VT_I4 and
// the other numbers as numbers, VT_BSTR as text in the ANSI code page,
// VT_BOOL as a boolean, and anything else (VT_EMPTY, VT_NULL ...) as nil.
#pragma once

#include <oaidl.h>

#include "engine/script_state.h"

ScriptValue ScriptValueOf(const VARIANT& variant);
