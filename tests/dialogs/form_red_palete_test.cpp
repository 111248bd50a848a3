/*
 * Exercises the thread table editor with simulated mouse and keyboard input, then compares the
 * model's catalogue with a copy taken before the form was built. Open must run first in each test:
 * it fills the model, creates the form with a fake colour dialog and a counting match hook, and
 * waits for the window. Edits go straight into the model, so tests look there, in the grid and at
 * grabbed pixels. Cells are addressed in catalogue coordinates, which the helpers turn into the
 * grid's zero-based ones.
 */
#include "dialogs/form_red_palete.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <optional>

#include "core/chart/chart_model.h"
#include "core/chart/chart_threads.h"
#include "core/threads/color_table_file.h"
#include "gui/skinned_button.h"
#include "support/case_name.h"
#include "support/message_recorder.h"

namespace kanvista {
namespace {

using Message = test::MessageRecorder::Message;

// Gives neighbouring threads different values in each field set here, so a row shifted by an
// insert or a delete shows up. Thread 2 has DMC 102, Anchor "3" and the colour (2, 100, 200).
ColorTableList Catalogue(int count) {
  ColorTableList table;
  for (int i = 0; i < count; ++i) {
    TColorTable thread;
    thread.DmcNumber = 100 + i;
    thread.ColorName = "Thread " + std::to_string(i);
    thread.ColorNameRu = "Нить " + std::to_string(i);
    thread.Anchor = std::to_string(i + 1);
    // The red part wraps at 256, so in the catalogues of about 1000 threads the colours repeat
    // while the DMC numbers stay unique.
    thread.RgbColor = std::int32_t(MakeColor(std::uint8_t(i), 100, 200));
    table.push_back(thread);
  }
  return table;
}

// The thread that Add is expected to insert: defaults everywhere except the colour. Copy on an
// empty catalogue adds a plain TColorTable{} instead, whose colour shows as black.
TColorTable BlankWhite() {
  TColorTable thread;
  thread.RgbColor = std::int32_t(kWhite);
  return thread;
}

// Answers the colour dialog: records the preset and confirms `answer`, or cancels.
class FakeColorChooser : public ColorChooser {
 public:
  bool Execute(QColor& color) override {
    // Recorded before the answer is looked at, so the number of presets counts the dialogs opened,
    // cancelled ones included.
    presets.push_back(color);
    if (!answer) return false;
    color = *answer;
    return true;
  }
  std::optional<QColor> answer;
  std::vector<QColor> presets;
};

class EditorTest : public testing::Test {
 protected:
  // A second call in the same test replaces the catalogue and the form, but does not itself reset
  // the modified flag, the recorded messages, the chooser or matchRuns.
  void Open(int threads) {
    model.ColorTable = Catalogue(threads);
    before = model.ColorTable;
    form = std::make_unique<TFormRedPalete>(model, messages);
    form->SetColorChooser(&chooser);
    form->SetMatchThreads([this] { ++matchRuns; });
    form->FillColorTableGrid();
    form->show();
    // Cell rectangles, clicks and grabs need the window laid out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }

  QTableWidget* Grid() const { return form->SG_ColorTable(); }
  SkinnedButton* Button(const char* name) const { return form->findChild<SkinnedButton*>(name); }
  // A user's click on a skinned button.
  void Click(const char* name) const {
    QTest::mouseClick(Button(name), Qt::LeftButton, {}, QPoint(5, 5));
  }

  // Catalogue coordinates: column 0 is the row number, row 1 the first thread.
  void Select(int column, int row) const { Grid()->setCurrentCell(row - 1, column - 1); }
  // The rectangle is in viewport coordinates, and Picture() grabs that same viewport, so its
  // points can be used directly as pixel positions.
  QRect CellRect(int column, int row) const {
    return Grid()->visualRect(Grid()->model()->index(row - 1, column - 1));
  }
  QImage Picture() const { return Grid()->viewport()->grab().toImage(); }
  // A user's double-click: a click, then the second press that the system reports as double.
  void DoubleClick(int column, int row) const {
    const QPoint at = CellRect(column, row).center();
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, at);
  }

  // Types into the current cell the way a user does: the first key opens the in-place editor.
  void Type(const QString& text) const {
    QTest::keyClicks(Grid(), text.left(1));
    // The current index is read again after the first key, because a key typed in the swatch
    // column moves the current cell to the DMC column and the editor opens there.
    if (QWidget* editor = Grid()->indexWidget(Grid()->currentIndex()))
      QTest::keyClicks(editor, text.mid(1));
  }
  // Needs an open editor, so it follows Type. The model already holds the typed value by then;
  // committing closes the editor and leaves the text in the grid.
  void Commit() const {
    QWidget* editor = Grid()->indexWidget(Grid()->currentIndex());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits through a queued call
    ASSERT_EQ(Grid()->indexWidget(Grid()->currentIndex()), nullptr);
  }

