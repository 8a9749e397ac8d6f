// Sign Script: writes a signed copy of the current script, with a major and
// a minor version number, through the script engine library. Offered only
// when signing is enabled on the command line.
#pragma once

#include "scripting/engine_library.h"

void SignScript();

// The version and destination handed to the library, kept between commands;
// every Sign Script starts by clearing it.
SignParameters& CurrentSignParameters();
