#pragma once

#include <QColor>
#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;

namespace kanvista {

// The program's addresses shown in the About window.
inline constexpr const char* kSiteAddress = "https://kanvista.example.org/";
inline constexpr const char* kGuestBookAddress = "https://kanvista.example.org/guestbook/";
inline constexpr const char* kContactEmail = "kanvista@example.org";

// Only web addresses over https and mail addresses are handed to the desktop.
bool IsOpenableAddress(const QUrl& address);

// Places `after` on the line of `before`, one blank of `before`'s font past its text (never
// further left than designed).
void FollowOnLine(const QLabel& before, QLabel& after);

// The About window: version, the program's links and its pictures.
class TFormAbout : public QDialog {
  Q_OBJECT

 public:
  // Opens an address on the desktop; the default uses QDesktopServices.
  using AddressOpener = std::function<bool(const QUrl&)>;

  explicit TFormAbout(QWidget* parent = nullptr);

  void SetAddressOpener(AddressOpener opener) { opener_ = std::move(opener); }
  // Opens `address` when it is openable; false when it was refused or failed.
  bool OpenAddress(const QUrl& address);

  static QColor LinkColor(const QLabel* link);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void TrackPointer(QWidget* widget);
  QLabel* LinkAt(QObject* object) const;
  void SetLinkColor(QLabel* link, const QColor& color);
  QUrl AddressOf(const QLabel* link) const;

  QLabel* labelSite_;
  QLabel* labelGuest_;
  QLabel* labelAddress_;
  AddressOpener opener_;
};

}  // namespace kanvista
