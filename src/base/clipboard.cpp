#include "base/clipboard.h"

#include <windows.h>

#include <cstring>
#include <string_view>

#include "base/handles.h"

namespace {

// Keeps the clipboard open for one scope.
class OpenClipboardScope {
 public:
  OpenClipboardScope() : open_(::OpenClipboard(nullptr) != FALSE) {}
  ~OpenClipboardScope() {
    if (open_) ::CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  bool isOpen() const { return open_; }

 private:
  bool open_;
};

template <typename Char>
bool CopyTextToClipboard(std::basic_string_view<Char> text, UINT format) {
  OpenClipboardScope clipboard;
  if (!clipboard.isOpen()) return false;
  ::EmptyClipboard();

  // The zero-filled extra character is the terminator.
  const size_t textBytes = text.size() * sizeof(Char);
  UniqueGlobalMemory memory(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, textBytes + sizeof(Char)));
  if (!memory) return false;
  void* target = ::GlobalLock(memory.get());
  if (target == nullptr) return false;
  if (textBytes != 0) std::memcpy(target, text.data(), textBytes);
  ::GlobalUnlock(memory.get());

  // The clipboard owns the memory only once it has accepted it.
  if (::SetClipboardData(format, memory.get()) == nullptr) return false;
  memory.release();
  return true;
}

}  // namespace

bool CopyWideToClipboard(std::wstring_view text) { return CopyTextToClipboard(text, CF_UNICODETEXT); }

bool CopyAnsiToClipboard(std::string_view text) { return CopyTextToClipboard(text, CF_TEXT); }
