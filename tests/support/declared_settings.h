// The 38 declared settings, in Options-dialog order, with the defaults a
// first run writes, written out here so that tests compare the program's
// table and the files it writes with them rather than with the table itself.
#pragma once

#include "config/settings_store.h"

inline constexpr SettingDef kDeclaredSettings[] = {
    {L"Editor", L"FontColor", L"", SettingKind::Text},
    {L"Editor", L"FontStyle", L"Courier New", SettingKind::Text},
    {L"Editor", L"FontSize", L"11", SettingKind::Text},
    {L"Editor", L"SearchPath", L"", SettingKind::Text},
    {L"Editor", L"TabSize", L"2", SettingKind::Text},
    {L"Editor", L"AutoComplete", L"ON", SettingKind::OnOff},
    {L"Editor", L"Syntax Highlighting", L"ON", SettingKind::OnOff},
    {L"Editor", L"Line Numbers", L"ON", SettingKind::OnOff},
    {L"Syntax Highlighting", L"Block Comment Foreground", L"0,128,0", SettingKind::Colour},
    {L"Syntax Highlighting", L"Block Comment Background", L"208,240,240", SettingKind::Colour},
    {L"Syntax Highlighting", L"Line Comment Foreground", L"0,128,0", SettingKind::Colour},
    {L"Syntax Highlighting", L"Line Comment Background", L"", SettingKind::Colour},
    {L"Syntax Highlighting", L"Document Comment Foreground", L"0,128,0", SettingKind::Colour},
    {L"Syntax Highlighting", L"Document Comment Background", L"", SettingKind::Colour},
    {L"Syntax Highlighting", L"Number Foreground", L"0,128,128", SettingKind::Colour},
    {L"Syntax Highlighting", L"Number Background", L"", SettingKind::Colour},
    {L"Syntax Highlighting", L"Keyword Foreground", L"0,0,128", SettingKind::Colour},
    {L"Syntax Highlighting", L"Keyword Background", L"", SettingKind::Colour},
    {L"Syntax Highlighting", L"Keyword2 Foreground", L"0,0,128", SettingKind::Colour},
    {L"Syntax Highlighting", L"Keyword2 Background", L"", SettingKind::Colour},
    {L"Syntax Highlighting", L"Keyword3 Foreground", L"0,0,128", SettingKind::Colour},
    {L"Syntax Highlighting", L"Keyword3 Background", L"", SettingKind::Colour},
    {L"Syntax Highlighting", L"Keyword4 Foreground", L"0,0,128", SettingKind::Colour},
    {L"Syntax Highlighting", L"Keyword4 Background", L"", SettingKind::Colour},
    {L"Syntax Highlighting", L"Velmora Functions Foreground", L"0,0,0", SettingKind::Colour},
    {L"Syntax Highlighting", L"Velmora Functions Background", L"255,255,192", SettingKind::Colour},
    {L"Syntax Highlighting", L"String Foreground", L"128,0,128", SettingKind::Colour},
    {L"Syntax Highlighting", L"String Background", L"", SettingKind::Colour},
    {L"Syntax Highlighting", L"String End Of Line Foreground", L"128,0,128", SettingKind::Colour},
    {L"Syntax Highlighting", L"String End Of Line Background", L"", SettingKind::Colour},
    {L"Syntax Highlighting", L"Preprocessor Foreground", L"0,0,0", SettingKind::Colour},
    {L"Syntax Highlighting", L"Preprocessor Background", L"", SettingKind::Colour},
    {L"Syntax Highlighting", L"Operator Foreground", L"0,0,0", SettingKind::Colour},
    {L"Syntax Highlighting", L"Operator Background", L"", SettingKind::Colour},
    {L"Syntax Highlighting", L"Identifier Foreground", L"0,0,0", SettingKind::Colour},
    {L"Syntax Highlighting", L"Identifier Background", L"", SettingKind::Colour},
    {L"Syntax Highlighting", L"Character Foreground", L"128,0,128", SettingKind::Colour},
    {L"Syntax Highlighting", L"Character Background", L"", SettingKind::Colour},
};
