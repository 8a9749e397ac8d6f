// A stand-in for the screen reader's main window: a hidden top-level window
// of the class "Velmora_qorel_reader" on a thread of its own, which records
// each WM_COPYDATA it gets and answers it with 1, with 0, or not at all (it
// stays in the handler until the object goes, longer than any sender waits).
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

enum class ReaderAnswer { Reloaded, NotReloaded, Never };

class ReaderWindow {
 public:
  explicit ReaderWindow(ReaderAnswer answer);
  ~ReaderWindow();
  ReaderWindow(const ReaderWindow&) = delete;
  ReaderWindow& operator=(const ReaderWindow&) = delete;

  struct Request {
    ULONG_PTR code;
    DWORD bytes;
    std::vector<unsigned char> data;
  };
  std::vector<Request> requests() const;
  HWND window() const { return window_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Run();

  ReaderAnswer answer_;
  HWND window_ = nullptr;
  HANDLE ready_ = nullptr;
  HANDLE release_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::thread thread_;
};

// The path as a request carries it: its UTF-16 units and the terminating 0.
std::vector<unsigned char> PathBytesWithTerminator(const std::wstring& path);
