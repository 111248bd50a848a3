/*
 * Keeps the one QPrinter that the jobs draw on and matches it by name against the printers the
 * system reports. The list is asked for afresh in each check, so a printer that disappears during
 * the run is noticed. Refresh and Select both go through Open, which replaces the QPrinter object,
 * so a pointer taken from Printer() must not be kept across them.
 */
#include "print/printer_device.h"

#include <QPageLayout>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

namespace kanvista {

std::vector<std::string> InstalledPrinterNames() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames())
    names.push_back(name.toStdString());
  return names;
}

SelectedPrinter::SelectedPrinter() { Refresh(); }

void SelectedPrinter::Refresh() {
  const QStringList names = QPrinterInfo::availablePrinterNames();
  // A selection that still exists keeps its object, and with it the settings made on it.
  if (printer_ && names.contains(printer_->printerName())) return;
  printer_.reset();
  if (names.isEmpty()) return;
  const QString fallback = QPrinterInfo::defaultPrinterName();
  Open(names.contains(fallback) ? fallback : names.first());
}

void SelectedPrinter::Open(const QString& name) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(name);
  // An unknown name leaves the current printer in place.
  if (info.isNull()) return;
  printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  // Must follow the creation, because ResolutionDpi() looks up the printer held in printer_.
  printer_->setResolution(ResolutionDpi());
}

bool SelectedPrinter::Installed() const { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

std::string SelectedPrinter::Name() const {
  return printer_ ? printer_->printerName().toStdString() : std::string();
}

bool SelectedPrinter::Select(const std::string& name) {
  const QString wanted = QString::fromStdString(name);
  if (name.empty() || !QPrinterInfo::availablePrinterNames().contains(wanted)) return false;
  // The printer already selected is not opened again, which would lose its page set-up.
  if (!printer_ || printer_->printerName() != wanted) Open(wanted);
  return printer_ != nullptr;
}

int SelectedPrinter::ResolutionDpi() const {
  if (!printer_) return 0;
  const QList<int> offered =
      QPrinterInfo::printerInfo(printer_->printerName()).supportedResolutions();
  // Some drivers list no resolutions at all, and max_element on an empty list would give nothing
  // to dereference.
  if (offered.isEmpty()) return 600;
  return *std::max_element(offered.begin(), offered.end());
}

bool SelectedPrinter::PrintableAreaMm(int& widthMm, int& heightMm) const {
  if (!printer_ || !QPrinterInfo::availablePrinterNames().contains(printer_->printerName()))
    return false;
  const QRectF area = printer_->pageLayout().paintRect(QPageLayout::Millimeter);
  // An empty area counts as no answer; on each false return the caller's two values are untouched.
  if (area.width() <= 0 || area.height() <= 0) return false;
  // A driver's margins in points give areas like 199,99 mm.
  widthMm = int(std::lround(area.width()));
  heightMm = int(std::lround(area.height()));
  return true;
}

}  // namespace kanvista
