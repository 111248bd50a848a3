// What the settings store keeps of the main window and of the dialogs it owns, and the
// load and save around it.
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>

#include "app/main_window.h"
#include "core/base/color.h"
#include "dialogs/form_convert.h"
#include "dialogs/form_red_palete.h"
#include "dialogs/window_placement.h"
#include "gui/qt_color.h"
#include "gui/skinned_button.h"
#include "print/form_print.h"
#include "print/printer_device.h"
#include "settings/file_settings_store.h"
#include "settings/settings_persistence.h"
#include "views/grid_pane.h"
#include "views/palete_pane.h"
#include "views/preview_pane.h"

namespace kanvista {

// Moves the state of the main window and its dialogs into a StoredLayout and back, and passes that
// to and from the settings store. Collecting starts from storedLayout_, so a dialog that does not
// exist keeps the values last loaded or saved. Loading collects the present state, lets the
// store's values replace it and applies the result; saving collects, writes and then keeps what
// was collected. A field added to the layout needs handling in both the collecting and the
// applying method.
StoredLayout TForm1::CollectStoredLayout() const {
  StoredLayout layout = storedLayout_;

  MainWindowLayout& main = layout.ColorTable;
  const MainWindowGeometry geometry = CurrentLayout();
  main.F1_w = geometry.width;
  main.F1_h = geometry.height;
  main.F1_l = geometry.left;
  main.F1_t = geometry.top;
  main.P_PaleteTable_h = geometry.paleteTableHeight;
  main.Panel01_h = geometry.panel01Height;
  main.P_Original_w = geometry.originalWidth;
  main.OpenDial1 = openDialogFileName.toStdString();
  main.SaveDial3 = saveDialogFileName.toStdString();
  main.ImageStr = ImageStrVisible();
  previewPane_->CollectLayout(main, layout.Preview);
  gridPane_->CollectLayout(main);
  paletePane_->CollectLayout(main, layout.TablePalete);

  if (formRedPalete_) {
    RedPaleteLayout& editor = layout.RedPalete;
    editor.C.resize(kColorTableColumns);
    for (std::size_t column = 0; column < kColorTableColumns; ++column)
      editor.C[column] = formRedPalete_->ColumnWidth(int(column));
    // The size is taken with OuterSize because ResizeOuter restores it, and the position from the
    // frame because move() places a top-level window by its frame corner.
    editor.FormRedPalete_w = OuterSize(*formRedPalete_).width();
    editor.FormRedPalete_h = OuterSize(*formRedPalete_).height();
    editor.FormRedPalete_l = formRedPalete_->frameGeometry().left();
    editor.FormRedPalete_t = formRedPalete_->frameGeometry().top();
    editor.ColorDial1 = ToColorValue(formRedPalete_->ColorDialogColor());
  }
  if (formConvert_) {
    ConvertLayout& convert = layout.FormConvert;
    convert.FormConvert_w = OuterSize(*formConvert_).width();
    convert.FormConvert_h = OuterSize(*formConvert_).height();
    convert.FormConvert_l = formConvert_->frameGeometry().left();
    convert.FormConvert_t = formConvert_->frameGeometry().top();
    const ReductionChoices choices = formConvert_->Choices();
    convert.ComboBoxPalete = choices.palette;
    convert.ComboBoxColors = choices.colors;
    convert.ComboBoxBlur = choices.dither;
  }
  if (formPrint_) formPrint_->CollectLayout(layout.FormPrint);
  return layout;
}

// Keeps the whole layout before applying it, so that the parts for dialogs that are null here are
// still there for the next collection.
void TForm1::ApplyStoredLayout(const StoredLayout& layout) {
  storedLayout_ = layout;

  const MainWindowLayout& main = layout.ColorTable;
  ApplyLayout({main.F1_w, main.F1_h, main.F1_l, main.F1_t, main.P_PaleteTable_h, main.Panel01_h,
               main.P_Original_w});
  gridPane_->ApplyLayout(main);
  previewPane_->ApplyLayout(main, layout.Preview);
  // Reads the toggle back from the chart pane, so it must follow gridPane_->ApplyLayout or the
  // preview would get the earlier state.
  previewPane_->SetBareTopLeft(gridPane_->Toggles().Has(ViewToggle::BareTopLeft));
  paletePane_->ApplyLayout(main, layout.TablePalete);
  openDialogFileName = QString::fromStdString(main.OpenDial1);
  saveDialogFileName = QString::fromStdString(main.SaveDial3);
  // CurrentMatchOptions takes the brand from the palette pane and the exclusion from the chart
  // pane, so both must have their layouts by now.
  session_.SetMatching(CurrentMatchOptions());
  SetImageStrVisible(main.ImageStr);

  if (formRedPalete_) {
    const RedPaleteLayout& editor = layout.RedPalete;
    // Runs over the stored widths, so an empty list leaves the columns as they are.
    for (std::size_t column = 0; column < editor.C.size(); ++column)
      formRedPalete_->SetColumnWidth(int(column), editor.C[column]);
    ResizeOuter(*formRedPalete_, {editor.FormRedPalete_w, editor.FormRedPalete_h});
    formRedPalete_->move(editor.FormRedPalete_l, editor.FormRedPalete_t);
    formRedPalete_->SetColorDialogColor(ToQColor(editor.ColorDial1));
  }

  if (formPrint_) formPrint_->ApplyLayout(layout.FormPrint);

  if (formConvert_) {
    const ConvertLayout& convert = layout.FormConvert;
    ResizeOuter(*formConvert_, {convert.FormConvert_w, convert.FormConvert_h});
    formConvert_->move(convert.FormConvert_l, convert.FormConvert_t);
    formConvert_->SetChoices(
        {convert.ComboBoxPalete, convert.ComboBoxColors, convert.ComboBoxBlur});
  }
}

// The windows' own state goes in first, so that what the load does not set keeps it.
void TForm1::LoadSettings() {
  SettingsEnvironment environment;
  // Without a primary screen the environment keeps its default screen size.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    environment.screenWidth = screen->geometry().width();
    environment.screenHeight = screen->geometry().height();
  }
  environment.programFolder = model_.ProgramFolder;
  environment.printerNames = InstalledPrinterNames();
  StoredLayout layout = CollectStoredLayout();
  FileSettingsStore own;
  // The local file store serves only when no store was given to the window; it outlives the
  // reference, which is used only within this call.
  SettingsStore& store = settingsStore_ ? *settingsStore_ : own;
  // The namespace is spelled out because the plain name would find this method instead of the free
  // function.
  kanvista::LoadSettings(store, environment, settings_, layout, *messenger_);
  ApplyStoredLayout(layout);
}

void TForm1::SaveSettings() {
  const StoredLayout layout = CollectStoredLayout();
  FileSettingsStore own;
  SettingsStore& store = settingsStore_ ? *settingsStore_ : own;
  kanvista::SaveSettings(store, settings_, model_.PicturePath, layout, *messenger_);
  // Later collections start from what was just saved.
  storedLayout_ = layout;
}

}  // namespace kanvista
