/*
 * Builds inputs for reader tests, from no bytes at all through shortened copies of a valid file to
 * repeatable noise.
 */
#include "support/GarbageInput.h"

#include <random>

QByteArray RandomBytes(unsigned seed, int size) {
  std::mt19937 generator(seed);
  QByteArray bytes(size, 0);
  for (char& b : bytes) b = static_cast<char>(generator() & 0xFF);
  return bytes;
}

std::vector<TGarbageCase> GarbageInputs(const QByteArray& valid) {
  std::vector<TGarbageCase> cases = {{"empty", {}}, {"one byte", QByteArray(1, '\x01')}};
  // From a single byte both cuts would be empty and repeat the first case.
  if (valid.size() > 1) {
    cases.push_back({"cut in half", valid.left(valid.size() / 2)});
    cases.push_back({"last byte cut", valid.left(valid.size() - 1)});
  }
  const int lengths[] = {3, 17, 64, 301, 4099};
  for (int size : lengths) cases.push_back({QString("random %1").arg(size), RandomBytes(1234u + size, size)});
  return cases;
}
