/*
 * Lays out a row of sunken labels and keeps them in panel order, so an index given to the text
 * methods is the panel's place in the constructor's list. Qt's parent ownership deletes the labels
 * with the frame.
 */
#include "gui/status_panels.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kanvista {

StatusPanels::StatusPanels(const std::vector<Panel>& panels, QWidget* parent) : QFrame(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 2, 0, 0);
  layout->setSpacing(2);
  for (std::size_t i = 0; i < panels.size(); ++i) {
    auto* label = new QLabel(this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment((panels[i].centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    label->setMinimumWidth(0);
    const bool last = i + 1 == panels.size();
    if (last) {
      // Only a minimum here: the stretch of 1 below lets this label grow.
      label->setMinimumWidth(panels[i].width);
      layout->addWidget(label, 1);
    } else {
      label->setFixedWidth(panels[i].width);
      layout->addWidget(label);
    }
    labels_.push_back(label);
  }
  setFixedHeight(fontMetrics().height() + 8);
}

// The index must lie between 0 and PanelCount() - 1.
QString StatusPanels::PanelText(int index) const { return labels_[std::size_t(index)]->text(); }

void StatusPanels::SetPanelText(int index, const QString& text) {
  labels_[std::size_t(index)]->setText(text);
}

}  // namespace kanvista
