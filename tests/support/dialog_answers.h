// Scripted answers for the message-box and file-dialog seams. Each answerer
// records what the program asked, and is removed when the object goes away.
#pragma once

#include <deque>
#include <string>
#include <vector>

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
