/*
 * Exercises loading, saving and opening of pictures through their visible effects: the messages
 * shown, the files on disk and the model left behind. Each test works in a temporary folder of its
 * own, and a MessageRecorder collects the messages and supplies the answers to questions. FakeHost
 * stands in for the file and reduction dialogs, so no window is needed.
 */
#include "core/picture_intake.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/atomic_file.h"
#include "core/bmp_writer.h"
#include "support/message_recorder.h"

namespace kanvista {
namespace {

namespace fs = std::filesystem;

// Four characters cover both ".bmp" with its dot and "jpeg" without one. So "x.gif.txt" is judged
// by ".txt", and "gif" is too short to match.
TEST(PictureTypeTest, TakesTheLastFourCharactersLowerCased) {
  EXPECT_EQ(PictureTypeFromPath("a.bmp"), PictureType::Bmp);
  EXPECT_EQ(PictureTypeFromPath("A.GIF"), PictureType::Gif);
  EXPECT_EQ(PictureTypeFromPath("x.jpg"), PictureType::Jpeg);
  EXPECT_EQ(PictureTypeFromPath("x.JPEG"), PictureType::Jpeg);
  EXPECT_EQ(PictureTypeFromPath("x.jpe"), std::nullopt);
  EXPECT_EQ(PictureTypeFromPath("x.gif.txt"), std::nullopt);
  EXPECT_EQ(PictureTypeFromPath("gif"), std::nullopt);
}

class IntakeTest : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep parallel runs and neighbouring tests apart.
    folder = fs::temp_directory_path() /
             ("kanvista-intake-" + std::to_string(::getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string PathOf(const std::string& name) const { return (folder / name).string(); }

  fs::path folder;
  test::MessageRecorder messages;
};

// The path is wrong in both ways, its type and its absence, so a single warning about the type
// shows which check comes first and that it ends the load.
TEST_F(IntakeTest, WrongTypeIsRefusedBeforeTheExistenceCheck) {
  EXPECT_FALSE(LoadPictureFile(PathOf("missing.gif.txt"), messages));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0], (test::MessageRecorder::Message{
                                      test::MessageRecorder::Message::Warning,
                                      "Тип графического файла должен быть bmp, gif, jpg или jpeg."}));
}

TEST_F(IntakeTest, MissingFileIsNamed) {
  const std::string path = PathOf("missing.bmp");
  EXPECT_FALSE(LoadPictureFile(path, messages));
  EXPECT_EQ(messages.Last(), "Не могу обнаружить файл \"" + path + "\".");
  EXPECT_EQ(messages.messages[0].kind, test::MessageRecorder::Message::Error);
}

TEST_F(IntakeTest, GarbageFailsToDecode) {
  // The files exist and have accepted endings, so only decoding can fail. The one whose name
  // starts with "e" is written empty.
  for (const char* name : {"garbage.bmp", "garbage.gif", "garbage.jpg", "empty.jpeg"}) {
    const std::string path = PathOf(name);
    ASSERT_TRUE(WriteFileAtomically(path, std::string(name[0] == 'e' ? "" : "not a picture")));
    messages.messages.clear();
    EXPECT_FALSE(LoadPictureFile(path, messages)) << name;
    EXPECT_EQ(messages.Last(), "Ошибка загрузки изображения \"" + path + "\".") << name;
  }
}

// Opening: a host that picks a fixed file and answers the reduction dialog as told.
struct FakeHost : IntakeHost {
  // Left unset, a path stands for a dialog the user cancelled.
  std::optional<std::string> openPath, savePath;
  std::optional<Raster> reduction;
  int reductions = 0, replaced = 0;
  std::optional<std::string> ChoosePictureToOpen() override { return openPath; }
  std::optional<std::string> ChoosePictureToSave() override { return savePath; }
  std::optional<Raster> ReduceColors(const Raster&) override {
    ++reductions;
    return reduction;
  }
  void PictureReplaced() override { ++replaced; }
};

TEST_F(IntakeTest, SaveWritesA24BitBmpAndAsksBeforeReplacing) {
  ChartModel model;
  FakeHost host;
  // The path is set from the start, so the first save is stopped by the missing picture and not by
  // a cancelled dialog.
  host.savePath = PathOf("out.bmp");
  SavePicture(model, host, messages);
  EXPECT_EQ(messages.Last(), "Необходимо загрузить исходное изображение.");

  model.WorkPicture = Raster(3, 2);
  model.WorkPicture.Set(2, 1, MakeColor(1, 2, 3));
  model.ChartWidth = 3;
  model.ChartHeight = 2;
  messages.messages.clear();
  SavePicture(model, host, messages);
  EXPECT_TRUE(messages.Empty());
  std::string written;
  ASSERT_EQ(ReadWholeFile(*host.savePath, 1 << 20, written), ReadStatus::Ok);
  EXPECT_EQ(written, EncodeBmp24(model.WorkPicture));
  // A 54-byte header and two rows, each of 3 pixels * 3 bytes = 9, padded to 12: 78 bytes.
  EXPECT_EQ(written.size(), 54u + 2 * 12);

  messages.answer = false;
  // Changing the picture makes an overwrite visible: after the refusal the file must still hold
  // the earlier pixels.
  model.WorkPicture.Fill(kWhite);
  SavePicture(model, host, messages);
  EXPECT_EQ(messages.Last(), "Файл \"" + *host.savePath + "\" уже существует. Заменить его?");
  std::string again;
  ASSERT_EQ(ReadWholeFile(*host.savePath, 1 << 20, again), ReadStatus::Ok);
  EXPECT_EQ(again, written);
}

TEST_F(IntakeTest, SaveIntoAMissingFolderReportsTheFailure) {
  ChartModel model;
  model.WorkPicture = Raster(1, 1);
  model.ChartWidth = model.ChartHeight = 1;
  FakeHost host;
  // None of these parent folders exist, so the file cannot be created.
  host.savePath = PathOf("no/such/folder/out.bmp");
  SavePicture(model, host, messages);
  EXPECT_EQ(messages.Last(), "Ошибка сохранения изображения.");
}

TEST_F(IntakeTest, CancelledOpeningChangesNothing) {
  ChartModel model;
  model.PicturePath = "before.gif";
  // openPath stays unset, so the open dialog counts as cancelled.
  FakeHost host;
  ChartRefresh refresh;
  OpenPicture(model, host, refresh, messages);
  EXPECT_TRUE(messages.Empty());
  EXPECT_EQ(model.PicturePath, "before.gif");
}

}  // namespace
}  // namespace kanvista
