/*
 * Edits the thread catalogue in place, with ColorTable as the single source and the grid as a view
 * of it. The delegate paints and loads its editor straight from ColorTable, and each keystroke,
 * chosen colour, insertion or deletion changes ColorTable at once and sets ColorTableModified. The
 * texts held by the grid's own items may therefore lag behind without being seen.
 * FillColorTableGrid has to run after the catalogue is replaced, since it brings the row count,
 * row numbers and total in line. Closing the dialog emits finished, which leads through FormHide
 * to the thread matching callback.
 */
#include "dialogs/form_red_palete.h"

#include <QColorDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "core/base/messenger.h"
#include "core/chart/chart_model.h"
#include "core/chart/chart_threads.h"
#include "core/threads/color_table_file.h"
#include "gui/qt_color.h"
#include "gui/skinned_button.h"

namespace kanvista {
namespace {

// The 1000 here and the 32 below are plain text; they have to be changed along with kMaxThreads
// and kMinThreads.
constexpr const char* kMsgTooManyThreads =
    "Максимальное количество цветов и оттенков в таблице - 1000.";
constexpr const char* kMsgTooFewThreads =
    "Минимальное количество цветов и оттенков в таблице - 32.";

// Header texts by catalogue column; 0, 1 and 12 have none.
constexpr std::array<const char*, TFormRedPalete::kColumnCount> kHeaders = {
    "",          "",    "DMC", "ColorName",      "Название цвета", "Madeira", "Anchor",
    "Mayflower", "J&P", "СПб", "Китай (Bestex)", "Гамма",          ""};

// Widths the settings store falls back to, by catalogue column.
constexpr std::array<int, TFormRedPalete::kColumnCount> kDefaultWidths = {
    30, 20, 40, 120, 185, 64, 64, 64, 64, 64, 64, 64, 10};

// The column constants count as the catalogue does, so calls into Qt take them minus one.
constexpr int kSwatchColumn = 1;
constexpr int kDmcColumn = 2;
constexpr int kRowHeight = 19;
// Distance from the window's right edge to the left edge of the 75 pixel wide button1_, which
// leaves 37 pixels to its right. The notes' margin uses it as well.
constexpr int kButton1FromRight = 112;
const QColor kTextBlue(0, 0, 183);
const QColor kCrossGrey(128, 128, 128);
const QColor kLightBeige(245, 240, 220);

// The text field shown in catalogue columns 3 to 11; nullptr for the others.
std::string* TextField(TColorTable& thread, int column) {
  // The order must follow the columns: column 3 takes fields[0], ColorName, and column 11 takes
  // fields[8], Gamma. The pointers lead into the given thread, so they are valid only while it
  // stays where it is in the table.
  std::string* const fields[] = {&thread.ColorName, &thread.ColorNameRu, &thread.Madeira,
                                 &thread.Anchor,    &thread.Mayflower,   &thread.JPCoats,
                                 &thread.SPb,       &thread.Bestex,      &thread.Gamma};
  return column >= 3 && column <= 11 ? fields[column - 3] : nullptr;
}

const std::string* TextField(const TColorTable& thread, int column) {
  // The cast only lets both overloads share one list; the other overload just takes addresses, and
  // the result is const again.
  return TextField(const_cast<TColorTable&>(thread), column);
}

// The table: typing in the swatch column edits the DMC column, a double-click there is the
// colour dialog's, and rows without a thread are not edited.
class ColorTableGrid : public QTableWidget {
 public:
  ColorTableGrid(TFormRedPalete& form, QWidget* parent) : QTableWidget(parent), form_(&form) {}
  // The form is going away; from now on nothing is edited.
  void Detach() { form_ = nullptr; }

 protected:
  // Every attempt to start editing comes through here, and returning false means that no editor
  // opens.
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    // A trigger that is not enabled starts no editor in the base class either, but the base still
    // gets to handle the event.
    if (!index.isValid() || !(editTriggers() & trigger))
      return QTableWidget::edit(index, trigger, event);
    // An empty catalogue still shows one row; its index 0 is not below size 0, so it is refused
    // here.
    if (!form_ || index.row() >= int(form_->Model().ColorTable.size())) return false;
    if (index.column() + 1 != kSwatchColumn) return QTableWidget::edit(index, trigger, event);
    // The doubleClicked signal brings up the colour dialog through SG_ColorTableDblClick; an
    // editor must not open as well.
    if (trigger == DoubleClicked) return false;
    const QModelIndex dmc = model()->index(index.row(), kDmcColumn - 1);
    // The current cell moves along so that it matches the cell being edited. The event is passed
    // on too, so the key that started the editing ends up in the editor.
    setCurrentIndex(dmc);
    return QTableWidget::edit(dmc, trigger, event);
  }

