// The reduction dialog on screen: list changes reduced on worker threads, ahead of time and
// in bursts, always giving the core reducer's own pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>

#include "core/reduction/color_reduction.h"
#include "dialogs/form_convert.h"
#include "dialogs/reduction_jobs.h"
#include "support/message_recorder.h"

namespace kanvista {
namespace {

// Many colours with soft and hard edges, so that every palette and kernel has work to do.
Raster Photo() {
  Raster picture(96, 72);
  for (int y = 0; y < 72; ++y)
    for (int x = 0; x < 96; ++x)
      picture.Set(x, y,
                  MakeColor(std::uint8_t(x * 2 + y), std::uint8_t(y * 3 + (x * x) % 37),
                            std::uint8_t((x * y) % 251)));
  return picture;
}

Raster Reduced(const Raster& source, const ReductionChoices& choices) {
  IndexedPicture picture;
  EXPECT_EQ(ReducePicture(source, choices, picture), ReductionStatus::Ok);
  return ToRaster(picture);
}

// The core's reducer, recording each choice it is asked for, whether on the dialog's thread,
// and each choice it has done; with a gate set, a reduction on a worker first waits for it.
struct Calls {
  std::mutex mutex;
  std::vector<ReductionChoices> asked, done;
  int onDialogThread = 0;
  std::shared_future<void> gate;
  std::chrono::milliseconds delay{0};

  std::vector<ReductionChoices> Asked() {
    const std::lock_guard lock(mutex);
    return asked;
  }
  bool Asked(const ReductionChoices& choices) {
    const std::lock_guard lock(mutex);
    return std::find(asked.begin(), asked.end(), choices) != asked.end();
  }
  bool Done(const ReductionChoices& choices) {
    const std::lock_guard lock(mutex);
    return std::find(done.begin(), done.end(), choices) != done.end();
  }
  std::size_t DoneCount() {
    const std::lock_guard lock(mutex);
    return done.size();
  }
  void SetGate(std::shared_future<void> next) {
    const std::lock_guard lock(mutex);
    gate = std::move(next);
  }
  void SetDelay(std::chrono::milliseconds next) {
    const std::lock_guard lock(mutex);
    delay = next;
  }
};

TFormConvert::Reducer Recording(std::shared_ptr<Calls> calls) {
  return [calls](const Raster& source, const ReductionChoices& choices, IndexedPicture& result) {
    std::shared_future<void> gate;
    std::chrono::milliseconds delay;
    {
      const std::lock_guard lock(calls->mutex);
      calls->asked.push_back(choices);
      const bool onDialogThread = QThread::currentThread() == qApp->thread();
      calls->onDialogThread += onDialogThread;
      if (!onDialogThread) gate = calls->gate;
      delay = calls->delay;
    }
    if (gate.valid()) gate.wait();
    std::this_thread::sleep_for(delay);
    const ReductionStatus status = ReducePicture(source, choices, result);
    const std::lock_guard lock(calls->mutex);
    calls->done.push_back(choices);
    return status;
  };
}

class FormConvertOnScreenTest : public testing::Test {
 protected:
  // Opens the dialog on the picture as the intake does: converted first, then shown.
  void Open(bool lookAhead) {
    form.SetReducer(Recording(calls));
    form.SetLookAhead(lookAhead);
    form.SetSource(source);
    form.SetChoices(start);
    form.Convert();
    form.show();
    Settle();
  }
  void TearDown() override { form.hide(); }

  QComboBox* List(const char* name) { return form.findChild<QComboBox*>(name); }
  // Waits until the dialog shows the picture of its current choices.
  void Settle() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form.Converting(); }, 20000));
    QApplication::processEvents();
  }
  void ExpectShows(const ReductionChoices& choices) {
    ASSERT_EQ(form.Choices(), choices);
    ASSERT_TRUE(form.ResultPicture());
    EXPECT_EQ(form.ResultPicture()->rgb, Reduced(source, choices).rgb);
  }

  const Raster source = Photo();
  const ReductionChoices start{kOptimisedPaletteChoice, 2, kNoDitherChoice};
  std::shared_ptr<Calls> calls = std::make_shared<Calls>();
  test::MessageRecorder messages;
  TFormConvert form{messages};
};

// Every path a picture takes to the screen (reduced at the change, ahead of time, or kept
// from before) ends with the same picture the core's reducer gives on the spot.
TEST_F(FormConvertOnScreenTest, EveryChangeShowsTheReducersOwnPicture) {
  Open(true);
  struct Step {
    const char* list;
    int index;
  };
  const Step steps[] = {{"ComboBoxBlur", 0},   {"ComboBoxBlur", 1},   {"ComboBoxColors", 3},
                        {"ComboBoxColors", 5}, {"ComboBoxPalete", 5}, {"ComboBoxPalete", 2},
                        {"ComboBoxBlur", 3},   {"ComboBoxBlur", 6},   {"ComboBoxPalete", 6},
                        {"ComboBoxColors", 2}, {"ComboBoxBlur", 0}};
  for (const Step& step : steps) {
    List(step.list)->setCurrentIndex(step.index);
    Settle();
    ExpectShows(form.Choices());
    // Give the reductions ahead of time a moment, as a user looking at the picture does.
    QTest::qWait(30);
  }
  EXPECT_TRUE(messages.Empty());
}

