/*
 * Builds the About window at fixed pixel positions and makes three plain labels behave as links.
 * One event filter, installed on the window and on its children, sees the pointer: moves recolour
 * the links, and a left click turns the label into its address. That address passes the
 * IsOpenableAddress check before the opener gets it. The colour of a link lives in its label's
 * palette, with no separate hover state beside it.
 */
#include "app/form_about.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "app/app_version.h"
#include "app/resources.h"
#include "dialogs/window_placement.h"

namespace kanvista {
namespace {

// The links have this colour only until the pointer first moves over the window; after that they
// change between hover and rest.
const QColor kLinkStart(0, 0, 255);
const QColor kLinkHover(205, 12, 1);
const QColor kLinkRest(0, 0, 206);

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(x, y);
  label->adjustSize();
  return label;
}

// Only the size of `imageRect` is used. The frame is 4 pixels larger each way and the picture sits
// at (2, 2), which leaves 2 pixels on each side for the sunken edge: a 48x160 picture gets a
// 52x164 panel.
QFrame* MakePicturePanel(QWidget* parent, const char* panelName, const char* imageName,
                         const QString& picture, const QRect& imageRect, const QPoint& at) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(panelName));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  panel->setGeometry(QRect(at, imageRect.size() + QSize(4, 4)));
  auto* image = new QLabel(panel);
  image->setObjectName(QString::fromLatin1(imageName));
  image->setPixmap(QPixmap(picture));
  image->setGeometry(QRect(QPoint(2, 2), imageRect.size()));
  return panel;
}

}  // namespace

void FollowOnLine(const QLabel& before, QLabel& after) {
  const int blank = QFontMetrics(before.font()).horizontalAdvance(QLatin1Char(' '));
  // With `before` at 76, a text 120 wide and a blank of 4, `after` moves from 180 to 200; with a
  // text 90 wide it stays at 180.
  after.move(std::max(after.x(), before.x() + before.sizeHint().width() + blank), after.y());
}

// An https address needs a host and a mail address an "@" in its path; other schemes, plain http
// among them, are refused.
bool IsOpenableAddress(const QUrl& address) {
  if (!address.isValid()) return false;
  const QString scheme = address.scheme().toLower();
  if (scheme == QLatin1String("https")) return !address.host().isEmpty();
  if (scheme == QLatin1String("mailto")) return address.path().contains(QLatin1Char('@'));
  return false;
}

TFormAbout::TFormAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      opener_([](const QUrl& address) { return QDesktopServices::openUrl(address); }) {
  // The pictures below come from ":/" paths, so the resources have to be registered first.
  InitResources();
  setObjectName(QStringLiteral("TFormAbout"));
  setWindowTitle(QStringLiteral("О программе"));
  setFixedSize(366, 209);

  MakePicturePanel(this, "Panel2", "Image3", QStringLiteral(":/about_side.png"),
                   QRect(0, 0, 48, 160), QPoint(10, 10));
  MakePicturePanel(this, "Panel1", "Image1", QStringLiteral(":/logo.png"), QRect(0, 0, 32, 32),
                   QPoint(76, 14));

  QLabel* version = MakeLabel(this, "LabelVersion",
                              QStringLiteral("Версия: ") + QLatin1String(kVersionText), 124, 16);
  QFont bold = version->font();
  bold.setBold(true);
  version->setFont(bold);
  // Bold text is wider than the text MakeLabel measured, so the label is sized again; otherwise
  // its end could be cut off.
  version->adjustSize();

  MakeLabel(this, "Label3", QStringLiteral("Сайт программы:"), 76, 66);
  labelSite_ = MakeLabel(this, "LabelSite", QString::fromLatin1(kSiteAddress), 76, 84);
  QLabel* ask = MakeLabel(this, "Label1", QStringLiteral("Задать вопросы"), 76, 110);
  labelGuest_ = MakeLabel(this, "LabelGuest", QStringLiteral("можно здесь"), 180, 110);
  QLabel* email = MakeLabel(this, "Label4", QStringLiteral("E-mail:"), 76, 136);
  labelAddress_ = MakeLabel(this, "LabelAddress", QString::fromLatin1(kContactEmail), 130, 136);

  for (QLabel* link : {labelSite_, labelGuest_, labelAddress_}) {
    QFont underlined = link->font();
    underlined.setUnderline(true);
    link->setFont(underlined);
    link->adjustSize();
    link->setCursor(Qt::PointingHandCursor);
    SetLinkColor(link, kLinkStart);
  }
  // A link that continues a sentence starts one blank after it in the font the window has.
  FollowOnLine(*ask, *labelGuest_);
  FollowOnLine(*email, *labelAddress_);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("Button1"));
  ok->setGeometry(280, 172, 75, 25);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  TrackPointer(this);
  // Has to come after the last child is made, since findChildren sees only what exists by now. It
  // also reaches the pictures inside the panels.
  for (QWidget* child : findChildren<QWidget*>()) TrackPointer(child);
}

