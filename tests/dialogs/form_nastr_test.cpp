/*
 * Drives the settings dialog through its named edits and buttons, and checks what reaches the
 * settings, the message recorder and the session's observer. The fixture builds all of these anew
 * for each test. A test must show the form before it types, because showing refills the edits from
 * the settings. The parameterised cases try one edit at a time against its limits, and the tests
 * after them cover the order of the checks, the rounding of the stitch size and cancelling.
 */
#include "dialogs/form_nastr.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/chart_change_recorder.h"
#include "support/message_recorder.h"

namespace kanvista {
namespace {

using test::MessageRecorder;

// In the order in which OK checks the edits. ReportsOnlyTheFirstFailingCheckInOrder pairs this
// array with its refusals by index, so both must change together.
constexpr const char* kEditNames[] = {"EditKoeffWHCells", "EditKrestWH_mm", "Editnitka",
                                      "Edit_PrCol",       "EditMotok_m",    "EditMotok_stoim",
                                      "EditKoeff_pogr"};

class FormNastrTest : public testing::Test {
 protected:
  FormNastrTest() {
    session_.AddObserver(refresh_);
    settings_.nitka = 2;
    settings_.PrCol = 7;
  }

  // Gives null for a name that no line edit in the form has, and Text and Type dereference the
  // result, so they need an existing name.
  QLineEdit* Edit(const char* name) { return form_.findChild<QLineEdit*>(name); }
  QString Text(const char* name) { return Edit(name)->text(); }
  // setText replaces the whole text and is not held back by a validator, so out-of-range and
  // non-numeric texts do reach the checks behind OK.
  void Type(const char* name, const char* text) { Edit(name)->setText(QString::fromUtf8(text)); }
  void Press(const char* button) { form_.findChild<QPushButton*>(button)->click(); }

  // Members are built in this order and destroyed in reverse: the session needs the model and the
  // settings, and the form needs the settings, the session and the recorder.
  ChartSettings settings_;
  ChartModel model_;
  test::ChartChangeRecorder refresh_{test::ChartChangeRecorder::WindowStepNames()};
  ChartSession session_{model_, settings_};
  MessageRecorder messages_;
  TFormNastr form_{settings_, session_, messages_};
};

TEST_F(FormNastrTest, ShowFillsTheEditsFromTheSettings) {
  form_.show();
  EXPECT_EQ(Text("EditKoeffWHCells"), "7");
  EXPECT_EQ(Text("EditKrestWH_mm"), "1,85");
  EXPECT_EQ(Text("Editnitka"), "2");
  EXPECT_EQ(Text("Edit_PrCol"), "7");
  EXPECT_EQ(Text("EditMotok_m"), "48");
  EXPECT_EQ(Text("EditMotok_stoim"), "80");
  EXPECT_EQ(Text("EditKoeff_pogr"), "1");

  // Typed but not confirmed with OK. The second show must drop the 9 and also pick up the -3
  // written to the settings while the form was hidden.
  Type("Editnitka", "9");
  form_.hide();
  settings_.Koeff_pogr = -3;
  form_.show();
  EXPECT_EQ(Text("Editnitka"), "2") << "texts not accepted last time are discarded";
  EXPECT_EQ(Text("EditKoeff_pogr"), "-3");
}

TEST_F(FormNastrTest, CarriesTheComponentsAndCaptions) {
  EXPECT_EQ(form_.windowTitle(), "Настройка");
  EXPECT_EQ(form_.size(), QSize(407, 444));
  for (const char* name : kEditNames) EXPECT_NE(Edit(name), nullptr) << name;
  EXPECT_EQ(form_.findChild<QPushButton*>("Button1")->text(), "Мастер калибровки");
  EXPECT_EQ(form_.findChild<QPushButton*>("Button2")->text(), "OK");
  EXPECT_EQ(form_.findChild<QPushButton*>("Button3")->text(), "Отмена");
}

// One text typed into one edit. The other six keep what show() put there, so those starting values
// must pass their own checks.
struct CheckCase {
  const char* behaviour;
  const char* edit;
  const char* text;
  const char* refusal;  // nothing when accepted
  friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.behaviour; }
};

class FormNastrCheckTest : public FormNastrTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(FormNastrCheckTest, OkAcceptsOnlyValuesInRange) {
  const CheckCase& c = GetParam();
  form_.show();
  Type(c.edit, c.text);
  // Copied after typing and before the click, so the comparisons below isolate what OK itself
  // does.
  const ChartSettings before = settings_;
  Press("Button2");
  if (c.refusal != nullptr) {
    EXPECT_EQ(
        messages_.messages,
        (std::vector<MessageRecorder::Message>{{MessageRecorder::Message::Warning, c.refusal}}));
    EXPECT_TRUE(form_.isVisible()) << "the dialog stays open";
    EXPECT_TRUE(refresh_.steps.empty());
    EXPECT_EQ(settings_.KoeffWHCells, before.KoeffWHCells);
    EXPECT_EQ(settings_.Krest_mm, before.Krest_mm);
    EXPECT_EQ(settings_.Koeff_pogr, before.Koeff_pogr);
  } else {
    EXPECT_TRUE(messages_.Empty()) << messages_.Last();
    EXPECT_EQ(form_.result(), QDialog::Accepted);
    EXPECT_TRUE(refresh_.Recalculated());
  }
}

// Neighbouring values mark the limits: cell factor 2 is refused and 3 accepted, 20 accepted and 21
// refused. The decimal separator is a comma, so "1.88" fails although the number would be in
// range. Unreadable or empty text gets the same message as a value out of range.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormNastrCheckTest,
    testing::Values(
        CheckCase{"cell factor 2 is refused", "EditKoeffWHCells", "2", kMsgKoeffWHCellsInvalid},
        CheckCase{"cell factor 3", "EditKoeffWHCells", "3", nullptr},
        CheckCase{"cell factor 20", "EditKoeffWHCells", "20", nullptr},
        CheckCase{"cell factor 21", "EditKoeffWHCells", "21", kMsgKoeffWHCellsInvalid},
        CheckCase{"cell factor with a fraction", "EditKoeffWHCells", "7,5",
                  kMsgKoeffWHCellsInvalid},
        CheckCase{"stitch with a point", "EditKrestWH_mm", "1.88", kMsgKrestInvalid},
        CheckCase{"stitch with a comma", "EditKrestWH_mm", "1,88", nullptr},
        CheckCase{"stitch with blanks around", "EditKrestWH_mm", "  1,88 ", nullptr},
        CheckCase{"stitch 5", "EditKrestWH_mm", "5", nullptr},
        CheckCase{"stitch 1", "EditKrestWH_mm", "1", nullptr},
        CheckCase{"stitch 5,01", "EditKrestWH_mm", "5,01", kMsgKrestInvalid},
        CheckCase{"stitch 0,99", "EditKrestWH_mm", "0,99", kMsgKrestInvalid},
        CheckCase{"no strands", "Editnitka", "0", kMsgNitkaInvalid},
        CheckCase{"ten strands", "Editnitka", "10", nullptr},
        CheckCase{"eleven strands", "Editnitka", "11", kMsgNitkaInvalid},
        CheckCase{"empty shade percentage", "Edit_PrCol", "", kMsgPrColInvalid},
        CheckCase{"shade percentage 0", "Edit_PrCol", "0", nullptr},
        CheckCase{"shade percentage 51", "Edit_PrCol", "51", kMsgPrColInvalid},
        CheckCase{"skein of 0 m", "EditMotok_m", "0", kMsgMotokInvalid},
        CheckCase{"skein of 1000 m", "EditMotok_m", "1000", nullptr},
        CheckCase{"skein of 1001 m", "EditMotok_m", "1001", kMsgMotokInvalid},
        CheckCase{"skein price 10000", "EditMotok_stoim", "10000", nullptr},
        CheckCase{"skein price 10001", "EditMotok_stoim", "10001", kMsgMotokStoimInvalid},
        CheckCase{"skein price 0", "EditMotok_stoim", "0", kMsgMotokStoimInvalid},
        CheckCase{"error coefficient minus 5", "EditKoeff_pogr", "-5", nullptr},
        CheckCase{"error coefficient minus 6", "EditKoeff_pogr", "-6", kMsgKoeffPogrInvalid},
        CheckCase{"error coefficient 5", "EditKoeff_pogr", "5", nullptr},
        CheckCase{"error coefficient that is no number", "EditKoeff_pogr", "abc",
                  kMsgKoeffPogrInvalid}),
    test::BehaviourName());

