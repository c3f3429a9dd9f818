// The texts the decoders refuse with, without the language files and what they bring in: the
// English form of each program text, as the program gives it while no text table is in force.
#include <cstring>

#include "lang/ProgramTexts.h"

namespace lang {

QString TextInForce(const char* key) {
  for (const TTextRow& row : rows::ProgramTexts)
    if (std::strcmp(row.key, key) == 0) return QString::fromUtf8(row.english);
  return QString::fromLatin1(key);
}

}  // namespace lang
