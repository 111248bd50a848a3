/*
 * Checks how a picture file is taken in, and how a picture is opened and saved through a host.
 * LoadPictureFile judges the type by name, then existence, then content; it returns either a
 * picture or nothing plus a message, so the tests look at both the result and the recorder.
 * Decisions that depend on the bytes run as one parameterized test over BMP, JPEG and GIF tables,
 * whose files are built in code when a case runs. Saving and opening use a fake host in place of
 * the dialogs.
 */
#include "core/chart/picture_intake.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/atomic_file.h"
#include "core/codecs/bmp_writer.h"
#include "support/bmp_fixture.h"
#include "support/case_name.h"
#include "support/gif_fixture.h"
#include "support/jpeg_fixture.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"

namespace kanvista {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Four characters cover both ".jpg" and "jpeg", so the long extension is matched without its dot.
// "x.jpe" ends in ".jpe", which is no known type, and "gif" is shorter than four characters and
// has to give nothing.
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
  std::string PathOf(const std::string& name) const { return (folder / name).string(); }

  test::TempFolder temp;
  // Initialised from temp, so it must be declared after it.
  fs::path folder = temp.FsPath();
  test::MessageRecorder messages;
};

// The file is both missing and of the wrong type. The single message shows that the type is judged
// first and that the refusal ends the work there.
TEST_F(IntakeTest, WrongTypeIsRefusedBeforeTheExistenceCheck) {
  EXPECT_FALSE(LoadPictureFile(PathOf("missing.gif.txt"), messages));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0],
            (test::MessageRecorder::Message{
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
  for (const char* name : {"garbage.bmp", "garbage.gif", "garbage.jpg", "empty.jpeg"}) {
    const std::string path = PathOf(name);
    // The name starting with 'e' gets zero bytes and the others get text, so an empty file must
    // end in the same message as an undecodable one.
    ASSERT_TRUE(WriteFileAtomically(path, std::string(name[0] == 'e' ? "" : "not a picture")));
    messages.messages.clear();
    EXPECT_FALSE(LoadPictureFile(path, messages)) << name;
    EXPECT_EQ(messages.Last(), "Ошибка загрузки изображения \"" + path + "\".") << name;
  }
}

// A file past the size the intake reads whole, made sparse so that it costs no disk.
std::string LargeFileStartingWith(const std::string& path, const std::string& start) {
  EXPECT_TRUE(WriteFileAtomically(path, start));
  // Growing the file fills it with zero bytes after the given start, so whatever header is in
  // start remains readable.
  fs::resize_file(path, kMaxPictureFileBytes + 1000);
  return path;
}

TEST_F(IntakeTest, AFileTooLargeToReadGetsTheSizeWarningWhenItsHeaderSaysSo) {
  test::BmpFields huge;
  // At 24 bits this would take 4800 * 3 * 4800 = 69,120,000 bytes of pixels, so a real picture of
  // this size is also too big to be read whole. The user should then hear about the size, not
  // about damage.
  huge.width = huge.height = 4800;
  // 14 bytes of file header and 40 of info header; with no pixels the file ends there before it is
  // grown.
  huge.pixelOffset = 54;
  huge.pixels.clear();
  const std::string path = LargeFileStartingWith(PathOf("huge.bmp"), test::MakeBmp(huge));
  EXPECT_FALSE(LoadPictureFile(path, messages));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0],
            (test::MessageRecorder::Message{test::MessageRecorder::Message::Warning,
                                            kMsgPictureTooLarge}));

  // A header within the limit does not make a file of 64 MB a picture.
  messages.messages.clear();
  const std::string padded =
      LargeFileStartingWith(PathOf("padded.bmp"), EncodeBmp24(Raster(10, 10)));
  EXPECT_FALSE(LoadPictureFile(padded, messages));
  EXPECT_EQ(messages.Last(), "Ошибка загрузки изображения \"" + padded + "\".");
}

// The path exists, yet it gets the message of a missing file: the check asks for a file, not
// merely for something of that name.
TEST_F(IntakeTest, AFolderNamedLikeAPictureIsNoFile) {
  const std::string path = PathOf("folder.bmp");
  fs::create_directory(path);
  EXPECT_FALSE(LoadPictureFile(path, messages));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.Last(), "Не могу обнаружить файл \"" + path + "\".");
}

