/*
 * Checks the about window: which addresses it agrees to open, its texts and pictures, the link
 * colours under the pointer, and where it opens. AboutTest swaps the address opener for one that
 * records, so clicking a link starts no browser or mail program. Move and Click hand events
 * straight to a widget, so the colour tests don't depend on the real pointer. The font test
 * changes the application-wide font and has to put it back for the tests that follow.
 */
#include "app/form_about.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <ostream>
#include <utility>
#include <vector>

#include "support/case_name.h"

namespace kanvista {
namespace {

struct AddressCase {
  const char* behaviour;
  const char* address;
  bool openable;
  // GoogleTest finds this through the argument's type and prints the description instead of the
  // raw bytes of the struct.
  friend void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.behaviour; }
};

class OpenableAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(OpenableAddressTest, OnlyHttpsAndMailAddressesOpen) {
  EXPECT_EQ(IsOpenableAddress(QUrl(QString::fromLatin1(GetParam().address))), GetParam().openable);
}

// The accepted schemes also need something behind them: https a host, mailto an address. The upper
// case scheme passes because QUrl lowercases schemes when parsing.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenableAddressTest,
    testing::Values(AddressCase{"web site over https", "https://kanvista.example.org/", true},
                    AddressCase{"mail address", "mailto:someone@example.org", true},
                    AddressCase{"upper case scheme", "HTTPS://example.org/x", true},
                    AddressCase{"plain http", "http://example.org/", false},
                    AddressCase{"local file", "file:///etc/passwd", false},
                    AddressCase{"script", "javascript:alert(1)", false},
                    AddressCase{"program", "/usr/bin/xterm", false},
                    AddressCase{"https without host", "https:///path", false},
                    AddressCase{"mailto without address", "mailto:", false},
                    AddressCase{"empty", "", false}),
    test::BehaviourName());

