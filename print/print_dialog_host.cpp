/*
 * Asks the print jobs' questions through Qt dialogs and passes the answers back. The export file
 * name lives in a string of the caller's, which seeds the next file dialog; the range dialog works
 * directly on the selected printer's QPrinter, so what the user sets there stays on that object
 * for the job that follows.
 */
#include "print/print_dialog_host.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include "print/printer_device.h"

namespace kanvista {

std::optional<std::string> DialogPrintJobHost::ChooseExportFile() {
  QFileDialog dialog(parent_, QStringLiteral("Экспорт рисунка"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("Metafiles (*.wmf)"));
  dialog.setDefaultSuffix(QStringLiteral("wmf"));
  // The overwrite question is the job's own.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  const QFileInfo last(QString::fromStdString(exportFileName_));
  dialog.setDirectory(last.absolutePath());
  // A remembered "." gives a folder but no file to preselect.
  if (last.fileName() != QLatin1String(".")) dialog.selectFile(last.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // Reached after acceptance only, so cancelling keeps the remembered name.
  exportFileName_ = dialog.selectedFiles().first().toStdString();
  return exportFileName_;
}

bool DialogPrintJobHost::ChoosePrintRange(int minPage, int maxPage, PrintRangeChoice& choice) {
  QPrinter* printer = printer_.Printer();
  // With no printer the caller sees the same answer as for a cancelled dialog.
  if (!printer) return false;
  printer->setFromTo(minPage, maxPage);
  QPrintDialog dialog(printer, parent_);
  dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection |
                    QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintShowPageSize);
  dialog.setMinMax(minPage, maxPage);
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  if (dialog.exec() != QDialog::Accepted) return false;
  switch (printer->printRange()) {
    case QPrinter::Selection:
      choice.range = PrintRangeChoice::Range::Selection;
      break;
    case QPrinter::PageRange:
      choice.range = PrintRangeChoice::Range::PageNumbers;
      choice.fromPage = printer->fromPage();
      choice.toPage = printer->toPage();
      break;
    // The page numbers in `choice` stay as the caller set them, here and for a selection.
    default:
      choice.range = PrintRangeChoice::Range::All;
      break;
  }
  choice.copies = printer->copyCount();
  // The dialog may have chosen another printer.
  printer_.Select(printer->printerName().toStdString());
  return true;
}

}  // namespace kanvista
