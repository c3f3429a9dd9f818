#include "platform/SystemErrors.h"

#include <QFileDevice>
#include <cerrno>
#include <cstring>

#include "platform/TextSource.h"

namespace platform {
namespace {

const char* const kNameKeys[] = {nullptr,
                                 "PlatformErrorAddressInUse",
                                 "PlatformErrorRefused",
                                 "PlatformErrorHostNotFound",
                                 "PlatformErrorTimedOut",
                                 "PlatformErrorNoRoom",
                                 "PlatformErrorPermission"};

struct TNamedErrno {
  int error;
  TErrorName name;
};

const TNamedErrno kNamedErrnos[] = {
    {EADDRINUSE, TErrorName::AddressInUse}, {ECONNREFUSED, TErrorName::Refused}, {ETIMEDOUT, TErrorName::TimedOut},
    {ENOSPC, TErrorName::NoRoom},           {EDQUOT, TErrorName::NoRoom},        {EACCES, TErrorName::Permission},
    {EPERM, TErrorName::Permission},
};

TErrorName SocketName(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::AddressInUseError: return TErrorName::AddressInUse;
    case QAbstractSocket::ConnectionRefusedError: return TErrorName::Refused;
    case QAbstractSocket::HostNotFoundError: return TErrorName::HostNotFound;
    case QAbstractSocket::SocketTimeoutError: return TErrorName::TimedOut;
    case QAbstractSocket::SocketAccessError: return TErrorName::Permission;
    default: return TErrorName::None;
  }
}

}  // namespace

const char* ErrorNameKey(TErrorName name) { return kNameKeys[static_cast<int>(name)]; }

TSystemError SocketError(QAbstractSocket::SocketError error, const QString& systemText) {
  return {SocketName(error), systemText};
}

TSystemError ErrnoError(int error) {
  const QString text = QString::fromLocal8Bit(std::strerror(error));
  for (const TNamedErrno& named : kNamedErrnos)
    if (named.error == error) return {named.name, text};
  return {TErrorName::None, text};
}

TSystemError FileError(const QFileDevice& file) {
  const QString text = file.errorString();
  if (file.error() == QFileDevice::NoError) return {TErrorName::None, text};
  // Qt gives the C library's text alone, or after its own words ("Cannot open destination file: ").
  for (const TNamedErrno& named : kNamedErrnos) {
    const QString system = qt_error_string(named.error);
    if (text == system || text.endsWith(QStringLiteral(": ") + system)) return {named.name, text};
  }
  return {TErrorName::None, text};
}

QString ErrorText(const TSystemError& error) {
  const char* key = ErrorNameKey(error.name);
  if (!key) return error.systemText;
  const QString text = SourceText(key);
  return text == QLatin1String(key) ? error.systemText : text;
}

QString SocketErrorText(const QAbstractSocket& socket) { return ErrorText(SocketError(socket.error(), socket.errorString())); }

QString SocketErrorText(QAbstractSocket::SocketError error, const QString& systemText) {
  return ErrorText(SocketError(error, systemText));
}

QString ErrnoText(int error) { return ErrorText(ErrnoError(error)); }

QString FileErrorText(const QFileDevice& file) { return ErrorText(FileError(file)); }

}  // namespace platform
