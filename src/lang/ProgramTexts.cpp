/*
 * Supplies the program's own texts by key, from the built-in rows or from the UI text table in
 * force. AddProgramTexts copies the rows into a table, a TTextsInForce object then puts that table
 * in force, and TextInForce reads from the newest one. The platform layer reaches the same look-up
 * through SourceTextOf, installed during static initialisation.
 */
#include "lang/ProgramTexts.h"

#include <QHash>
#include <algorithm>
#include <vector>

#include "lang/LanguageFile.h"
#include "lang/UiTextTable.h"
#include "platform/CodePage.h"
#include "platform/TextSource.h"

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

// The tables put in force, the last one in force; each leaves when its owner ends, in any order.
std::vector<const TUiTextTable*>& TablesInForce() {
  // A function-local static exists from the first call on, whatever the order of static
  // initialisation.
  static std::vector<const TUiTextTable*> tables;
  return tables;
}

QString SourceTextOf(const char* key) { return TextInForce(key); }

// The lowest layer asks its texts through here from the start (before any table is in force it
// gets the English forms).
[[maybe_unused]] const bool kSourceInstalled = [] {
  platform::SetTextSource(&SourceTextOf);
  return true;
}();

}  // namespace

std::span<const TTextRow> ProgramTextRows() { return rows::ProgramTexts; }

QString ProgramText(const QString& key, TUiBranch branch) {
  const TTextRow* row = RowsByKey().value(key);
  return row ? QString::fromUtf8(FormOf(*row, branch)) : QString();
}

void AddProgramTexts(TUiTextTable& table, TUiBranch branch, const TLanguageFile& file) {
  table.Reserve(table.Count() + static_cast<qsizetype>(ProgramTextRows().size()));
  for (const TTextRow& row : ProgramTextRows()) {
    // A key present with an empty text still counts as found, so it replaces the built-in form.
    const std::optional<QByteArray> fromFile = file.Text(kProgramTextsSection, row.key);
    table.SetText(QString::fromLatin1(row.key),
                  fromFile ? platform::AnsiToUnicode(*fromFile) : QString::fromUtf8(FormOf(row, branch)));
  }
}

// Only the table's address is kept, so the table must outlive this object.
TTextsInForce::TTextsInForce(const TUiTextTable& table) : table_(table) { TablesInForce().push_back(&table_); }

TTextsInForce::~TTextsInForce() {
  std::vector<const TUiTextTable*>& tables = TablesInForce();
  const auto it = std::find(tables.rbegin(), tables.rend(), &table_);
  // The base() of a reverse iterator lies one element further on, hence the std::next: with A, B,
  // C in force, ending B erases B itself and C stays in force.
  if (it != tables.rend()) tables.erase(std::next(it).base());
}

QString TextInForce(const char* key) {
  const QString k = QString::fromLatin1(key);
  const std::vector<const TUiTextTable*>& tables = TablesInForce();
  // Only the newest table is asked; a key it lacks goes to the English form, not to an older
  // table.
  if (!tables.empty() && tables.back()->Contains(k)) return tables.back()->Text(k);
  const QString english = ProgramText(k, TUiBranch::English);
  return english.isEmpty() ? k : english;
}

}  // namespace lang
