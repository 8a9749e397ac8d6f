// Points the settings at ScriptEditor.ini in a fresh temporary folder for the
// life of the object, then back at the file they named before. The folder, and
// whatever a test wrote into it, goes with the object.
#pragma once

#include <string>

#include "support/temp_folder.h"

class TempSettings {
 public:
  TempSettings();
  ~TempSettings();
  TempSettings(const TempSettings&) = delete;
  TempSettings& operator=(const TempSettings&) = delete;

  const TempFolder& folder() const { return folder_; }
  // The settings file, which does not exist until something is written.
  std::wstring path() const { return folder_.File(L"ScriptEditor.ini"); }

 private:
  TempFolder folder_;
  std::wstring savedPath_;
};
