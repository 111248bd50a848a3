#include "app/cli/cli_font_application.h"

namespace kanvista::cli {

std::unique_ptr<QGuiApplication> FontApplication() {
  if (QCoreApplication::instance()) return nullptr;
  // The application takes the options it reads out of argv and keeps argc and argv for its
  // life, so they are static and set afresh for each one.
  static int argc;
  static char name[] = "kanvista-chart", option[] = "-platform", platform[] = "offscreen";
  static char* argv[4];
  argc = 3;
  argv[0] = name;
  argv[1] = option;
  argv[2] = platform;
  argv[3] = nullptr;
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace kanvista::cli
