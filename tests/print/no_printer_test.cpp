// With a print server that has no printer at all.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "core/chart/chart_model.h"
#include "gui/button_faces.h"
#include "print/form_print.h"
#include "print/print_server_access.h"
#include "support/message_recorder.h"

namespace kanvista {
namespace {

using test::MessageRecorder;

// Showing the form must not depend on a printer: the failure is told in one message, and the
// labels are filled in regardless.
TEST(NoPrinterTest, ShowingTheDialogSaysSoOnceAndStillShowsTheGridSize) {
  KANVISTA_NEED_PRINT_SERVER();
  ChartModel model;
  model.ChartWidth = 100;
  model.ChartHeight = 70;
  PageLayout layout;
  ButtonFaces faces;
  MessageRecorder messages;
  TFormPrint form(model, layout, faces, messages, [] { return ViewToggles(); });
  EXPECT_TRUE(InstalledPrinterNames().empty());
  EXPECT_FALSE(form.Printer().Installed());
  form.findChild<QLineEdit*>("Edit2")->setText("14");
  form.FormShow();
  EXPECT_EQ(messages.messages, (std::vector<MessageRecorder::Message>{
                                   {MessageRecorder::Message::Error, kMsgPageParamsFailed}}));
  // The 14 in the edit field means 1.4 mm: 100 cells give 140 mm and 70 give 98 mm. The printable
  // area has no such source, so it shows as zero.
  EXPECT_EQ(form.findChild<QLabel*>("Label11")->text(), "140x98");
  EXPECT_EQ(form.findChild<QLabel*>("LabelP2")->text(), "0x0");
  EXPECT_EQ(form.findChild<QLabel*>("LabelP1")->text(), "");

  // Cleared so that the comparison below sees just what the click itself reports.
  messages.messages.clear();
  form.ButP06Click();
  EXPECT_EQ(messages.messages, (std::vector<MessageRecorder::Message>{
                                   {MessageRecorder::Message::Warning, kMsgInstallPrinter}}));
}

}  // namespace
}  // namespace kanvista
