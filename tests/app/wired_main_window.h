#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/form_about.h"
#include "app/form_buttons.h"
#include "app/form_z.h"
#include "app/main_window.h"
#include "core/base/color.h"
#include "dialogs/form_convert.h"
#include "dialogs/form_kalibr.h"
#include "dialogs/form_nastr.h"
#include "dialogs/form_red_palete.h"
#include "gui/skinned_button.h"
#include "settings/file_settings_store.h"
#include "settings/settings_persistence.h"
#include "support/gif_fixture.h"
#include "support/message_recorder.h"

namespace kanvista::test {

// The main window with its start-up and closing steps done for real; only the open dialog
// is answered by the test.
class WiredForm : public TForm1 {
 public:
  std::vector<std::string> steps;
  std::optional<std::string> pictureToOpen;

  std::optional<std::string> ChoosePictureToOpen() override {
    steps.push_back("open dialog");
    return pictureToOpen;
  }
};

// Acts on the next modal dialog as soon as it runs, and remembers its name.
class ModalAnswer {
 public:
  explicit ModalAnswer(std::function<void(QDialog&)> act = [](QDialog& dialog) { dialog.reject(); })
      : act_(std::move(act)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      timer_.stop();
      seen.push_back(dialog->objectName().toStdString());
      act_(*dialog);
    });
    timer_.start();
  }

  std::vector<std::string> seen;

 private:
  std::function<void(QDialog&)> act_;
  QTimer timer_;
};

// Settings, the user's data and the program folder in a folder of the test's own.
class TestFolders {
 public:
  TestFolders() {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
      saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(Path("config")));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(Path("data")));
    QDir(root_.path()).mkpath(QStringLiteral("program/Sys"));
    QDir(root_.path()).mkpath(QStringLiteral("pictures"));
  }
  ~TestFolders() {
    for (const Saved& variable : saved_) {
      if (variable.set)
        qputenv(variable.name, variable.value);
      else
        qunsetenv(variable.name);
    }
  }

  std::string Path(const std::string& relative) const {
    return root_.filePath(QString::fromStdString(relative)).toStdString();
  }
  std::string ProgramFolder() const { return Path("program") + "/"; }
  std::string SettingsFile() const { return Path("config") + "/kanvista/settings.reg"; }
  std::string CatalogueFile() const { return Path("program/Sys/ColorsS.sys"); }

 private:
  struct Saved {
    const char* name;
    QByteArray value;
    bool set;
  };
  QTemporaryDir root_;
  std::vector<Saved> saved_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The threads of the test catalogue. Red matches a chart colour exactly, green lies a
// channel sum of 5 (0,65 %) from one.
inline const ColorValue kRed = MakeColor(200, 30, 30);
inline const ColorValue kGreen = MakeColor(18, 171, 52);
inline const ColorValue kGreenThread = MakeColor(20, 170, 50);

// UTF-8 with its mark and LF line ends, which the program's own writer never produces: a
// rewrite shows in the bytes.
inline std::string TestCatalogue() {
  return "\xEF\xBB\xBF"
         "321\tRed\tКрасный\t0510\t9046\t\t3500\t1905\tB321\tG321\t" +
         std::to_string(kRed) +
         "\n"
         "700\tGreen\tЗелёный\t1303\t229\t\t6227\t1410\tB700\tG700\t" +
         std::to_string(kGreenThread) +
         "\n"
         "310\tBlack\tЧёрный\t2400\t403\t\t8403\t1904\tB310\tG310\t0\n";
}

// A 5 x 2 chart: the top-left cell white (no thread near it), seven red cells, two green.
// Its palette, by the decimal texts descending: 1 green, 2 red, 3 white.
// With a colour map of more than 32 entries it goes through colour reduction.
inline std::string TestPictureGif(std::size_t mapEntries = 4) {
  GifFields fields;
  fields.width = 5;
  fields.height = 2;
  fields.globalMap = {kWhite, kRed, kGreen, kBlack};
  fields.globalMap.resize(mapEntries, kBlack);
  GifFrameSpec frame;
  frame.width = 5;
  frame.height = 2;
  frame.indexes = {0, 1, 1, 1, 1, 1, 1, 1, 2, 2};
  fields.frames = {frame};
  return EncodeTestGif(fields);
}

// Starts with the test catalogue in the program folder and no settings file.
class WiredMainWindowTest : public testing::Test {
 protected:
  WiredMainWindowTest() {
    WriteBytes(folders.CatalogueFile(), TestCatalogue());
    form.Model().ProgramFolder = folders.ProgramFolder();
    form.SetSplashMinimum(std::chrono::milliseconds(0));
    form.SetMessenger(&messages);
    form.AttachShellWindows(std::make_unique<TFormZ>(), &about, &buttons);
    form.AttachDialogs({&kalibr, &redPalete, &nastr, &convert});
  }

  // The load's view of this machine, as the main window forms it.
  SettingsEnvironment Environment() const {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return {screen.width(), screen.height(), folders.ProgramFolder(), {}};
  }

  void StoreSettings(const ChartSettings& settings, const std::string& lastFileName,
                     const StoredLayout& layout) {
    FileSettingsStore store(folders.SettingsFile());
    MessageRecorder ignored;
    ASSERT_TRUE(SaveSettings(store, settings, lastFileName, layout, ignored));
  }

  // What the settings file holds now, read over the given starting values.
  StoredLayout StoredNow(ChartSettings& settings) const {
    StoredLayout layout;
    FileSettingsStore store(folders.SettingsFile());
    MessageRecorder ignored;
    EXPECT_TRUE(LoadSettings(store, Environment(), settings, layout, ignored));
    return layout;
  }

  // The first showing, with the first task closed at once, then the window on screen.
  std::vector<std::string> Start() {
    ModalAnswer firstTask;
    form.FormShow();
    form.show();
    return firstTask.seen;
  }

  // Starts and opens the test picture through Im01.
  void StartWithPicture() {
    form.pictureToOpen = folders.Path("pictures/chart.gif");
    WriteBytes(*form.pictureToOpen, TestPictureGif());
    Start();
    emit form.Button(QStringLiteral("Im01"))->clicked();
    ASSERT_EQ(form.Model().PaleteItems.size(), 3u) << messages.Last();
  }

  template <class T = QWidget>
  T* Child(const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
  }

  TestFolders folders;
  MessageRecorder messages;
  WiredForm form;
  TFormAbout about{&form};
  TFormButtons buttons;
  TFormKalibr kalibr{form.Settings(), form.Session(), messages, &form};
  TFormRedPalete redPalete{form.Model(), messages, &form};
  TFormNastr nastr{form.Settings(), form.Session(), messages, &form};
  TFormConvert convert{messages, &form};
};

}  // namespace kanvista::test
