/*
 * Encodes a Raster into JPEG variants with libjpeg and edits the size stored in a finished file.
 * EncodeTestJpeg sets the colour space, then the defaults, then what differs for each kind, and
 * feeds the rows one at a time. WithJpegSize changes only header bytes, so the compressed data
 * keeps the old size.
 */
#include "jpeg_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace kanvista::test {
namespace {

// The 192-scan progression: each channel's DC alone, then every AC coefficient alone.
std::vector<jpeg_scan_info> OneScanPerCoefficient() {
  // 3 DC scans and 3 x 63 AC scans make 192. Progressive AC scans may hold one channel only, hence
  // the separate loops.
  std::vector<jpeg_scan_info> scans;
  for (int c = 0; c < 3; ++c) scans.push_back({1, {c, 0, 0, 0}, 0, 0, 0, 0});
  for (int c = 0; c < 3; ++c)
    for (int k = 1; k < 64; ++k) scans.push_back({1, {c, 0, 0, 0}, k, k, 0, 0});
  return scans;
}

}  // namespace

std::string EncodeTestJpeg(const Raster& picture, JpegKind kind) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The standard handler ends the process on a fatal error, so no return codes are checked below.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);

  const bool cmyk =
      kind == JpegKind::AdobeCmyk || kind == JpegKind::PlainCmyk || kind == JpegKind::Ycck;
  info.image_width = JDIMENSION(picture.width);
  info.image_height = JDIMENSION(picture.height);
  info.input_components = kind == JpegKind::Grey ? 1 : cmyk ? 4 : 3;
  info.in_color_space = kind == JpegKind::Grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
  // The defaults depend on in_color_space and reset the other settings, so the changes for each
  // kind must follow.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  if (kind == JpegKind::Ycck) jpeg_set_colorspace(&info, JCS_YCCK);
  if (kind == JpegKind::PlainCmyk) info.write_Adobe_marker = FALSE;
  if (kind == JpegKind::Progressive) jpeg_simple_progression(&info);
  // libjpeg keeps only a pointer to the scans, so they live outside the if until compression ends.
  const std::vector<jpeg_scan_info> scans = OneScanPerCoefficient();
  if (kind == JpegKind::ManyScans) {
    info.scan_info = scans.data();
    info.num_scans = int(scans.size());
  }
  jpeg_start_compress(&info, TRUE);

  // Four samples a pixel fit the widest kind, CMYK.
  std::vector<JSAMPLE> row(std::size_t(picture.width) * 4);
  while (info.next_scanline < info.image_height) {
    const std::uint8_t* rgb = picture.Row(int(info.next_scanline));
    for (int x = 0; x < picture.width; ++x, rgb += 3) {
      JSAMPLE* out = row.data() + std::size_t(x) * std::size_t(info.input_components);
      if (kind == JpegKind::Grey) {
        out[0] = JSAMPLE((rgb[0] + rgb[1] + rgb[2]) / 3);
      } else if (kind == JpegKind::PlainCmyk) {
        // Pure red (255, 0, 0) becomes the inks 0, 255, 255, 0; the inverted kinds store 255, 0,
        // 0, 255.
        out[0] = JSAMPLE(255 - rgb[0]);
        out[1] = JSAMPLE(255 - rgb[1]);
        out[2] = JSAMPLE(255 - rgb[2]);
        out[3] = 0;
      } else {
        // RGB as it stands; inverted CMYK with no black is the same three values and 255.
        out[0] = rgb[0];
        out[1] = rgb[1];
        out[2] = rgb[2];
        if (cmyk) out[3] = 255;
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  // The length is needed because JPEG data contains zero bytes. The buffer came from malloc inside
  // libjpeg, and destroying the compressor does not free it.
  std::string jpeg(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return jpeg;
}

std::size_t JpegFrameHeaderAt(const std::string& jpeg) {
  // Walk the marker segments after the start marker: FF, code, big-endian length.
  std::size_t at = 2;
  // The margin of 9 keeps the width bytes, up to at + 8, inside the string.
  while (at + 9 < jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
    const unsigned char code = static_cast<unsigned char>(jpeg[at + 1]);
    if (code == 0xC0 || code == 0xC2) return at;
    // The length counts its own two bytes but not the marker: a length of 16 moves on by 18.
    at += 2 + ((static_cast<unsigned char>(jpeg[at + 2]) << 8) |
               static_cast<unsigned char>(jpeg[at + 3]));
  }
  return std::string::npos;
}

std::string WithJpegSize(std::string jpeg, int width, int height) {
  const std::size_t at = JpegFrameHeaderAt(jpeg);
  if (at == std::string::npos) return jpeg;
  // Byte at + 4 is the sample precision. A height of 300 is stored as 01 2C; bits above 16 are
  // lost.
  jpeg[at + 5] = char((height >> 8) & 0xFF);
  jpeg[at + 6] = char(height & 0xFF);
  jpeg[at + 7] = char((width >> 8) & 0xFF);
  jpeg[at + 8] = char(width & 0xFF);
  return jpeg;
}

}  // namespace kanvista::test
