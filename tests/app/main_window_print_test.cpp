// Im08 opens the print dialog once a picture is loaded.
#include <gtest/gtest.h>

#include <QLabel>

#include "app/main_window.h"
#include "gui/skinned_button.h"
#include "print/form_print.h"
#include "support/message_recorder.h"
#include "wired_main_window.h"

namespace kanvista {
namespace {

class MainWindowPrintTest : public testing::Test {
 protected:
  MainWindowPrintTest() {
    form.SetMessenger(&messages);
    // Five dialog slots are passed and the print dialog is the last; the others stay null because
    // these tests don't open them.
    form.AttachDialogs({nullptr, nullptr, nullptr, nullptr, &formPrint});
  }
  // Emits the signal directly, so the window needn't be shown or the button hit with a mouse.
  void ClickIm08() { emit form.Button(QStringLiteral("Im08"))->clicked(); }

  // The order of these members matters: formPrint is built from form and messages, so it comes
  // after them and is destroyed before them.
  TForm1 form;
  test::MessageRecorder messages;
  TFormPrint formPrint{form.Model(),
                       form.PrintLayoutState(),
                       form.Faces(),
                       messages,
                       [this] { return form.CurrentViewToggles(); },
                       &form};
};

TEST_F(MainWindowPrintTest, WithoutAPictureIm08WarnsAndOpensNothing) {
  // Has to exist before the click, as its list records the modal dialogs that the click opens;
  // here it must stay empty.
  test::ModalAnswer answer;
  ClickIm08();
  EXPECT_EQ(messages.messages,
            (std::vector<test::MessageRecorder::Message>{
                {test::MessageRecorder::Message::Warning, kMsgLoadPictureFirst}}));
  EXPECT_TRUE(answer.seen.empty());
}

TEST_F(MainWindowPrintTest, WithAPictureIm08ShowsThePrintDialog) {
  Raster picture(3, 2);
  picture.Set(0, 0, kWhite);
  ASSERT_TRUE(form.Session().TakePicture(picture, "/p.bmp", messages));
  messages.messages.clear();
  test::ModalAnswer answer;
  ClickIm08();
  EXPECT_EQ(answer.seen, (std::vector<std::string>{"TFormPrint"}));
  // The 3 x 2 picture at 2 mm a cell: 3 * 2 = 6 and 2 * 2 = 4.
  EXPECT_EQ(formPrint.findChild<QLabel*>("Label11")->text().toStdString(),
            "6x4");  // Edit2 starts at 20: 2,0 mm cells
}

}  // namespace
}  // namespace kanvista
