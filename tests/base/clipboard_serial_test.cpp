#include "base/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "base/handles.h"

namespace {

// The text of one clipboard format up to its terminator, and the size of the
// memory that holds it; none when the format is not there.
template <typename Char>
struct ClipboardText {
  std::basic_string<Char> text;
  SIZE_T bytes;
};

template <typename Char>
std::optional<ClipboardText<Char>> ReadClipboard(UINT format) {
  if (!::OpenClipboard(nullptr)) return std::nullopt;
  std::optional<ClipboardText<Char>> result;
  if (HANDLE data = ::GetClipboardData(format)) {
    if (const auto* text = static_cast<const Char*>(::GlobalLock(data))) {
      result = ClipboardText<Char>{std::basic_string<Char>(text), ::GlobalSize(data)};
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return result;
}

// Leaves a private format on the clipboard, to see that a copy empties it.
UINT PutMarkerFormat() {
  const UINT marker = ::RegisterClipboardFormatW(L"VelmoraClipboardTestMarker");
  EXPECT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  UniqueGlobalMemory memory(::GlobalAlloc(GMEM_MOVEABLE, 4));
  if (::SetClipboardData(marker, memory.get())) memory.release();
  ::CloseClipboard();
  EXPECT_TRUE(::IsClipboardFormatAvailable(marker));
  return marker;
}

const wchar_t* const kWideTexts[] = {L"print(\"hi\")", L"", L"caf\u00e9 \u4e2d\u6587 \U0001F600", L"line 1\r\nline 2"};

TEST(CopyWideToClipboard, TextReadsBackAsUnicodeText) {
  for (const wchar_t* text : kWideTexts) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
    const UINT marker = PutMarkerFormat();
    ASSERT_TRUE(CopyWideToClipboard(text));
    const auto read = ReadClipboard<wchar_t>(CF_UNICODETEXT);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, text);
    EXPECT_GE(read->bytes, (std::wcslen(text) + 1) * sizeof(wchar_t));
    EXPECT_FALSE(::IsClipboardFormatAvailable(marker));
  }
}

const char* const kAnsiTexts[] = {"local x = 1", "", "tab\there\r\n"};

TEST(CopyAnsiToClipboard, TextReadsBackAsText) {
  for (const char* text : kAnsiTexts) {
    SCOPED_TRACE(text);
    const UINT marker = PutMarkerFormat();
    ASSERT_TRUE(CopyAnsiToClipboard(text));
    const auto read = ReadClipboard<char>(CF_TEXT);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, text);
    EXPECT_GE(read->bytes, std::strlen(text) + 1);
    EXPECT_FALSE(::IsClipboardFormatAvailable(marker));
  }
}

// Only a view's own characters are copied, not what follows it in memory.
TEST(CopyWideToClipboard, CopiesOnlyTheViewsCharacters) {
  const std::wstring_view whole = L"function Start()";
  ASSERT_TRUE(CopyWideToClipboard(whole.substr(0, 8)));
  const auto read = ReadClipboard<wchar_t>(CF_UNICODETEXT);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->text, L"function");
}

TEST(CopyToClipboard, FailsWhileAnotherThreadHoldsTheClipboard) {
  ASSERT_TRUE(CopyAnsiToClipboard("before"));
  HANDLE opened = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  UniqueKernelHandle openedOwner(opened), releaseOwner(release);
  std::thread holder([&] {
    UniqueWindow owner(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         ::GetModuleHandleW(nullptr), nullptr));
    const bool isOpen = owner && ::OpenClipboard(owner.get());
    ::SetEvent(opened);
    ::WaitForSingleObject(release, 10000);
    if (isOpen) ::CloseClipboard();
  });
  ::WaitForSingleObject(opened, 10000);
  const bool openHere = ::OpenClipboard(nullptr);
  if (openHere) ::CloseClipboard();
  const bool wide = CopyWideToClipboard(L"during");
  const bool ansi = CopyAnsiToClipboard("during");
  ::SetEvent(release);
  holder.join();

  ASSERT_FALSE(openHere) << "the other thread did not hold the clipboard";
  EXPECT_FALSE(wide);
  EXPECT_FALSE(ansi);
  const auto read = ReadClipboard<char>(CF_TEXT);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->text, "before");
}

}  // namespace
