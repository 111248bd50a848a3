#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "core/base/raster.h"
#include "core/reduction/color_reduction.h"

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
class TFormConvert : public QDialog {
  Q_OBJECT

 public:
  // The dialog's modal results.
  enum Result { kResultOk = 1, kResultCancel = 2, kResultNo = 7 };

  using Reducer =
      std::function<ReductionStatus(const Raster&, const ReductionChoices&, IndexedPicture&)>;

  explicit TFormConvert(Messenger& messenger, QWidget* parent = nullptr);

  // Opening a picture: shows `source`, converts it with the current choices and asks the
  // user. The reduced picture when the dialog closes with OK.
  std::optional<Raster> Run(const Raster& source);

  // Reduces the source with the current choices into ImageGIF.
  void Convert();

  void SetSource(const Raster& source);
  void ClearResult();
  const std::optional<Raster>& ResultPicture() const { return result_; }

  // The remembered choices; values out of range are ignored. Setting them converts nothing.
  ReductionChoices Choices() const;
  void SetChoices(const ReductionChoices& choices);

  // The reduction itself; tests put a failing one in.
  void SetReducer(Reducer reducer) { reducer_ = std::move(reducer); }

  void done(int result) override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LinkScrolling();
  void ChoiceChanged();
  void UpdateColorsEnabled();
  void PlaceButtons();
  void Button2Click();

  Messenger& messenger_;
  Reducer reducer_;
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
  Raster source_;
  std::optional<Raster> result_;
  // What ImageGIF shows was reduced from this source with these choices.
  std::optional<ReductionChoices> resultChoices_;
  int sourceGeneration_ = 0, resultGeneration_ = -1;
};

}  // namespace kanvista
