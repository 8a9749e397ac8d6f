// Scripted answers for the message-box and file-dialog seams. Each answerer
// records what the program asked, and is removed when the object goes away.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/dialog.h"
#include "base/file_dialog.h"
#include "base/message_box.h"

class MessageBoxAnswers {
 public:
  MessageBoxAnswers();
  ~MessageBoxAnswers();
  // The button pressed for each coming box, in order; IDOK once they run out.
  void Queue(int button) { answers_.push_back(button); }
  const std::vector<MessageBoxRequest>& shown() const { return shown_; }

 private:
  std::deque<int> answers_;
  std::vector<MessageBoxRequest> shown_;
  MessageBoxAnswerer previous_;
};

struct FileDialogAnswer {
  bool accept;
  std::wstring path;
  DWORD filterIndex = 1;
};

class FileDialogAnswers {
 public:
  FileDialogAnswers();
  ~FileDialogAnswers();
  // The answer for each coming dialog, in order; cancel once they run out.
  void Queue(FileDialogAnswer answer) { answers_.push_back(std::move(answer)); }
  struct Shown {
    FileDialogKind kind;
    std::wstring title;
    std::wstring filter;  // with its embedded terminators
    DWORD flags;
  };
  const std::vector<Shown>& shown() const { return shown_; }

 private:
  std::deque<FileDialogAnswer> answers_;
  std::vector<Shown> shown_;
  FileDialogAnswerer previous_;
};

// Answers the program's modal dialogs in order: each answer gets the dialog
// once it is up and must end it (press OK or Cancel); a dialog that comes
// when none is left is cancelled.
class DialogAnswers {
 public:
  using Answer = std::function<void(HWND dialog)>;
  DialogAnswers();
  ~DialogAnswers();
  void Queue(Answer answer) { answers_.push_back(std::move(answer)); }
  // The resource of every dialog shown, in order.
  const std::vector<int>& shown() const { return shown_; }

 private:
  std::deque<Answer> answers_;
  std::vector<int> shown_;
  DialogAnswerer previous_;
};
