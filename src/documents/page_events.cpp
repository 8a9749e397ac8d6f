#include "documents/page_events.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<PageListener*>& Listeners() {
  static std::vector<PageListener*> listeners;
  return listeners;
}

// Tells every listener; one that subscribes or unsubscribes while it is told
// changes who hears the next event, not this one.
template <typename Tell>
void Raise(Tell tell) {
  const std::vector<PageListener*> listeners = Listeners();
  for (PageListener* listener : listeners) tell(*listener);
}
}  // namespace

void SubscribeToPages(PageListener& listener) {
  auto& listeners = Listeners();
  if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end()) listeners.push_back(&listener);
}

void UnsubscribeFromPages(PageListener& listener) { std::erase(Listeners(), &listener); }

namespace page_events {
void Created(EditorPage& page) {
  Raise([&](PageListener& l) { l.PageCreated(page); });
}
void Opened(EditorPage& page) {
  Raise([&](PageListener& l) { l.PageOpened(page); });
}
void Reverted(EditorPage& page) {
  Raise([&](PageListener& l) { l.PageReverted(page); });
}
void Saved(EditorPage& page) {
  Raise([&](PageListener& l) { l.PageSaved(page); });
}
void Selected(EditorPage& page) {
  Raise([&](PageListener& l) { l.PageSelected(page); });
}
void CaretMoved(EditorPage& page) {
  Raise([&](PageListener& l) { l.CaretMoved(page); });
}
void TextChanging(EditorPage& page) {
  Raise([&](PageListener& l) { l.TextChanging(page); });
}
void CharAdded(EditorPage& page, int character) {
  Raise([&](PageListener& l) { l.CharAdded(page, character); });
}
void SavePointChanged(EditorPage& page) {
  Raise([&](PageListener& l) { l.SavePointChanged(page); });
}
void Relabelled(EditorPage& page) {
  Raise([&](PageListener& l) { l.PageRelabelled(page); });
}
void Closing(EditorPage& page) {
  Raise([&](PageListener& l) { l.PageClosing(page); });
}
void Destroying(EditorPage& page) {
  Raise([&](PageListener& l) { l.PageDestroying(page); });
}
void TabsChanged() {
  Raise([](PageListener& l) { l.TabsChanged(); });
}
}  // namespace page_events
