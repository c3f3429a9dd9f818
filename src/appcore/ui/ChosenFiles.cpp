/*
 * Collects a file dialog's choice, adding names typed in its field that selectedFiles left out.
 * TypedFileNames splits the field, and ChosenFiles makes each name an absolute path and appends it
 * unless it is already listed.
 */
#include "appcore/ui/ChosenFiles.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

QStringList TypedFileNames(const QString& field) {
  QStringList names;
  if (!field.contains('"')) {
    if (!field.trimmed().isEmpty()) names << field.trimmed();
    return names;
  }
  const QStringList parts = field.split('"');
  // Splitting "a.txt" "b.txt" gives an empty part, a.txt, a space, b.txt and an empty part, so the
  // names sit at the odd indexes.
  for (qsizetype i = 1; i < parts.size(); i += 2)  // the parts between the quotes
    if (!parts.at(i).isEmpty()) names << parts.at(i);
  return names;
}

QStringList ChosenFiles(const QFileDialog& dialog) {
  QStringList files = dialog.selectedFiles();
  // The file-name field of the dialog's own widgets; a dialog of the desktop has none.
  const auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (dialog.fileMode() != QFileDialog::ExistingFiles || !field) return files;
  const QDir folder = dialog.directory();
  for (QString name : TypedFileNames(field->text())) {
    // A name that has a dot or is an existing folder gets no suffix.
    if (!dialog.defaultSuffix().isEmpty() && !QFileInfo(name).fileName().contains('.') &&
        !QFileInfo(folder.absoluteFilePath(name)).isDir())
      name += '.' + dialog.defaultSuffix();
    const QString path = QDir::cleanPath(folder.absoluteFilePath(name));
    bool listed = false;
    for (const QString& f : files) listed = listed || QDir::cleanPath(f) == path;
    if (!listed) files << path;
  }
  return files;
}
