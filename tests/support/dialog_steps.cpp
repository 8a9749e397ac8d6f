#include "support/dialog_steps.h"

#include <deque>
#include <memory>

namespace {

constexpr UINT_PTR kStepTimer = 0x5E71;
constexpr UINT kStepDelayMs = 30;
// How long a dialog may stay open after its last step.
constexpr int kGraceSteps = 100;

struct StepRun {
  HWND dialog;
  std::deque<DialogStep> steps;
  int graceLeft = kGraceSteps;
};

thread_local std::unique_ptr<StepRun> run;

void CALLBACK NextStep(HWND window, UINT, UINT_PTR timer, DWORD) {
  if (!run || run->dialog != window) {
    ::KillTimer(window, timer);
    return;
  }
  if (run->steps.empty()) {
    if (--run->graceLeft <= 0) {
      ::KillTimer(window, timer);
      run.reset();
      ::SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
    }
    return;
  }
  DialogStep step = std::move(run->steps.front());
  run->steps.pop_front();
  // A step may pump messages or end the dialog; the timer is stopped meanwhile.
  ::KillTimer(window, timer);
  step(window);
  if (run && ::IsWindow(window)) ::SetTimer(window, kStepTimer, kStepDelayMs, NextStep);
}

void SendKey(WORD virtualKey, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  ::SendInput(1, &input, sizeof input);
}

}  // namespace

void RunDialogSteps(HWND dialog, std::vector<DialogStep> steps) {
  run = std::make_unique<StepRun>();
  run->dialog = dialog;
  for (DialogStep& step : steps) run->steps.push_back(std::move(step));
  ::SetTimer(dialog, kStepTimer, kStepDelayMs, NextStep);
}

void PressKey(WORD virtualKey) {
  SendKey(virtualKey, false);
  SendKey(virtualKey, true);
}

void PressKeyWith(WORD modifier, WORD virtualKey) {
  SendKey(modifier, false);
  PressKey(virtualKey);
  SendKey(modifier, true);
}

void ClickAt(POINT screenPoint) {
  const int width = ::GetSystemMetrics(SM_CXSCREEN) - 1;
  const int height = ::GetSystemMetrics(SM_CYSCREEN) - 1;
  INPUT inputs[3]{};
  for (INPUT& input : inputs) {
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>(MulDiv(screenPoint.x, 65535, width));
    input.mi.dy = static_cast<LONG>(MulDiv(screenPoint.y, 65535, height));
  }
  inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
  inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(3, inputs, sizeof(INPUT));
}
