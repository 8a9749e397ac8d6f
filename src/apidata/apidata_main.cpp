// apidata: packs the tagged text of an API database into the "APIData.dat"
// the editor reads, unpacks one back into text, and checks a text for lines
// the editor would pass over.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "apidata/packer.h"

namespace {

constexpr char kUsage[] =
    "usage:\n"
    "  apidata pack <text file> <APIData.dat>        tagged text (UTF-8 or UTF-16) into a database\n"
    "  apidata unpack [--utf16] <APIData.dat> <text file>  the text back, as UTF-8 (or UTF-16)\n"
    "  apidata check <text file or APIData.dat>      lists the lines the editor ignores\n";

std::optional<std::vector<uint8_t>> ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return bytes;
}

bool WriteAll(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

std::string Shown(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "apidata: %s\n", message.c_str());
  return 2;
}

void PrintWarnings(const std::filesystem::path& path, const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings)
    std::fprintf(stderr, "%s: warning: %s\n", Shown(path).c_str(), warning.c_str());
}

int Convert(const std::filesystem::path& from, const std::filesystem::path& to, bool pack, TextForm form) {
  const std::optional<std::vector<uint8_t>> input = ReadAll(from);
  if (!input) return Fail("cannot read " + Shown(from));
  const PackerResult result = pack ? PackTaggedText(*input) : UnpackToText(*input, form);
  PrintWarnings(from, result.warnings);
  if (!result.bytes) return Fail(Shown(from) + ": " + result.error);
  if (!WriteAll(to, *result.bytes)) return Fail("cannot write " + Shown(to));
  return 0;
}

int Check(const std::filesystem::path& path) {
  const std::optional<std::vector<uint8_t>> input = ReadAll(path);
  if (!input) return Fail("cannot read " + Shown(path));
  const CheckResult result = CheckTaggedText(*input);
  if (!result.usable) return Fail(Shown(path) + ": " + result.error);
  PrintWarnings(path, result.warnings);
  // In the form "file(line): ...", which editors (this one's Output pane
  // too) jump to.
  for (const IgnoredTextLine& line : result.ignored)
    std::printf("%s(%zu): %s: %s\n", Shown(path).c_str(), line.line, line.reason.c_str(), line.text.c_str());
  return result.ignored.empty() ? 0 : 1;
}

int Run(const std::vector<std::filesystem::path>& args) {
  if (args.size() == 3 && args[0] == "pack") return Convert(args[1], args[2], true, TextForm::Utf8);
  if (args.size() == 3 && args[0] == "unpack") return Convert(args[1], args[2], false, TextForm::Utf8);
  if (args.size() == 4 && args[0] == "unpack" && args[1] == "--utf16")
    return Convert(args[2], args[3], false, TextForm::Utf16);
  if (args.size() == 2 && args[0] == "check") return Check(args[1]);
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  std::vector<std::filesystem::path> args(argv + 1, argv + argc);
  return Run(args);
}
#else
int main(int argc, char** argv) {
  std::vector<std::filesystem::path> args(argv + 1, argv + argc);
  return Run(args);
}
#endif
