#include "lang/UiTextLoader.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>

#include "lang/ProgramTexts.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/WholeFileWriter.h"

namespace lang {
namespace {

const char kKindSection[] = "FileType";  // its entries stay narrow

bool IsAscii(const char* text) {
  for (; *text; ++text)
    if (static_cast<unsigned char>(*text) >= 0x80) return false;
  return true;
}

bool IsKindSection(const char* section) { return std::strcmp(section, kKindSection) == 0; }

// A language name is a file-name part; one that could reach another folder is not used.
bool IsSafeName(const QString& name) {
  return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'));
}

QString LangFolder(const QString& programFolder) {
  return platform::FindPathNoCase(programFolder + QStringLiteral("/Sys/lang"));
}

void ReadKeys(TUiTextTable& table, const std::vector<TKeyRef>& keys, const TLanguageFile& file,
              const TUiLoadSettings& settings, TUiLoadResult& result) {
  table.Reserve(table.Count() + static_cast<qsizetype>(keys.size()));
  for (const TKeyRef& k : keys) {
    const bool computed = std::strcmp(k.entry, kShowTitleKey) == 0;
    const std::optional<QByteArray> fromFile = file.Text(k.section, k.key);
    if (fromFile) ++result.keysFromFile;
    ++result.keysRead;

    if (IsKindSection(k.section)) {
      table.SetNarrow(k.entry, fromFile ? *fromFile : platform::UnicodeToAnsi(QString::fromUtf8(k.text)));
      continue;
    }
    QString text = fromFile ? platform::AnsiToUnicode(*fromFile)
                            : computed ? settings.showTitleLeft : QString::fromUtf8(k.text);
    if (std::strcmp(k.entry, kVersionKey) == 0) text += VersionSuffix(settings.versionParts);
    table.SetText(k.entry, text);
    if (std::strcmp(k.entry, k.key) != 0) table.SetText(k.key, text);  // the English board type keys
  }
}

TUiLoadResult Load(TUiTextTable& table, const TUiLoadSettings& settings, const std::vector<TKeyRef>& keys) {
  TUiLoadResult result;
  result.branch = BranchOfLanguage(settings.languageName);
  result.fileName = LanguageFilePath(settings.programFolder, settings.languageName);
  result.nameRejected = !IsSafeName(settings.languageName);
  const TLanguageFile file = result.nameRejected ? TLanguageFile() : TLanguageFile::Load(result.fileName);
  result.fileState = file.State();
  ReadKeys(table, keys, file, settings, result);
  AddProgramTexts(table, result.branch, file);
  return result;
}

}  // namespace

QString LanguageFilePath(const QString& programFolder, const QString& languageName) {
  return platform::FindPathNoCase(programFolder + QStringLiteral("/Sys/lang/vt_") + languageName + QStringLiteral(".ini"));
}

QString VersionSuffix(const QStringList& parts) {
  auto part = [&](int i) { return i < parts.size() ? parts[i] : QString(); };
  return QLatin1Char(' ') + part(0) + QLatin1Char('.') + part(1) + part(2);
}

TUiLoadResult LoadUiTexts(TUiTextTable& table, const TUiLoadSettings& settings) {
  TUiLoadResult result = Load(table, settings, LoaderKeys(BranchOfLanguage(settings.languageName)));

  // Only the Korean and English files are ever written; any other language reads its own file
  // when one has been supplied, and keeps the English one complete.
  const QString defaultName = result.branch == TUiBranch::Korean ? QStringLiteral("korea") : QStringLiteral("english");
  result.defaultFileName = LanguageFilePath(settings.programFolder, defaultName);
  if (QFileInfo::exists(result.defaultFileName)) {
    result.defaultFile = TDefaultFileState::Present;
    return result;
  }
  const TDefaultFileResult written = WriteDefaultLanguageFile(settings.programFolder, defaultName, settings.showTitleLeft);
  result.defaultFile = written.ok ? TDefaultFileState::Written : TDefaultFileState::WriteFailed;
  result.defaultFileName = written.fileName;
  result.defaultFileError = written.error;
  return result;
}

TUiLoadResult LoadConverterUiTexts(TUiTextTable& table, const TUiLoadSettings& settings) {
  return Load(table, settings, ConverterKeys(BranchOfLanguage(settings.languageName)));
}

QByteArray DefaultLanguageFileBytes(TUiBranch branch, const QString& showTitleLeft, bool* lossless) {
  bool allConverted = true;
  std::vector<TLanguageFileRow> rows;
  const std::vector<TKeyRef> keys = WriterKeys(branch);
  rows.reserve(keys.size());
  // The names and the plain texts are the built-in tables' own bytes, which outlive the rows:
  // they are referred to, not copied.
  const auto builtIn = [](const char* text) { return QByteArray::fromRawData(text, static_cast<qsizetype>(std::strlen(text))); };
  for (const TKeyRef& k : keys) {
    const bool computed = std::strcmp(k.entry, kShowTitleKey) == 0;
    if (!computed && IsAscii(k.text)) {  // the same bytes in code page 949: nothing to convert
      rows.push_back({builtIn(k.section), builtIn(k.key), builtIn(k.text)});
      continue;
    }
    bool ok = true;
    rows.push_back({builtIn(k.section), builtIn(k.key),
                    platform::UnicodeToAnsi(computed ? showTitleLeft : QString::fromUtf8(k.text), &ok)});
    allConverted = allConverted && ok;
  }
  if (lossless) *lossless = allConverted;
  return FormatLanguageFile(rows);
}

TDefaultFileResult WriteDefaultLanguageFile(const QString& programFolder, const QString& language,
                                            const QString& showTitleLeft) {
  TDefaultFileResult result;
  const QString folder = LangFolder(programFolder);
  result.fileName = folder + QStringLiteral("/vt_") + language + QStringLiteral(".ini");
  if (!QDir().mkpath(folder)) {
    result.error = TextInForce("LangFolderNotMade").arg(folder);
    return result;
  }
  const QByteArray bytes = DefaultLanguageFileBytes(BranchOfLanguage(language), showTitleLeft);
  // Made from the built-in texts only when missing: it holds nothing the operator made, so it is
  // written plainly, without the syncs of a save.
  if (!platform::WritePlainFile(result.fileName, bytes, &result.error)) return result;
  result.ok = true;
  return result;
}

}  // namespace lang
