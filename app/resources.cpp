#include "app/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares a function of the global namespace, so it cannot be expanded inside
// kanvista.
static void InitKanvistaResources() { Q_INIT_RESOURCE(kanvista); }

namespace kanvista {

void InitResources() {
  static const bool done = [] {
    InitKanvistaResources();
    return true;
  }();
  (void)done;
}

}  // namespace kanvista
