/*
 * Draws the button icons as vector shapes and hands them out as lists of callables, which a caller
 * runs with a painter and a rectangle to fill. Small helpers for grids, arrows, pages, diskettes
 * and printers are combined by the icons, mostly at fixed offsets from the rectangle's corner or
 * inside a centred square. The painter's pen and brush are shared state: helpers set them and do
 * not put them back, so a step must set what it depends on after calling one. The place of an
 * entry in its list is its identity, since the strips are laid out by index.
 */
#include "tools/skins/skin_icons.h"

#include <QPainterPath>

namespace kanvista::skins {

// Round caps make strokes reach half the pen width beyond their end points, and they turn a single
// point into a round dot, which the lamp in Printer relies on.
QPen Pen(const QColor& color, double width) {
  QPen pen(color, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// Draws cells + 1 lines each way, the outer edges included; cells must be at least 1, as it is a
// divisor. Nothing is filled, so callers lay paper or colours down first. Lines are centred on the
// edge and reach half their width outside the rectangle.
void Grid(QPainter& p, const QRectF& r, int cells, const QColor& line, double width = 1.0) {
  p.setPen(Pen(line, width));
  for (int i = 0; i <= cells; ++i) {
    const double x = r.left() + r.width() * i / cells;
    const double y = r.top() + r.height() * i / cells;
    p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
  }
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color, double width = 2.0) {
  p.setPen(Pen(color, width));
  p.drawLine(from, to);
  // The line runs backwards from the tip, so both barbs start at the tip: setLength and setAngle
  // keep the first point and move the second. For an arrow pointing right the line has angle 180,
  // and the barbs get 215 and 145. The barbs are 4 long at any arrow length, and the two ends must
  // differ for the line to have a direction.
  QLineF line(to, from);
  QLineF left = line;
  left.setLength(4);
  left.setAngle(line.angle() + 35);
  QLineF right = line;
  right.setLength(4);
  right.setAngle(line.angle() - 35);
  p.drawLine(left);
  p.drawLine(right);
}

// The parts are fractions of the rectangle, so the same drawing works at 17 and at 10 units. The
// shutter touches the top edge, and the label ends exactly at the bottom, since 0.62 + 0.38 = 1.
void Diskette(QPainter& p, const QRectF& r) {
  p.setPen(Pen(kInk));
  p.setBrush(kBlue);
  p.drawRoundedRect(r, 1, 1);
  p.setBrush(kPaper);
  p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top(), r.width() * 0.6, r.height() * 0.4));
  p.setBrush(QColor(200, 200, 210));
  p.drawRect(QRectF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.62, r.width() * 0.5,
                    r.height() * 0.38));
}

void Page(QPainter& p, const QRectF& r) {
  QPainterPath page;
  // One length is used both across and down, which makes the cut corner slope at 45 degrees even
  // on a page taller than wide. A width of 12 gives a fold of 3.6.
  const double fold = r.width() * 0.3;
  page.moveTo(r.topLeft());
  page.lineTo(r.right() - fold, r.top());
  page.lineTo(r.right(), r.top() + fold);
  page.lineTo(r.bottomRight());
  page.lineTo(r.bottomLeft());
  page.closeSubpath();
  p.setPen(Pen(kInk));
  p.setBrush(kPaper);
  p.drawPath(page);
  // These two lines finish the turned-down flap; its slanted side is already part of the page
  // outline.
  p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// The order of the parts makes the overlaps. At height 20 the upper sheet spans 0 to 8, the body 7
// to 15 and the lower sheet 13 to 20, so the body hides the end of the first sheet and the last
// sheet comes out in front of the body.
void Printer(QPainter& p, const QRectF& r) {
  p.setPen(Pen(kInk));
  p.setBrush(kPaper);
  p.drawRect(QRectF(r.left() + r.width() * 0.25, r.top(), r.width() * 0.5, r.height() * 0.4));
  p.setBrush(QColor(150, 150, 160));
  p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.35, r.width(), r.height() * 0.4), 2,
                    2);
  p.setBrush(kPaper);
  p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.65, r.width() * 0.6,
                    r.height() * 0.35));
  p.setPen(Pen(kGreen, 1.5));
  p.drawPoint(QPointF(r.right() - 3, r.top() + r.height() * 0.48));
}