  std::vector<QString> RowNumbers() const {
    std::vector<QString> numbers;
    for (int row = 0; row < Grid()->rowCount(); ++row) {
      const QTableWidgetItem* item = Grid()->verticalHeaderItem(row);
      // A missing header item becomes an empty string, so the comparison with OneTo fails instead
      // of crashing.
      numbers.push_back(item ? item->text() : QString());
    }
    return numbers;
  }
  static std::vector<QString> OneTo(int count) {
    std::vector<QString> numbers;
    for (int i = 1; i <= count; ++i) numbers.push_back(QString::number(i));
    return numbers;
  }

  ChartModel model;
  ColorTableList before;
  test::MessageRecorder messages;
  FakeColorChooser chooser;
  // Declared after the model, the recorder and the chooser it is given, so it is destroyed before
  // them.
  std::unique_ptr<TFormRedPalete> form;
  int matchRuns = 0;
};

TEST_F(EditorTest, FillShowsEveryThreadWithHeadersRowNumbersAndCount) {
  Open(40);
  EXPECT_EQ(form->windowTitle(), "Редактор таблицы цветов");
  // The grid has 12 columns of its own; the thirteenth is catalogue column 0, the row numbers,
  // which the vertical header shows.
  ASSERT_EQ(Grid()->columnCount() + 1, 13);
  const char* headers[] = {"",          "DMC", "ColorName", "Название цвета", "Madeira", "Anchor",
                           "Mayflower", "J&P", "СПб",       "Китай (Bestex)", "Гамма",   ""};
  for (int column = 1; column <= 12; ++column)
    EXPECT_EQ(Grid()->horizontalHeaderItem(column - 1)->text(), headers[column - 1]) << column;
  EXPECT_EQ(RowNumbers(), OneTo(40));
  EXPECT_EQ(form->Label6()->text(), "40");
  EXPECT_EQ(Grid()->item(0, 1)->text(), "100");
  EXPECT_EQ(Grid()->item(39, 3)->text(), "Нить 39");
  // Row 2 is the thread with index 1, hence red 1.
  EXPECT_EQ(Picture().pixelColor(CellRect(1, 2).center()), QColor(1, 100, 200));
}

TEST_F(EditorTest, TypingInTheSwatchColumnEditsTheDmcNumber) {
  Open(40);
  Select(1, 3);
  Type("5");
  EXPECT_EQ(Grid()->currentColumn() + 1, 2);
  // Checked before Commit on purpose: the catalogue follows the typing, not the closing of the
  // editor.
  EXPECT_EQ(model.ColorTable[2].DmcNumber, 5);
  EXPECT_EQ(model.ColorTable[2].RgbColor, before[2].RgbColor);
  EXPECT_TRUE(model.ColorTableModified);
  Commit();
  EXPECT_EQ(Grid()->item(2, 1)->text(), "5");
}

TEST_F(EditorTest, ADmcThatIsNotAWholeNumberIsMinusOneAndLosesItsSwatch) {
  Open(40);
  const QPoint swatch = CellRect(1, 2).center();
  ASSERT_EQ(Picture().pixelColor(swatch), QColor(1, 100, 200));
  Select(2, 2);
  Type("12a");
  Commit();
  EXPECT_EQ(model.ColorTable[1].DmcNumber, -1);
  EXPECT_EQ(Picture().pixelColor(swatch), QColor(Qt::white));
  // In the encoded table a thread starts after a line break with its DMC number and its name, so
  // the -1 is written out as such.
  EXPECT_TRUE(EncodeColorTable(model.ColorTable).find("\r\n-1\tThread 1\t") != std::string::npos);
}

TEST_F(EditorTest, AnEditedNumberFieldNoLongerWritesTheFilesText) {
  Open(40);
  // Fields whose file text is not a plain number: the value is -1 and the original text is kept
  // beside it. Typing a DMC number or choosing a colour must empty that text, so that the encoded
  // table carries the new value.
  model.ColorTable[1].DmcNumber = -1;
  model.ColorTable[1].DmcNumberText = "Ecru";
  model.ColorTable[2].RgbColor = -1;
  model.ColorTable[2].RgbColorText = "#F0EADA";
  Select(2, 2);
  Type("5202");
  Commit();
  chooser.answer = QColor(10, 20, 30);
  DoubleClick(1, 3);
  EXPECT_EQ(model.ColorTable[1].DmcNumberText, "");
  EXPECT_EQ(model.ColorTable[2].RgbColorText, "");
  const std::string file = EncodeColorTable(model.ColorTable);
  EXPECT_EQ(file.find("Ecru"), std::string::npos);
  EXPECT_EQ(file.find("#F0EADA"), std::string::npos);
  EXPECT_NE(file.find("\r\n5202\tThread 1\t"), std::string::npos);
}

TEST_F(EditorTest, AThreadWithoutAColourShowsAGreyCross) {
  Open(40);
  model.ColorTable[0].RgbColor = -1;
  Grid()->viewport()->update();
  const QRect cell = CellRect(1, 1);
  const QImage picture = Picture();
  // Points 3 pixels in from three corners lie on the strokes of the cross, while the top middle
  // lies between them. The centre would not do as the white sample, since the strokes meet there.
  EXPECT_EQ(picture.pixelColor(cell.left() + 3, cell.top() + 3), QColor(128, 128, 128));
  EXPECT_EQ(picture.pixelColor(cell.right() - 3, cell.top() + 3), QColor(128, 128, 128));
  EXPECT_EQ(picture.pixelColor(cell.left() + 3, cell.bottom() - 3), QColor(128, 128, 128));
  EXPECT_EQ(picture.pixelColor(cell.center().x(), cell.top() + 3), QColor(Qt::white));
}

TEST_F(EditorTest, EveryTypedChangeMarksTheCatalogueEvenWhenTypedBackAsItWas) {
  Open(40);
  Select(3, 1);
  Type("Thread 0");
  Commit();
  // The text ends up equal to the old one, but the flag records that something was typed, not that
  // something differs.
  EXPECT_EQ(model.ColorTable, before);
  EXPECT_TRUE(model.ColorTableModified);
}

TEST_F(EditorTest, TheSpareColumnKeepsItsTextOutOfTheCatalogue) {
  Open(40);
  Select(12, 4);
  Type("note");
  Commit();
  EXPECT_EQ(model.ColorTable, before);
  EXPECT_TRUE(model.ColorTableModified);
  // The text lives in the grid alone and is read back in catalogue coordinates. Typing it still
  // sets the modified flag.
  EXPECT_EQ(form->SG_ColorTableGetEditText(12, 4), "note");
}

TEST_F(EditorTest, AddOnTheFirstRowInsertsABlankWhiteThread) {
  Open(40);
  Select(3, 1);
  Click("Im16");
  ASSERT_EQ(model.ColorTable.size(), 41u);
  // The new thread takes the current row and pushes the rest down by one: old index 0 is now 1,
  // old 39 is now 40. The current row stays on the new thread.
  EXPECT_EQ(model.ColorTable[0], BlankWhite());
  EXPECT_EQ(model.ColorTable[1], before[0]);
  EXPECT_EQ(model.ColorTable[40], before[39]);
  EXPECT_EQ(form->Label6()->text(), "41");
  EXPECT_EQ(RowNumbers(), OneTo(41));
  EXPECT_EQ(Grid()->currentRow() + 1, 1);
  EXPECT_TRUE(model.ColorTableModified);
  EXPECT_EQ(Picture().pixelColor(CellRect(1, 1).center()), QColor(Qt::white));
}

TEST_F(EditorTest, CopyOnTheLastRowDuplicatesTheLastThread) {
  Open(40);
  Select(3, 40);
  Click("Im18");
  ASSERT_EQ(model.ColorTable.size(), 41u);
  EXPECT_EQ(model.ColorTable[39], before[39]);
  EXPECT_EQ(model.ColorTable[40], before[39]);
  EXPECT_EQ(model.ColorTable[38], before[38]);
  EXPECT_EQ(RowNumbers(), OneTo(41));
}

TEST_F(EditorTest, DeleteRemovesTheCurrentThreadWithoutAsking) {
  Open(40);
  Select(4, 5);
  Click("Im17");
  ASSERT_EQ(model.ColorTable.size(), 39u);
  EXPECT_EQ(model.ColorTable[3], before[3]);
  // Row 5 is index 4. The threads behind it move up, so old index 5 is now at 4 and old 39 at 38.
  EXPECT_EQ(model.ColorTable[4], before[5]);
  EXPECT_EQ(model.ColorTable[38], before[39]);
  EXPECT_EQ(form->Label6()->text(), "39");
  EXPECT_EQ(Grid()->rowCount(), 39);
  EXPECT_TRUE(messages.Empty());
  EXPECT_TRUE(model.ColorTableModified);
}

struct LimitCase {
  const char* behaviour;
  int threads;
  const char* button;
  int threadsAfter;
  const char* warning;  // nullptr when none
  friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.behaviour; }
};

class EditorLimitTest : public EditorTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(EditorLimitTest, KeepsTheCatalogueBetween32And1000Threads) {
  const LimitCase& c = GetParam();
  Open(c.threads);
  // Any thread will do, but row 2 must exist, which holds for all the cases.
  Select(3, 2);
  Click(c.button);
  EXPECT_EQ(int(model.ColorTable.size()), c.threadsAfter);
  EXPECT_EQ(form->Label6()->text(), QString::number(c.threadsAfter));
  if (c.warning) {
    EXPECT_EQ(messages.messages, (std::vector<Message>{{Message::Warning, c.warning}}));
    // A refused click must not mark the catalogue as changed.
    EXPECT_FALSE(model.ColorTableModified);
  } else {
    EXPECT_TRUE(messages.Empty());
  }
}

constexpr const char* kTooMany = "Максимальное количество цветов и оттенков в таблице - 1000.";
constexpr const char* kTooFew = "Минимальное количество цветов и оттенков в таблице - 32.";

// 999 to 1000 and 33 to 32 are the last steps still allowed; one step further, the click leaves
// the count alone and gives a warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorLimitTest,
    testing::Values(LimitCase{"add to 999 threads", 999, "Im16", 1000, nullptr},
                    LimitCase{"add to 1000 threads is refused", 1000, "Im16", 1000, kTooMany},
                    LimitCase{"copy to 1000 threads is refused", 1000, "Im18", 1000, kTooMany},
                    LimitCase{"delete from 33 threads", 33, "Im17", 32, nullptr},
                    LimitCase{"delete from 32 threads is refused", 32, "Im17", 32, kTooFew}),
    test::BehaviourName());

