#pragma once
// Stored texts are compared without what trails them: blanks, line ends and other control
// characters (codes up to 32). One definition for every area that compares names and fields.
#include <QString>

QString TrimRight(const QString& text);
