#include "support/colour_dialog_answers.h"

#include <utility>

ColourDialogAnswers::ColourDialogAnswers() {
  previous_ = SetColourDialogAnswerer([this](CHOOSECOLORW& request) {
    Shown shown{request.lStructSize, request.hwndOwner, request.rgbResult, request.Flags, {}};
    if (request.lpCustColors) {
      for (size_t i = 0; i < shown.customColours.size(); ++i) shown.customColours[i] = request.lpCustColors[i];
    }
    shown_.push_back(shown);
    if (answers_.empty()) return false;
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    if (request.lpCustColors) {
      for (const auto& [position, colour] : answer.customChanges) request.lpCustColors[position] = colour;
    }
    if (!answer.colour) return false;
    request.rgbResult = *answer.colour;
    return true;
  });
}

ColourDialogAnswers::~ColourDialogAnswers() { SetColourDialogAnswerer(std::move(previous_)); }
