/*
 * Turns a picture font into a QFont: BaseFont sets the face and style, EmHeightOf the size. A
 * positive height is a cell height and is divided by the face's measured ratio, which CellPerEm
 * keeps for later calls.
 */
#include "gui/qt_picture_font.h"

#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace kanvista {
namespace {

constexpr int kProbePixels = 1000;

QFont BaseFont(const PictureFont& font) {
  QFont qfont(QString::fromStdString(font.name));
  qfont.setWeight(QFont::Weight(std::clamp(font.weight, 1, 1000)));
  qfont.setItalic(font.style & kFontItalic);
  qfont.setUnderline(font.style & kFontUnderline);
  qfont.setStrikeOut(font.style & kFontStrikeOut);
  return qfont;
}

// The cell height of a face per unit of em height, found once per face.
double CellPerEm(const PictureFont& font) {
  static QHash<QString, double> ratios;
  // Underline and strike-out are left out of the key: such variants share one ratio.
  const QString key = QString::fromStdString(font.name) + QLatin1Char('/') +
                      QString::number(font.weight) + QLatin1Char('/') +
                      QString::number(font.style & kFontItalic);
  auto found = ratios.constFind(key);
  if (found != ratios.constEnd()) return *found;
  QFont probe = BaseFont(font);
  probe.setPixelSize(kProbePixels);
  const QFontMetricsF metrics(probe);
  double ratio = (metrics.ascent() + metrics.descent()) / kProbePixels;
  // Written as a negation so that a NaN also falls back to 1.
  if (!(ratio > 0.1 && ratio < 10)) ratio = 1;
  ratios.insert(key, ratio);
  return ratio;
}

}  // namespace

double EmHeightOf(const PictureFont& font) {
  if (font.height < 0) return -double(font.height);
  if (font.height == 0) return kDefaultFontEmHeight;
  // With a ratio of 1.2, a cell height of 24 gives an em of 20.
  return font.height / CellPerEm(font);
}

QFont ToQFont(const PictureFont& font) {
  QFont qfont = BaseFont(font);
  // Qt refuses a pixel size of 0 or less.
  qfont.setPixelSize(std::max(1, int(std::lround(EmHeightOf(font)))));
  return qfont;
}

}  // namespace kanvista
