// Reading a script file whole, byte for byte.
#pragma once

#include <string>

#include "documents/document_io.h"

// Reads the file into bytes. CannotOpen when it cannot be opened for reading,
// TooLarge when a page could not hold it (nothing is read then), ReadFailed
// when reading stops with an error, Encrypted when it starts with the mark of
// an encrypted script.
LoadOutcome ReadScriptFile(const std::wstring& path, std::string& bytes);
