#include "base/file_dialog.h"

#include <utility>

namespace {
FileDialogAnswerer& Answerer() {
  static FileDialogAnswerer answerer;
  return answerer;
}
}  // namespace

bool ShowFileDialog(FileDialogKind kind, OPENFILENAMEW& request) {
  if (Answerer()) return Answerer()(kind, request);
  return kind == FileDialogKind::Open ? ::GetOpenFileNameW(&request) != FALSE : ::GetSaveFileNameW(&request) != FALSE;
}

FileDialogAnswerer SetFileDialogAnswerer(FileDialogAnswerer answerer) {
  return std::exchange(Answerer(), std::move(answerer));
}