// A move with no button held. sendEvent returns after the event has been handled, so the caller
// can check colours on its next line.
void Move(QWidget* widget) {
  QMouseEvent event(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

void Click(QWidget* widget) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
}

class AboutTest : public testing::Test {
 protected:
  void SetUp() override {
    // Must be set before a click. Returning true reports the address as opened.
    about.SetAddressOpener([this](const QUrl& address) {
      opened.push_back(address.toString());
      return true;
    });
  }
  // The name is the label's Qt object name; findChild gives null for one that doesn't exist.
  QLabel* Label(const char* name) { return about.findChild<QLabel*>(QString::fromLatin1(name)); }

  TFormAbout about;
  std::vector<QString> opened;
};

TEST_F(AboutTest, ShowsVersionCaptionAndSize) {
  EXPECT_EQ(about.windowTitle(), "О программе");
  EXPECT_EQ(about.size(), QSize(366, 209));
  EXPECT_EQ(Label("LabelVersion")->text(), "Версия: 2.0");
  EXPECT_EQ(Label("LabelGuest")->text(), "можно здесь");
  EXPECT_EQ(Label("LabelSite")->text(), QString::fromLatin1(kSiteAddress));
  EXPECT_EQ(Label("LabelAddress")->text(), QString::fromLatin1(kContactEmail));
  EXPECT_FALSE(Label("Image1")->pixmap().isNull());
  EXPECT_EQ(Label("Image3")->pixmap().size(), QSize(48, 160));
}

TEST_F(AboutTest, LinksOpenTheirAddresses) {
  Click(Label("LabelSite"));
  Click(Label("LabelGuest"));
  Click(Label("LabelAddress"));
  // Label3 is no link: four clicks must leave three recorded addresses, in click order.
  Click(Label("Label3"));
  EXPECT_EQ(opened, (std::vector<QString>{QString::fromLatin1(kSiteAddress),
                                          QString::fromLatin1(kGuestBookAddress),
                                          QStringLiteral("mailto:") + kContactEmail}));
}

TEST_F(AboutTest, RefusedAddressNeverReachesTheDesktop) {
  // The refusal has to come before the opener is called: the result is false and nothing was
  // recorded.
  EXPECT_FALSE(about.OpenAddress(QUrl(QStringLiteral("file:///etc/passwd"))));
  EXPECT_TRUE(opened.empty());
}

TEST_F(AboutTest, LinksTurnRedUnderThePointerAndRestInADarkerBlue) {
  QLabel* site = Label("LabelSite");
  QLabel* guest = Label("LabelGuest");
  QLabel* mail = Label("LabelAddress");
  for (QLabel* link : {site, guest, mail}) {
    // Before the pointer has touched anything the links are pure blue, 255; the resting colour
    // after a visit is the darker 206.
    EXPECT_EQ(TFormAbout::LinkColor(link), QColor(0, 0, 255));
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  }
  Move(site);
  EXPECT_EQ(TFormAbout::LinkColor(site), QColor(205, 12, 1));
  EXPECT_EQ(TFormAbout::LinkColor(guest), QColor(0, 0, 255));
  Move(guest);
  EXPECT_EQ(TFormAbout::LinkColor(guest), QColor(205, 12, 1));
  // Going from one link straight to another leaves the first red; nothing is reset until the
  // pointer is over something that is not a link.
  EXPECT_EQ(TFormAbout::LinkColor(site), QColor(205, 12, 1));
  // A plain label puts the three links to rest together, mail included, which the pointer has not
  // visited yet.
  Move(Label("Label4"));
  for (QLabel* link : {site, guest, mail})
    EXPECT_EQ(TFormAbout::LinkColor(link), QColor(0, 0, 206));
  Move(mail);
  EXPECT_EQ(TFormAbout::LinkColor(mail), QColor(205, 12, 1));
  // The window's own background resets the links just as a plain label does.
  Move(&about);
  EXPECT_EQ(TFormAbout::LinkColor(mail), QColor(0, 0, 206));
}

// A link that continues a sentence keeps a blank's distance from it in whatever font the
// system substitutes.
struct AboutFontCase {
  const char* behaviour;
  int pixelSize;
  friend void PrintTo(const AboutFontCase& c, std::ostream* os) { *os << c.behaviour; }
};

class AboutFontTest : public testing::TestWithParam<AboutFontCase> {};

TEST_P(AboutFontTest, LinksStartABlankAfterTheirSentence) {
  // Kept so that the last line can restore it. The new font is set before the window is built,
  // because the positions under test are those chosen at construction, and the inner block
  // destroys the window before the font changes back.
  const QFont designed = QApplication::font();
  QFont font = designed;
  font.setPixelSize(GetParam().pixelSize);
  QApplication::setFont(font);
  {
    TFormAbout about;
    for (auto [before, after] : {std::pair{"Label1", "LabelGuest"}, {"Label4", "LabelAddress"}}) {
      auto* sentence = about.findChild<QLabel*>(QString::fromLatin1(before));
      auto* link = about.findChild<QLabel*>(QString::fromLatin1(after));
      const QFontMetrics metrics(sentence->font());
      // The end of the drawn text, not of the label, which may be wider. With the sentence at x
      // 10, a text 100 wide and a blank of 4, the link has to start at 114 or further right.
      const int textEnd = sentence->x() + metrics.horizontalAdvance(sentence->text());
      EXPECT_GE(link->x() - textEnd, metrics.horizontalAdvance(QLatin1Char(' '))) << after;
      EXPECT_EQ(link->y(), sentence->y()) << after;
    }
  }
  QApplication::setFont(designed);
}

INSTANTIATE_TEST_SUITE_P(Cases, AboutFontTest,
                         testing::Values(AboutFontCase{"small", 11}, AboutFontCase{"designed", 13},
                                         AboutFontCase{"wide substitute", 17}),
                         test::BehaviourName());

TEST_F(AboutTest, OpensCentredOnTheScreenWhateverItsParentHolds) {
  QWidget mainWindow;
  // A parent in the top left corner, so that centring on the parent would normally give another
  // place than centring on the screen.
  mainWindow.setGeometry(0, 0, 700, 500);
  TFormAbout centred(&mainWindow);
  centred.show();
  // The frame's position is dependable only once the window system has shown the window.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&centred));
  const QRect screen = centred.screen()->availableGeometry();
  // One pixel of slack covers the rounding when a size is odd.
  EXPECT_LE(std::abs(centred.frameGeometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(centred.frameGeometry().center().y() - screen.center().y()), 1);
}

}  // namespace
}  // namespace kanvista
