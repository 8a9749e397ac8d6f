// No C++ exception may cross into the system's code that called a window or
// dialog procedure: the guard catches it there and reports it to the user
// once, with its text, instead of ending the program or hiding the fault.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

// The text shown for the exception being handled (call inside a catch).
std::wstring CurrentExceptionText();
// Tells the user what went wrong. While one report is on screen, further ones
// (a message box pumps messages, so the same fault may strike again) go to the
// debugger output only.
void ReportException(const std::wstring& text);

// Runs the procedure's work; an exception it throws is reported and the
// message gets `failed` as its result.
template <typename Work>
LRESULT GuardProcedure(LRESULT failed, Work&& work) noexcept {
  try {
    return work();
  } catch (...) {
    try {
      ReportException(CurrentExceptionText());
    } catch (...) {
    }
  }
  return failed;
}