// The stroke from top right to bottom left lies on top in every stitch. The inset of 0.8 leaves
// room for the round ends: pens up to 1.6 wide stay inside the cell, wider ones reach into the
// neighbours. A cell must be larger than 1.6 each way.
void Cross(QPainter& p, const QRectF& cell, const QColor& color, double width) {
  p.setPen(Pen(color, width));
  const QRectF c = cell.adjusted(0.8, 0.8, -0.8, -0.8);
  p.drawLine(c.topLeft(), c.bottomRight());
  p.drawLine(c.topRight(), c.bottomLeft());
}

// Draws the marks without any grid lines. The cell size comes from the width alone, so the
// rectangle should be square.
void Symbols(QPainter& p, const QRectF& r, int cells) {
  const double step = r.width() / cells;
  for (int y = 0; y < cells; ++y)
    for (int x = 0; x < cells; ++x) {
      const QRectF cell(r.left() + x * step, r.top() + y * step, step, step);
      // The mark takes the middle 44% of the cell: 2.64 units in a cell of 6.
      const QRectF inner = cell.adjusted(step * 0.28, step * 0.28, -step * 0.28, -step * 0.28);
      p.setPen(Pen(kInk, 1.0));
      // Without this, a brush left by an earlier step would fill the circles and squares and hide
      // the cell colour.
      p.setBrush(Qt::NoBrush);
      // The factor 2 shifts the sequence from row to row: 0 1 2, then 2 0 1, then 1 2 0. In a
      // block of three by three no mark repeats within a row or a column.
      switch ((x + 2 * y) % 3) {
        case 0:
          p.drawEllipse(inner);
          break;
        case 1:
          p.drawLine(inner.topLeft(), inner.bottomRight());
          p.drawLine(inner.topRight(), inner.bottomLeft());
          break;
        default:
          p.drawRect(inner);
      }
    }
}

// Centres the square without limiting it, so a side longer than the rectangle sticks out. For the
// tool faces, QRectF(4, 4, 22, 21) and side 18 give the corner (6, 5.5).
QRectF Square(const QRectF& r, double side) {
  return QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
}

// --- The nineteen tool icons and the two palette icons --------------------------

