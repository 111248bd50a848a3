/*
 * Loads the skin strips once, converted to one pixel format, and starts the timer behind the hover
 * watch.
 */
#include "app/form_buttons.h"

#include "app/resources.h"
#include "gui/button_faces.h"

namespace kanvista {

TFormButtons::TFormButtons(QWidget* parent) : QWidget(parent) {
  InitResources();
  setObjectName(QStringLiteral("TFormButtons"));
  setWindowTitle(QStringLiteral("Скрытый контейнер"));
  for (SkinStrip strip : {SkinStrip::ButW30H29, SkinStrip::ButW21H21, SkinStrip::ButW89H27}) {
    const QString path = QStringLiteral(":/skins/%1.png").arg(LayoutOf(strip).name);
    // The enum value is the index into `strips_`.
    strips_[std::size_t(strip)] = QImage(path).convertToFormat(QImage::Format_RGB888);
  }
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, &TFormButtons::RunHoverWatch);
  // May tick before a watch is set; RunHoverWatch then does nothing.
  timer_.start();
}

}  // namespace kanvista
