#include "lang/ProgramTexts.h"

#include <QHash>

#include "lang/LanguageFile.h"
#include "lang/UiTextTable.h"
#include "platform/CodePage.h"

namespace lang {
namespace {

const char* FormOf(const TTextRow& row, TUiBranch branch) {
  return branch == TUiBranch::Korean ? row.korean : row.english;
}

const QHash<QString, const TTextRow*>& RowsByKey() {
  static const QHash<QString, const TTextRow*> byKey = [] {
    QHash<QString, const TTextRow*> h;
    h.reserve(static_cast<qsizetype>(ProgramTextRows().size()));
    for (const TTextRow& row : ProgramTextRows()) h.insert(QString::fromLatin1(row.key), &row);
    return h;
  }();
  return byKey;
}

}  // namespace

std::span<const TTextRow> ProgramTextRows() { return rows::ProgramTexts; }

QString ProgramText(const QString& key, TUiBranch branch) {
  const TTextRow* row = RowsByKey().value(key);
  return row ? QString::fromUtf8(FormOf(*row, branch)) : QString();
}

void AddProgramTexts(TUiTextTable& table, TUiBranch branch, const TLanguageFile& file) {
  table.Reserve(table.Count() + static_cast<qsizetype>(ProgramTextRows().size()));
  for (const TTextRow& row : ProgramTextRows()) {
    const std::optional<QByteArray> fromFile = file.Text(kProgramTextsSection, row.key);
    table.SetText(QString::fromLatin1(row.key),
                  fromFile ? platform::AnsiToUnicode(*fromFile) : QString::fromUtf8(FormOf(row, branch)));
  }
}

}  // namespace lang
