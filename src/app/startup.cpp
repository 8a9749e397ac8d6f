#include "app/startup.h"

int RunEditor(HINSTANCE, int) { return 0; }
