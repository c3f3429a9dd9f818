#pragma once
// The failures the system reports that an operator can act on (a port another program holds, a
// board that refuses, a host not found, no answer in time, a full disk, no permission) are named
// in the program's own words, a row of its text table in both languages; any other keeps the
// system's text as it stands. Qt's error strings reach log lines and boxes only through here.
#include <QAbstractSocket>
#include <QString>
#include <utility>

class QFileDevice;

namespace platform {

enum class TErrorName { None, AddressInUse, Refused, HostNotFound, TimedOut, NoRoom, Permission };

struct TSystemError {
  TSystemError(TErrorName n = TErrorName::None, QString system = {}, QString english = {})
      : name(n), systemText(std::move(system)), englishText(std::move(english)) {}

  TErrorName name;
  QString systemText;   // what the system (Qt, the C library) said, in the language it speaks
  QString englishText;  // the same untranslated where it is known (Qt's own words, the C library's "C" text)
};

// The key of the program's text for a named failure; nullptr for None.
const char* ErrorNameKey(TErrorName name);

TSystemError SocketError(QAbstractSocket::SocketError error, const QString& systemText);
TSystemError ErrnoError(int error);
// A file's failure: Qt gives the C library's text for it, alone or at the end of its own, which
// tells which one it was.
TSystemError FileError(const QFileDevice& file);

// The failure in the language in force (the texts this layer is given); the system's text when
// it is none of the named ones or no texts are given.
QString ErrorText(const TSystemError& error);

// The system's text in English, for a window that speaks English whatever the program's language:
// its untranslated form, or the text itself when it is plain ASCII (no catalogue translated it);
// empty when the system said it in another language only.
QString EnglishSystemText(const TSystemError& error);

QString SocketErrorText(const QAbstractSocket& socket);
QString SocketErrorText(QAbstractSocket::SocketError error, const QString& systemText);
QString ErrnoText(int error);
QString FileErrorText(const QFileDevice& file);

}  // namespace platform
