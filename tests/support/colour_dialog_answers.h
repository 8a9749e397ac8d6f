// Scripted answers for the colour-chooser seam: each records what the program
// asked for and answers as the user would have.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <array>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "base/colour_dialog.h"

class ColourDialogAnswers {
 public:
  // What the chooser was opened with.
  struct Shown {
    DWORD structSize;
    HWND owner;
    COLORREF initial;
    DWORD flags;
    std::array<COLORREF, 16> customColours;
  };
  // An answer: the colour confirmed (none: cancelled), and custom colours the
  // user changed in the chooser (by position).
  struct Answer {
    std::optional<COLORREF> colour;
    std::vector<std::pair<int, COLORREF>> customChanges;
  };

  ColourDialogAnswers();
  ~ColourDialogAnswers();
  ColourDialogAnswers(const ColourDialogAnswers&) = delete;
  ColourDialogAnswers& operator=(const ColourDialogAnswers&) = delete;

  // One per coming chooser, in order; cancelled once they run out.
  void Queue(Answer answer) { answers_.push_back(std::move(answer)); }
  const std::vector<Shown>& shown() const { return shown_; }

 private:
  std::deque<Answer> answers_;
  std::vector<Shown> shown_;
  ColourDialogAnswerer previous_;
};
