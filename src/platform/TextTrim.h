#pragma once
// Stored texts are compared and turned into paths without their trailing blanks and control
// characters (every character of code 32 or below). One definition for every area.
#include <QString>

QString TrimRight(const QString& text);
