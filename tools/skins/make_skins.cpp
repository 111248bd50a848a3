// Paints the program's artwork and writes it as PNG files: the three button skin strips,
// the splash, the logo and icons, the About picture and the About pointer.
//   make_skins OUTPUT_FOLDER   (normally resources/)
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>
#include <vector>

#include "tools/skins/skin_icons.h"

using namespace kanvista::skins;

namespace {

// --- Faces ---------------------------------------------------------------------

enum FaceState { kNormal = 0, kHover = 1, kPressed = 2 };

// The icon, with everything else transparent, in a picture of the face's size.
QImage IconLayer(const QSize& size, const std::function<void(QPainter&)>& draw) {
  // A new QImage holds undefined pixels, so the fill is needed before anything is painted. The
  // callback draws in the layer's own coordinates, with (0, 0) at the corner of the face, wherever
  // the face lies in its strip.
  QImage layer(size, QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  QPainter p(&layer);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  draw(p);
  return layer;
}

// SourceIn keeps the alpha of what is already there and replaces its colour, so transparent pixels
// stay transparent and smoothed edges stay soft. An opaque pixel filled with alpha 90 ends at
// alpha 90. Painting on the copy detaches it, and the layer itself is unchanged.
QImage Silhouette(const QImage& layer, const QColor& color) {
  QImage shadow = layer;
  QPainter p(&shadow);
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(shadow.rect(), color);
  return shadow;
}

// Paints one button face in one state. The toggle flag matters for the pressed state alone, where
// it adds a pink background and a red frame. The clip keeps shifted icons inside the face, off the
// separators and neighbouring faces; save and restore stop the clip and pens from reaching the
// next face.
void DrawFace(QPainter& strip, const QRect& face, FaceState state, bool toggle,
              const std::function<void(QPainter&)>& draw) {
  strip.save();
  strip.setClipRect(face);
  QColor background = kBackground;
  if (state == kPressed && toggle) background = QColor(240, 170, 160);
  strip.fillRect(face, background);
  // The icon is rendered once into its own layer, so that the cases below can shift it or turn it
  // into a shadow without drawing it again.
  const QImage icon = IconLayer(face.size(), draw);
  switch (state) {
    case kNormal:
      strip.drawImage(face.topLeft(), icon);
      break;
    case kHover:
      // The shadow goes first, one pixel down and right, and the icon over it one pixel up and
      // left. That leaves two pixels between them on both axes, and the icon looks lifted.
      strip.drawImage(face.topLeft() + QPoint(1, 1), Silhouette(icon, QColor(0, 0, 0, 90)));
      strip.drawImage(face.topLeft() + QPoint(-1, -1), icon);
      // White above and left with grey below and right reads as raised; the pressed case swaps the
      // two colours to look sunken. The ends of a QRect are its last pixels inside, so these lines
      // lie on the face and not on the separator.
      strip.setPen(QColor(255, 255, 255));
      strip.drawLine(face.topLeft(), face.topRight());
      strip.drawLine(face.topLeft(), face.bottomLeft());
      strip.setPen(QColor(128, 128, 128));
      strip.drawLine(face.bottomLeft(), face.bottomRight());
      strip.drawLine(face.topRight(), face.bottomRight());
      break;
    case kPressed:
      strip.drawImage(face.topLeft() + QPoint(1, 1), icon);
      strip.setPen(QColor(128, 128, 128));
      strip.drawLine(face.topLeft(), face.topRight());
      strip.drawLine(face.topLeft(), face.bottomLeft());
      strip.setPen(QColor(255, 255, 255));
      strip.drawLine(face.bottomLeft(), face.bottomRight());
      strip.drawLine(face.topRight(), face.bottomRight());
      if (toggle) {
        strip.setPen(kRed);
        strip.drawRect(face.adjusted(1, 1, -1, -1));
      }
      break;
  }
  strip.restore();
}

// The separator colour fills the whole strip first. The faces are then laid one pixel apart, and
// what they leave uncovered forms the dividing lines.
QImage Strip(int width, int height) {
  QImage strip(width, height, QImage::Format_RGB888);
  strip.fill(kSeparator);
  return strip;
}

// One row per icon, one column per state. The size follows from the steps: 1 + 3 * 31 = 94 across
// and 1 + 19 * 30 = 571 down, so another icon in ToolIcons needs a taller strip.
QImage ToolStrip() {
  QImage strip = Strip(94, 571);
  QPainter p(&strip);
  const std::vector<Icon> icons = ToolIcons();
  for (int row = 0; row < int(icons.size()); ++row) {
    // Rows count from 0 in the order of ToolIcons: 9 is the grid with symbols, 14 the grid with
    // the bent arrow. Inserting or moving an icon there means changing this range too.
    const bool toggle = row >= 9 && row <= 14;
    for (int state = 0; state < 3; ++state) {
      const QRect face(1 + 31 * state, 1 + 30 * row, 30, 29);
      DrawFace(p, face, FaceState(state), toggle,
               [&](QPainter& q) { icons[std::size_t(row)](q, QRectF(4, 4, 22, 21)); });
    }
  }
  return strip;
}

// Faces of 21 by 21 at a step of 22: 1 + 3 * 22 = 67 across and 1 + 2 * 22 = 45 down for the two
// icons.
QImage PaleteStrip() {
  QImage strip = Strip(67, 45);
  QPainter p(&strip);
  const std::vector<Icon> icons = PaleteIcons();
  for (int row = 0; row < int(icons.size()); ++row)
    for (int state = 0; state < 3; ++state)
      DrawFace(p, QRect(1 + 22 * state, 1 + 22 * row, 21, 21), FaceState(state), false,
               [&](QPainter& q) { icons[std::size_t(row)](q, QRectF(2, 2, 17, 17)); });
  return strip;
}

// Laid out the other way round from the other strips: faces run across and states run down.
QImage PrintStrip() {
  QImage strip = Strip(602, 85);
  QPainter p(&strip);
  const std::vector<PrintFace> faces = PrintFaces();
  for (int column = 0; column < int(faces.size()); ++column) {
    // Columns start 90 apart whatever their width, so the wide face has to be the last. It starts
    // at 451, covers 150 pixels up to 600 and leaves column 601 as the closing separator.
    const int width = column == 5 ? 150 : 89;
    for (int state = 0; state < 3; ++state)
      DrawFace(p, QRect(1 + 90 * column, 1 + 28 * state, width, 27), FaceState(state), false,
               [&](QPainter& q) {
                 faces[std::size_t(column)].icon(q, QRectF(4, 3, 21, 21));
                 // Font and pen are set after the icon is drawn, because the icon paints with the
                 // same painter and may leave its own, as the one with the letter A does.
                 QFont font(QStringLiteral("DejaVu Sans"));
                 font.setPixelSize(11);
                 q.setFont(font);
                 q.setPen(kInk);
                 q.drawText(QRectF(28, 0, width - 30, 27), Qt::AlignVCenter | Qt::AlignLeft,
                            QString::fromUtf8(faces[std::size_t(column)].caption));
               });
  }
  return strip;
}

// --- Logo, splash and About pictures -------------------------------------------

// A piece of canvas with a red cross-stitch heart.
void DrawLogo(QPainter& p, const QRectF& r) {
  // Sizes are fractions of the width, so one drawing serves a 32 pixel icon and a 256 pixel one.
  // The rectangle should be square: the vertical start of the heart is taken from the height, its
  // cell size from the width.
  p.setRenderHint(QPainter::Antialiasing);
  const double radius = r.width() * 0.18;
  p.setPen(QPen(QColor(150, 110, 60), r.width() / 32));
  p.setBrush(kCanvas);
  p.drawRoundedRect(
      r.adjusted(r.width() * 0.03, r.width() * 0.03, -r.width() * 0.03, -r.width() * 0.03), radius,
      radius);
  const char* heart[] = {".RR.RR.", "RRRRRRR", "RRRRRRR", ".RRRRR.", "..RRR..", "...R..."};
  // Seven cells fill 80% of the width, leaving 10% on either side. At side 32 a cell is about 3.7
  // pixels and the thread about 1.1; the lower limit of 1 keeps the thread visible in still
  // smaller logos.
  const double step = r.width() * 0.8 / 7;
  const QPointF origin(r.left() + r.width() * 0.1, r.top() + r.height() * 0.16);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 7; ++x)
      if (heart[y][x] == 'R')
        Cross(p, QRectF(origin.x() + x * step, origin.y() + y * step, step, step), kRed,
              std::max(1.0, step / 3.2));
}

QImage Logo(int side) {
  QImage logo(side, side, QImage::Format_ARGB32);
  logo.fill(Qt::transparent);
  QPainter p(&logo);
  DrawLogo(p, QRectF(0, 0, side, side));
  return logo;
}

// A stitched patch on a key colour; the window is cut to the patch, so its outline is
// drawn without smoothing and all smoothing stays inside it.
QImage Splash() {
  const QColor key(255, 0, 255);
  QImage splash(328, 130, QImage::Format_RGB888);
  splash.fill(key);
  QPainter p(&splash);
  QPainterPath patch;
  patch.addRoundedRect(QRectF(4, 4, 320, 122), 26, 26);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(150, 110, 60));
  p.drawPath(patch);
  QPainterPath inner;
  // The inner shape lies 4 pixels inside the patch, and its corner radius is smaller by the same
  // 4, so the brown rim stays equally wide around the corners.
  inner.addRoundedRect(QRectF(8, 8, 312, 114), 22, 22);
  p.setBrush(kCanvas);
  p.drawPath(inner);
  p.setClipPath(inner);
  // Smoothing may start here, once both shapes are filled and the clip is set. Any earlier, edge
  // pixels of the patch would blend with the key colour and leave a magenta fringe.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(222, 210, 178), 1));
  for (int x = 8; x < 320; x += 6) p.drawLine(x, 8, x, 122);
  for (int y = 8; y < 122; y += 6) p.drawLine(8, y, 320, y);
  p.setPen(QPen(kRed, 1.5, Qt::DashLine));
  // The canvas brush is still set and would paint over the weave inside the dashed seam.
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(14, 14, 300, 102), 17, 17);
  DrawLogo(p, QRectF(26, 33, 64, 64));
  QFont title(QStringLiteral("DejaVu Serif"));
  title.setPixelSize(38);
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(60, 40, 110));
  p.drawText(QRectF(100, 26, 210, 50), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Kanvista"));
  QFont subtitle(QStringLiteral("DejaVu Sans"));
  subtitle.setPixelSize(13);
  p.setFont(subtitle);
  p.setPen(QColor(110, 60, 40));
  p.drawText(QRectF(102, 74, 210, 20), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("схемы для вышивки крестом"));
  p.drawText(QRectF(102, 92, 210, 18), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("версия 2.0"));
  return splash;
}

