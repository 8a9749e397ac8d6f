#include "base/exception_report.h"

#include <Scintilla.h>
#include <ScintillaTypes.h>
#include <ScintillaCall.h>

#include <new>

#include "base/message_box.h"
#include "base/text_helpers.h"

std::wstring CurrentExceptionText() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return L"There is not enough memory for this action.";
  } catch (const Scintilla::Failure& failure) {
    return L"The editing component could not carry out this action (status " +
           std::to_wstring(static_cast<int>(failure.status)) + L").";
  } catch (const std::exception& exception) {
    return WideFromAnsi(exception.what());
  } catch (...) {
    return L"An unknown error stopped this action.";
  }
}

void ReportException(const std::wstring& text) {
  static bool reporting = false;
  const std::wstring message = L"Something went wrong, and the last action was not completed:\n\n" + text;
  ::OutputDebugStringW(message.c_str());
  if (reporting) return;
  reporting = true;
  ShowMessageBox(nullptr, message, L"Velmora Script Editor", MB_ICONERROR | MB_TASKMODAL);
  reporting = false;
}
