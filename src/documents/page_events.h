// What happens to pages, told to the subsystems above the documents. The
// documents never call up into them: they raise these events, and the shell,
// the function list, the editing tools, completion and the test client answer
// the ones they care about. Listeners are told in the order they subscribed.
#pragma once

class EditorPage;

class PageListener {
 public:
  // The editor window exists and is styled; the page holds no text yet.
  virtual void PageCreated(EditorPage&) {}
  // A file's text has been put into a new page, which is current and clean.
  virtual void PageOpened(EditorPage&) {}
  // The page's text was read again from its file.
  virtual void PageReverted(EditorPage&) {}
  // The page's text is on disk under the page's path (after Save As, the new
  // one) and the page is at its save point. Not raised while the main window
  // closes.
  virtual void PageSaved(EditorPage&) {}
  // The page became the current one.
  virtual void PageSelected(EditorPage&) {}
  // The caret, the selection or the text of the page's editor changed.
  virtual void CaretMoved(EditorPage&) {}
  // Text is about to be inserted into or deleted from the page's editor; it
  // still holds the text as it was.
  virtual void TextChanging(EditorPage&) {}
  // A character was typed into the page's editor.
  virtual void CharAdded(EditorPage&, int /*character*/) {}
  // The page reached or left its save point; `modified` says which.
  virtual void SavePointChanged(EditorPage&) {}
  // The page's tab label changed (its modified mark or its file name).
  virtual void PageRelabelled(EditorPage&) {}
  // The user closes the page (its save prompt is behind it); it is still whole.
  virtual void PageClosing(EditorPage&) {}
  // The page is about to be deleted, however it goes.
  virtual void PageDestroying(EditorPage&) {}
  // Tabs were added or removed.
  virtual void TabsChanged() {}

 protected:
  ~PageListener() = default;
};

void SubscribeToPages(PageListener& listener);
void UnsubscribeFromPages(PageListener& listener);

// Raised by the documents only.
namespace page_events {
void Created(EditorPage& page);
void Opened(EditorPage& page);
void Reverted(EditorPage& page);
void Saved(EditorPage& page);
void Selected(EditorPage& page);
void CaretMoved(EditorPage& page);
void TextChanging(EditorPage& page);
void CharAdded(EditorPage& page, int character);
void SavePointChanged(EditorPage& page);
void Relabelled(EditorPage& page);
void Closing(EditorPage& page);
void Destroying(EditorPage& page);
void TabsChanged();
}  // namespace page_events
