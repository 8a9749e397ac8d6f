#include "support/dialog_answers.h"

#include <cwchar>

MessageBoxAnswers::MessageBoxAnswers() {
  previous_ = SetMessageBoxAnswerer([this](const MessageBoxRequest& request) {
    shown_.push_back(request);
    if (answers_.empty()) return IDOK;
    int answer = answers_.front();
    answers_.pop_front();
    return answer;
  });
}

MessageBoxAnswers::~MessageBoxAnswers() { SetMessageBoxAnswerer(std::move(previous_)); }

FileDialogAnswers::FileDialogAnswers() {
  previous_ = SetFileDialogAnswerer([this](FileDialogKind kind, OPENFILENAMEW& request) {
    std::wstring filter;
    if (request.lpstrFilter) {
      const wchar_t* p = request.lpstrFilter;
      while (*p) {
        size_t n = std::wcslen(p);
        filter.append(p, n + 1);
        p += n + 1;
      }
    }
    shown_.push_back({kind, request.lpstrTitle ? request.lpstrTitle : L"", filter, request.Flags});
    if (answers_.empty()) return false;
    FileDialogAnswer answer = answers_.front();
    answers_.pop_front();
    if (!answer.accept) return false;
    if (answer.path.size() + 1 > request.nMaxFile) return false;
    std::wmemcpy(request.lpstrFile, answer.path.c_str(), answer.path.size() + 1);
    request.nFilterIndex = answer.filterIndex;
    return true;
  });
}

FileDialogAnswers::~FileDialogAnswers() { SetFileDialogAnswerer(std::move(previous_)); }

DialogAnswers::DialogAnswers() {
  previous_ = SetDialogAnswerer([this](HWND dialog, int resourceId) {
    shown_.push_back(resourceId);
    if (answers_.empty()) {
      PressButton(dialog, IDCANCEL);
      return;
    }
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    answer(dialog);
  });
}

DialogAnswers::~DialogAnswers() { SetDialogAnswerer(std::move(previous_)); }
