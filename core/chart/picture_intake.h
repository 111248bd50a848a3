#pragma once

#include <optional>
#include <string>

#include "core/base/raster.h"
#include "core/chart/chart_model.h"
#include "core/chart/chart_session.h"

namespace kanvista {

class Messenger;

enum class PictureType { Bmp, Gif, Jpeg };

constexpr int kMaxPictureSide = 800;
// No picture of at most 800 x 800 pixels needs a file this large; of anything bigger only
// the first kPictureHeaderBytes are read, for the size its header names.
constexpr std::size_t kMaxPictureFileBytes = 64u << 20;
constexpr std::size_t kPictureHeaderBytes = 1u << 20;

inline constexpr const char* kMsgWrongPictureType =
    "Тип графического файла должен быть bmp, gif, jpg или jpeg.";
inline constexpr const char* kMsgPictureTooLarge =
    "В данной версии программы ограничение размера исходного изображения - 800х800 пикселей.";
inline constexpr const char* kMsgPictureNotLoaded = "Не удалось загрузить изображение.";
inline constexpr const char* kMsgPictureSaveFailed = "Ошибка сохранения изображения.";
std::string MsgPictureMissing(const std::string& path);
std::string MsgPictureDecodeFailed(const std::string& path);
std::string MsgReplaceFile(const std::string& name);

// The type named by the last four characters of the path, lower-cased: ".bmp", ".gif",
// ".jpg" or "jpeg". So "a.JPEG" passes and "a.jpe" does not.
std::optional<PictureType> PictureTypeFromPath(const std::string& path);
const char* PictureTypeName(PictureType type);

struct LoadedPicture {
  Raster picture;
  PictureType type = PictureType::Bmp;
  int gifColorMapCount = 0;
  bool needsReduction = true;
};

// The checks of opening a picture, in order: type, existence, decoding, the size limit, and
// whether it needs colour reduction (every picture but a GIF of at most 32 map entries).
// Reports through the messenger and returns nothing on any failure.
std::optional<LoadedPicture> LoadPictureFile(const std::string& path, Messenger& messenger);

// Reduces the colours of a picture that needs it: the reduction dialog, or the options of the
// command line. Nothing when cancelled or failed.
class PictureReducer {
 public:
  virtual ~PictureReducer() = default;
  virtual std::optional<Raster> ReduceColors(const Raster& source) = 0;
};

// What opening and saving a picture asks the user.
class IntakeHost : public PictureReducer {
 public:
  virtual std::optional<std::string> ChoosePictureToOpen() = 0;
  virtual std::optional<std::string> ChoosePictureToSave() = 0;
};

// The picture of `path` as a chart takes it: loaded and checked, then reduced when it needs
// it. Reports through the messenger and returns nothing on any failure.
std::optional<Raster> IntakePicture(const std::string& path, PictureReducer& reducer,
                                    Messenger& messenger);

// Opens a picture the user picks and builds its chart. Every failure before the picture is
// taken leaves the previous chart as it was.
void OpenPicture(ChartSession& session, IntakeHost& host, Messenger& messenger);

// Saves WorkPicture as a 24-bit BMP the user names.
void SavePicture(const ChartModel& model, IntakeHost& host, Messenger& messenger);

}  // namespace kanvista
