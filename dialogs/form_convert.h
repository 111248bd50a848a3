#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "core/base/raster.h"
#include "core/reduction/color_reduction.h"
#include "dialogs/reduction_jobs.h"
#include "gui/busy_cursor.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace kanvista {

class Messenger;

inline constexpr const char* kMsgNoSourcePicture = "Изображение для преобразования не загружено!";
inline constexpr const char* kMsgConversionFailed = "Ошибка преобразования изображения!";
inline constexpr const char* kMsgNotConverted = "Изображение не преобразовано!";

// The colour-reduction dialog: the source picture and its reduction side by side, one
// screen pixel per picture pixel, and the three choices of palette, colour count and
// dithering. Created once and reused, so the choices carry over from picture to picture.
//
// On screen, a change of a list reduces on a worker thread while the window stays live: a
// burst of changes reduces only the last choice, the choices one list change away are
// reduced ahead of time on the other cores (the nearest items first), and a choice reduced
// before is shown again without reducing.
// The pictures are those of the reducer itself, whichever thread made them.
class TFormConvert : public QDialog {
  Q_OBJECT

 public:
  // The dialog's modal results.
  enum Result { kResultOk = 1, kResultCancel = 2, kResultNo = 7 };

  using Reducer = ReductionJobs::Reducer;

  explicit TFormConvert(Messenger& messenger, QWidget* parent = nullptr);
  ~TFormConvert() override;

  // Opening a picture: shows `source`, converts it with the current choices and asks the
  // user. The reduced picture when the dialog closes with OK.
  std::optional<Raster> Run(const Raster& source);

  // Reduces the source with the current choices into ImageGIF, and returns when it is there.
  void Convert();

  void SetSource(const Raster& source);
  void ClearResult();
  // The reduced picture of the current choices; nothing while it is still being reduced.
  const std::optional<Raster>& ResultPicture() const;
  // A list change is being reduced.
  bool Converting() const { return pending_.has_value(); }

  // The remembered choices; values out of range are ignored. Setting them converts nothing.
  ReductionChoices Choices() const;
  void SetChoices(const ReductionChoices& choices);

  // The reduction itself; tests put a failing one in.
  void SetReducer(Reducer reducer) { jobs_.SetReducer(std::move(reducer)); }
  // Whether the choices one list change away are reduced ahead of time (on by default, where
  // there is more than one core).
  void SetLookAhead(bool lookAhead);

  void done(int result) override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LinkScrolling();
  void ChoiceChanged();
  // A list change in the dialog on screen: shows the choice when it is at hand, else reduces
  // it on a worker thread.
  void Request(const ReductionChoices& choices);
  void JobFinished(const ReductionChoices& choices, bool succeeded);
  void Show(ReductionJobs::Result picture, const ReductionChoices& choices);
  void LookAhead();
  void Fail();
  bool Shows(const ReductionChoices& choices) const;
  void UpdateColorsEnabled();
  void PlaceButtons();
  void Button2Click();

  Messenger& messenger_;
  ReductionJobs jobs_;
  bool lookAhead_ = true;
  QComboBox* comboBoxPalete_;
  QComboBox* comboBoxColors_;
  QComboBox* comboBoxBlur_;
  QLabel* imageBitmap_;
  QLabel* imageGif_;
  QScrollArea* sourceArea_;
  QScrollArea* resultArea_;
  QWidget* buttonPanel_;
  QPushButton* button2_;
  QPushButton* button3_;
  std::shared_ptr<const Raster> source_;
  // What ImageGIF shows, reduced from the current source with these choices.
  ReductionJobs::Result shown_;
  ReductionChoices shownChoices_;
  // The 24-bit picture of shown_, made when it is asked for.
  mutable std::optional<Raster> result_;
  // The choice being reduced for ImageGIF, under the busy pointer.
  std::optional<ReductionChoices> pending_;
  std::optional<BusyCursor> busy_;
  bool colorsEnabled_ = false, colorsColored_ = false;
};

}  // namespace kanvista