// Opening a FIFO for reading waits for a writer; should the intake ever do that, the watch
// plays the writer after two seconds so that the test fails instead of hanging.
TEST_F(IntakeTest, AFifoNamedLikeAPictureIsRefusedWithoutWaiting) {
  const std::string path = PathOf("fifo.bmp");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  std::atomic<bool> done = false, hadToUnblock = false;
  std::thread watch([&] {
    // 200 waits of 10 ms make up the two seconds; polling done lets the thread finish soon after
    // the intake returns.
    for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(10ms);
    if (done) return;
    hadToUnblock = true;
    // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody is reading, so the
    // watch itself cannot hang. If a reader is waiting, the open releases it and the close gives
    // it end of file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  });
  // An EXPECT and not an ASSERT: leaving the test here would destroy a thread that has not been
  // joined, which ends the whole program.
  EXPECT_FALSE(LoadPictureFile(path, messages));
  done = true;
  // Joined before hadToUnblock is read, so that its value is final, and before the flags the
  // thread refers to go out of scope.
  watch.join();
  EXPECT_FALSE(hadToUnblock) << "the intake waited on the FIFO";
  EXPECT_EQ(messages.Last(), "Ошибка загрузки изображения \"" + path + "\".");
}

// The samples in resources/Images, painted by tools/samples, that a newcomer opens first.
TEST(ShippedSamplesTest, AGifIsTakenAsItIsAndABmpNeedsReduction) {
  test::MessageRecorder messages;
  const std::optional<LoadedPicture> flower =
      LoadPictureFile(KANVISTA_RESOURCES_DIR "/Images/flower.gif", messages);
  ASSERT_TRUE(flower) << messages.Last();
  EXPECT_FALSE(flower->needsReduction);
  EXPECT_LE(flower->gifColorMapCount, 32);

  const std::optional<LoadedPicture> landscape =
      LoadPictureFile(KANVISTA_RESOURCES_DIR "/Images/landscape.bmp", messages);
  ASSERT_TRUE(landscape) << messages.Last();
  EXPECT_TRUE(landscape->needsReduction);
  std::set<ColorValue> colors;
  for (int y = 0; y < landscape->picture.height; ++y)
    for (int x = 0; x < landscape->picture.width; ++x) colors.insert(landscape->picture.At(x, y));
  EXPECT_GT(colors.size(), 256u) << "like a photograph, more colours than a chart can hold";
}

// What the intake makes of a picture file that passes the type and existence checks.
struct IntakeCase {
  // Also the text PrintTo gives googletest, which would otherwise print the raw bytes of the
  // parameter.
  const char* behaviour;
  // The extension decides which decoder the file reaches, so it has to fit the bytes.
  const char* name;
  std::function<std::string()> bytes;  // made when the case runs
  // Accepted: the size and whether it needs colour reduction. Refused: the message kind.
  bool accepted;
  int width = 0, height = 0;
  bool needsReduction = true;
  int gifColorMapCount = 0;
  test::MessageRecorder::Message::Kind refusal = test::MessageRecorder::Message::Warning;
  friend void PrintTo(const IntakeCase& c, std::ostream* os) { *os << c.behaviour; }
};

// Adds only the parameter interface, because IntakeTest already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class IntakeDecisionTest : public testing::WithParamInterface<IntakeCase>, public IntakeTest {};

TEST_P(IntakeDecisionTest, TakesOrRefusesThePicture) {
  const IntakeCase& c = GetParam();
  const std::string path = PathOf(c.name);
  ASSERT_TRUE(WriteFileAtomically(path, c.bytes()));
  const std::optional<LoadedPicture> loaded = LoadPictureFile(path, messages);
  // A refused case must leave exactly one message. Its kind also settles the text: a warning
  // speaks of the size, an error names the file that failed to load.
  if (!c.accepted) {
    EXPECT_FALSE(loaded);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].kind, c.refusal);
    EXPECT_EQ(messages.Last(), c.refusal == test::MessageRecorder::Message::Warning
                                   ? std::string(kMsgPictureTooLarge)
                                   : "Ошибка загрузки изображения \"" + path + "\".");
    return;
  }
  ASSERT_TRUE(loaded) << messages.Last();
  EXPECT_TRUE(messages.Empty());
  EXPECT_EQ(loaded->picture.width, c.width);
  EXPECT_EQ(loaded->picture.height, c.height);
  EXPECT_EQ(loaded->needsReduction, c.needsReduction);
  EXPECT_EQ(loaded->gifColorMapCount, c.gifColorMapCount);
}

