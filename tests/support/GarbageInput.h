#pragma once
// Damaged inputs for the file readers' robustness tests: what a cut copy, a full disk or a file
// of some other kind leaves behind. Random bytes use a fixed seed, so every run reads the same.
#include <QByteArray>
#include <QString>
#include <vector>

struct TGarbageCase {
  QString Name;
  QByteArray Bytes;
};

// Bytes from a fixed-seed generator.
QByteArray RandomBytes(unsigned seed, int size);

// Empty, one byte, the valid file cut in half and cut by its last byte (where it has any), and
// random bytes of a few lengths.
std::vector<TGarbageCase> GarbageInputs(const QByteArray& valid = {});