TEST_F(EditorTest, AnEmptyCatalogueShowsOneRowThatAddAndCopyFill) {
  Open(0);
  // A placeholder row, while the count says 0. Typing and double-clicking in it do nothing, and
  // the first added thread fills it instead of making a second row.
  EXPECT_EQ(Grid()->rowCount(), 1);
  EXPECT_EQ(form->Label6()->text(), "0");
  Select(2, 1);
  Type("5");
  EXPECT_TRUE(model.ColorTable.empty()) << "the row holds no thread to edit";
  EXPECT_FALSE(model.ColorTableModified);
  DoubleClick(1, 1);
  EXPECT_TRUE(chooser.presets.empty());

  Click("Im17");
  EXPECT_EQ(messages.Last(), kTooFew);
  Click("Im16");
  EXPECT_EQ(model.ColorTable, ColorTableList{BlankWhite()});
  EXPECT_EQ(Grid()->rowCount(), 1);

  Open(0);
  Click("Im18");
  EXPECT_EQ(model.ColorTable, ColorTableList{TColorTable{}}) << "every field zero or empty";
  EXPECT_EQ(form->Label6()->text(), "1");
  // A colour value of 0 is real black, unlike -1, which stands for no colour and is drawn as a
  // cross.
  EXPECT_EQ(Picture().pixelColor(CellRect(1, 1).center()), QColor(Qt::black));
}

