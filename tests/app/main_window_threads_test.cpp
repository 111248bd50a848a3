// The thread catalogue, the matching of a built chart into the palette table and the status
// bar, and the dialogs the tool bar opens.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>
#include <cstdio>
#include <ostream>

#include "core/threads/color_table_file.h"
#include "gui/skinned_button.h"
#include "gui/status_panels.h"
#include "support/case_name.h"
#include "wired_main_window.h"

namespace kanvista::test {
namespace {

// Rows of SG_PaleteTable below its header, in palette order.
constexpr int kGreenRow = 0, kRedRow = 1, kWhiteRow = 2;

using WiredThreadsTest = WiredMainWindowTest;

// Tells a cell without an item from one whose text is empty, as in the third column of the red
// row.
QString Cell(QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item ? item->text() : QStringLiteral("<none>");
}

// The picture's three colours give three rows, and the header is not counted among them. The
// values checked cover the whole chain from matched threads to lengths, costs and totals.
TEST_F(WiredThreadsTest, BuiltChartFillsThePaleteTableAndTheTotals) {
  StartWithPicture();
  auto* table = Child<QTableWidget>("SG_PaleteTable");
  ASSERT_EQ(table->rowCount(), 3);
  EXPECT_FALSE(table->isHidden());
  const QStringList header = {"№",       "Оригинал",   "Символ",      "DMC",
                              "цв.DMC",  "Color name", "Назв. цвета", "Anchor",
                              "Площадь", "Метраж",     "Мотков",      "Стоимость"};
  for (int column = 0; column < 12; ++column)
    EXPECT_EQ(table->horizontalHeaderItem(column)->text(), header[column]) << column;
  // The original and DMC colours are equal, so the red matched a thread exactly. Its 70 % is 7 of
  // the chart's 10 cells, and its cost of 0,15 is part of the 0,19 in the status bar.
  const QStringList red = {"2",       "1973960", "",     "1973960",  "321",        "Red",
                           "Красный", "9046",    "70 %", "0,091 м.", "< 0,01 шт.", "0,15"};
  for (int column = 0; column < 12; ++column)
    EXPECT_EQ(Cell(table, kRedRow, column), red[column]) << column;
  EXPECT_EQ(Cell(table, kGreenRow, 4), "700");
  // White is the top left colour and counts as bare canvas, so it has -1 for a colour and dashes
  // for a code.
  EXPECT_EQ(Cell(table, kWhiteRow, 3), "-1");
  EXPECT_EQ(Cell(table, kWhiteRow, 4), "---");

  auto* status = Child<StatusPanels>("StatusBar1");
  EXPECT_EQ(status->PanelText(2), "Стоим.: 0,19");
  EXPECT_EQ(status->PanelText(4), "Общ. 66,4%");
  EXPECT_EQ(Child<QLabel>("LabelPaleteColors")->text(), "Цветов: 3");
  EXPECT_EQ(Child<QLabel>("LabelListW")->text(), "0,9");  // 5 cells of 1,852 mm
  // Two cells of 1,852 mm make 3,704 mm, or 0,37 cm, shown rounded.
  EXPECT_EQ(Child<QLabel>("LabelListH")->text(), "0,4");
}

// None checks the chart as first built; the other two each alter one choice on the finished chart
// and expect it to be matched anew.
enum class Change { None, BrandMadeira, Im15Off };

struct RematchCase {
  const char* behaviour;
  Change change;
  const char* brandHeader;
  const char* redCode;
  // Dashes while white is excluded as canvas, a length once it is counted.
  const char* whiteLength;
  const char* cost;
  friend void PrintTo(const RematchCase& c, std::ostream* os) { *os << c.behaviour; }
};

class WiredRematchTest : public WiredMainWindowTest,
                         public testing::WithParamInterface<RematchCase> {};

TEST_P(WiredRematchTest, ChangesMatchTheThreadsAgain) {
  const RematchCase& c = GetParam();
  StartWithPicture();
  // The brand shown at start is another one, so the index really changes and the box emits its
  // signal; setting the same index would emit nothing.
  if (c.change == Change::BrandMadeira) Child<QComboBox>("CB_VidNitka")->setCurrentIndex(0);
  if (c.change == Change::Im15Off)
    QTest::mouseClick(form.Button(QStringLiteral("Im15")), Qt::LeftButton);
  auto* table = Child<QTableWidget>("SG_PaleteTable");
  EXPECT_EQ(table->horizontalHeaderItem(7)->text(), c.brandHeader);
  EXPECT_EQ(Cell(table, kRedRow, 7), c.redCode);
  // The same for every case: excluding a colour removes its thread, not its share of the area.
  EXPECT_EQ(Cell(table, kWhiteRow, 8), "10 %");
  EXPECT_EQ(Cell(table, kWhiteRow, 9), c.whiteLength);
  EXPECT_EQ(Child<StatusPanels>("StatusBar1")->PanelText(2), c.cost);
}

// With the exclusion off, white's single cell needs 0,013 m, a seventh of red's 0,091 m for seven
// cells, and the total rises from 0,19 to 0,22.
INSTANTIATE_TEST_SUITE_P(
    Cases, WiredRematchTest,
    testing::Values(RematchCase{"the top left colour is bare canvas at first", Change::None,
                                "Anchor", "9046", "---", "Стоим.: 0,19"},
                    RematchCase{"another brand shows its codes", Change::BrandMadeira, "Madeira",
                                "0510", "---", "Стоим.: 0,19"},
                    RematchCase{"the exclusion switched off counts its thread", Change::Im15Off,
                                "Anchor", "9046", "0,013 м.", "Стоим.: 0,22"}),
    BehaviourName());

struct CatalogueSaveCase {
  const char* behaviour;
  bool edited;
  friend void PrintTo(const CatalogueSaveCase& c, std::ostream* os) { *os << c.behaviour; }
};

class WiredCatalogueSaveTest : public WiredMainWindowTest,
                               public testing::WithParamInterface<CatalogueSaveCase> {};

// The file is read after close because that is when an edited catalogue is written.
TEST_P(WiredCatalogueSaveTest, CatalogueIsWrittenOnlyWhenEdited) {
  Start();
  if (GetParam().edited) redPalete.Im16Click();  // "Добавить цвет"
  form.close();
  const std::string bytes = ReadBytes(folders.CatalogueFile());
  if (!GetParam().edited) {
    // Compared byte for byte, so rewriting the same threads in another form would fail too.
    EXPECT_EQ(bytes, TestCatalogue());
    return;
  }
  ColorTableList threads;
  ASSERT_EQ(ParseColorTable(bytes, threads), ColorTableStatus::Loaded);
  // The test catalogue has three threads and the added one makes four. White is at index 0 and the
  // red thread follows it, so the order in the file matters.
  ASSERT_EQ(threads.size(), 4u);
  EXPECT_EQ(threads[0].RgbColor, std::int32_t(kWhite));
  EXPECT_EQ(threads[1].ColorNameRu, "Красный");
  EXPECT_NE(bytes.find("\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, WiredCatalogueSaveTest,
                         testing::Values(CatalogueSaveCase{"unedited keeps its bytes", false},
                                         CatalogueSaveCase{"an added thread is written", true}),
                         BehaviourName());

// Whole leaves the fixture's file alone, Missing deletes it and OneLine overwrites it with a
// single line.
enum class CatalogueFile { Whole, Missing, OneLine };

struct CatalogueLoadCase {
  const char* behaviour;
  CatalogueFile file;
  // Differs from the count when nothing was loaded: the editor keeps one empty row while its label
  // says 0.
  int editorRows;
  const char* editorCount;
  // Builds the expected text from the catalogue's path. Null means that the start must stay
  // silent.
  std::string (*message)(const std::string& path);
  friend void PrintTo(const CatalogueLoadCase& c, std::ostream* os) { *os << c.behaviour; }
};

class WiredCatalogueLoadTest : public WiredMainWindowTest,
                               public testing::WithParamInterface<CatalogueLoadCase> {};

TEST_P(WiredCatalogueLoadTest, EditorShowsTheCatalogueOrItsEmptyRow) {
  const CatalogueLoadCase& c = GetParam();
  // The file has to be changed before Start, which loads it.
  if (c.file == CatalogueFile::Missing) std::remove(folders.CatalogueFile().c_str());
  if (c.file == CatalogueFile::OneLine) WriteBytes(folders.CatalogueFile(), "321\tRed");
  Start();
  EXPECT_EQ(redPalete.SG_ColorTable()->rowCount(), c.editorRows);
  EXPECT_EQ(redPalete.Label6()->text(), c.editorCount);
  if (c.message)
    EXPECT_EQ(messages.Last(), c.message(folders.CatalogueFile()));
  else
    EXPECT_TRUE(messages.Empty()) << messages.Last();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WiredCatalogueLoadTest,
    testing::Values(CatalogueLoadCase{"a catalogue read whole", CatalogueFile::Whole, 3, "3",
                                      nullptr},
                    CatalogueLoadCase{"a missing catalogue", CatalogueFile::Missing, 1, "0",
                                      MsgColorTableMissing},
                    CatalogueLoadCase{"a one line catalogue", CatalogueFile::OneLine, 1, "0",
                                      MsgColorTableDamaged}),
    BehaviourName());

// Ok presses the dialog's own button so that its choices are applied; Cancel rejects the dialog.
enum class ConvertAnswer { Ok, Cancel };

struct ReductionCase {
  const char* behaviour;
  int storedPalette;  // ComboBoxPalete
  ConvertAnswer answer;
  // The expected palette in order, empty when no picture is taken.
  std::vector<ColorValue> palete;
  std::vector<std::string> messages;
  friend void PrintTo(const ReductionCase& c, std::ostream* os) { *os << c.behaviour; }
};

class WiredReductionTest : public WiredMainWindowTest,
                           public testing::WithParamInterface<ReductionCase> {};

TEST_P(WiredReductionTest, PictureOfManyMapColoursGoesThroughTheReductionDialog) {
  const ReductionCase& c = GetParam();
  StoredLayout layout;
  layout.FormConvert.ComboBoxPalete = c.storedPalette;
  // Stored before Start so that the dialog later opens with this palette choice.
  StoreSettings(ChartSettings(), "", layout);
  form.pictureToOpen = folders.Path("pictures/many.gif");
  WriteBytes(*form.pictureToOpen, TestPictureGif(64));
  Start();

  // Must exist before the click, which does not return until the modal dialog has been answered.
  // The names it has seen then prove that this dialog, and no other, came up.
  ModalAnswer dialog([&c](QDialog& shown) {
    if (c.answer == ConvertAnswer::Ok)
      shown.findChild<QPushButton*>(QStringLiteral("Button2"))->click();  // "OK"
    else
      shown.reject();
  });
  emit form.Button(QStringLiteral("Im01"))->clicked();
  EXPECT_EQ(dialog.seen, std::vector<std::string>{"TFormConvert"});
  std::vector<ColorValue> palete;
  for (const TPaleteItem& item : form.Model().PaleteItems) palete.push_back(item.Color);
  EXPECT_EQ(palete, c.palete);
  std::vector<std::string> texts;
  // Only the texts are compared, not the kinds of message.
  for (const MessageRecorder::Message& message : messages.messages) texts.push_back(message.text);
  EXPECT_EQ(texts, c.messages);
}

// The same picture gives three results: its own three colours, white and black only, or an empty
// palette with one message after cancelling.
INSTANTIATE_TEST_SUITE_P(
    Cases, WiredReductionTest,
    testing::Values(ReductionCase{"the optimised palette keeps the three colours",
                                  6,
                                  ConvertAnswer::Ok,
                                  {kGreen, kRed, kWhite},
                                  {}},
                    ReductionCase{"a stored monochrome choice leaves black and white",
                                  3,
                                  ConvertAnswer::Ok,
                                  {kWhite, kBlack},
                                  {}},
                    ReductionCase{"a cancelled reduction takes no picture",
                                  6,
                                  ConvertAnswer::Cancel,
                                  {},
                                  {kMsgPictureNotLoaded}}),
    BehaviourName());

TEST_F(WiredThreadsTest, ClosingTheEditorMatchesTheEditedCatalogue) {
  StartWithPicture();
  ModalAnswer editor([this](QDialog& dialog) {
    // The edit is made while the editor is open, and the chart's table is read after it has
    // closed. The new name can only get there if the threads are matched again.
    redPalete.SG_ColorTableSetEditText(3, 1, QStringLiteral("Scarlet"));  // ColorName of 321
    dialog.accept();
  });
  emit form.Button(QStringLiteral("Im03"))->clicked();
  EXPECT_EQ(editor.seen, std::vector<std::string>{"TFormRedPalete"});
  EXPECT_EQ(Cell(Child<QTableWidget>("SG_PaleteTable"), kRedRow, 5), "Scarlet");
  EXPECT_TRUE(form.Model().ColorTableModified);
}

TEST_F(WiredThreadsTest, SettingsDialogOkRecalculatesTheChart) {
  StartWithPicture();
  ModalAnswer dialog([this](QDialog&) {
    nastr.findChild<QLineEdit*>(QStringLiteral("Editnitka"))->setText(QStringLiteral("4"));
    nastr.Button2Click();  // "OK"
  });
  emit form.Button(QStringLiteral("Im04"))->clicked();
  EXPECT_EQ(dialog.seen, std::vector<std::string>{"TFormNastr"});
  EXPECT_EQ(form.Settings().nitka, 4);
  // Up from 0,091 m. The length is doubled before rounding, which is why it reads 0,181 and not
  // 0,182.
  EXPECT_EQ(Cell(Child<QTableWidget>("SG_PaleteTable"), kRedRow, 9), "0,181 м.");
}

// Finishing the wizard with no picture gives one warning and one request to open a file, both
// compared as whole lists. That request is cancelled, so the list size stays at 0,0 and the wizard
// still closes.
TEST_F(WiredThreadsTest, WizardDoneWithoutAPictureWarnsAndOffersTheOpenDialog) {
  Start();
  ModalAnswer wizard([this](QDialog&) { kalibr.Button3Click(); });  // "Готово"
  emit form.Button(QStringLiteral("Im05"))->clicked();
  EXPECT_EQ(wizard.seen, std::vector<std::string>{"TFormKalibr"});
  EXPECT_EQ(messages.messages, (std::vector<MessageRecorder::Message>{
                                   {MessageRecorder::Message::Warning, kMsgLoadPictureFirst}}));
  EXPECT_EQ(form.steps, std::vector<std::string>{"open dialog"});
  EXPECT_EQ(Child<QLabel>("LabelListW")->text(), "0,0");
  EXPECT_FALSE(kalibr.isVisible());
}

}  // namespace
}  // namespace kanvista::test