TEST_F(FormNastrTest, ReportsOnlyTheFirstFailingCheckInOrder) {
  const char* const refusals[] = {kMsgKoeffWHCellsInvalid, kMsgKrestInvalid, kMsgNitkaInvalid,
                                  kMsgPrColInvalid,        kMsgMotokInvalid, kMsgMotokStoimInvalid,
                                  kMsgKoeffPogrInvalid};
  form_.show();
  // -99 lies outside the range of every edit, so all seven checks would fail at the first click.
  for (const char* name : kEditNames) Type(name, "-99");
  for (std::size_t i = 0; i < 7; ++i) {
    messages_.messages.clear();
    Press("Button2");
    EXPECT_EQ(
        messages_.messages,
        (std::vector<MessageRecorder::Message>{{MessageRecorder::Message::Warning, refusals[i]}}))
        << "check " << i + 1;
    // Corrects just the edit that was refused, so the next click gets one check further. 5 is
    // valid in each of the edits; the stitch size gets 2,5 to pass with a fraction.
    Type(kEditNames[i], i == 1 ? "2,5" : "5");
  }
  // The seventh refusal is still recorded here and would make Empty() fail.
  messages_.messages.clear();
  Press("Button2");
  EXPECT_TRUE(messages_.Empty());
  EXPECT_EQ(form_.result(), QDialog::Accepted);
}

TEST_F(FormNastrTest, OkStoresTheNumbersAsRead) {
  // 100 / 54 is 1.85185..., shown as 1,85. The test leaves that edit alone, yet OK reads it back
  // with the rest and stores exactly 1.85.
  settings_.Krest_mm = 100.0 / 54;  // a calibration to 54 cells in 10 cm
  form_.show();
  Type("EditKoeffWHCells", "12");
  Type("Editnitka", "3");
  Type("Edit_PrCol", "0");
  Type("EditMotok_m", "1000");
  Type("EditMotok_stoim", "1");
  Type("EditKoeff_pogr", "-5");
  Press("Button2");
  EXPECT_EQ(settings_.KoeffWHCells, 12);
  EXPECT_EQ(settings_.Krest_mm, 1.85) << "the edit shows two decimals, and that is what is stored";
  EXPECT_EQ(settings_.nitka, 3);
  EXPECT_EQ(settings_.PrCol, 0);
  EXPECT_EQ(settings_.Motok_m, 1000);
  EXPECT_EQ(settings_.Motok_stoim, 1);
  EXPECT_EQ(settings_.Koeff_pogr, -5);
}

TEST_F(FormNastrTest, CancelStoresNothing) {
  form_.show();
  Type("Editnitka", "9");
  Press("Button3");
  EXPECT_EQ(form_.result(), QDialog::Rejected);
  EXPECT_EQ(settings_.nitka, 2);
  EXPECT_TRUE(refresh_.steps.empty());
}

}  // namespace
}  // namespace kanvista
