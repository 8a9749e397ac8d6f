#include "app/main_window.h"

MainWindow& Main() {
  static MainWindow mainWindow;
  return mainWindow;
}
