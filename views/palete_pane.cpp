/*
 * Builds the palette table and the side panel with the brand list, colour strip, replace buttons
 * and status bar, and keeps them in step with the chart session. User actions go to the session as
 * calls or out as signals, and the display is brought up to date in ChartChanged. Entry numbers
 * count from 1 and are checked against the palette before use, as there may be no selection.
 * Symbols and messenger may be absent: without symbols the colour box stays plain, without a
 * messenger the replace actions do nothing.
 */
#include "views/palete_pane.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

#include <QColorDialog>
#include <QPainter>

#include "core/base/messenger.h"
#include "core/text/number_format.h"
#include "gui/qpainter_surface.h"
#include "gui/qt_color.h"
#include "gui/skinned_button.h"
#include "gui/status_panels.h"
#include "views/palete_strip.h"
#include "views/palete_table_drawing.h"
#include "views/symbol_set.h"

namespace kanvista {

PaletePane::PaletePane(ChartSession& session, ButtonFaces& faces, const HoverWatch& watch)
    : session_(session) {
  setObjectName(QStringLiteral("P_PaleteTable"));
  setMinimumSize(632, 140);
  QHBoxLayout* layout = Row(this);

  sgPaleteTable_ = new QTableWidget(0, 12, this);
  sgPaleteTable_->setObjectName(QStringLiteral("SG_PaleteTable"));
  // Every cell is drawn by the table's own rules, the header row too.
  sgPaleteTable_->setHorizontalHeader(new PaleteHeaderView(sgPaleteTable_));
  sgPaleteTable_->horizontalHeader()->setFixedHeight(19);
  delegate_ = new PaleteTableDelegate(sgPaleteTable_);
  sgPaleteTable_->setItemDelegate(delegate_);
  sgPaleteTable_->setSelectionMode(QAbstractItemView::SingleSelection);
  sgPaleteTable_->setSelectionBehavior(QAbstractItemView::SelectItems);
  sgPaleteTable_->setHorizontalHeaderLabels(
      {QStringLiteral("№"), QStringLiteral("Оригинал"), QStringLiteral("Символ"),
       QStringLiteral("DMC"), QStringLiteral("цв.DMC"), QStringLiteral("Color name"),
       QStringLiteral("Назв. цвета"), QStringLiteral("Anchor"), QStringLiteral("Площадь"),
       QStringLiteral("Метраж"), QStringLiteral("Мотков"), QStringLiteral("Стоимость")});
  // A default-constructed layout supplies the starting widths; ApplyLayout puts the stored ones in
  // their place.
  const PaleteTableLayout designed;
  // The stored widths go down to 10 pixels, below what the style would allow.
  sgPaleteTable_->horizontalHeader()->setMinimumSectionSize(10);
  for (int column = 0; column < 12; ++column)
    sgPaleteTable_->setColumnWidth(column, designed.C[std::size_t(column)]);
  sgPaleteTable_->verticalHeader()->hide();
  sgPaleteTable_->verticalHeader()->setDefaultSectionSize(19);
  sgPaleteTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgPaleteTable_->hide();  // until the first picture is loaded
  layout->addWidget(sgPaleteTable_, 1);
  layout->addStretch(0);
  watch(sgPaleteTable_->viewport(), true);

  QWidget* panel = MakePanel("PanelPalete", this);
  panel->setFixedWidth(180);
  QVBoxLayout* column = Column(panel);

  QWidget* band = new QWidget(panel);
  band->setFixedHeight(45);
  auto* bandLayout = new QVBoxLayout(band);
  bandLayout->setContentsMargins(4, 2, 4, 2);
  bandLayout->setSpacing(2);
  auto* brandRow = new QHBoxLayout;
  brandRow->addWidget(MakeLabel("LabelAnalog", QStringLiteral("Аналог:"), band));
  // The order of the list matters: BrandIndex and the saved layout both refer to a brand by its
  // position, so a reordering would change what a stored index selects.
  cbVidNitka_ =
      MakeList("CB_VidNitka",
               {QStringLiteral("Madeira"), QStringLiteral("Anchor"), QStringLiteral("Mayflower"),
                QStringLiteral("J&P Coats"), QStringLiteral("СПб"),
                QStringLiteral("Китай (Bestex)"), QStringLiteral("Гамма")},
               1, band);
  brandRow->addWidget(cbVidNitka_, 1);
  bandLayout->addLayout(brandRow);
  labelPaleteColors_ = MakeLabel("LabelPaleteColors", QStringLiteral("Цветов: 0"), band);
  QFont bold = labelPaleteColors_->font();
  bold.setBold(true);
  labelPaleteColors_->setFont(bold);
  bandLayout->addWidget(labelPaleteColors_);
  column->addWidget(band);

  imagePalete_ = new PaleteStrip(session_.Model());
  scrollBoxPalete_ = MakeScrollBox("ScrollBoxPalete", imagePalete_, panel);
  scrollBoxPalete_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  column->addWidget(scrollBoxPalete_, 1);

  QWidget* buttons = MakePanel("Panel2", panel);
  buttons->setFixedHeight(26);
  QHBoxLayout* buttonRow = Row(buttons, 4, 4);
  imageTekSxCombo_ = MakeLabel("ImageTekSxCombo", QString(), buttons);
  imageTekSxCombo_->setFixedSize(20, 20);
  buttonRow->addWidget(imageTekSxCombo_);
  butM01_ = new SkinnedButton(faces, 20, buttons);
  butM02_ = new SkinnedButton(faces, 21, buttons);
  buttonRow->addWidget(butM01_);
  buttonRow->addWidget(butM02_);
  buttonRow->addStretch(1);
  column->addWidget(buttons);

  // ShowSelectedColor fills these panels by index: 0 the entry's own colour, 1 the matched
  // thread's colour, 2 their similarity in percent.
  statusBarPalete_ = new StatusPanels({{52, true}, {52, true}, {50, false}}, panel);
  statusBarPalete_->setObjectName(QStringLiteral("StatusBarPalete"));
  column->addWidget(statusBarPalete_);
  layout->addWidget(panel);

  watch(imagePalete_, false);
  watch(statusBarPalete_, false);
  // The labels are widgets of their own lying over the bar, so each is handed to the watch as
  // well.
  for (QLabel* label : statusBarPalete_->findChildren<QLabel*>()) watch(label, false);
  watch(labelPaleteColors_, false);
  watch(buttons, false);

  // Connected after the list is filled, so setting it up sends no BrandChanged.
  connect(cbVidNitka_, &QComboBox::currentIndexChanged, this, &PaletePane::BrandChanged);
  connect(imagePalete_, &PaleteStrip::swatchPressed, this,
          [this](int number) { session_.SelectPalete(number); });
  connect(imagePalete_, &PaleteStrip::doubleClicked, this, &PaletePane::ReplaceThroughDialog);
  connect(butM01_, &SkinnedButton::clicked, this, &PaletePane::ButM01Click);
  connect(butM02_, &SkinnedButton::clicked, this, &PaletePane::ButM02Click);
  // Registered last, so that a notification finds every widget in place.
  session_.AddObserver(*this);
}

// Only the pointer is kept, so the set must outlive its use here; null is accepted and tested in
// ShowSelectedColor.
void PaletePane::SetSymbols(const SymbolSet* symbols) {
  symbols_ = symbols;
  delegate_->SetSymbols(symbols);
  sgPaleteTable_->viewport()->update();
}

int PaletePane::BrandIndex() const { return cbVidNitka_->currentIndex(); }

// One call may carry several changes. The reset for a new picture comes first, since the later
// steps write texts into the same panels and colour box it clears.
void PaletePane::ChartChanged(ChartChanges changes) {
  const ChartModel& model = session_.Model();
  if (changes.Has(ChartChange::Picture)) {
    scrollBoxPalete_->verticalScrollBar()->setValue(0);
    for (int panel = 0; panel < statusBarPalete_->PanelCount(); ++panel)
      statusBarPalete_->SetPanelText(panel, QString());
    sgPaleteTable_->show();
    imageTekSxCombo_->clear();
  }
  // Matching leaves the texts alone while there is no palette.
  if (changes.Has(ChartChange::Matching) && !model.PaleteItems.empty())
    ShowPaleteTableTexts(session_.Texts());
  // The count follows the Cells change, not Palete, so a notification with Palete alone leaves the
  // label as it was.
  if (changes.Has(ChartChange::Cells))
    labelPaleteColors_->setText(QStringLiteral("Цветов: ") +
                                QString::number(model.PaleteItems.size()));
  // Repainted on every notification whatever its flags, because the selection and texts both
  // affect how cells are drawn.
  sgPaleteTable_->viewport()->update();
  // The strip after the table, as a replacement repaints them.
  if (changes.Has(ChartChange::Palete) || changes.Has(ChartChange::Matching) ||
      changes.Has(ChartChange::Selection)) {
    imagePalete_->Refresh();
    // With an empty palette the panels and the colour box are left alone; after a new picture that
    // means blank.
    if (!model.PaleteItems.empty()) ShowSelectedColor();
  }
}

void PaletePane::ShowSelectedColor() {
  const ChartModel& model = session_.Model();
  const int number = model.SelectedPaleteNumber;
  // A number of 0 or one past the end returns early, leaving what was shown before. The test for <
  // 1 must come first, as a negative number turned into size_t would be huge.
  if (number < 1 || std::size_t(number) > model.PaleteItems.size()) return;
  const TPaleteItem& entry = model.PaleteItems[std::size_t(number) - 1];
  statusBarPalete_->SetPanelText(
      0, QStringLiteral("#") + QString::fromStdString(ColorToHex(entry.Color)));
  // Both thread panels are emptied when nothing matched, or they would go on showing the thread of
  // the entry selected before.
  if (entry.ThreadColor == kNoColor) {
    statusBarPalete_->SetPanelText(1, QString());
    statusBarPalete_->SetPanelText(2, QString());
  } else {
    statusBarPalete_->SetPanelText(
        1, QStringLiteral("#") + QString::fromStdString(ColorToHex(ColorValue(entry.ThreadColor))));
    statusBarPalete_->SetPanelText(
        2, QStringLiteral("Схож.: ") + QString::fromStdString(FormatFixed(entry.Similarity, 5, 1)) +
               QStringLiteral("%"));
  }
  // The pixmap is built afresh: the entry's colour fills it first, and the symbol is then drawn
  // over it.
  QPixmap box(imageTekSxCombo_->size());
  box.fill(ToQColor(std::int32_t(entry.Color)));
  if (symbols_) {
    // The black digits on a light colour, the white ones on a dark colour.
    const auto& symbol = SymbolPicture(*symbols_, number - 1, true, entry.Brightness);
    // An entry without a symbol picture still gets its plain colour box.
    if (symbol) {
      QPainter painter(&box);
      DrawPicture(painter, *symbol, QRectF(0, 0, box.width(), box.height()));
    }
  }
  imageTekSxCombo_->setPixmap(box);
}

// The button is released before the dialog opens, since ReplaceThroughDialog returns only once the
// dialog has closed.
void PaletePane::ButM01Click() {
  butM01_->ButtonRelease();
  ReplaceThroughDialog();
}

// A colour the dialog cannot give, or a failure while replacing, is passed over silently.
void PaletePane::ReplaceThroughDialog() {
  ChartModel& model = session_.Model();
  if (!messenger_ || !CheckChartLoaded(model, messenger_())) return;
  // Only the number is carried across the dialog, not a reference to the entry, because exec()
  // runs an event loop in which other code can act on the chart.
  const int number = model.SelectedPaleteNumber;
  if (number < 1 || std::size_t(number) > model.PaleteItems.size()) return;
  // The dialog keeps the colour it was last given or gave, which the settings remember.
  colorDialogColor_ = ToQColor(std::int32_t(model.PaleteItems[std::size_t(number) - 1].Color));
  // The dialog opens on the entry's present colour. As this was stored in colorDialogColor_
  // beforehand, cancelling still leaves that colour to be saved by CollectLayout.
  QColorDialog dialog(colorDialogColor_, this);
  dialog.setObjectName(QStringLiteral("ColorDialogPalete"));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return;
  const QColor chosen = dialog.selectedColor();
  // An invalid colour is turned away before it can overwrite the remembered one.
  if (!chosen.isValid()) return;
  colorDialogColor_ = chosen;
  try {
    session_.ReplacePaleteColor(number, ColorValue(ToColorValue(chosen)));
  } catch (const std::exception&) {
  }
}

// Takes the matched thread's colour for the selected entry without a dialog, under the same checks
// as ReplaceThroughDialog.
void PaletePane::ButM02Click() {
  butM02_->ButtonRelease();
  ChartModel& model = session_.Model();
  if (!messenger_ || !CheckChartLoaded(model, messenger_())) return;
  const int number = model.SelectedPaleteNumber;
  if (number < 1 || std::size_t(number) > model.PaleteItems.size()) return;
  const TPaleteItem& entry = model.PaleteItems[std::size_t(number) - 1];
  // Tested before the conversion to ColorValue below, so that the mark for no thread is never
  // passed on as a colour.
  if (entry.ThreadColor == kNoColor) {
    messenger_().Warning(kMsgNoSimilarThread);
    return;
  }
  try {
    // The conversion makes a separate value before the call, so the argument does not depend on
    // the entry staying in place while the palette is changed.
    session_.ReplacePaleteColor(number, ColorValue(entry.ThreadColor));
  } catch (const std::exception&) {
  }
}

// SG_PaleteTable counts its rows the way the texts do: row 0 is the header and row i + 1
// palette entry i. In the QTableWidget that is the horizontal header and row i. The cells
// keep the texts as they are, for the legend to read back.
void PaletePane::ShowPaleteTableTexts(const PaleteTableTexts& texts) {
  // Without even a header row the table keeps its contents; the return also keeps the entry count
  // below from becoming -1.
  if (texts.rows.empty()) return;
  const int entries = int(texts.rows.size()) - 1;
  // Five text rows make four table rows. Shrinking deletes the items of the dropped rows, and
  // growing adds rows whose cells have no item yet, which is why items are looked up before use
  // below.
  sgPaleteTable_->setRowCount(entries);
  const PaleteTableRow& header = texts.rows[0];
  for (int column = 0; column < kPaleteTableColumns; ++column) {
    const QString text = QString::fromStdString(header[std::size_t(column)]);
    // Existing items are reused and only missing ones created; the table takes ownership of each
    // item it is given.
    if (QTableWidgetItem* item = sgPaleteTable_->horizontalHeaderItem(column))
      item->setText(text);
    else
      sgPaleteTable_->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
  }
  for (int row = 0; row < entries; ++row) {
    // The + 1 skips the header, so table row 0 shows texts.rows[1], the first palette entry.
    const PaleteTableRow& cells = texts.rows[std::size_t(row) + 1];
    for (int column = 0; column < kPaleteTableColumns; ++column) {
      const QString text = QString::fromStdString(cells[std::size_t(column)]);
      if (QTableWidgetItem* item = sgPaleteTable_->item(row, column))
        item->setText(text);
      else
        sgPaleteTable_->setItem(row, column, new QTableWidgetItem(text));
    }
  }
}

// Writes only the brand index, the dialog colour and the column widths; the other fields of main
// keep what the caller put there.
void PaletePane::CollectLayout(MainWindowLayout& main, PaleteTableLayout& table) const {
  main.CB_VidNitka = cbVidNitka_->currentIndex();
  main.ColorDialogPalete = ToColorValue(colorDialogColor_);
  // Sized to the table first, so the indexed writes below stay in range whatever length the list
  // came with.
  table.C.resize(std::size_t(sgPaleteTable_->columnCount()));
  for (int column = 0; column < sgPaleteTable_->columnCount(); ++column)
    table.C[std::size_t(column)] = sgPaleteTable_->columnWidth(column);
}

void PaletePane::ApplyLayout(const MainWindowLayout& main, const PaleteTableLayout& table) {
  // A different index makes the combo box emit its change signal, so applying a layout can send
  // BrandChanged just as a user's choice does.
  cbVidNitka_->setCurrentIndex(main.CB_VidNitka);
  colorDialogColor_ = ToQColor(main.ColorDialogPalete);
  const std::vector<std::int32_t>& widths = table.C;
  // The stored list may differ in length from the table: columns beyond its end keep their present
  // width, and surplus widths are ignored.
  for (int column = 0; column < sgPaleteTable_->columnCount(); ++column)
    if (std::size_t(column) < widths.size())
      sgPaleteTable_->setColumnWidth(column, widths[std::size_t(column)]);
}

}  // namespace kanvista
