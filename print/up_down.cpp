/*
 * Steps a whole number that lives only in the text of a neighbouring edit. Both arrows lead to
 * Step, which reads the text afresh, writes the new number back and then emits stepped.
 */
#include "print/up_down.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/text/number_parse.h"

namespace kanvista {

UpDown::UpDown(const char* name, QLineEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), buddy_(buddy), minimum_(minimum), maximum_(maximum) {
  setObjectName(QString::fromLatin1(name));
  setFixedSize(17, buddy->height());
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const auto arrow = [&](Qt::ArrowType type, int delta) {
    auto* button = new QToolButton(this);
    button->setArrowType(type);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(17, buddy->height() / 2);
    connect(button, &QToolButton::clicked, this, [this, delta] { Step(delta); });
    column->addWidget(button);
  };
  arrow(Qt::UpArrow, 1);
  arrow(Qt::DownArrow, -1);
  // The edit's geometry is in its parent's coordinates and is read just once, so both widgets need
  // the same parent and the edit its final place beforehand.
  move(buddy->geometry().right() + 1, buddy->geometry().top());
}

void UpDown::Step(int delta) {
  // Clamping comes before the step: in a range of 1 to 100, the text 250 counts as 100 and a step
  // down gives 99.
  const std::int32_t now =
      std::clamp(StrToIntDef(buddy_->text().toStdString(), minimum_), minimum_, maximum_);
  const int next = std::clamp(now + delta, minimum_, maximum_);
  buddy_->setText(QString::number(next));
  emit stepped();
}

}  // namespace kanvista
