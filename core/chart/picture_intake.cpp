/*
 * Brings picture files into the chart and writes the chart's picture out again. Opening is a
 * chain: the host picks a path, LoadPictureFile checks and decodes it, the reducer lowers the
 * colours where needed, and the session builds the chart. An empty optional stops the chain; by
 * then a message has been given, unless the user merely cancelled the file choice, so the callers
 * add none.
 */
#include "core/chart/picture_intake.h"

#include <span>

#include "core/base/atomic_file.h"
#include "core/base/messenger.h"
#include "core/codecs/bmp_writer.h"
#include "core/codecs/picture_codecs.h"

namespace kanvista {

std::string MsgPictureMissing(const std::string& path) {
  return "Не могу обнаружить файл \"" + path + "\".";
}
std::string MsgPictureDecodeFailed(const std::string& path) {
  return "Ошибка загрузки изображения \"" + path + "\".";
}
std::string MsgReplaceFile(const std::string& name) {
  return "Файл \"" + name + "\" уже существует. Заменить его?";
}

std::optional<PictureType> PictureTypeFromPath(const std::string& path) {
  // Without this, size() - 4 would wrap around for a shorter path and substr would throw.
  if (path.size() < 4) return std::nullopt;
  std::string tail = path.substr(path.size() - 4);
  // Changes ASCII capitals only, whatever the locale, so the bytes of other letters pass
  // unaltered.
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  if (tail == ".bmp") return PictureType::Bmp;
  if (tail == ".gif") return PictureType::Gif;
  if (tail == ".jpg" || tail == "jpeg") return PictureType::Jpeg;
  return std::nullopt;
}

const char* PictureTypeName(PictureType type) {
  switch (type) {
    case PictureType::Bmp:
      return "BMP";
    case PictureType::Gif:
      return "GIF";
    case PictureType::Jpeg:
      return "JPEG";
  }
  return "";
}

std::optional<LoadedPicture> LoadPictureFile(const std::string& path, Messenger& messenger) {
  const std::optional<PictureType> type = PictureTypeFromPath(path);
  if (!type) {
    messenger.Warning(kMsgWrongPictureType);
    return std::nullopt;
  }
  // The kind is found before the file is opened: a folder is no picture file, and a FIFO is
  // refused unopened.
  const FileKind kind = KindOfFile(path);
  if (kind == FileKind::Missing || kind == FileKind::Folder) {
    messenger.Error(MsgPictureMissing(path));
    return std::nullopt;
  }

  std::string bytes;
  DecodedPicture decoded;
  // Starts as Failed, so a read that fails skips decoding and ends in the damaged-picture message.
  DecodeStatus status = DecodeStatus::Failed;
  ReadStatus read = kind == FileKind::Regular ? ReadWholeFile(path, kMaxPictureFileBytes, bytes)
                                              : ReadStatus::Failed;
  // Of a file too large to take, only the start is read: a header naming more than 800
  // pixels still gets the size warning, anything else stays refused as damaged.
  const bool headerOnly = read == ReadStatus::TooLarge;
  if (headerOnly) read = ReadFileStart(path, kPictureHeaderBytes, bytes);
  if (read == ReadStatus::Ok) {
    // A view into bytes, which must stay unchanged until the decoder is done.
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    // The decoder follows the file name, not the content: a GIF named .bmp goes to DecodeBmp.
    switch (*type) {
      case PictureType::Bmp:
        status = DecodeBmp(data, kMaxPictureSide, decoded);
        break;
      case PictureType::Gif:
        status = DecodeGif(data, kMaxPictureSide, decoded);
        break;
      case PictureType::Jpeg:
        status = DecodeJpeg(data, kMaxPictureSide, decoded);
        break;
    }
  }
  if (status == DecodeStatus::Ok && decoded.raster.Empty()) status = DecodeStatus::Failed;
  // With only the first 1 MiB read, a decoder's Ok does not vouch for the whole file, so TooLarge
  // is the one answer kept.
  if (headerOnly && status != DecodeStatus::TooLarge) status = DecodeStatus::Failed;
  if (status == DecodeStatus::Failed) {
    messenger.Error(MsgPictureDecodeFailed(path));
    return std::nullopt;
  }
  // The sides are compared again after decoding, whatever the status said: 800 passes, 801 is
  // refused.
  if (status == DecodeStatus::TooLarge || decoded.raster.width > kMaxPictureSide ||
      decoded.raster.height > kMaxPictureSide) {
    messenger.Warning(kMsgPictureTooLarge);
    return std::nullopt;
  }

  LoadedPicture loaded;
  loaded.type = *type;
  loaded.gifColorMapCount = decoded.colorMapCount;
  // A GIF with 32 map entries goes in as it is; one with 33, or a BMP of two colours, has to be
  // reduced.
  loaded.needsReduction = !(*type == PictureType::Gif && decoded.colorMapCount <= 32);
  loaded.picture = std::move(decoded.raster);
  return loaded;
}

std::optional<Raster> IntakePicture(const std::string& path, PictureReducer& reducer,
                                    Messenger& messenger) {
  std::optional<LoadedPicture> loaded = LoadPictureFile(path, messenger);
  if (!loaded) return std::nullopt;
  if (!loaded->needsReduction) return std::move(loaded->picture);
  std::optional<Raster> reduced = reducer.ReduceColors(loaded->picture);
  // A cancelled reduction also comes back empty, so it gives the same message as a failed one.
  if (!reduced || reduced->Empty()) {
    messenger.Error(kMsgPictureNotLoaded);
    return std::nullopt;
  }
  return reduced;
}

void OpenPicture(ChartSession& session, IntakeHost& host, Messenger& messenger) {
  const std::optional<std::string> path = host.ChoosePictureToOpen();
  if (!path) return;
  // The host is passed as the reducer too, since IntakeHost derives from PictureReducer.
  std::optional<Raster> picture = IntakePicture(*path, host, messenger);
  if (!picture) return;
  // The result can be dropped: the session reports a failed build itself and keeps the old chart.
  session.TakePicture(std::move(*picture), *path, messenger);
}

void SavePicture(const ChartModel& model, IntakeHost& host, Messenger& messenger) {
  // Comes before the file dialog, so nobody is asked for a name when there is nothing to save.
  if (!CheckChartLoaded(model, messenger)) return;
  const std::optional<std::string> path = host.ChoosePictureToSave();
  if (!path) return;
  if (FileExists(*path) && !messenger.Ask(MsgReplaceFile(*path))) return;
  if (!WriteFileAtomically(*path, EncodeBmp24(model.WorkPicture)))
    messenger.Error(kMsgPictureSaveFailed);
}

}  // namespace kanvista
