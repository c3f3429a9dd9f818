/*
 * Sorts failures reported by sockets, the C library and Qt files into a few names, and picks the
 * words to show for each. SocketError, ErrnoError and FileError build a TSystemError from a code
 * or from the text itself. ErrorText then prefers the program's own words for a named failure,
 * while EnglishSystemText looks only at the system's side. The functions at the end chain the
 * first two steps for callers that want just the text.
 */
#include "platform/SystemErrors.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <locale.h>  // newlocale, strerror_l: the C library's text in its "C" locale
#include <string.h>

#include "platform/TextSource.h"

namespace platform {
namespace {

// Indexed by the value of TErrorName, so the rows must keep the enum's order: AddressInUse is 1
// and finds the second row. A name added there without a row here would be read past the end.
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

// Codes may share a name, as ENOSPC and EDQUOT do. HostNotFound has no row, so only SocketName
// yields it.
const TNamedErrno kNamedErrnos[] = {
    {EADDRINUSE, TErrorName::AddressInUse}, {ECONNREFUSED, TErrorName::Refused}, {ETIMEDOUT, TErrorName::TimedOut},
    {ENOSPC, TErrorName::NoRoom},           {EDQUOT, TErrorName::NoRoom},        {EACCES, TErrorName::Permission},
    {EPERM, TErrorName::Permission},
};

// Qt's socket texts as Qt has them before its catalogue translates them (context, words).
struct TQtText {
  const char* context;
  const char* words;
};

const TQtText kQtSocketTexts[] = {
    {"QNativeSocketEngine", "Unable to send a message"},
    {"QNativeSocketEngine", "Unable to receive a message"},
    {"QNativeSocketEngine", "Unable to write"},
    {"QNativeSocketEngine", "Network unreachable"},
    {"QNativeSocketEngine", "Host unreachable"},
    {"QNativeSocketEngine", "Permission denied"},
    {"QNativeSocketEngine", "Connection refused"},
    {"QNativeSocketEngine", "Connection timed out"},
    {"QNativeSocketEngine", "The address is not available"},
    {"QNativeSocketEngine", "The address is protected"},
    {"QNativeSocketEngine", "The bound address is already in use"},
    {"QNativeSocketEngine", "Datagram was too large to send"},
    {"QNativeSocketEngine", "Network operation timed out"},
    {"QNativeSocketEngine", "Temporary error"},
    {"QNativeSocketEngine", "Unknown error"},
    {"QAbstractSocket", "Host not found"},
    {"QAbstractSocket", "Network unreachable"},
    {"QAbstractSocket", "Connection refused"},
    {"QAbstractSocket", "Connection timed out"},
    {"QAbstractSocket", "Socket operation timed out"},
};

// Qt's words behind a text its catalogue may have translated; empty when the text is none of them.
QString UntranslatedQtText(const QString& text) {
  // A translation can't be turned back, so each known text is translated with the catalogue now
  // installed and compared. With no catalogue, translate returns the words themselves and they
  // still match.
  for (const TQtText& t : kQtSocketTexts)
    if (QCoreApplication::translate(t.context, t.words) == text) return QString::fromLatin1(t.words);
  return {};
}

// The C library's text as its "C" locale has it, whatever language the messages are set to.
QString EnglishErrnoText(int error) {
  // Made on the first call and kept from then on. If newlocale fails, strerror stands in, in
  // whatever language the messages have.
  static const locale_t plain = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return QString::fromLocal8Bit(plain ? strerror_l(error, plain) : std::strerror(error));
}

bool PlainAscii(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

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
  return {SocketName(error), systemText, UntranslatedQtText(systemText)};
}

TSystemError ErrnoError(int error) {
  // Copied into a QString at once, since a later strerror call may overwrite the C library's
  // buffer.
  const QString text = QString::fromLocal8Bit(std::strerror(error));
  const QString english = EnglishErrnoText(error);
  for (const TNamedErrno& named : kNamedErrnos)
    if (named.error == error) return {named.name, text, english};
  return {TErrorName::None, text, english};
}

TSystemError FileError(const QFileDevice& file) {
  const QString text = file.errorString();
  if (file.error() == QFileDevice::NoError) return {TErrorName::None, text};
  // Qt gives the C library's text alone, or after its own words ("Cannot open destination file: ").
  for (const TNamedErrno& named : kNamedErrnos) {
    const QString system = qt_error_string(named.error);
    // The file gives no errno here, so its text is matched: "Cannot open destination file: "
    // followed by the text for ENOSPC gives NoRoom. Requiring the ": " keeps a longer phrase with
    // the same tail from matching.
    if (text == system || text.endsWith(QStringLiteral(": ") + system)) return {named.name, text};
  }
  return {TErrorName::None, text};
}

QString ErrorText(const TSystemError& error) {
  const char* key = ErrorNameKey(error.name);
  if (!key) return error.systemText;
  const QString text = SourceText(key);
  // SourceText hands the key back while no source is installed; the system's text is then shown
  // instead of a bare key.
  return text == QLatin1String(key) ? error.systemText : text;
}

QString EnglishSystemText(const TSystemError& error) {
  if (!error.englishText.isEmpty()) return error.englishText;
  // Failures from FileError come this way, as it leaves englishText empty.
  return PlainAscii(error.systemText) ? error.systemText : QString();
}

QString SocketErrorText(const QAbstractSocket& socket) { return ErrorText(SocketError(socket.error(), socket.errorString())); }

QString SocketErrorText(QAbstractSocket::SocketError error, const QString& systemText) {
  return ErrorText(SocketError(error, systemText));
}

QString ErrnoText(int error) { return ErrorText(ErrnoError(error)); }

QString FileErrorText(const QFileDevice& file) { return ErrorText(FileError(file)); }

}  // namespace platform
