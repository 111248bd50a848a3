#pragma once

#include <QPrinter>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace kanvista {

inline constexpr const char* kMsgInstallPrinter = "Необходимо установить принтер.";

// The printers Qt Print Support finds (through CUPS on this system), in the system's order.
std::vector<std::string> InstalledPrinterNames();

// The printer the print jobs go to. One for the whole run, owned by the print dialog; the
// printer set-up changes it, and the settings keep its name.
class SelectedPrinter {
 public:
  // The system's default printer, else the first installed one, else none.
  SelectedPrinter();

  bool Installed() const;
  // Empty when no printer is installed or selected.
  std::string Name() const;
  // Selects the installed printer of exactly that name; false, with the selection as it was,
  // when there is none.
  bool Select(const std::string& name);
  // Looks the printers up again: a selection that went away falls back as at start.
  void Refresh();

  // The printer's own resolution in dots per inch: the highest its driver offers, else 600.
  int ResolutionDpi() const;
  // The area the printer can print on, not the paper, in whole millimetres. False when no
  // printer is selected or it cannot be asked.
  bool PrintableAreaMm(int& widthMm, int& heightMm) const;

  // The printer, set to its own resolution so that one painter unit is one device dot; null
  // when none is selected.
  QPrinter* Printer() const { return printer_.get(); }

 private:
  void Open(const QString& name);

  std::unique_ptr<QPrinter> printer_;
};

}  // namespace kanvista