// A column of cross-stitch diamonds.
QImage AboutSide() {
  QImage side(48, 160, QImage::Format_RGB888);
  side.fill(kCanvas);
  QPainter p(&side);
  p.setRenderHint(QPainter::Antialiasing);
  const double step = 6;
  const QColor colours[] = {kRed, kGreen, kBlue};
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 7; ++x) {
      // The pattern repeats every 8 rows around the cell x = 3, dy = 4. Crosses at distance 1 and
      // 3 form two nested diamonds, and row dy = 0 stays empty because its distance is at least 4.
      // The 26 rows hold three diamonds and the first tip of a fourth, at y = 25, red again.
      const int dy = y % 8;
      const int ring = std::abs(x - 3) + std::abs(dy - 4);
      if (ring == 3 || ring == 1)
        Cross(p, QRectF(3 + x * step, 2 + y * step, step, step), colours[(y / 8) % 3], 1.4);
    }
  return side;
}

// A pointer towards the About button.
QImage AboutPointer() {
  QImage pointer(45, 31, QImage::Format_ARGB32);
  pointer.fill(Qt::transparent);
  QPainter p(&pointer);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath bend;
  bend.moveTo(4, 24);
  bend.cubicTo(12, 8, 26, 6, 38, 14);
  p.setPen(Pen(kRed, 3));
  p.setBrush(Qt::NoBrush);
  p.drawPath(bend);
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  // The curve ends at (38, 14), inside this triangle, so the head hides the round end of the
  // stroke.
  p.drawPolygon(QPolygonF({QPointF(43, 18), QPointF(31, 18), QPointF(39, 8)}));
  return pointer;
}