std::vector<Icon> ToolIcons() {
  // The order is the order of rows in the tool strip, and some rows are treated as toggles by
  // their index. Add or move entries together with ToolStrip.
  std::vector<Icon> icons;
  icons.push_back([](QPainter& p, const QRectF& r) {  // open folder with arrow
    QPainterPath back;
    back.addRect(QRectF(r.left() + 1, r.top() + 7, 15, 11));
    p.setPen(Pen(kInk));
    p.setBrush(QColor(220, 170, 60));
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(r.left() + 1, r.top() + 18);
    front.lineTo(r.left() + 5, r.top() + 11);
    front.lineTo(r.left() + 20, r.top() + 11);
    front.lineTo(r.left() + 16, r.top() + 18);
    front.closeSubpath();
    p.setBrush(kYellow);
    p.drawPath(front);
    QPainterPath bend;
    bend.moveTo(r.left() + 10, r.top() + 8);
    bend.cubicTo(r.left() + 11, r.top() + 1, r.left() + 16, r.top() + 1, r.left() + 19,
                 r.top() + 4);
    p.setPen(Pen(kGreen, 2));
    // QPainter fills an open path as if it were closed, so the yellow brush of the folder would
    // otherwise fill the area under the curve.
    p.setBrush(Qt::NoBrush);
    p.drawPath(bend);
    // A short arrow laid over the end of the curve, mainly for its head; the bend itself has none.
    Arrow(p, QPointF(r.left() + 17, r.top() + 2), QPointF(r.left() + 19, r.top() + 6), kGreen, 2);
  });
  icons.push_back([](QPainter& p, const QRectF& r) { Diskette(p, Square(r, 17)); });
  icons.push_back([](QPainter& p, const QRectF& r) {  // table
    const QRectF t = Square(r, 18);
    p.setPen(Pen(kInk));
    p.setBrush(kPaper);
    p.drawRect(t);
    // fillRect takes its own colour and leaves the pen and brush alone, so the lines below are
    // still drawn in ink. The header takes 4 of the 18 units and four rows of 3.5 take the rest.
    p.fillRect(QRectF(t.left(), t.top(), t.width(), 4), kBlue);
    for (int row = 1; row < 4; ++row)
      p.drawLine(QPointF(t.left(), t.top() + 4 + row * 3.5),
                 QPointF(t.right(), t.top() + 4 + row * 3.5));
    p.drawLine(QPointF(t.left() + 6, t.top()), QPointF(t.left() + 6, t.bottom()));
    p.fillRect(QRectF(t.left() + 1.5, t.top() + 5.5, 3.5, 2.5), kRed);
    p.fillRect(QRectF(t.left() + 1.5, t.top() + 9, 3.5, 2.5), kGreen);
    p.fillRect(QRectF(t.left() + 1.5, t.top() + 12.5, 3.5, 2.5), kYellow);
  });
  icons.push_back([](QPainter& p, const QRectF& r) {  // crossed spanners
    // Draws one spanner upright around the origin and turns it there. Its own save and restore
    // undo the rotation, so the second starts from the unturned state; without them, -45 would
    // merely cancel the first 45.
    const auto spanner = [&p](double angle, const QColor& color) {
      p.save();
      p.rotate(angle);
      p.setPen(Pen(kInk, 0.8));
      p.setBrush(color);
      p.drawRoundedRect(QRectF(-1.8, -7, 3.6, 14), 1, 1);
      QPainterPath jaw;
      jaw.addEllipse(QPointF(0, -8), 3.8, 3.8);
      QPainterPath notch;
      // The notch starts at -12.5, above the top of the circle at -11.8, so it cuts through the
      // rim, and it ends at the circle's centre. Subtracting it makes the outline follow the slot,
      // which painting over it would not.
      notch.addRect(QRectF(-1.4, -12.5, 2.8, 4.5));
      p.drawPath(jaw.subtracted(notch));
      p.restore();
    };
    p.save();
    p.translate(r.center());
    spanner(45, QColor(170, 175, 190));
    spanner(-45, QColor(200, 205, 215));
    p.restore();
  });
  icons.push_back([](QPainter& p, const QRectF& r) {  // ruler marked 5, 10, 15
    const QRectF ruler(r.left() + 1, r.top() + 6, r.width() - 2, 10);
    p.setPen(Pen(kInk));
    p.setBrush(kYellow);
    p.drawRect(ruler);
    // Marks run from 1 to 19, as the two ends are already drawn by the frame. With a rectangle 22
    // wide the ruler is 20 wide, so the marks are one unit apart.
    for (int i = 1; i < 20; ++i) {
      const double x = ruler.left() + ruler.width() * i / 20;
      p.drawLine(QPointF(x, ruler.top()), QPointF(x, ruler.top() + (i % 5 == 0 ? 4 : 2)));
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(5);
    p.setFont(font);
    const char* marks[] = {"5", "10", "15"};
    for (int i = 0; i < 3; ++i) {
      // Matches the long marks above: i = 1 gives 10/20 of the width, the middle. The text box is
      // centred on that mark and starts 4 units down, where the mark ends.
      const double x = ruler.left() + ruler.width() * (i + 1) * 5 / 20;
      p.drawText(QRectF(x - 5, ruler.top() + 4, 10, 6), Qt::AlignCenter,
                 QString::fromLatin1(marks[i]));
    }
  });
  // Painted from back to front: the diskette covers the lower right corner of the page.
  icons.push_back([](QPainter& p, const QRectF& r) {  // document with diskette and arrow
    Page(p, QRectF(r.left() + 1, r.top() + 1, 12, 16));
    Diskette(p, QRectF(r.left() + 10, r.top() + 10, 10, 10));
    Arrow(p, QPointF(r.left() + 13, r.top() + 4), QPointF(r.left() + 20, r.top() + 4), kGreen, 1.6);
  });
  icons.push_back([](QPainter& p, const QRectF& r) {  // grid with diskette and arrow
    const QRectF g(r.left() + 1, r.top() + 1, 13, 13);
    p.fillRect(g, kPaper);
    Grid(p, g, 4, kInk);
    Diskette(p, QRectF(r.left() + 10, r.top() + 10, 10, 10));
    Arrow(p, QPointF(r.left() + 14, r.top() + 4), QPointF(r.left() + 21, r.top() + 4), kGreen, 1.6);
  });
  icons.push_back([](QPainter& p, const QRectF& r) { Printer(p, Square(r, 19)); });
  icons.push_back([](QPainter& p, const QRectF& r) {  // embroidered ornament
    const QRectF o = Square(r, 18);
    // Six stitches of 3 units fill the 18 unit square. In the pattern a dot leaves a cell empty,
    // and any letter other than R or G comes out blue.
    const double step = o.width() / 6;
    const char* pattern[] = {"..RR..", ".RGGR.", "RGBBGR", "RGBBGR", ".RGGR.", "..RR.."};
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        const char c = pattern[y][x];
        if (c == '.') continue;
        Cross(p, QRectF(o.left() + x * step, o.top() + y * step, step, step),
              c == 'R'   ? kRed
              : c == 'G' ? kGreen
                         : kBlue,
              1.1);
      }
  });
  icons.push_back([](QPainter& p, const QRectF& r) {  // grid with symbols
    const QRectF g = Square(r, 18);
    p.fillRect(g, kPaper);
    // The grid and the marks must be given the same number of cells, or the marks would not sit
    // centred between the lines.
    Grid(p, g, 3, kInk);
    Symbols(p, g, 3);
  });
  icons.push_back([](QPainter& p, const QRectF& r) {  // coloured grid with symbols
    const QRectF g = Square(r, 18);
    const QColor colours[] = {QColor(250, 160, 160), QColor(160, 210, 250), QColor(170, 230, 160)};
    // Colours follow (x + y) % 3 while the marks follow (x + 2 * y) % 3, so the nine cells show
    // nine different pairs of colour and mark. Cells of 6 match Grid, which divides 18 by 3.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x)
        p.fillRect(QRectF(g.left() + x * 6, g.top() + y * 6, 6, 6), colours[(x + y) % 3]);
    Grid(p, g, 3, kInk);
    Symbols(p, g, 3);
  });
  icons.push_back([](QPainter& p, const QRectF& r) {  // grid with heavy lines
    const QRectF g = Square(r, 18);
    p.fillRect(g, kPaper);
    // An even number of cells puts a thin line at the centre, at 9 of 18, where the heavy cross
    // then covers it. The heavy lines have to come after the thin ones.
    Grid(p, g, 6, QColor(120, 120, 130), 0.6);
    p.setPen(Pen(kInk, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(g);
    p.drawLine(QPointF(g.center().x(), g.top()), QPointF(g.center().x(), g.bottom()));
    p.drawLine(QPointF(g.left(), g.center().y()), QPointF(g.right(), g.center().y()));
  });
  icons.push_back([](QPainter& p, const QRectF& r) {  // plain grid
    const QRectF g = Square(r, 18);
    p.fillRect(g, kPaper);
    Grid(p, g, 4, kInk);
  });
  icons.push_back([](QPainter& p, const QRectF& r) {  // grid with four edge triangles
    // The square is 16 and not 18, because the triangles start 3 units outside it. Their tips
    // reach 1 unit inside, over the grid's edge.
    const QRectF g = Square(r, 16);
    p.fillRect(g, kPaper);
    Grid(p, g, 4, kInk, 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    const QPointF c = g.center();
    const double t = 3;
    p.drawPolygon(QPolygonF({QPointF(c.x() - t, g.top() - 3), QPointF(c.x() + t, g.top() - 3),
                             QPointF(c.x(), g.top() + 1)}));
    p.drawPolygon(QPolygonF({QPointF(c.x() - t, g.bottom() + 3), QPointF(c.x() + t, g.bottom() + 3),
                             QPointF(c.x(), g.bottom() - 1)}));
    p.drawPolygon(QPolygonF({QPointF(g.left() - 3, c.y() - t), QPointF(g.left() - 3, c.y() + t),
                             QPointF(g.left() + 1, c.y())}));
    p.drawPolygon(QPolygonF({QPointF(g.right() + 3, c.y() - t), QPointF(g.right() + 3, c.y() + t),
                             QPointF(g.right() - 1, c.y())}));
  });
  icons.push_back(
      [](QPainter& p, const QRectF& r) {  // grid with a bent arrow out of the top-left cell
        const QRectF g(r.left() + 2, r.top() + 2, 16, 16);
        p.fillRect(g, kPaper);
        // The cell is tinted after the paper and before the grid, so its lines stay visible. It is
        // 4 by 4, one quarter of the 16 unit side.
        p.fillRect(QRectF(g.left(), g.top(), 4, 4), QColor(250, 160, 160));
        Grid(p, g, 4, kInk, 0.8);
        QPainterPath bend;
        bend.moveTo(g.left() + 2, g.top() + 2);
        // The curve starts in the middle of the tinted cell and arrives level at (17, 17), just
        // past the grid's corner. The arrow below runs along the same height from 14 to 19, so its
        // shaft continues the curve without a kink.
        bend.cubicTo(g.left() + 2, g.top() + 12, g.left() + 8, g.top() + 17, g.left() + 17,
                     g.top() + 17);
        p.setPen(Pen(kBlue, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(bend);
        Arrow(p, QPointF(g.left() + 14, g.top() + 17), QPointF(g.left() + 19, g.top() + 17), kBlue,
              1.8);
      });
  icons.push_back([](QPainter& p, const QRectF& r) {  // plus
    // Round ends add half the width of 4, so a bar that stops 3 units from the edge is painted to
    // within 1 unit of it. The minus uses the same numbers and matches the horizontal bar.
    p.setPen(Pen(kGreen, 4));
    p.drawLine(QPointF(r.center().x(), r.top() + 3), QPointF(r.center().x(), r.bottom() - 3));
    p.drawLine(QPointF(r.left() + 3, r.center().y()), QPointF(r.right() - 3, r.center().y()));
  });
  icons.push_back([](QPainter& p, const QRectF& r) {  // minus
    p.setPen(Pen(kRed, 4));
    p.drawLine(QPointF(r.left() + 3, r.center().y()), QPointF(r.right() - 3, r.center().y()));
  });
  icons.push_back([](QPainter& p, const QRectF& r) {  // two pages
    Page(p, QRectF(r.left() + 2, r.top() + 1, 12, 15));
    // Drawn second, with its own paper fill, so it hides the part of the first page that it
    // overlaps.
    Page(p, QRectF(r.left() + 8, r.top() + 5, 12, 15));
  });
  icons.push_back([](QPainter& p, const QRectF& r) {  // window with a grid
    const QRectF w = Square(r, 19);
    p.setPen(Pen(kInk));
    p.setBrush(kPaper);
    p.drawRect(w);
    p.fillRect(QRectF(w.left(), w.top(), w.width(), 4), kBlue);
    // The grid leaves 3 units at the sides and bottom and 2 under the title bar: on the 19 unit
    // window it is 13 wide and 10 high.
    Grid(p, QRectF(w.left() + 3, w.top() + 6, w.width() - 6, w.height() - 9), 4, kInk, 0.8);
  });
  return icons;
}

// The order gives the rows of the palette strip, which has room for two.
std::vector<Icon> PaleteIcons() {
  return {
      [](QPainter& p, const QRectF& r) {  // a patch of colour squares
        const QRectF s = Square(r, 14);
        const QColor colours[] = {kRed,
                                  kYellow,
                                  kGreen,
                                  kBlue,
                                  QColor(160, 80, 200),
                                  QColor(250, 140, 40),
                                  QColor(90, 200, 220),
                                  QColor(230, 100, 160),
                                  QColor(120, 90, 60)};
        // i % 3 is the column and i / 3 the row, so i = 5 lands in the last column of the middle
        // row. The side is written 14.0 / 3 because an integer division would give 4 and leave a
        // gap.
        for (int i = 0; i < 9; ++i)
          p.fillRect(QRectF(s.left() + (i % 3) * 14.0 / 3, s.top() + (i / 3) * 14.0 / 3, 14.0 / 3,
                            14.0 / 3),
                     colours[i]);
        p.setPen(Pen(kInk, 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawRect(s);
      },
      [](QPainter& p, const QRectF& r) {  // a colour band above the letters DMC
        const QRectF band(r.left() + 1, r.top() + 1, r.width() - 2, 5);
        // The gradient runs between the band's own corners, so all three colours appear at any
        // position of the icon.
        QLinearGradient gradient(band.topLeft(), band.topRight());
        gradient.setColorAt(0, kRed);
        gradient.setColorAt(0.5, kYellow);
        gradient.setColorAt(1, kBlue);
        p.fillRect(band, gradient);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(7);
        font.setBold(true);
        p.setFont(font);
        p.setPen(kInk);
        p.drawText(QRectF(r.left(), r.top() + 6, r.width(), r.height() - 6), Qt::AlignCenter,
                   QStringLiteral("DMC"));
      },
  };
}

// The order gives the columns of the print strip, and the entry with the long caption must stay
// last, where the face is wider. Captions are UTF-8 literals, decoded when the strip is drawn.
std::vector<PrintFace> PrintFaces() {
  const auto legend = [](QPainter& p, const QRectF& r) {
    p.setPen(Pen(kInk));
    p.setBrush(kPaper);
    p.drawRect(r);
    for (int i = 0; i < 4; ++i) {
      // Rows share the height less 4: at height 15 they start 2.75 apart, at 2.5, 5.25, 8 and
      // 10.75.
      const double y = r.top() + 2.5 + i * (r.height() - 4) / 4;
      p.fillRect(QRectF(r.left() + 2, y, 3, 2.5), i % 2 ? kGreen : kRed);
      p.drawLine(QPointF(r.left() + 6.5, y + 1.2), QPointF(r.right() - 2, y + 1.2));
    }
  };
  const auto grid = [](QPainter& p, const QRectF& r) {
    p.fillRect(r, kPaper);
    Grid(p, r, 4, kInk, 0.8);
  };
  return {
      {[grid](QPainter& p, const QRectF& r) {
         grid(p, QRectF(r.left(), r.top() + 2, 14, 14));
         Arrow(p, QPointF(r.left() + 12, r.top() + 16), QPointF(r.left() + 19, r.top() + 9), kGreen,
               1.8);
       },
       "Экспорт"},
      {[legend](QPainter& p, const QRectF& r) {
         legend(p, QRectF(r.left(), r.top() + 2, 13, 15));
         Arrow(p, QPointF(r.left() + 12, r.top() + 16), QPointF(r.left() + 19, r.top() + 9), kGreen,
               1.8);
       },
       "Экспорт"},
      {[grid](QPainter& p, const QRectF& r) {
         Printer(p, QRectF(r.left(), r.top() + 3, 16, 15));
         // The small grid comes after the printer and covers its lower right part.
         grid(p, QRectF(r.left() + 11, r.top() + 9, 9, 9));
       },
       "Печать"},
      {[legend](QPainter& p, const QRectF& r) {
         Printer(p, QRectF(r.left(), r.top() + 3, 16, 15));
         legend(p, QRectF(r.left() + 11, r.top() + 7, 9, 11));
       },
       "Печать"},
      {[](QPainter& p, const QRectF& r) {
         QFont font(QStringLiteral("DejaVu Serif"));
         font.setPixelSize(17);
         font.setBold(true);
         p.setFont(font);
         p.setPen(kBlue);
         p.drawText(r, Qt::AlignCenter, QStringLiteral("A"));
       },
       "Шрифт"},
      {[](QPainter& p, const QRectF& r) {
         Printer(p, QRectF(r.left(), r.top() + 2, 17, 16));
         p.setPen(Pen(QColor(120, 120, 130), 2.2));
         p.drawLine(QPointF(r.left() + 12, r.top() + 18), QPointF(r.left() + 20, r.top() + 10));
         // The knob is drawn after the thick handle and hides its upper end. The pen must go back
         // to thin ink here, or the knob would get the handle's wide grey outline.
         p.setPen(Pen(kInk, 1));
         p.setBrush(QColor(170, 175, 190));
         p.drawEllipse(QPointF(r.left() + 20, r.top() + 9.5), 2.6, 2.6);
       },
       "Настройка принтера"},
  };
}

}  // namespace kanvista::skins
