// Signed copies of scripts: the script's text, then one comment line that
// holds the major and minor version and the SHA-256 of all the text before
// that line, for example
//   -- signature: version 2.5, SHA-256 9f86d081884c7d65...
// Signing a signed script replaces its signature line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ScriptSignature {
  uint32_t majorVersion = 0;
  uint32_t minorVersion = 0;
  std::string sha256;     // 64 lower-case hex digits
  size_t textLength = 0;  // bytes before the signature line
};

// The SHA-256 of the bytes as lower-case hex (Windows CNG); none if the
// hash provider fails.
std::optional<std::string> Sha256Hex(std::string_view bytes);
// The signature line that ends the file, if there is one.
std::optional<ScriptSignature> FindSignature(std::string_view file);
// The signed copy of a script's text (an old signature line left out).
std::optional<std::string> SignedText(std::string_view script, uint32_t majorVersion, uint32_t minorVersion);
// Whether the hash matches the text before the line.
bool SignatureHolds(std::string_view file, const ScriptSignature& signature);

bool WriteSignedCopy(const std::wstring& source, const std::wstring& destination, uint32_t majorVersion,
                     uint32_t minorVersion);