using FileMaker = std::function<std::string()>;

// The defaults suit BMP and JPEG, which are expected to need reduction and to report no GIF map.
// The GIF cases pass both values themselves.
IntakeCase Accepts(const char* behaviour, const char* name, FileMaker bytes, int width, int height,
                   bool needsReduction = true, int gifColorMapCount = 0) {
  return {behaviour, name, std::move(bytes), true, width, height, needsReduction, gifColorMapCount};
}
// Leaves refusal at its default, Warning, which the test reads as the size message.
IntakeCase TooLarge(const char* behaviour, const char* name, FileMaker bytes) {
  return {behaviour, name, std::move(bytes), false};
}
IntakeCase Damaged(const char* behaviour, const char* name, FileMaker bytes) {
  IntakeCase c{behaviour, name, std::move(bytes), false};
  // Set afterwards, so that the sizes and flags between accepted and refusal need not be spelled
  // out.
  c.refusal = test::MessageRecorder::Message::Error;
  return c;
}

// The header may claim far more than the file holds: 30000 square at 24 bits would be 2.7 GB.
// Expecting the size warning proves that the dimensions are judged before the pixels are looked
// for.
std::string BmpHeaderOnly(int width, int height) {
  test::BmpFields f;
  f.width = width;
  f.height = height;
  f.pixelOffset = 54;
  return test::MakeBmp(f) + std::string(16, '\0');
}

// 800 is the last size taken and 801 the first refused, tried on each side separately. The cut
// file keeps 600 of 54 + 20 * 60 = 1254 bytes, which is the header and about nine rows, so it
// fails on its pixels and not on its header.
INSTANTIATE_TEST_SUITE_P(
    Bmp, IntakeDecisionTest,
    testing::Values(
        Accepts(
            "800 square is accepted", "big.bmp", [] { return EncodeBmp24(Raster(800, 800)); }, 800,
            800),
        TooLarge("801 wide is refused", "wide.bmp", [] { return EncodeBmp24(Raster(801, 10)); }),
        TooLarge("801 high is refused", "high.bmp", [] { return EncodeBmp24(Raster(10, 801)); }),
        TooLarge("a header claiming 30000 square is refused", "huge.bmp",
                 [] { return BmpHeaderOnly(30000, 30000); }),
        Accepts("two colours still need reduction", "two.bmp", test::TwoColourBmp, 3, 2),
        Damaged("cut rows are damage", "cut.bmp",
                [] { return EncodeBmp24(Raster(20, 20)).substr(0, 600); })),
    test::BehaviourName());

std::string JpegOf(int width, int height) {
  Raster picture(width, height);
  picture.Fill(MakeColor(200, 100, 50));
  return test::EncodeTestJpeg(picture, test::JpegKind::Baseline);
}

INSTANTIATE_TEST_SUITE_P(
    Jpeg, IntakeDecisionTest,
    testing::Values(Accepts(
                        "800 square is accepted", "big.jpg", [] { return JpegOf(800, 800); }, 800,
                        800),
                    Accepts(
                        "a long extension is taken", "big.JPEG", [] { return JpegOf(3, 5); }, 3, 5),
                    TooLarge("801 wide is refused", "wide.jpg", [] { return JpegOf(801, 10); }),
                    TooLarge("801 high is refused", "high.jpeg", [] { return JpegOf(10, 801); }),
                    TooLarge("a header claiming 30000 square is refused", "huge.jpg",
                             [] { return test::WithJpegSize(JpegOf(16, 16), 30000, 30000); }),
                    Damaged("a cut file is damage", "cut.jpg",
                            [] {
                              // The encoded length is not known in advance, so the cut is taken
                              // from the size of the finished file.
                              const std::string file = JpegOf(64, 64);
                              return file.substr(0, file.size() / 2);
                            })),
    test::BehaviourName());

// A GIF of `width` x `height` with a global map of `mapEntries` entries, drawn in two of them.
std::string GifOf(int width, int height, int mapEntries) {
  test::GifFields fields;
  fields.width = width;
  fields.height = height;
  // Every entry is a different colour, though the frame uses only two. The 64-entry case therefore
  // shows that reduction is decided by the size of the map, not by the colours drawn.
  for (int i = 0; i < mapEntries; ++i)
    fields.globalMap.push_back(MakeColor(std::uint8_t(i), 0, std::uint8_t(255 - i)));
  test::GifFrameSpec frame;
  frame.width = width;
  frame.height = height;
  // Index 1 everywhere and index 0 in the first pixel; this needs a map of at least two entries
  // and a picture of at least one pixel.
  frame.indexes.assign(std::size_t(width) * std::size_t(height), 1);
  frame.indexes[0] = 0;
  fields.frames = {frame};
  return test::EncodeTestGif(fields);
}

