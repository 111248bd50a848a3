#include "gui/skinned_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "gui/button_faces.h"

namespace kanvista {

SkinnedButton::SkinnedButton(ButtonFaces& faces, int number, QWidget* parent)
    : QWidget(parent), faces_(faces), number_(number) {
  const ButtonFaceRecord& record = FaceRecord(number);
  viewToggle_ = record.viewToggle;
  setObjectName(QString::fromLatin1(record.button));
  if (*record.hint) setToolTip(QString::fromUtf8(record.hint));
  setFixedSize(FaceRect(record.strip, record.cell, 0).size());
  setMouseTracking(true);
  faces_.Register(this);
}

SkinnedButton::~SkinnedButton() { faces_.Unregister(this); }

void SkinnedButton::SetTag(int state) {
  if (state == tag_) return;
  tag_ = state;
  update();
}

void SkinnedButton::ButtonMouseDown() {
  SetTag(NextButtonState(tag_, ButtonEvent::MouseDown, viewToggle_));
}

void SkinnedButton::ButtonMouseMove() {
  SetTag(NextButtonState(tag_, ButtonEvent::MouseMove, viewToggle_));
}

void SkinnedButton::ButtonRelease() {
  SetTag(NextButtonState(tag_, ButtonEvent::Release, viewToggle_));
}

void SkinnedButton::paintEvent(QPaintEvent*) {
  const QImage* face = faces_.Face(number_, FaceOfState(tag_));
  if (!face) return;
  QPainter painter(this);
  painter.drawImage(0, 0, *face);
}

// Only the left button presses: a press of another button would switch a view toggle
// without the click that applies it.
void SkinnedButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  leftHeld_ = true;
  ButtonMouseDown();
}

// Accepted here so that the move never reaches the surface below, which resets hovers.
void SkinnedButton::mouseMoveEvent(QMouseEvent*) { ButtonMouseMove(); }

void SkinnedButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !leftHeld_) return;
  leftHeld_ = false;
  ButtonRelease();
  if (rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace kanvista
