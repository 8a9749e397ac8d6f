// Puts another function in the place of one that this program imports from a
// system library, for the life of the object: every call the program's own
// code (the editor's library linked into the test) makes through its import
// table then reaches the replacement, which may call the original. Lets a
// test see calls that no window message shows, such as what a window
// procedure hands on to the default window procedure.
#pragma once

#include <windows.h>

class ImportReplacement {
 public:
  ImportReplacement(const char* library, const char* function, void* replacement);
  ~ImportReplacement();
  ImportReplacement(const ImportReplacement&) = delete;
  ImportReplacement& operator=(const ImportReplacement&) = delete;

  // False when the program does not import that function.
  bool active() const { return slot_ != nullptr; }
  // The function the import table held before.
  void* original() const { return original_; }

 private:
  void** slot_ = nullptr;
  void* original_ = nullptr;
};