bool Save(const QImage& image, const QString& path) {
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "make_skins: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // The platform is chosen while QGuiApplication is constructed, so the variable must be set
  // before it. With "offscreen" the tool runs without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Checked after the application object exists, because its constructor takes argc by reference
  // and removes the options that Qt itself handles.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_skins OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // Saving an image creates no folders. mkpath also creates missing parents, the output folder
  // among them.
  out.mkpath(QStringLiteral("skins"));
  out.mkpath(QStringLiteral("icons"));
  bool ok = Save(ToolStrip(), out.filePath(QStringLiteral("skins/Image_ButW30H29.png")));
  // &= does not short-circuit, so the remaining pictures are still written after a failure and
  // each failed path is reported.
  ok &= Save(PaleteStrip(), out.filePath(QStringLiteral("skins/Image_ButW21H21.png")));
  ok &= Save(PrintStrip(), out.filePath(QStringLiteral("skins/Image_ButW89H27.png")));
  ok &= Save(Splash(), out.filePath(QStringLiteral("splash.png")));
  ok &= Save(Logo(32), out.filePath(QStringLiteral("logo.png")));
  ok &= Save(AboutSide(), out.filePath(QStringLiteral("about_side.png")));
  ok &= Save(AboutPointer(), out.filePath(QStringLiteral("imagestr.png")));
  for (int side : {32, 48, 128, 256})
    ok &= Save(Logo(side), out.filePath(QStringLiteral("icons/kanvista-%1.png").arg(side)));
  return ok ? 0 : 1;
}