TEST_F(FormConvertOnScreenTest, EveryChoiceOneListChangeAwayIsReducedAheadOfTime) {
  if (QThread::idealThreadCount() < 2) GTEST_SKIP() << "one core: nothing is reduced ahead";
  Open(true);
  // The item above "Nearest color" (Burkes), then back; and, with cores for the farther
  // items too, the palette list's first item.
  const ReductionChoices above{kOptimisedPaletteChoice, 2, 5}, first{0, 2, kNoDitherChoice};
  std::vector<std::tuple<const char*, int, ReductionChoices>> changes{{"ComboBoxBlur", 5, above},
                                                                      {"ComboBoxBlur", 6, start}};
  if (QThread::idealThreadCount() >= 3) changes.emplace_back("ComboBoxPalete", 0, first);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return std::all_of(changes.begin(), changes.end(),
                           [&](const auto& change) { return calls->Done(std::get<2>(change)); });
      },
      20000));
  // Their notices reach the dialog's thread.
  QTest::qWait(100);
  for (const auto& [list, index, choices] : changes) {
    List(list)->setCurrentIndex(index);
    // At hand: shown within the change itself.
    EXPECT_FALSE(form.Converting()) << list << " " << index;
    ExpectShows(choices);
  }
  EXPECT_EQ(calls->onDialogThread, 1) << "only the first picture, before the dialog showed";
}

TEST_F(FormConvertOnScreenTest, AChoiceStillQueuedAheadStartsAtOnceWhenMade) {
  if (QThread::idealThreadCount() < 2) GTEST_SKIP() << "one core: nothing is reduced ahead";
  // Every worker ahead of time stays busy with the first choices of its queue.
  std::promise<void> open;
  calls->SetGate(open.get_future().share());
  Open(true);
  const std::vector<ReductionChoices> away = ChoicesOneChangeAway(start);
  const ReductionChoices last = away.back();
  ASSERT_FALSE(calls->Asked(last)) << "queued behind the others";
  List("ComboBoxPalete")->setCurrentIndex(last.palette);
  ASSERT_EQ(form.Choices(), last);
  EXPECT_TRUE(QTest::qWaitFor([&] { return calls->Asked(last); }, 5000))
      << "left waiting in the queue";
  open.set_value();
  Settle();
  ExpectShows(last);
}

TEST_F(FormConvertOnScreenTest, AChoiceMadeAgainIsNotReducedAgain) {
  Open(false);
  auto* blur = List("ComboBoxBlur");
  for (const int index : {0, 6, 0, 6, 0}) {
    blur->setCurrentIndex(index);
    Settle();
  }
  ExpectShows({kOptimisedPaletteChoice, 2, 0});
  EXPECT_EQ(calls->Asked(),
            (std::vector<ReductionChoices>{start, {kOptimisedPaletteChoice, 2, 0}}));
}

TEST_F(FormConvertOnScreenTest, ABurstOfChangesReducesOnlyTheFirstAndTheLast) {
  Open(false);
  std::promise<void> open;
  calls->SetGate(open.get_future().share());
  auto* blur = List("ComboBoxBlur");
  // The first change starts at once; the others come while it runs.
  for (const int index : {0, 1, 2, 3, 4}) {
    blur->setCurrentIndex(index);
    QApplication::processEvents();
  }
  EXPECT_TRUE(form.Converting());
  EXPECT_FALSE(form.ResultPicture()) << "no picture of the current choice yet";
  open.set_value();
  Settle();
  ExpectShows({kOptimisedPaletteChoice, 2, 4});
  EXPECT_EQ(calls->Asked(),
            (std::vector<ReductionChoices>{
                start, {kOptimisedPaletteChoice, 2, 0}, {kOptimisedPaletteChoice, 2, 4}}));
}

TEST_F(FormConvertOnScreenTest, OkDuringAReductionTakesThePictureOfTheChoiceMade) {
  Open(false);
  calls->SetDelay(std::chrono::milliseconds(100));
  List("ComboBoxPalete")->setCurrentIndex(3);
  ASSERT_TRUE(form.Converting());
  form.findChild<QPushButton*>("Button2")->click();
  EXPECT_EQ(form.result(), TFormConvert::kResultOk);
  EXPECT_FALSE(form.isVisible());
  ExpectShows({3, 2, kNoDitherChoice});
  EXPECT_TRUE(messages.Empty());
}

TEST_F(FormConvertOnScreenTest, APictureOfTheLastSourceNeverShowsForTheNext) {
  Open(false);
  std::promise<void> open;
  calls->SetGate(open.get_future().share());
  auto* blur = List("ComboBoxBlur");
  blur->setCurrentIndex(0);
  ASSERT_TRUE(form.Converting());
  // A new picture comes while the last one is still being reduced, and the same choice is
  // made for it: its reduction waits behind the one of the last picture.
  Raster next = source;
  for (std::uint8_t& channel : next.rgb) channel = std::uint8_t(255 - channel);
  form.SetSource(next);
  blur->setCurrentIndex(1);
  blur->setCurrentIndex(0);
  open.set_value();
  Settle();
  ASSERT_TRUE(form.ResultPicture());
  EXPECT_EQ(form.ResultPicture()->rgb, Reduced(next, form.Choices()).rgb);
  EXPECT_NE(form.ResultPicture()->rgb, Reduced(source, form.Choices()).rgb);
}

TEST_F(FormConvertOnScreenTest, AFailedReductionOnScreenGivesNoWithTheMessage) {
  Open(false);
  form.SetReducer([](const Raster&, const ReductionChoices& choices, IndexedPicture& result) {
    if (choices.palette == 5) return ReductionStatus::OutOfMemory;
    return ReducePicture(Photo(), choices, result);
  });
  List("ComboBoxPalete")->setCurrentIndex(5);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !form.isVisible(); }, 20000));
  EXPECT_EQ(form.result(), TFormConvert::kResultNo);
  EXPECT_EQ(messages.messages,
            (std::vector<test::MessageRecorder::Message>{
                {test::MessageRecorder::Message::Error, "Ошибка преобразования изображения!"}}));
  EXPECT_FALSE(form.ResultPicture());
}

}  // namespace
}  // namespace kanvista
