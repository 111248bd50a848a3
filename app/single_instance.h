#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace kanvista {

// One running copy per user: a later start asks the running copy to bring its window
// forward and ends. The request travels over a local socket named for the user.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstance(QString serverName = DefaultServerName(), QObject* parent = nullptr);
  ~SingleInstance() override;

  // The user's socket: in XDG_RUNTIME_DIR when there is one, else in the temporary folder;
  // its name carries the user id either way.
  static QString DefaultServerName();

  // True when a running copy took the request; this process should then end.
  bool HandOverToRunningCopy(int timeoutMs = 1000);
  // Starts answering later starts. A socket left by a copy that ended without closing it
  // (nobody answers on it) is removed first. False when another copy answers on the name
  // after all, or the socket cannot be made.
  bool Listen();

  const QString& ServerName() const { return serverName_; }

 signals:
  void RaiseRequested();

 private:
  void ReadRequest();

  QString serverName_;
  QLocalServer* server_ = nullptr;
};

}  // namespace kanvista