TEST_F(EditorTest, DoubleClickOnTheSwatchChoosesTheThreadsColour) {
  Open(40);
  chooser.answer = QColor(10, 20, 30);
  DoubleClick(1, 3);
  ASSERT_EQ(chooser.presets.size(), 1u);
  // The dialog starts from the thread's present colour: row 3 is index 2, hence (2, 100, 200).
  EXPECT_EQ(chooser.presets[0], QColor(2, 100, 200));
  EXPECT_EQ(model.ColorTable[2].RgbColor, std::int32_t(MakeColor(10, 20, 30)));
  EXPECT_EQ(form->ColorDialogColor(), QColor(10, 20, 30));
  EXPECT_TRUE(model.ColorTableModified);
  EXPECT_EQ(Picture().pixelColor(CellRect(1, 3).center()), QColor(10, 20, 30));
}

TEST_F(EditorTest, CancellingTheColourOrDoubleClickingElsewhereChangesNothing) {
  Open(40);
  // The chooser has no answer here, so it cancels. The single preset shows that the dialog did
  // open; the count staying at 1 after the next double-click shows that column 5 opens none.
  DoubleClick(1, 3);
  EXPECT_EQ(chooser.presets.size(), 1u);
  DoubleClick(5, 3);
  EXPECT_EQ(chooser.presets.size(), 1u);
  EXPECT_EQ(model.ColorTable, before);
  EXPECT_FALSE(model.ColorTableModified);
}

