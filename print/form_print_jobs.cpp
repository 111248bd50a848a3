// The print dialog's buttons on the export and print jobs.
#include "print/form_print.h"
#include "print/legend_logo.h"
#include "print/print_dialog_host.h"

namespace kanvista {

// The two lambdas reach the context and the host through this when they run, so a second call
// replaces both for later jobs. JobOptions is called anew for each job and picks up edits made
// since the last one.
void TFormPrint::UsePrintJobs(ChartSession& session, const SymbolSet& symbols, ChartSheet& sheet,
                              Legend& legend, BusyIndicator* busy) {
  jobContext_.reset(new PrintJobContext{session, symbols, layout_, sheet, legend, printer_,
                                        PictureTools{measurer_, messenger_, busy}});
  jobHost_ = std::make_unique<DialogPrintJobHost>(this, printer_, exportFileName_);
  SetJobs([this](bool legend) { ExportPicture(*jobContext_, *jobHost_, JobOptions(), legend); },
          [this](bool legend) {
            // The print job gets UpdatePrintLayout as a callback, so it can have the layout and
            // the preview recomputed.
            PrintPicture(*jobContext_, *jobHost_, JobOptions(), legend,
                         [this] { UpdatePrintLayout(); });
          });
}

PrintJobOptions TFormPrint::JobOptions() const {
  PrintJobOptions options;
  // Calling an empty std::function would throw, so default toggles stand in when none was given.
  options.toggles = toggles_ ? toggles_() : ViewToggles();
  options.legend.font.name = legendFont_.name;
  options.legend.font.points = legendFont_.points;
  options.legend.font.color = ColorValue(legendFont_.color);
  options.legend.font.style = std::uint8_t(legendFont_.style);
  options.legend.firstNameVariant = FirstNameVariant();
  options.legend.logo = LegendLogo();
  options.exportDpiText = ExportResolutionText();
  return options;
}

}  // namespace kanvista