 private:
  TFormRedPalete* form_;
};

// Header row: bold, centred, but from the left edge when wider than its column so that its
// beginning stays visible.
class ColorTableHeader : public QHeaderView {
 public:
  explicit ColorTableHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    painter->save();
    // Left-aligned text may run past the section; the clip keeps it out of the next column's
    // header.
    painter->setClipRect(rect);
    painter->fillRect(rect, palette().color(QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    // Each section draws just its right and bottom edge, so neighbours do not double the line
    // between them.
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    QFont bold = font();
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(palette().color(QPalette::ButtonText));
    const QString text = model()->headerData(logicalIndex, Qt::Horizontal).toString();
    // Measured in the bold font that is drawn. A text of 80 pixels in a column of 64 loses 16 at
    // its end this way, whereas centring would cut 8 from each side.
    const bool wide = QFontMetrics(bold).horizontalAdvance(text) > rect.width();
    painter->drawText(rect.adjusted(0, 2, 0, 0),
                      (wide ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop | Qt::TextSingleLine,
                      text);
    painter->restore();
  }
};

// Draws every cell from ColorTable and runs the in-place editor through the form's handlers.
class ColorTableDelegate : public QStyledItemDelegate {
 public:
  ColorTableDelegate(TFormRedPalete& form, QObject* parent)
      : QStyledItemDelegate(parent), form_(&form) {}
  // The form is going away; an editor still open commits into the grid alone.
  void Detach() { form_ = nullptr; }

  // Replaces the base painting completely and never looks at the item's text, so a change in
  // ColorTable shows after a mere repaint. Column 12 has no catalogue field and gets its
  // background only.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const int column = index.column() + 1;
    const int row = index.row() + 1;
    const QRect rect = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, selected ? option.palette.color(QPalette::Highlight) : Qt::white);

    // Rows without a thread, like the one row of an empty catalogue, stop at the background, and
    // so does every row after Detach.
    if (form_ && row <= int(form_->Model().ColorTable.size())) {
      const ColorTableList& table = form_->Model().ColorTable;
      const TColorTable& thread = table[std::size_t(row - 1)];
      // A negative DMC number leaves the swatch cell plain. Otherwise a negative RgbColor stands
      // for no colour and is drawn as a grey cross.
      if (column == kSwatchColumn && thread.DmcNumber >= 0) {
        if (thread.RgbColor < 0) {
          painter->setPen(kCrossGrey);
          painter->drawLine(rect.left() + 3, rect.top() + 3, rect.right() - 3, rect.bottom() - 3);
          painter->drawLine(rect.right() - 3, rect.top() + 3, rect.left() + 3, rect.bottom() - 3);
        } else {
          // Painted over the selection background, so the thread's colour stays visible in a
          // selected cell.
          painter->fillRect(rect, ToQColor(thread.RgbColor));
        }
      }
      QString text;
      Qt::Alignment alignment = Qt::AlignHCenter;
      if (column == kDmcColumn) {
        text = QString::number(thread.DmcNumber);
      } else if (const std::string* field = TextField(thread, column)) {
        text = QString::fromStdString(*field);
        if (column == 3 || column == 4) alignment = Qt::AlignLeft;
      }
      if (!text.isEmpty()) {
        painter->setFont(option.font);
        // Selection takes precedence over the blue of the two name columns, which would be hard to
        // read on the highlight.
        painter->setPen(selected                     ? QColor(Qt::white)
                        : column == 3 || column == 4 ? kTextBlue
                                                     : QColor(Qt::black));
        painter->drawText(rect.adjusted(0, 2, 0, 0), alignment | Qt::AlignTop | Qt::TextSingleLine,
                          text);
      }
    }
    painter->restore();
  }