void TFormAbout::showEvent(QShowEvent* event) {
  CentreOnScreen(*this);
  QDialog::showEvent(event);
}

void TFormAbout::TrackPointer(QWidget* widget) {
  // Without tracking, Qt reports moves only while a button is held, and the links would not react
  // to a passing pointer.
  widget->setMouseTracking(true);
  widget->installEventFilter(this);
}

// Compares pointers only, and gives null for whatever is not one of the three links.
QLabel* TFormAbout::LinkAt(QObject* object) const {
  if (object == labelSite_) return labelSite_;
  if (object == labelGuest_) return labelGuest_;
  if (object == labelAddress_) return labelAddress_;
  return nullptr;
}

QColor TFormAbout::LinkColor(const QLabel* link) {
  return link->palette().color(QPalette::WindowText);
}

void TFormAbout::SetLinkColor(QLabel* link, const QColor& color) {
  // Moves arrive in quick succession; leaving early spares a palette change and a repaint for each
  // one.
  if (LinkColor(link) == color) return;
  QPalette palette = link->palette();
  palette.setColor(QPalette::WindowText, color);
  link->setPalette(palette);
}

// Any label but the first two gets the mail address, so callers should pass only what LinkAt
// found.
QUrl TFormAbout::AddressOf(const QLabel* link) const {
  if (link == labelSite_) return QUrl(QString::fromLatin1(kSiteAddress));
  if (link == labelGuest_) return QUrl(QString::fromLatin1(kGuestBookAddress));
  return QUrl(QStringLiteral("mailto:") + QLatin1String(kContactEmail));
}

// False also when the opener was set to an empty function, which could not be called.
bool TFormAbout::OpenAddress(const QUrl& address) {
  if (!IsOpenableAddress(address) || !opener_) return false;
  return opener_(address);
}

// Returning true ends the event here; the rest goes on to QDialog.
bool TFormAbout::eventFilter(QObject* watched, QEvent* event) {
  QLabel* link = LinkAt(watched);
  if (event->type() == QEvent::MouseMove) {
    if (link) {
      SetLinkColor(link, kLinkHover);
      return true;  // a link's move must not reach the window below, which rests the links
    } else {
      // A move anywhere off the links puts all three at rest, so no link has to notice the pointer
      // leaving it.
      for (QLabel* each : {labelSite_, labelGuest_, labelAddress_}) SetLinkColor(each, kLinkRest);
    }
  } else if (event->type() == QEvent::MouseButtonRelease && link) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Qt sends the release to the label that was pressed, even if the pointer has been dragged
    // away, so the position is checked and a drag off the link cancels the click.
    if (mouse->button() == Qt::LeftButton && link->rect().contains(mouse->position().toPoint()))
      OpenAddress(AddressOf(link));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kanvista
