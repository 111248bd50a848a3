/*
 * Checks that a second start finds the first over a local socket and asks it to raise its window.
 * The order under test is the one a start follows: try to hand over, and listen only when nobody
 * answers. Each test puts its socket in its own temporary folder, so tests cannot meet each other
 * or a running program.
 */
#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstring>

namespace kanvista {
namespace {

class SingleInstanceTest : public testing::Test {
 protected:
  QString Name() const { return folder.filePath(QStringLiteral("kanvista-test.socket")); }

  // Spins the event loop until the running copy has taken a request or time is up.
  static bool WaitFor(QSignalSpy& spy) { return spy.count() > 0 || spy.wait(5000); }

  QTemporaryDir folder;
};

TEST_F(SingleInstanceTest, NobodyRunningMeansNoHandOver) {
  SingleInstance first(Name());
  EXPECT_FALSE(first.HandOverToRunningCopy(200));
  EXPECT_TRUE(first.Listen());
}

TEST_F(SingleInstanceTest, LaterStartAsksTheRunningCopyToRaise) {
  SingleInstance running(Name());
  ASSERT_TRUE(running.Listen());
  QSignalSpy raised(&running, &SingleInstance::RaiseRequested);
  SingleInstance later(Name());
  EXPECT_TRUE(later.HandOverToRunningCopy());
  EXPECT_TRUE(WaitFor(raised));
  EXPECT_EQ(raised.count(), 1);
}

// A copy that crashed leaves its socket file behind with nobody listening on it.
TEST_F(SingleInstanceTest, SocketLeftByACrashedCopyDoesNotBlockTheStart) {
  const QByteArray path = QFile::encodeName(Name());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies one byte less than the array holds, and the zeroed structure then keeps the path
  // terminated.
  std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ::close(fd);
  // Closing a bound socket does not remove its file, so the name is still taken although a
  // connection would be refused.
  ASSERT_TRUE(QFileInfo::exists(Name()));

  SingleInstance restarted(Name());
  EXPECT_FALSE(restarted.HandOverToRunningCopy(200));
  ASSERT_TRUE(restarted.Listen());
  QSignalSpy raised(&restarted, &SingleInstance::RaiseRequested);
  EXPECT_TRUE(SingleInstance(Name()).HandOverToRunningCopy());
  EXPECT_TRUE(WaitFor(raised));
}

// Two copies that both found nobody: the later one must not take the name from the first.
TEST_F(SingleInstanceTest, LiveSocketIsNeverTakenOver) {
  SingleInstance first(Name());
  ASSERT_TRUE(first.Listen());
  QSignalSpy raised(&first, &SingleInstance::RaiseRequested);
  SingleInstance second(Name());
  EXPECT_FALSE(second.Listen());
  EXPECT_TRUE(SingleInstance(Name()).HandOverToRunningCopy());
  EXPECT_TRUE(WaitFor(raised));
}

TEST_F(SingleInstanceTest, DefaultSocketIsPerUserInTheRuntimeFolder) {
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
  const QString name = SingleInstance::DefaultServerName();
  // With the variable gone the name is a plain one without a folder. The old value is put back
  // only if there was one, which isNull tells apart from an empty value.
  qunsetenv("XDG_RUNTIME_DIR");
  const QString fallback = SingleInstance::DefaultServerName();
  if (!saved.isNull()) qputenv("XDG_RUNTIME_DIR", saved);

  const QString user = QString::number(::getuid());
  EXPECT_EQ(QFileInfo(name).absolutePath(), QDir(folder.path()).absolutePath());
  EXPECT_TRUE(name.contains(user));
  EXPECT_EQ(fallback, QStringLiteral("kanvista-") + user);
}

}  // namespace
}  // namespace kanvista
