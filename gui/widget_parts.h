#pragma once

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

namespace kanvista {

// The pieces the panes of the main window are built of, named as the window names them.
QWidget* MakePanel(const char* name, QWidget* parent = nullptr);
QLabel* MakeLabel(const char* name, const QString& text, QWidget* parent);
// A blue bar between groups of tool buttons, 4 x 31 pixels.
QWidget* MakeSeparator(QWidget* parent, const char* name = "");
QComboBox* MakeList(const char* name, const QStringList& items, int selected, QWidget* parent);
// Scrolls `content` at its own size and centres it when it is smaller.
QScrollArea* MakeScrollBox(const char* name, QWidget* content, QWidget* parent);
QVBoxLayout* Column(QWidget* owner);
QHBoxLayout* Row(QWidget* owner, int margin = 0, int spacing = 0);

// Pointer moves over `surface` reset the buttons' hovers; when `blanksReadOut` is set they
// also blank the pointer read-out of the status bar. The main window watches for them.
using HoverWatch = std::function<void(QWidget* surface, bool blanksReadOut)>;

}  // namespace kanvista
