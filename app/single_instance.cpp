#include "app/single_instance.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace kanvista {
namespace {

const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");

}  // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), serverName_(std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultServerName() {
  const QString name = QStringLiteral("kanvista-%1").arg(::getuid());
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
    return QDir(runtime).absoluteFilePath(name + QStringLiteral(".socket"));
  return name;
}

bool SingleInstance::HandOverToRunningCopy(int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(serverName_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(kRaiseRequest);
  const bool sent = socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
  return sent;
}

bool SingleInstance::Listen() {
  server_ = new QLocalServer(this);
  // No socket options: with them the toolkit renames its socket over whatever holds the
  // name, a live copy's socket too. The runtime folder is the user's alone, and elsewhere
  // the umask keeps other users from connecting.
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::ReadRequest);
  if (server_->listen(serverName_)) return true;
  // A copy started at the same moment may have taken the name since nobody answered;
  // only a socket that still answers to no one is a leftover.
  QLocalSocket probe;
  probe.connectToServer(serverName_);
  if (probe.waitForConnected(200)) return false;
  QLocalServer::removeServer(serverName_);
  return server_->listen(serverName_);
}

void SingleInstance::ReadRequest() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto answer = [this, socket] {
      // A request is one short line; anything longer is not ours.
      if (socket->bytesAvailable() > kRaiseRequest.size()) {
        socket->abort();
        return;
      }
      if (!socket->canReadLine()) return;
      if (socket->readLine() == kRaiseRequest) emit RaiseRequested();
      socket->disconnectFromServer();
    };
    connect(socket, &QLocalSocket::readyRead, this, answer);
    if (socket->bytesAvailable() > 0) answer();
  }
}

}  // namespace kanvista
