/*
 * Drives the print form through its widgets, found by name, and compares the edits, labels,
 * preview and shared PageLayout after each action. Text typed into the edits takes effect when
 * UpdatePrintLayout runs, directly or through showing the form or stepping an UpDown. It clamps
 * the cell size, replaces unusable margins and asks the printer for its page size. Dialogs and
 * jobs are replaced by callbacks, so the tests run without a user, but they need the test print
 * server and its queue.
 */
#include "print/form_print.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/chart/chart_model.h"
#include "gui/button_faces.h"
#include "gui/skinned_button.h"
#include "print/print_server_access.h"
#include "print/up_down.h"
#include "support/case_name.h"
#include "support/message_recorder.h"

namespace kanvista {
namespace {

using test::MessageRecorder;

// The test queue's printable area is 200 x 287 mm.
class FormPrintTest : public testing::Test {
 protected:
  void SetUp() override {
    KANVISTA_NEED_PRINT_SERVER();
    model_.ChartWidth = 100;
    model_.ChartHeight = 70;
    model_.WorkPicture = Raster(100, 70);
    form_ = std::make_unique<TFormPrint>(model_, layout_, faces_, messages_,
                                         [this] { return toggles_; });
  }

  template <class Widget>
  Widget* Child(const char* name) {
    // Finds a widget by both type and object name, so renaming one in the form breaks the tests
    // that use it.
    Widget* widget = form_->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QString Text(const char* name) {
    // A line edit of that name is tried first, then a label, so one helper reads both kinds of
    // field.
    if (auto* edit = form_->findChild<QLineEdit*>(QString::fromLatin1(name))) return edit->text();
    return Child<QLabel>(name)->text();
  }
  void SetText(const char* name, const char* text) {
    // In Qt, setText does not emit textEdited, so the form does not react as it would to typing.
    // Tests call UpdatePrintLayout or emit the signal themselves.
    Child<QLineEdit>(name)->setText(QString::fromUtf8(text));
  }

  ChartModel model_;
  PageLayout layout_;
  ButtonFaces faces_;
  MessageRecorder messages_;
  ViewToggles toggles_;
  // Members are destroyed in reverse order. Being last, the form goes before the model, layout,
  // messages and toggles that it was given to work with.
  std::unique_ptr<TFormPrint> form_;
};

TEST_F(FormPrintTest, ShowingFillsTheReadOutsFromTheCellSizeAndThePrinter) {
  SetText("Edit2", "14");
  form_->FormShow();
  EXPECT_EQ(Text("Edit1"), "1,4");
  // Edit2 holds the length of ten cells in millimetres, so 14 means 1.4 mm a cell, and 100 x 70
  // cells measure 140 x 98 mm.
  EXPECT_EQ(Text("Label11"), "140x98");
  EXPECT_EQ(Text("LabelP1"), test::TestPrintServer::kQueue);
  EXPECT_EQ(Text("LabelP2"), "200x287");
  EXPECT_DOUBLE_EQ(layout_.CellSizeMm, 1.4);
  // The margins in force fill the edits.
  EXPECT_EQ(Text("EditL"), "15");
  EXPECT_EQ(Text("EditR"), "10");
  EXPECT_EQ(Text("EditT"), "15");
  EXPECT_EQ(Text("EditB"), "10");
  EXPECT_TRUE(messages_.Empty());
}

TEST_F(FormPrintTest, HasEveryComponentWithItsTextAndStartValue) {
  EXPECT_EQ(form_->windowTitle(), "Печать");
  EXPECT_EQ(form_->size(), QSize(607, 511));
  for (const char* name : {"ButP01", "ButP02", "ButP03", "ButP04", "ButP05"})
    EXPECT_EQ(Child<SkinnedButton>(name)->size(), QSize(89, 27)) << name;
  EXPECT_EQ(Child<SkinnedButton>("ButP06")->size(), QSize(150, 29));
  EXPECT_EQ(Child<QLabel>("ImagePr")->size(), QSize(355, 374));
  EXPECT_EQ(Text("Edit2"), "20");
  // The form has not been shown yet, so no size has been read from the printer and both size
  // labels hold their start value.
  EXPECT_EQ(Text("LabelP2"), "0x0");
  EXPECT_EQ(Text("Label11"), "0x0");
  EXPECT_TRUE(Child<QLineEdit>("Edit1")->isReadOnly());
  EXPECT_TRUE(Child<QRadioButton>("RB_01")->isChecked());
  EXPECT_FALSE(Child<QRadioButton>("RB_02")->isChecked());
  QComboBox* dpi = Child<QComboBox>("ComboBoxdpi");
  EXPECT_TRUE(dpi->isEditable());
  EXPECT_EQ(dpi->currentText(), "600");
  ASSERT_EQ(dpi->count(), 5);
  EXPECT_EQ(dpi->itemText(4), "1200");
  // The arrows cover 20 to 60, while typed values are accepted from 10 to 100 as the clamp test
  // shows. The two ranges are separate.
  EXPECT_EQ(Child<UpDown>("UpDown1")->Minimum(), 20);
  EXPECT_EQ(Child<UpDown>("UpDown1")->Maximum(), 60);
  for (const char* name : {"UpDown2", "UpDown3", "UpDown4", "UpDown5"})
    EXPECT_EQ(Child<UpDown>(name)->Maximum(), 80) << name;
}

struct CellSizeCase {
  const char* behaviour;
  const char* typed;
  const char* applied;
  // Expected cell size in millimetres, with a decimal comma.
  const char* edit1;
};

class CellSizeClampTest : public FormPrintTest, public testing::WithParamInterface<CellSizeCase> {};

TEST_P(CellSizeClampTest, ClampsTheTenCellLengthAndRewritesIt) {
  const CellSizeCase& c = GetParam();
  SetText("Edit2", c.typed);
  form_->UpdatePrintLayout();
  EXPECT_EQ(Text("Edit2"), c.applied);
  EXPECT_EQ(Text("Edit1"), QString::fromUtf8(c.edit1));
  // The layout must match the rewritten text and not the typed one: "250" becomes 100 and gives
  // 10.0 mm.
  EXPECT_DOUBLE_EQ(layout_.CellSizeMm, QString(c.applied).toInt() / 10.0);
}

INSTANTIATE_TEST_SUITE_P(FormPrint, CellSizeClampTest,
                         testing::Values(CellSizeCase{"seven becomes ten", "7", "10", "1,0"},
                                         CellSizeCase{"too long becomes 100", "250", "100", "10,0"},
                                         CellSizeCase{"letters become ten", "abc", "10", "1,0"},
                                         CellSizeCase{"ten is kept", "10", "10", "1,0"},
                                         CellSizeCase{"hundred is kept", "100", "100", "10,0"}),
                         test::BehaviourName());

TEST_F(FormPrintTest, TypingInEdit2ShowsTheCellSizeAtOnceOrNothingForLetters) {
  QLineEdit* edit2 = Child<QLineEdit>("Edit2");
  edit2->setText("2");
  emit edit2->textEdited("2");
  // The read-out follows the raw text, so 2 shows as 0,2 although applying it would raise it to
  // 10. Clamping at this point would get in the way of someone typing the first digit of 20.
  EXPECT_EQ(Text("Edit1"), "0,2");
  edit2->setText("2x");
  emit edit2->textEdited("2x");
  EXPECT_EQ(Text("Edit1"), "");
  // Typing alone applies nothing.
  EXPECT_DOUBLE_EQ(layout_.CellSizeMm, 1.4);
}

TEST_F(FormPrintTest, StepUpDown1RedrawsThePreviewForTheNewCellSize) {
  SetText("Edit2", "20");
  form_->FormShow();
  // Both values are copied before the step, because the form redraws the same preview and
  // placement.
  const int gridBefore = form_->SheetPreviewPlacement().gridWidth;
  const QImage before = form_->SheetPreview();
  // The step applies the layout by itself: 21 gives 2.1 mm, and the chart grows to 210 x 147 mm
  // without a call to UpdatePrintLayout.
  Child<UpDown>("UpDown1")->Step(1);
  EXPECT_EQ(Text("Edit2"), "21");
  EXPECT_EQ(Text("Edit1"), "2,1");
  EXPECT_DOUBLE_EQ(layout_.CellSizeMm, 2.1);
  EXPECT_EQ(Text("Label11"), "210x147");
  EXPECT_GT(form_->SheetPreviewPlacement().gridWidth, gridBefore);
  EXPECT_NE(form_->SheetPreview(), before);
}

TEST_F(FormPrintTest, AMarginAboveFiftyStaysInItsEditWhileFifteenIsUsedAndDrawn) {
  form_->FormShow();
  SetText("EditL", "50");
  form_->UpdatePrintLayout();
  // 50 is the largest margin still accepted as typed.
  EXPECT_EQ(layout_.MarginLeft, 50);
  UpDown* upDown4 = Child<UpDown>("UpDown4");
  for (int i = 0; i < 10; ++i) upDown4->Step(1);
  EXPECT_EQ(Text("EditL"), "60");
  // From 51 up the layout falls back to 15 rather than stopping at 50, while the edit goes on
  // showing what was entered.
  EXPECT_EQ(layout_.MarginLeft, 15);
  const SheetPreviewGeometry& placement = form_->SheetPreviewPlacement();
  // The preview must use the margin in force, so the expected pixels come from 15 mm and not from
  // the 60 in the edit.
  EXPECT_EQ(placement.marginLeft, int(std::nearbyint(15 * double(placement.pixelsPerMm))));
  SetText("EditT", "abc");
  form_->UpdatePrintLayout();
  // Text that is not a number falls back to 15 in the same way and is also left standing in the
  // edit.
  EXPECT_EQ(layout_.MarginTop, 15);
  EXPECT_EQ(Text("EditT"), "abc");
  // Showing again puts the values in force back into the edits.
  form_->FormShow();
  EXPECT_EQ(Text("EditL"), "15");
  EXPECT_EQ(Text("EditT"), "15");
}

TEST_F(FormPrintTest, TheStoredValuesGoInAndComeBack) {
  PrintLayout stored;
  stored.Ed2 = "25";
  stored.SavePictureDialog1 = "/exports/chart.wmf";
  stored.ComboBoxdpi = "300";
  stored.RB_01 = false;
  stored.RB_02 = true;
  stored.NPageLeft2 = 5;
  stored.NPageRight2 = 6;
  stored.NPageTop2 = 7;
  stored.NPageBottom2 = 8;
  stored.Leg_Font_Size = 14;
  stored.Leg_Font_Color = 0xFF;
  stored.Leg_Font_Style = 3;
  stored.Leg_Font_Name = "Liberation Serif";
  stored.Printer_Name = test::TestPrintServer::kQueue;
  form_->ApplyLayout(stored);
  EXPECT_EQ(form_->Printer().Name(), test::TestPrintServer::kQueue);
  // ApplyLayout passes the stored margins on to the page layout at once, so no separate update is
  // needed.
  EXPECT_EQ(layout_.MarginTop, 7);
  EXPECT_FALSE(form_->FirstNameVariant());
  PrintLayout back;
  form_->CollectLayout(back);
  // `back` starts with default values, so a field that CollectLayout forgets shows up as a
  // difference. A new stored setting should get a value here that differs from its default.
  EXPECT_EQ(back, stored);
}

TEST_F(FormPrintTest, AStoredPrinterThatIsNotInstalledLeavesTheSelection) {
  PrintLayout stored;
  stored.Printer_Name = "Gone";
  form_->ApplyLayout(stored);
  EXPECT_EQ(form_->Printer().Name(), test::TestPrintServer::kQueue);
}

TEST_F(FormPrintTest, PrinterSetUpRunsTheSetUpThenTheLayout) {
  bool setUp = false;
  form_->setUpPrinter = [&](QPrinter& printer) {
    setUp = true;
    // The result stands for the user accepting the dialog. It is true only if the form handed over
    // the printer for the test queue.
    return printer.printerName() == test::TestPrintServer::kQueue;
  };
  form_->ButP06Click();
  EXPECT_TRUE(setUp);
  // FormShow was not called, so the size can only come from the layout update that follows the
  // set-up.
  EXPECT_EQ(Text("LabelP2"), "200x287");
  EXPECT_TRUE(messages_.Empty());
}

TEST_F(FormPrintTest, APrinterThatGoesAwayGivesTheLayoutError) {
  form_->FormShow();
  test::PrintServer().RemoveQueue();
  // Puts the queue back when the test ends, also when the ASSERT below returns early. Otherwise
  // the tests that follow would find no printer.
  struct Restore {
    ~Restore() { test::PrintServer().RestoreQueue(); }
  } restore;
  SetText("Edit2", "30");
  SetText("EditL", "20");
  form_->UpdatePrintLayout();
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0],
            (MessageRecorder::Message{MessageRecorder::Message::Error, kMsgPageParamsFailed}));
  // The cell size is applied; the margins and the printer labels keep their values.
  EXPECT_EQ(Text("Label11"), "300x210");
  // The cell size is applied before the printer is asked and the margins after it, so the 20 typed
  // into EditL never reaches the layout.
  EXPECT_EQ(layout_.MarginLeft, 15);
  EXPECT_EQ(Text("LabelP2"), "200x287");
}

TEST_F(FormPrintTest, TheButtonsRunTheirJobsAfterShowingThemselvesReleased) {
  std::vector<std::string> runs;
  form_->SetJobs([&](bool legend) { runs.push_back(legend ? "export legend" : "export chart"); },
                 [&](bool legend) { runs.push_back(legend ? "print legend" : "print chart"); });
  for (const char* name : {"ButP01", "ButP03", "ButP02", "ButP04"}) {
    SkinnedButton* button = Child<SkinnedButton>(name);
    // Emitting clicked skips the mouse handling that would change the face, so the pressed state
    // is set by hand to see the form release it.
    button->SetTag(kButtonPressed);
    emit button->clicked();
    EXPECT_EQ(button->Tag(), kButtonNormal) << name;
  }
  // The names above run out of number order: ButP01 and ButP02 export the chart and the legend,
  // ButP03 and ButP04 print them.
  EXPECT_EQ(runs, (std::vector<std::string>{"export chart", "print chart", "export legend",
                                            "print legend"}));
}

TEST_F(FormPrintTest, TheFontDialogsChoiceBecomesTheLegendFont) {
  form_->chooseFont = [](LegendFontSetting& font) {
    font.name = "Liberation Sans";
    font.points = 9;
    return true;
  };
  form_->ButP05Click();
  EXPECT_EQ(form_->LegendFont().name, "Liberation Sans");
  EXPECT_EQ(form_->LegendFont().points, 9);
  form_->chooseFont = [](LegendFontSetting& font) {
    font.points = 30;
    // A false result means the dialog was cancelled. The callback has already written 30 into its
    // argument, yet the form's font must stay at 9 points.
    return false;
  };
  form_->ButP05Click();
  EXPECT_EQ(form_->LegendFont().points, 9);
}

}  // namespace
}  // namespace kanvista
