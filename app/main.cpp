#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "app/form_about.h"
#include "app/form_buttons.h"
#include "app/form_z.h"
#include "app/main_window.h"
#include "app/single_instance.h"
#include "core/base/atomic_file.h"
#include "core/base/program_folder.h"
#include "core/base/user_folders.h"
#include "core/threads/color_table_file.h"
#include "dialogs/form_convert.h"
#include "dialogs/form_kalibr.h"
#include "dialogs/form_nastr.h"
#include "dialogs/form_red_palete.h"
#include "print/form_print.h"
#include "settings/file_settings_store.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kanvista"));
  // The toolkit's own dialogs (files, colours, buttons of message boxes) speak Russian too.
  QTranslator toolkitTexts;
  if (toolkitTexts.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&toolkitTexts);

  kanvista::SingleInstance instance;
  if (instance.HandOverToRunningCopy()) return 0;
  // Without the socket the program still runs; it only cannot be handed over to.
  if (!instance.Listen() && instance.HandOverToRunningCopy()) return 0;

  // The folders are looked up once, here, and handed down.
  const kanvista::UserFolders folders = kanvista::UserFoldersFromEnvironment();
  kanvista::FileSettingsStore settingsStore(
      folders.config.empty() ? std::string() : folders.config + "settings.reg");
  kanvista::WindowInputs inputs;
  inputs.programFolder =
      kanvista::FindProgramFolder(QCoreApplication::applicationDirPath().toStdString());
  inputs.settingsStore = &settingsStore;
  // This copy is the only one running, so no save of ours is under way: what a killed save
  // left behind goes.
  const kanvista::ColorTablePaths catalogue = kanvista::ColorTablePathsFor(inputs.programFolder);
  for (const std::string& path : {settingsStore.FilePath(), catalogue.program, catalogue.user})
    if (!path.empty()) kanvista::RemoveStaleTemporaryFiles(path);

  // The windows are created once, in this order, and live for the whole run.
  kanvista::TForm1 form1(inputs);
  QObject::connect(&instance, &kanvista::SingleInstance::RaiseRequested, &form1,
                   &kanvista::TForm1::HandOverRequested);
  kanvista::Messenger& messenger = form1.UserMessenger();
  kanvista::TFormKalibr formKalibr(form1.Settings(), form1.Session(), messenger, &form1);
  kanvista::TFormRedPalete formRedPalete(form1.Model(), messenger, &form1, &form1.Faces());
  kanvista::TFormNastr formNastr(form1.Settings(), form1.Session(), messenger, &form1);
  kanvista::TFormPrint formPrint(
      form1.Model(), form1.PrintLayoutState(), form1.Faces(), messenger,
      [&form1] { return form1.CurrentViewToggles(); }, &form1);
  formPrint.UsePrintJobs(form1.Session(), form1.Symbols(), form1.ChartSheetPicture(),
                         form1.LegendPicture(), &form1);
  kanvista::TFormConvert formConvert(messenger, &form1);
  form1.AttachDialogs({&formKalibr, &formRedPalete, &formNastr, &formConvert, &formPrint});
  auto formZ = std::make_unique<kanvista::TFormZ>();
  kanvista::TFormAbout formAbout(&form1);
  kanvista::TFormButtons formButtons;
  // TFormPreview is created here when it lands.
  form1.AttachShellWindows(std::move(formZ), &formAbout, &formButtons);

  form1.FormShow();
  form1.show();
  return QApplication::exec();
}
