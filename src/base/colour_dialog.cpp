#include "base/colour_dialog.h"

#include <utility>

namespace {
ColourDialogAnswerer& Answerer() {
  static ColourDialogAnswerer answerer;
  return answerer;
}
}  // namespace

bool ShowColourDialog(CHOOSECOLORW& request) {
  if (Answerer()) return Answerer()(request);
  return ::ChooseColorW(&request) != FALSE;
}

ColourDialogAnswerer SetColourDialogAnswerer(ColourDialogAnswerer answerer) {
  return std::exchange(Answerer(), std::move(answerer));
}
