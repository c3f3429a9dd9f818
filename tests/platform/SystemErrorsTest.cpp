// The system's failures the operator can act on are named; the others keep the system's text.
// Without the program's texts (this layer alone) every failure keeps the system's text.
#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>
#include <QUdpSocket>
#include <cstring>

#include "platform/SystemErrors.h"
#include "support/Faults.h"
#include "support/ProgramFolderTest.h"

using platform::TErrorName;

namespace {

TEST(SystemErrorsTest, TheCommonFailuresAreNamedAndTheOthersKeepTheSystemsText) {
  const struct {
    QAbstractSocket::SocketError error;
    TErrorName name;
  } sockets[] = {{QAbstractSocket::AddressInUseError, TErrorName::AddressInUse},
                 {QAbstractSocket::ConnectionRefusedError, TErrorName::Refused},
                 {QAbstractSocket::HostNotFoundError, TErrorName::HostNotFound},
                 {QAbstractSocket::SocketTimeoutError, TErrorName::TimedOut},
                 {QAbstractSocket::SocketAccessError, TErrorName::Permission},
                 {QAbstractSocket::NetworkError, TErrorName::None},
                 {QAbstractSocket::UnknownSocketError, TErrorName::None}};
  for (const auto& c : sockets) {
    SCOPED_TRACE(int(c.error));
    const platform::TSystemError e = platform::SocketError(c.error, "Qt's words");
    EXPECT_EQ(e.name, c.name);
    EXPECT_EQ(e.systemText, "Qt's words");
  }
  const struct {
    int error;
    TErrorName name;
  } errnos[] = {{EADDRINUSE, TErrorName::AddressInUse}, {ECONNREFUSED, TErrorName::Refused},
                {ETIMEDOUT, TErrorName::TimedOut},      {ENOSPC, TErrorName::NoRoom},
                {EDQUOT, TErrorName::NoRoom},           {EACCES, TErrorName::Permission},
                {EPERM, TErrorName::Permission},        {EISDIR, TErrorName::None},
                {EIO, TErrorName::None}};
  for (const auto& c : errnos) {
    SCOPED_TRACE(c.error);
    const platform::TSystemError e = platform::ErrnoError(c.error);
    EXPECT_EQ(e.name, c.name);
    EXPECT_EQ(e.systemText, QString::fromLocal8Bit(std::strerror(c.error)));
    EXPECT_EQ(platform::ErrorText(e), e.systemText);  // no texts given to this layer
  }
  EXPECT_EQ(platform::ErrorNameKey(TErrorName::None), nullptr);
  EXPECT_STREQ(platform::ErrorNameKey(TErrorName::NoRoom), "PlatformErrorNoRoom");
}

// A window that speaks English takes the system's text in English: the C library's "C" text, Qt's
// own words, a text that is plain English as it stands; nothing for a text in another language only.
TEST(SystemErrorsTest, TheSystemsTextInEnglishWhereItIsKnown) {
  EXPECT_EQ(platform::EnglishSystemText(platform::ErrnoError(ECONNRESET)), "Connection reset by peer");
  EXPECT_EQ(platform::SocketError(QAbstractSocket::NetworkError, "Unable to send a message").englishText,
            "Unable to send a message");
  EXPECT_EQ(platform::EnglishSystemText(platform::SocketError(QAbstractSocket::UnknownSocketError, "Qt's words")),
            "Qt's words");
  EXPECT_EQ(platform::EnglishSystemText({TErrorName::None, QString::fromUtf8("알 수 없는 오류")}), QString());
}

TEST(SystemErrorsTest, ASocketsOwnFailureIsNamed) {
  QUdpSocket holder, second;
  ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
  ASSERT_FALSE(second.bind(QHostAddress::LocalHost, holder.localPort(), QAbstractSocket::DontShareAddress));
  EXPECT_EQ(platform::SocketError(second.error(), second.errorString()).name, TErrorName::AddressInUse);
  EXPECT_EQ(platform::SocketErrorText(second), second.errorString());

  QTcpServer listening, again;
  ASSERT_TRUE(listening.listen(QHostAddress::LocalHost, 0));
  ASSERT_FALSE(again.listen(QHostAddress::LocalHost, listening.serverPort()));
  EXPECT_EQ(platform::SocketError(again.serverError(), again.errorString()).name, TErrorName::AddressInUse);
}

class SystemFileErrorsTest : public TProgramFolderTest {};

// A file Qt could not open or rename tells by its text which failure it was (a rename says it after
// Qt's own words).
TEST_F(SystemFileErrorsTest, AFileThatMayNotBeOpenedOrRenamedIsNamed) {
  VT_CONTINUE_IN_CHILD(child, EnterUnprivileged());
  WriteFile("locked.dat", "x");
  ASSERT_TRUE(MakeUnreadable(PathOf("locked.dat")));
  QFile locked(PathOf("locked.dat"));
  ASSERT_FALSE(locked.open(QIODevice::ReadOnly));
  EXPECT_EQ(platform::FileError(locked).name, TErrorName::Permission);
  EXPECT_EQ(platform::FileErrorText(locked), locked.errorString());

  QFile missing(PathOf("missing.dat"));
  ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
  EXPECT_EQ(platform::FileError(missing).name, TErrorName::None);
  QFile fine(PathOf("locked.dat"));
  EXPECT_EQ(platform::FileError(fine).name, TErrorName::None);

  WriteFile("shut/a.bmp", "x");
  ASSERT_TRUE(QFile::setPermissions(PathOf("shut"), QFile::ReadOwner | QFile::ExeOwner));
  QFile renamed(PathOf("shut/a.bmp"));
  ASSERT_FALSE(renamed.rename(PathOf("shut/b.bmp")));
  EXPECT_EQ(platform::FileError(renamed).name, TErrorName::Permission) << renamed.errorString().toStdString();
  EXPECT_EQ(platform::FileErrorText(renamed), renamed.errorString());
}

}  // namespace
