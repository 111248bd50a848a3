#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

namespace kanvista {

// The hidden holder of the three skin strips and of the hover watch. Never shown.
class TFormButtons : public QWidget {
  Q_OBJECT

 public:
  explicit TFormButtons(QWidget* parent = nullptr);

  // The strips in SkinStrip order, as 24-bit pictures.
  const std::array<QImage, 3>& Strips() const { return strips_; }

  // One tick of the hover watch; the timer calls it every second.
  void RunHoverWatch() {
    if (hoverWatch_) hoverWatch_();
  }

  // Runs `tick` once a second for as long as the program runs.
  void SetHoverWatch(std::function<void()> tick) { hoverWatch_ = std::move(tick); }
  const QTimer& HoverWatchTimer() const { return timer_; }

 private:
  std::array<QImage, 3> strips_;
  QTimer timer_;
  std::function<void()> hoverWatch_;
};

}  // namespace kanvista