  // Column and row are fixed when the editor is created, so it writes to that position for as long
  // as it is open. The connection ends with the editor, which is its context object.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    const int column = index.column() + 1;
    const int row = index.row() + 1;
    TFormRedPalete* form = form_;
    if (form)
      QObject::connect(editor, &QLineEdit::textEdited, editor,
                       [form, column, row](const QString& text) {
                         form->SG_ColorTableSetEditText(column, row, text);
                       });
    return editor;
  }

  // Loads from ColorTable instead of the item, because insertions and deletions shift the threads
  // but leave the item texts in their rows.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (form_)
      static_cast<QLineEdit*>(editor)->setText(
          form_->SG_ColorTableGetEditText(index.column() + 1, index.row() + 1));
  }

  // The grid's own cell text keeps what was typed; ColorTable was changed as it was typed.
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    model->setData(index, static_cast<QLineEdit*>(editor)->text());
  }

 private:
  TFormRedPalete* form_;
};

// ColorDialog1, created at the first use.
class DialogColorChooser : public ColorChooser {
 public:
  explicit DialogColorChooser(QWidget* parent) : parent_(parent) {}
  // `color` is written only after a confirmation; on cancel the caller's value is untouched.
  bool Execute(QColor& color) override {
    if (!dialog_) {
      // Owned by the parent widget, so this class does not delete it.
      dialog_ = new QColorDialog(parent_);
      dialog_->setObjectName("ColorDialog1");
    }
    dialog_->setCurrentColor(color);
    if (dialog_->exec() != QDialog::Accepted) return false;
    color = dialog_->selectedColor();
    return true;
  }

 private:
  QWidget* parent_;
  // Null until the first Execute; later calls reuse the same dialog.
  QColorDialog* dialog_ = nullptr;
};

}  // namespace

// ownFaces_ is declared before faces_ and so is built first; faces_ may then refer to it when no
// faces were given. Swapping the two members would make that reference read an unbuilt pointer.
TFormRedPalete::TFormRedPalete(ChartModel& model, Messenger& messenger, QWidget* parent,
                               ButtonFaces* faces)
    : QDialog(parent),
      model_(model),
      messenger_(messenger),
      ownFaces_(faces ? nullptr : std::make_unique<ButtonFaces>()),
      faces_(faces ? *faces : *ownFaces_) {
  setObjectName("TFormRedPalete");
  setWindowTitle("Редактор таблицы цветов");
  setMinimumSize(650, 280);
  resize(800, 350);
  setSizeGripEnabled(true);
  QPalette beige = palette();
  beige.setColor(QPalette::Window, kLightBeige);
  setPalette(beige);
  setAutoFillBackground(true);
  // Kept even while another chooser is in use, so that SetColorChooser(nullptr) can return to it.
  ownChooser_ = std::make_unique<DialogColorChooser>(this);
  chooser_ = ownChooser_.get();

  auto* panel2 = new QWidget(this);
  panel2->setObjectName("Panel2");
  auto* top = new QHBoxLayout(panel2);
  top->addWidget(new QLabel("Всего цветов: ", panel2));
  label6_ = new QLabel("0", panel2);
  label6_->setObjectName("Label6");
  QFont bold = label6_->font();
  bold.setBold(true);
  label6_->setFont(bold);
  top->addWidget(label6_);
  top->addSpacing(16);
  // The skinned buttons 16 to 18 carry their names and hints; they release themselves.
  const auto addButton = [&](int number, void (TFormRedPalete::*click)()) {
    auto* button = new SkinnedButton(faces_, number, panel2);
    connect(button, &SkinnedButton::clicked, this, click);
    top->addWidget(button);
  };
  addButton(16, &TFormRedPalete::Im16Click);
  addButton(17, &TFormRedPalete::Im17Click);
  addButton(18, &TFormRedPalete::Im18Click);
  top->addStretch();
  ResetHoversOver(panel2);

  grid_ = new ColorTableGrid(*this, this);
  grid_->setObjectName("SG_ColorTable");
  // Installed before the header settings below, which would otherwise go to the header being
  // replaced.
  grid_->setHorizontalHeader(new ColorTableHeader(grid_));
  grid_->setItemDelegate(new ColorTableDelegate(*this, grid_));
  grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  // A single click only selects; typing, the edit key or a double-click starts editing.
  grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::DoubleClicked);
  grid_->setShowGrid(true);
  grid_->setWordWrap(false);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid_->horizontalHeader()->setHighlightSections(false);
  // Lets the user drag a column down to 10 pixels, which is also the spare column's default width.
  grid_->horizontalHeader()->setMinimumSectionSize(10);
  // Lowered before the row height is set, as the style's own minimum may be larger than 19.
  grid_->verticalHeader()->setMinimumSectionSize(10);
  grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  grid_->verticalHeader()->setHighlightSections(false);
  // One less than the catalogue's 13 columns, since column 0 is the vertical header. The columns
  // have to exist before widths can be set on them.
  grid_->setColumnCount(kColumnCount - 1);
  grid_->setRowCount(1);
  SetHeaders();
  for (int column = 0; column < kColumnCount; ++column)
    SetColumnWidth(column, kDefaultWidths[std::size_t(column)]);
  connect(grid_, &QTableWidget::doubleClicked, this, &TFormRedPalete::SG_ColorTableDblClick);
  // Mouse moves over the cells arrive at the viewport, not at the table widget itself.
  ResetHoversOver(grid_->viewport());

  panel1_ = new QWidget(this);
  panel1_->setObjectName("Panel1");
  auto* notes = new QGridLayout(panel1_);
  // The right margin of 120 keeps the notes clear of button1_, which is in no layout and is
  // positioned by PlaceButton1.
  notes->setContentsMargins(8, 4, kButton1FromRight + 8, 4);
  notes->addWidget(new QLabel("+ - совпадает почти идеально", panel1_), 0, 0);
  notes->addWidget(new QLabel("* - чуть-чуть темнее", panel1_), 0, 1);
  notes->addWidget(new QLabel("^ - чуть-чуть светлее", panel1_), 0, 2);
  auto* abbreviations = new QLabel(
      "Сокращения: т. - темный; оч.т. - очень темный; ср. - средний; св. - светлый; "
      "оч.св. - очень светлый",
      panel1_);
  abbreviations->setWordWrap(true);
  notes->addWidget(abbreviations, 1, 0, 1, 3);
  button1_ = new QPushButton("Закрыть", panel1_);
  button1_->setObjectName("Button1");
  // An auto-default button would take Enter presses in the dialog, and Enter after editing a cell
  // could then close the window.
  button1_->setAutoDefault(false);
  button1_->resize(75, 25);
  connect(button1_, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel2);
  layout->addWidget(grid_, 1);
  layout->addWidget(panel1_);

  // finished comes after every way of closing, by button1_, Escape or the title bar, so the
  // matching needs no other hook.
  connect(this, &QDialog::finished, this, &TFormRedPalete::FormHide);
}

