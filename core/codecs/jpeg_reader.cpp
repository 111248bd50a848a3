// JPEG reading through libjpeg: baseline, progressive, greyscale, CMYK and YCCK, all to RGB.
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include <jerror.h>

#include "core/codecs/picture_codecs.h"

namespace kanvista {
namespace {

// Encoders write about ten scans for a progressive colour picture; a progression may repeat
// its scans without end, and each one costs a pass over the whole picture, so a file with
// more than this is refused rather than decoded for seconds.
constexpr int kMaxScans = 100;

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void StopDecoding(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings that mean pixels are missing or made up: the library pads a cut file and goes on.
// The others (extra bytes between markers, an odd progression) leave the picture whole.
void OnMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace output
  switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
      StopDecoding(info);
    default:
      ++info->err->num_warnings;
  }
}

void OnOutput(j_common_ptr) {}

void OnProgress(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) StopDecoding(info);
}

// Adobe writes CMYK inverted (255 is no ink) and marks it with its APP14 marker; without the
// marker the values are plain ink amounts.
void CmykRowToRgb(const JSAMPLE* cmyk, std::uint8_t* rgb, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
    for (int c = 0; c < 3; ++c) {
      const unsigned ink = inverted ? cmyk[c] : 255u - cmyk[c];
      rgb[c] = std::uint8_t((ink * k + 127) / 255);
    }
  }
}

// Holds no object with a destructor of its own, so leaving it by longjmp skips nothing.
DecodeStatus Decompress(jpeg_decompress_struct& info, ErrorManager& errors,
                        jpeg_progress_mgr& progress, std::span<const std::uint8_t> bytes,
                        int maxSide, Raster& raster, std::vector<JSAMPROW>& rows,
                        std::vector<JSAMPLE>& cmykRow) {
  if (setjmp(errors.jump)) return DecodeStatus::Failed;
  jpeg_create_decompress(&info);
  info.progress = &progress;
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (info.image_width > JDIMENSION(maxSide) || info.image_height > JDIMENSION(maxSide))
    return DecodeStatus::TooLarge;

  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGB;
  jpeg_start_decompress(&info);

  raster = Raster(int(info.output_width), int(info.output_height));
  if (cmyk) {
    cmykRow.resize(std::size_t(info.output_width) * 4);
    JSAMPROW row = cmykRow.data();
    while (info.output_scanline < info.output_height) {
      const JDIMENSION y = info.output_scanline;
      if (jpeg_read_scanlines(&info, &row, 1) != 1) return DecodeStatus::Failed;
      CmykRowToRgb(row, raster.Row(int(y)), info.output_width, info.saw_Adobe_marker);
    }
  } else {
    // Straight into the raster's rows, which have the library's RGB layout.
    rows.resize(info.output_height);
    for (JDIMENSION y = 0; y < info.output_height; ++y) rows[y] = raster.Row(int(y));
    while (info.output_scanline < info.output_height) {
      if (jpeg_read_scanlines(&info, rows.data() + info.output_scanline,
                              info.output_height - info.output_scanline) == 0)
        return DecodeStatus::Failed;
    }
  }
  jpeg_finish_decompress(&info);
  return DecodeStatus::Ok;
}

}  // namespace

DecodeStatus DecodeJpeg(std::span<const std::uint8_t> bytes, int maxSide, DecodedPicture& out) {
  if (bytes.empty()) return DecodeStatus::Failed;
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = StopDecoding;
  errors.base.emit_message = OnMessage;
  errors.base.output_message = OnOutput;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = OnProgress;

  Raster raster;
  std::vector<JSAMPROW> rows;
  std::vector<JSAMPLE> cmykRow;
  const DecodeStatus status =
      Decompress(info, errors, progress, bytes, maxSide, raster, rows, cmykRow);
  jpeg_destroy_decompress(&info);
  if (status != DecodeStatus::Ok) return status;
  out.raster = std::move(raster);
  out.colorMapCount = 0;
  return DecodeStatus::Ok;
}

}  // namespace kanvista
