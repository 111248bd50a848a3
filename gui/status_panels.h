#pragma once

#include <QFrame>
#include <QString>
#include <vector>

class QLabel;

namespace kanvista {

// A status bar of fixed panels, each a width in pixels and an alignment; the last panel
// takes what is left.
class StatusPanels : public QFrame {
  Q_OBJECT

 public:
  struct Panel {
    int width;
    bool centred;
  };

  StatusPanels(const std::vector<Panel>& panels, QWidget* parent = nullptr);

  int PanelCount() const { return int(labels_.size()); }
  QString PanelText(int index) const;
  void SetPanelText(int index, const QString& text);
  QLabel* PanelLabel(int index) const { return labels_[std::size_t(index)]; }

 private:
  std::vector<QLabel*> labels_;
};

}  // namespace kanvista