// A dialog destroyed while shown still reports itself finished from ~QDialog, and an open
// in-place editor still commits, when this part of it is gone. Neither may reach it, and the
// program's end is no closing of the editor.
TFormRedPalete::~TFormRedPalete() {
  disconnect(this, &QDialog::finished, this, nullptr);
  // The casts rely on the exact classes the constructor installed; another grid or delegate class
  // has to be changed here too. Both objects are children and live on after this destructor's
  // body.
  static_cast<ColorTableGrid*>(grid_)->Detach();
  static_cast<ColorTableDelegate*>(grid_->itemDelegate())->Detach();
  // The buttons leave their faces while those still exist (the editor's own go first).
  qDeleteAll(findChildren<SkinnedButton*>());
}

void TFormRedPalete::SetMatchThreads(std::function<void()> matchThreads) {
  matchThreads_ = std::move(matchThreads);
}

void TFormRedPalete::SetColorChooser(ColorChooser* chooser) {
  // A chooser passed in is not owned and has to outlive its use here.
  chooser_ = chooser ? chooser : ownChooser_.get();
}

// Column 0 is the vertical header; column c from 1 on is Qt's column c - 1.
int TFormRedPalete::ColumnWidth(int column) const {
  if (column == 0) return grid_->verticalHeader()->width();
  return grid_->columnWidth(column - 1);
}

// Columns from 13 on are ignored.
void TFormRedPalete::SetColumnWidth(int column, int width) {
  if (column == 0)
    grid_->verticalHeader()->setFixedWidth(width);
  else if (column < kColumnCount)
    grid_->setColumnWidth(column - 1, width);
}

// Taken from the catalogue and not from the grid, which still reports one row when there are no
// threads.
int TFormRedPalete::ThreadCount() const { return int(model_.ColorTable.size()); }

