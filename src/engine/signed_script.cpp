#include "engine/signed_script.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <cstdio>

#include "engine/engine_files.h"

namespace {
constexpr std::string_view kLineStart = "-- signature: version ";
constexpr std::string_view kHashLabel = ", SHA-256 ";

struct AlgorithmOwner {
  BCRYPT_ALG_HANDLE handle = nullptr;
  ~AlgorithmOwner() {
    if (handle) BCryptCloseAlgorithmProvider(handle, 0);
  }
};
struct HashOwner {
  BCRYPT_HASH_HANDLE handle = nullptr;
  ~HashOwner() {
    if (handle) BCryptDestroyHash(handle);
  }
};

std::optional<uint32_t> ReadNumber(std::string_view& text) {
  size_t digits = 0;
  unsigned long long value = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    value = value * 10 + static_cast<unsigned>(text[digits] - '0');
    if (value > 0xFFFFFFFFull) return std::nullopt;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  text.remove_prefix(digits);
  return static_cast<uint32_t>(value);
}

std::string_view LineEndOf(std::string_view text) {
  if (text.find("\r\n") != std::string_view::npos) return "\r\n";
  if (text.find('\n') != std::string_view::npos) return "\n";
  return "\r\n";
}
}  // namespace

std::optional<std::string> Sha256Hex(std::string_view bytes) {
  AlgorithmOwner algorithm;
  if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm.handle, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
    return std::nullopt;
  }
  HashOwner hash;
  if (!BCRYPT_SUCCESS(BCryptCreateHash(algorithm.handle, &hash.handle, nullptr, 0, nullptr, 0, 0))) {
    return std::nullopt;
  }
  while (!bytes.empty()) {
    ULONG chunk = static_cast<ULONG>(std::min<size_t>(bytes.size(), 1u << 30));
    if (!BCRYPT_SUCCESS(
            BCryptHashData(hash.handle, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())), chunk, 0))) {
      return std::nullopt;
    }
    bytes.remove_prefix(chunk);
  }
  unsigned char digest[32];
  if (!BCRYPT_SUCCESS(BCryptFinishHash(hash.handle, digest, sizeof digest, 0))) return std::nullopt;
  std::string hex;
  for (unsigned char byte : digest) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

std::optional<ScriptSignature> FindSignature(std::string_view file) {
  std::string_view body = file;
  if (body.ends_with("\r\n")) {
    body.remove_suffix(2);
  } else if (body.ends_with("\n")) {
    body.remove_suffix(1);
  }
  size_t lineStart = body.find_last_of('\n');
  lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
  std::string_view line = body.substr(lineStart);
  if (!line.starts_with(kLineStart)) return std::nullopt;
  line.remove_prefix(kLineStart.size());
  ScriptSignature signature;
  auto major = ReadNumber(line);
  if (!major || !line.starts_with('.')) return std::nullopt;
  line.remove_prefix(1);
  auto minor = ReadNumber(line);
  if (!minor || !line.starts_with(kHashLabel)) return std::nullopt;
  line.remove_prefix(kHashLabel.size());
  if (line.size() != 64 || line.find_first_not_of("0123456789abcdef") != std::string_view::npos) return std::nullopt;
  signature.majorVersion = *major;
  signature.minorVersion = *minor;
  signature.sha256 = std::string(line);
  signature.textLength = lineStart;
  return signature;
}

bool SignatureHolds(std::string_view file, const ScriptSignature& signature) {
  auto hash = Sha256Hex(file.substr(0, signature.textLength));
  return hash && *hash == signature.sha256;
}

std::optional<std::string> SignedText(std::string_view script, uint32_t majorVersion, uint32_t minorVersion) {
  std::string_view lineEnd = LineEndOf(script);
  if (auto old = FindSignature(script)) script = script.substr(0, old->textLength);
  std::string text(script);
  if (!text.empty() && text.back() != '\n') text += lineEnd;
  auto hash = Sha256Hex(text);
  if (!hash) return std::nullopt;
  text += kLineStart;
  text += std::to_string(majorVersion) + "." + std::to_string(minorVersion);
  text += kHashLabel;
  text += *hash;
  text += lineEnd;
  return text;
}

bool WriteSignedCopy(const std::wstring& source, const std::wstring& destination, uint32_t majorVersion,
                     uint32_t minorVersion) {
  FileReadResult file = ReadWholeFile(source);
  if (file.error != FileReadError::kNone) return false;
  auto signedText = SignedText(file.bytes, majorVersion, minorVersion);
  return signedText && ReplaceFileWith(destination, *signedText);
}
