// Encrypted copies of scripts, for development: "DES!" followed by the
// script's compiled chunk (as string.dump writes it), which the engine's
// ScriptingAdd loads again. The chunk is compiled under the script's file
// name only, so the copy carries no folder of the author's machine. A
// compiled chunk fits engines of the same build width (32 or 64 bits).
#pragma once

#include <string>

// The results of ScriptingEncrypt (kEncryptOk ... kEncryptWriteFailed). A
// script that does not compile counts as one that could not be read, and its
// error line goes to the trace.
int EncryptScript(const std::wstring& source, const std::wstring& destination);