// Counts from 1, and gives 1 when no cell is current. With an empty catalogue that row has no
// thread, so callers compare it with ThreadCount or guard the count otherwise.
int TFormRedPalete::CurrentRow() const {
  const int row = grid_->currentRow();
  return row < 0 ? 1 : row + 1;
}

// The table always keeps one row below its header, also for an empty catalogue.
void TFormRedPalete::SetRowCount(int threads) { grid_->setRowCount(std::max(1, threads)); }

// Also before the first fill, so that a catalogue that could not be read still shows them.
void TFormRedPalete::SetHeaders() {
  // The table owns its header items and deletes the old ones, so this may be repeated.
  for (int column = 1; column < kColumnCount; ++column)
    grid_->setHorizontalHeaderItem(column - 1,
                                   new QTableWidgetItem(QString(kHeaders[std::size_t(column)])));
}

void TFormRedPalete::FillColorTableGrid() {
  grid_->setColumnCount(kColumnCount - 1);
  SetHeaders();
  const int count = ThreadCount();
  // The rows have to exist before items are put into them.
  SetRowCount(count);
  for (int row = 1; row <= count; ++row) {
    const TColorTable& thread = model_.ColorTable[std::size_t(row - 1)];
    grid_->setVerticalHeaderItem(row - 1, new QTableWidgetItem(QString::number(row)));
    grid_->setItem(row - 1, kSwatchColumn - 1, new QTableWidgetItem());
    grid_->setItem(row - 1, kDmcColumn - 1,
                   new QTableWidgetItem(QString::number(thread.DmcNumber)));
    // TextField is never null for columns 3 to 11, so it can be dereferenced. Column 12 gets no
    // item here, which SG_ColorTableGetEditText allows for.
    for (int column = 3; column <= 11; ++column)
      grid_->setItem(row - 1, column - 1,
                     new QTableWidgetItem(QString::fromStdString(*TextField(thread, column))));
  }
  label6_->setText(QString::number(count));
}

QString TFormRedPalete::SG_ColorTableGetEditText(int column, int row) const {
  if (row < 1 || row > ThreadCount()) return {};
  const TColorTable& thread = model_.ColorTable[std::size_t(row - 1)];
  if (column == kDmcColumn) return QString::number(thread.DmcNumber);
  if (const std::string* field = TextField(thread, column)) return QString::fromStdString(*field);
  // The spare column's text exists only in the grid, and its item may not have been created yet.
  if (column == kColumnCount - 1) {
    const QTableWidgetItem* item = grid_->item(row - 1, column - 1);
    return item ? item->text() : QString();
  }
  return {};
}

void TFormRedPalete::SG_ColorTableSetEditText(int column, int row, const QString& text) {
  // Leaves the catalogue and its modified flag alone when the row holds no thread.
  if (row < 1 || row > ThreadCount()) return;
  TColorTable& thread = model_.ColorTable[std::size_t(row - 1)];
  if (column == kDmcColumn) {
    // Runs at each keystroke: typing 310 into an emptied cell parses "3", "31" and "310" in turn,
    // and the last result stays.
    thread.DmcNumber = ParseColorTableInteger(text.toStdString());
    thread.DmcNumberText.clear();  // the file's own text is written back only while unedited
  } else if (std::string* field = TextField(thread, column)) {
    *field = text.toStdString();
  }
  model_.ColorTableModified = true;
}

void TFormRedPalete::SG_ColorTableDblClick() {
  // In the other columns a double-click opens the in-place editor instead.
  if (grid_->currentColumn() + 1 != kSwatchColumn) return;
  const int row = CurrentRow();
  if (row > ThreadCount()) return;
  TColorTable& thread = model_.ColorTable[std::size_t(row - 1)];
  // Remembered before the dialog opens, so after a cancel ColorDialogColor() still gives the
  // colour it was preset to.
  colorDialogColor_ = ToQColor(thread.RgbColor);
  QColor chosen = colorDialogColor_;
  // A cancel leaves both the thread and the modified flag as they were.
  if (!chooser_->Execute(chosen)) return;
  colorDialogColor_ = chosen;
  thread.RgbColor = std::int32_t(MakeColor(std::uint8_t(chosen.red()), std::uint8_t(chosen.green()),
                                           std::uint8_t(chosen.blue())));
  // As with the DMC number, the file's own text must not outlive the value it stood for.
  thread.RgbColorText.clear();
  model_.ColorTableModified = true;
  // No grid item changed, so nothing else would prompt the repaint.
  grid_->viewport()->update();
}

