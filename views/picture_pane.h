#pragma once

#include <QWidget>

#include "core/chart/chart_session.h"
#include "gui/widget_parts.h"

class QLabel;
class QScrollArea;

namespace kanvista {

class PictureView;

// The picture pane P_Original: the picture's size in cells and the picture at one screen
// pixel per cell.
class PicturePane : public QWidget, public ChartObserver {
  Q_OBJECT

 public:
  PicturePane(ChartSession& session, const HoverWatch& watch);

  void ChartChanged(ChartChanges changes) override;

 signals:
  // The pointer moved over PB_Original: the column and row for the status bar's panels 0 and 1.
  void ReadOut(const QString& column, const QString& row);

 private:
  ChartSession& session_;
  QLabel* labelImageVW_ = nullptr;
  QLabel* labelImageVH_ = nullptr;
  QScrollArea* sbOriginal_ = nullptr;
  PictureView* pbOriginal_ = nullptr;
};

}  // namespace kanvista
