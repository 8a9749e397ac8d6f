#include "support/temp_settings.h"

#include "config/settings_store.h"

TempSettings::TempSettings() : savedPath_(SettingsPath()) { SetSettingsPath(path()); }

TempSettings::~TempSettings() { SetSettingsPath(savedPath_); }