std::string WithGifScreen(std::string gif, int width, int height) {
  // The screen size follows the six-byte signature, low byte first. 30000 is 0x7530, so 0x30 goes
  // to byte 6 and 0x75 to byte 7. The frame keeps its own small size.
  gif[6] = char(width & 0xFF);
  gif[7] = char(width >> 8);
  gif[8] = char(height & 0xFF);
  gif[9] = char(height >> 8);
  return gif;
}

// GIF maps hold a power of two entries, so 64 is the next map after 32.
INSTANTIATE_TEST_SUITE_P(
    Gif, IntakeDecisionTest,
    testing::Values(Accepts(
                        "32 map entries need no reduction", "32.gif",
                        [] { return GifOf(5, 4, 32); }, 5, 4, false, 32),
                    Accepts(
                        "64 map entries need reduction", "64.gif", [] { return GifOf(5, 4, 64); },
                        5, 4, true, 64),
                    Accepts(
                        "two map entries need no reduction", "2.GIF", [] { return GifOf(3, 3, 2); },
                        3, 3, false, 2),
                    Accepts(
                        "800 square is accepted", "big.gif", [] { return GifOf(800, 800, 4); }, 800,
                        800, false, 4),
                    TooLarge("801 wide is refused", "wide.gif", [] { return GifOf(801, 10, 4); }),
                    TooLarge("801 high is refused", "high.gif", [] { return GifOf(10, 801, 4); }),
                    TooLarge("a screen claiming 30000 square is refused", "huge.gif",
                             [] { return WithGifScreen(GifOf(4, 4, 4), 30000, 30000); }),
                    Damaged("no frames are damage", "empty.gif",
                            [] {
                              // Everything before the first image descriptor, closed with ';', the
                              // GIF end mark: a well-formed file that holds no picture.
                              const std::string gif = GifOf(4, 4, 4);
                              return gif.substr(0, test::GifImageDescriptorAt(gif)) + ";";
                            })),
    test::BehaviourName());

// Opening: a host that picks a fixed file and answers the reduction dialog as told.
struct FakeHost : IntakeHost {
  // An empty optional plays the user who cancels the dialog; the same holds for reduction.
  std::optional<std::string> openPath, savePath;
  std::optional<Raster> reduction;
  int reductions = 0;
  std::optional<std::string> ChoosePictureToOpen() override { return openPath; }
  std::optional<std::string> ChoosePictureToSave() override { return savePath; }
  std::optional<Raster> ReduceColors(const Raster&) override {
    ++reductions;
    return reduction;
  }
};

TEST_F(IntakeTest, SaveWritesA24BitBmpAndAsksBeforeReplacing) {
  ChartModel model;
  FakeHost host;
  host.savePath = PathOf("out.bmp");
  SavePicture(model, host, messages);
  EXPECT_EQ(messages.Last(), "Необходимо загрузить исходное изображение.");

  // The picture and the chart size are set together, so that the model is consistent when it is
  // saved.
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
  // A row of 3 pixels is 9 bytes, padded to 12; two rows follow the 54 bytes of headers.
  EXPECT_EQ(written.size(), 54u + 2 * 12);

  // The picture is turned white before the refused save, so an overwrite would show as a
  // difference from the bytes read earlier.
  messages.answer = false;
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
  host.savePath = PathOf("no/such/folder/out.bmp");
  SavePicture(model, host, messages);
  EXPECT_EQ(messages.Last(), "Ошибка сохранения изображения.");
}

TEST_F(IntakeTest, CancelledOpeningChangesNothing) {
  ChartModel model;
  // A recognisable old path: any change made by the cancelled opening would replace it.
  model.PicturePath = "before.gif";
  FakeHost host;
  const ChartSettings settings;
  ChartSession session(model, settings);
  OpenPicture(session, host, messages);
  EXPECT_TRUE(messages.Empty());
  EXPECT_EQ(model.PicturePath, "before.gif");
}

}  // namespace
}  // namespace kanvista
