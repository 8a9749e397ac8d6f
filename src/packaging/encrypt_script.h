// Encrypt Script: writes an encrypted copy of the current script through the
// script engine library, keeping a plain copy when the script is encrypted
// over its own file.
#pragma once

void EncryptScript();
