/*
 * Small factories for named widgets and tight layouts. Each widget belongs to the parent it is
 * given, so a caller that passes none must place or delete it.
 */
#include "gui/widget_parts.h"

#include <QPalette>

namespace kanvista {
namespace {

const QColor kSeparatorColor(0, 128, 192);

}  // namespace

QWidget* MakePanel(const char* name, QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  return panel;
}

QLabel* MakeLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // An empty name leaves the label unnamed.
  if (*name) label->setObjectName(QString::fromLatin1(name));
  return label;
}

QWidget* MakeSeparator(QWidget* parent, const char* name) {
  auto* separator = new QWidget(parent);
  if (*name) separator->setObjectName(QString::fromLatin1(name));
  separator->setFixedSize(4, 31);
  // A plain child widget does not paint its palette's background unless told to.
  separator->setAutoFillBackground(true);
  QPalette palette = separator->palette();
  palette.setColor(QPalette::Window, kSeparatorColor);
  separator->setPalette(palette);
  return separator;
}

QComboBox* MakeList(const char* name, const QStringList& items, int selected, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->addItems(items);
  // Set before the caller can connect to the list, so no slot of the caller's sees this change; -1
  // selects nothing.
  list->setCurrentIndex(selected);
  return list;
}

QScrollArea* MakeScrollBox(const char* name, QWidget* content, QWidget* parent) {
  auto* box = new QScrollArea(parent);
  box->setObjectName(QString::fromLatin1(name));
  // The scroll area takes ownership of the content.
  box->setWidget(content);
  box->setWidgetResizable(false);
  box->setAlignment(Qt::AlignCenter);
  return box;
}

// The owner must not have a layout yet: Qt refuses a second one.
QVBoxLayout* Column(QWidget* owner) {
  auto* layout = new QVBoxLayout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

QHBoxLayout* Row(QWidget* owner, int margin, int spacing) {
  auto* layout = new QHBoxLayout(owner);
  // The margin applies to left and right only.
  layout->setContentsMargins(margin, 0, margin, 0);
  layout->setSpacing(spacing);
  return layout;
}

}  // namespace kanvista
