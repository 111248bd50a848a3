#pragma once

#include <string>

#include "print/print_jobs.h"

class QWidget;

namespace kanvista {

class SelectedPrinter;

// The jobs' questions as the print dialog's own dialogs: SavePictureDialog1 for the export
// file, PrintDialog1 for the page range and the copies (no printing to a file).
class DialogPrintJobHost : public PrintJobHost {
 public:
  // `exportFileName` is SavePictureDialog1's file name, kept from run to run.
  DialogPrintJobHost(QWidget* parent, SelectedPrinter& printer, std::string& exportFileName)
      : parent_(parent), printer_(printer), exportFileName_(exportFileName) {}

  std::optional<std::string> ChooseExportFile() override;
  bool ChoosePrintRange(int minPage, int maxPage, PrintRangeChoice& choice) override;

 private:
  QWidget* parent_;
  SelectedPrinter& printer_;
  std::string& exportFileName_;
};

}  // namespace kanvista
