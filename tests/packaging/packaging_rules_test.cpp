// Where the plain copy of an encrypted script goes, how the chosen path is
// compared with the script's, and the message for each encryption result.
#include <gtest/gtest.h>

#include <string>

#include "config/text_table.h"
#include "packaging/packaging_rules.h"

namespace {

struct PlainCopyCase {
  const wchar_t* script;
  const wchar_t* copy;
};

class PlainCopyPathTest : public ::testing::TestWithParam<PlainCopyCase> {};

TEST_P(PlainCopyPathTest, TheCopyStaysBesideTheScript) { EXPECT_EQ(PlainCopyPath(GetParam().script), GetParam().copy); }

INSTANTIATE_TEST_SUITE_P(
    Paths, PlainCopyPathTest,
    ::testing::Values(PlainCopyCase{L"C:\\scripts\\hello.lua", L"C:\\scripts\\hello_plaintext.lua"},
                      PlainCopyCase{L"C:\\scripts\\hello.lux", L"C:\\scripts\\hello_plaintext.lua"},
                      PlainCopyCase{L"C:\\scripts\\hello.old.lua", L"C:\\scripts\\hello.old_plaintext.lua"},
                      // No extension: the whole path.
                      PlainCopyCase{L"C:\\scripts\\hello", L"C:\\scripts\\hello_plaintext.lua"},
                      // The only dot is in a folder name: the copy still goes beside the script.
                      PlainCopyCase{L"C:\\my.scripts\\tool", L"C:\\my.scripts\\tool_plaintext.lua"},
                      PlainCopyCase{L"C:/my.scripts/tool", L"C:/my.scripts/tool_plaintext.lua"},
                      PlainCopyCase{L"C:\\my.scripts\\tool.lua", L"C:\\my.scripts\\tool_plaintext.lua"},
                      // A name that is only an extension.
                      PlainCopyCase{L"C:\\scripts\\.lua", L"C:\\scripts\\_plaintext.lua"},
                      PlainCopyCase{L"hello.lua", L"hello_plaintext.lua"},
                      PlainCopyCase{L"C:hello.lua", L"C:hello_plaintext.lua"},
                      PlainCopyCase{L"C:.d\\x", L"C:.d\\x_plaintext.lua"}));

TEST(PackagingRules, PathsAreComparedIgnoringLetterCase) {
  EXPECT_TRUE(IsSamePathIgnoringCase(L"C:\\Scripts\\Hello.LUA", L"c:\\scripts\\hello.lua"));
  EXPECT_FALSE(IsSamePathIgnoringCase(L"C:\\scripts\\hello.lua", L"C:\\scripts\\hello.lux"));
  EXPECT_FALSE(IsSamePathIgnoringCase(L"C:\\scripts\\hello.lua", L"C:\\scripts\\hello.lua2"));
}

struct OutcomeCase {
  int result;
  const wchar_t* text;
};

class EncryptOutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(EncryptOutcomeTest, EachResultHasItsMessage) {
  EXPECT_EQ(EncryptOutcomeText(GetParam().result), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Results, EncryptOutcomeTest,
                         ::testing::Values(OutcomeCase{0, L"File was successfully encrypted."},
                                           OutcomeCase{1, L"File encryption failed to open file."},
                                           OutcomeCase{2, L"File encryption failed to read file."},
                                           OutcomeCase{3, L"File encryption failed, file already encrypted."},
                                           OutcomeCase{4, L"File encryption failed to write file."},
                                           OutcomeCase{5, L"xFile encryption failed."},
                                           OutcomeCase{1000, L"xFile encryption failed."},
                                           OutcomeCase{-1, L"xFile encryption failed."}));

}  // namespace