// Opens a gap at the current row by moving the threads from there on down by one. The thread in
// the gap is still the old one, so the copy is complete at that point; `blank` overwrites it with
// a new white thread. On an empty catalogue nothing moves and the added thread becomes row 1.
void TFormRedPalete::InsertAtCurrentRow(bool blank) {
  ColorTableList& table = model_.ColorTable;
  if (ThreadCount() >= kMaxThreads) {
    messenger_.Warning(kMsgTooManyThreads);
    return;
  }
  const int row = CurrentRow();
  table.emplace_back();
  const int count = ThreadCount();
  SetRowCount(count);
  // Goes from the end upwards, otherwise one thread would be copied over all those below it. With
  // 40 threads and row 5, count is 41 and i runs from 39 to 4: table[40] takes table[39], and
  // lastly table[5] takes table[4].
  for (int i = count - 2; i >= row - 1; --i) table[std::size_t(i + 1)] = table[std::size_t(i)];
  // Row numbers follow position, not thread, so only the new last row needs one.
  grid_->setVerticalHeaderItem(count - 1, new QTableWidgetItem(QString::number(count)));
  label6_->setText(QString::number(count));
  if (blank) {
    TColorTable white;
    white.RgbColor = std::int32_t(kWhite);
    table[std::size_t(row - 1)] = white;
    // Only the grid's own texts are cleared here. Rows added since the last fill may have no
    // items, hence the null check.
    for (int column = 1; column <= 10; ++column)
      if (QTableWidgetItem* item = grid_->item(row - 1, column - 1)) item->setText({});
  }
  model_.ColorTableModified = true;
  grid_->viewport()->update();
}

void TFormRedPalete::Im16Click() { InsertAtCurrentRow(true); }

void TFormRedPalete::Im18Click() { InsertAtCurrentRow(false); }

void TFormRedPalete::Im17Click() {
  ColorTableList& table = model_.ColorTable;
  // Besides keeping the minimum, this ensures that the list is never empty below and that the
  // current row has a thread.
  if (ThreadCount() <= kMinThreads) {
    messenger_.Warning(kMsgTooFewThreads);
    return;
  }
  const int row = CurrentRow();
  // Closes the gap from the front, the opposite direction to the insertion. With 40 threads and
  // row 5, i runs from 5 to 39: table[4] takes table[5], and lastly table[38] takes table[39]. The
  // last entry is then a duplicate and is dropped.
  for (int i = row; i < ThreadCount(); ++i) table[std::size_t(i - 1)] = table[std::size_t(i)];
  table.pop_back();
  // The grid loses its last row together with that row's number, so the numbering stays 1 to
  // count.
  SetRowCount(ThreadCount());
  label6_->setText(QString::number(ThreadCount()));
  model_.ColorTableModified = true;
  grid_->viewport()->update();
}

void TFormRedPalete::PlaceButton1() {
  // The position is relative to panel1_, which spans the window because the outer layout has no
  // margins: in a window 800 wide the button starts at 688.
  button1_->move(width() - kButton1FromRight, (panel1_->height() - button1_->height()) / 2);
}

void TFormRedPalete::FormShow() { PlaceButton1(); }

void TFormRedPalete::FormHide() {
  // Calling an empty std::function would throw, so a dialog without a callback closes without
  // matching.
  if (matchThreads_) matchThreads_();
}

void TFormRedPalete::showEvent(QShowEvent* event) {
  // The base class goes first; the button is then centred using the panel's height at that point.
  QDialog::showEvent(event);
  FormShow();
}

void TFormRedPalete::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // button1_ is in no layout, so it has to be moved by hand after each change of size.
  PlaceButton1();
}

void TFormRedPalete::ResetHoversOver(QWidget* surface) {
  // Without tracking, a widget gets move events only while a mouse button is held down.
  surface->setMouseTracking(true);
  surface->installEventFilter(this);
}

bool TFormRedPalete::eventFilter(QObject* watched, QEvent* event) {
  // Only watches the moves; the event goes on to the base class, so selecting and dragging in the
  // grid work as usual.
  if (event->type() == QEvent::MouseMove) faces_.ResetButtonHovers();
  return QDialog::eventFilter(watched, event);
}

}  // namespace kanvista
