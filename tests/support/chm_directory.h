// Reads the directory of a compiled help file (an ITSF container): the name,
// content section, offset and length of every file it holds. Every size and
// offset is checked against the bytes, so a damaged file gives no result
// rather than a read outside it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct ChmEntry {
  std::string name;  // UTF-8, from the root: "/toc.hhc", "::DataSpace/NameList"
  uint64_t section = 0;
  uint64_t offset = 0;
  uint64_t length = 0;  // the file's length before compression
};

std::optional<std::vector<ChmEntry>> ReadChmDirectory(std::span<const uint8_t> file);