TEST_F(EditorTest, ClosingRunsThreadMatchingEvenWithoutChanges) {
  Open(40);
  form->findChild<QPushButton*>("Button1")->click();
  EXPECT_FALSE(form->isVisible());
  // The button and the window's own close each run the matching exactly once, so the total goes
  // from 1 to 2.
  EXPECT_EQ(matchRuns, 1);
  form->show();
  form->close();
  EXPECT_EQ(matchRuns, 2);
  EXPECT_FALSE(model.ColorTableModified);
}

TEST_F(EditorTest, TheCloseButtonKeepsItsDistanceFromTheRightEdge) {
  Open(40);
  EXPECT_EQ(form->findChild<QPushButton*>("Button1")->x(), form->width() - 112);
  form->resize(700, 400);
  // The 112 pixels run from the button's left edge to the form's right edge, so at width 700 the
  // button stands at 588.
  EXPECT_EQ(form->findChild<QPushButton*>("Button1")->x(), 700 - 112);
}

// The leftmost pixels of a header section at two widths: a text drawn from the left edge
// stays put, a centred one moves.
bool HeaderStartsAtTheLeftEdge(TFormRedPalete& form, int column, int width) {
  QHeaderView* header = form.SG_ColorTable()->horizontalHeader();
  const auto leftPart = [&](int sectionWidth) {
    form.SetColumnWidth(column, sectionWidth);
    const int x = header->sectionViewportPosition(column - 1);
    return header->grab().toImage().copy(x + 1, 0, 16, header->height());
  };
  // Each call sets its own width before grabbing, so the order in which the two sides are
  // evaluated does not matter. With 10 pixels more, a centred text moves by about 5 and the strips
  // differ.
  return leftPart(width) == leftPart(width + 10);
}

TEST_F(EditorTest, AHeaderWiderThanItsColumnStartsAtTheLeftEdge) {
  Open(40);
  // The header of column 4 must be wider than both 30 and 40 for this to hold; the short "DMC" of
  // column 2 fits into 60 and 70.
  EXPECT_TRUE(HeaderStartsAtTheLeftEdge(*form, 4, 30));
  EXPECT_FALSE(HeaderStartsAtTheLeftEdge(*form, 2, 60)) << "a header that fits is centred";
}

// The editor's three buttons are the skinned buttons of their faces, with their hints and no
// caption, and the pointer over the panel or the table returns them to normal.
struct EditorButtonCase {
  const char* behaviour;
  const char* button;
  int number;
  const char* hint;
  friend void PrintTo(const EditorButtonCase& c, std::ostream* os) { *os << c.behaviour; }
};

class EditorButtonTest : public EditorTest, public testing::WithParamInterface<EditorButtonCase> {};

TEST_P(EditorButtonTest, IsSkinnedAndItsHoverEndsOverTheSurroundings) {
  const EditorButtonCase& c = GetParam();
  Open(40);
  SkinnedButton* button = Button(c.button);
  ASSERT_NE(button, nullptr) << "a skinned button";
  EXPECT_EQ(button->Number(), c.number);
  EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.hint));
  EXPECT_EQ(form->findChild<QPushButton*>(c.button), nullptr) << "no push button with a caption";
  for (QWidget* surface : {form->findChild<QWidget*>("Panel2"), Grid()->viewport()}) {
    // Hovers the button anew for each surface, since the previous pass ended the hover. The move
    // is then sent straight to the surface; for the table that is the viewport, which receives its
    // mouse events.
    button->ButtonMouseMove();
    ASSERT_EQ(button->Tag(), 1) << "hovered";
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &move);
    EXPECT_EQ(button->Tag(), 0) << "normal again after a move over "
                                << surface->objectName().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorButtonTest,
                         testing::Values(EditorButtonCase{"add", "Im16", 16, "Добавить цвет"},
                                         EditorButtonCase{"delete", "Im17", 17, "Удалить цвет"},
                                         EditorButtonCase{"copy", "Im18", 18, "Копировать цвет"}),
                         test::BehaviourName());

}  // namespace
}  // namespace kanvista
