#include "support/reader_window.h"

#include <cstring>

namespace {
constexpr wchar_t kReaderClass[] = L"Velmora_qorel_reader";

bool RegisterReaderClass() {
  static const bool registered = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kReaderClass;
    return ::RegisterClassW(&windowClass) != 0;
  }();
  return registered;
}
}  // namespace

ReaderWindow::ReaderWindow(ReaderAnswer answer)
    : answer_(answer),
      ready_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      release_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  RegisterReaderClass();
  thread_ = std::thread([this] { Run(); });
  ::WaitForSingleObject(ready_, 10000);
}

ReaderWindow::~ReaderWindow() {
  ::SetEvent(release_);
  if (window_) ::PostMessageW(window_, WM_CLOSE, 0, 0);
  if (thread_.joinable()) thread_.join();
  ::CloseHandle(ready_);
  ::CloseHandle(release_);
}

std::vector<ReaderWindow::Request> ReaderWindow::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void ReaderWindow::Run() {
  HWND window = ::CreateWindowExW(0, kReaderClass, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
  if (window) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure));
  }
  window_ = window;
  ::SetEvent(ready_);
  if (!window) return;
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

LRESULT CALLBACK ReaderWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<ReaderWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_COPYDATA && self && lParam) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    Request request{data->dwData, data->cbData, {}};
    if (data->lpData && data->cbData) {
      const auto* bytes = static_cast<const unsigned char*>(data->lpData);
      request.data.assign(bytes, bytes + data->cbData);
    }
    {
      std::lock_guard lock(self->mutex_);
      self->requests_.push_back(std::move(request));
    }
    switch (self->answer_) {
      case ReaderAnswer::Reloaded:
        return 1;
      case ReaderAnswer::NotReloaded:
        return 0;
      case ReaderAnswer::Never:
        ::WaitForSingleObject(self->release_, 20000);
        return 1;
    }
  }
  if (message == WM_CLOSE) {
    ::DestroyWindow(window);
    return 0;
  }
  if (message == WM_DESTROY) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

std::vector<unsigned char> PathBytesWithTerminator(const std::wstring& path) {
  std::vector<unsigned char> bytes((path.size() + 1) * sizeof(wchar_t), 0);
  std::memcpy(bytes.data(), path.c_str(), path.size() * sizeof(wchar_t));
  return bytes;
}
