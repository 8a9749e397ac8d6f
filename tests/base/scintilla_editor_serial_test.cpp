#include "base/scintilla_editor.h"

#include <gtest/gtest.h>

#include <SciLexer.h>

#include "base/handles.h"
#include "support/editor_messages.h"
#include "support/main_window_fixture.h"

namespace {

UniqueWindow BareEditor(const wchar_t* caption) {
  return UniqueWindow(::CreateWindowExW(0, L"Scintilla", caption, WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr));
}

TEST(EditorWindow, KeepsAWideCaptionWhole) {
  ASSERT_TRUE(RegisterWindowClasses());
  UniqueWindow window = BareEditor(L"Source \u03a9");
  ASSERT_TRUE(window);
  wchar_t caption[64] = {};
  ::InternalGetWindowText(window.get(), caption, 64);
  EXPECT_STREQ(caption, L"Source \u03a9");
}

TEST(EditorCalls, ReachTheWindowThroughItsDirectFunction) {
  ASSERT_TRUE(RegisterWindowClasses());
  UniqueWindow window = BareEditor(L"");
  Editor editor(window.get());
  ASSERT_TRUE(editor.IsValid());
  editor.SetText("local x = 1\nreturn x");
  editor.GotoPos(12);
  // What the window itself answers.
  EXPECT_EQ(EditorTextOf(window.get()), "local x = 1\nreturn x");
  EXPECT_EQ(Sci(window.get(), SCI_GETCURRENTPOS), 12);
  EXPECT_EQ(editor.LineFromPosition(editor.CurrentPos()), 1);
  EXPECT_EQ(editor.WholeText(), "local x = 1\nreturn x");
  editor.UseLuaLexer();
  EXPECT_EQ(Sci(window.get(), SCI_GETLEXER), SCLEX_LUA);
  // The edit-control messages the editor answers go the same way.
  EXPECT_NE(editor.CallWindowsMessage(EM_CANUNDO), 0);
}

TEST(EditorCalls, AnUnboundEditorFailsLoudly) {
  Editor unbound;
  EXPECT_FALSE(unbound.IsValid());
  EXPECT_THROW(unbound.Length(), Scintilla::Failure);
  // A window that is not an editor gives no direct function either.
  UniqueWindow button(::CreateWindowExW(0, L"BUTTON", L"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr));
  EXPECT_FALSE(Editor(button.get()).IsValid());
}

}  // namespace
