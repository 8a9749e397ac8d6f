#include "documents/page_host.h"

PageHost& Pages() {
  static PageHost host;
  return host;
}
