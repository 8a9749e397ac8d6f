// Reads files out of a compiled help file through the system's own reader of
// such files (the InfoTech storage of itss.dll), which also undoes their
// compression: an independent check of what the help compiler wrote.
#pragma once

#include <optional>
#include <string>

// The bytes of one file of the help file ("toc.hhc", "settings.htm"); none
// when the help file or the file in it cannot be read.
std::optional<std::string> ReadChmFile(const std::wstring& chmPath, const std::wstring& name);
