/*
 * Finds program texts left in English by turning the translated rows into search patterns once and
 * matching them against plain text, recorded log lines and boxes, or the captions of a widget
 * tree. Captions get two tests, equality with a whole form and the search for longer fragments;
 * other text gets the fragment search alone. Findings lose their duplicates before they are
 * returned, so an empty list means that nothing matched. The remaining helpers put Korean texts in
 * force, detect Hangul and read a file dialog while it is open.
 */
#include "support/KoreanTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <vector>

#include "lang/LanguageFile.h"
#include "support/TestServices.h"

namespace {

struct TEnglishForm {
  QString key;
  QString whole;           // the form when it has no placeholder, else empty
  QStringList fragments;   // its runs of two words or more between placeholders
};

bool TwoWordsOrMore(const QString& s) {
  // Apostrophes belong to a word: "Don't" is one word, while "Send file" and "on/off" are two.
  static const QRegularExpression words(QStringLiteral("[A-Za-z']+[^A-Za-z]+[A-Za-z']+"));
  return words.match(s).hasMatch();
}

const std::vector<TEnglishForm>& EnglishForms() {
  static const std::vector<TEnglishForm> forms = [] {
    std::vector<TEnglishForm> list;
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    for (const lang::TTextRow& row : lang::ProgramTextRows()) {
      const QString english = QString::fromUtf8(row.english), korean = QString::fromUtf8(row.korean);
      if (english == korean) continue;
      TEnglishForm form{QString::fromLatin1(row.key), {}, {}};
      // A one-word form the windows were designed to show in English in both languages (the
      // automatic transfer's step "Font") is no sign of a text left in English.
      static const QStringList designedWords{QStringLiteral("Font")};
      if (!english.contains(placeholder) && !designedWords.contains(english.trimmed())) form.whole = english.trimmed();
      // "Sent %1 of the %2 files" splits into "Sent", "of the" and "files"; only "of the" is long
      // enough to become a fragment.
      for (const QString& part : english.split(placeholder)) {
        const QString run = part.trimmed();
        // A run the Korean form keeps as it stands (a program's name, a command) counts in neither.
        if (TwoWordsOrMore(run) && !korean.contains(run)) form.fragments << run;
      }
      list.push_back(form);
    }
    return list;
  }();
  return forms;
}

void CheckCaption(const QString& caption, QStringList& found) {
  const QString shown = caption.trimmed();
  if (shown.isEmpty()) return;
  for (const TEnglishForm& form : EnglishForms())
    if (!form.whole.isEmpty() && shown == form.whole) found << form.key + ": " + caption;
  // A caption equal to a two-word form is found by both tests with the same finding text; the
  // caller's removeDuplicates merges them.
  found << EnglishProgramTextsIn(caption);
}

}  // namespace

TKoreanTextsInForce::TKoreanTextsInForce() {
  // Members are built before this body runs, so inForce_ is constructed from a still empty table_
  // and the rows follow. Declared last, inForce_ is destroyed before table_.
  lang::AddProgramTexts(table_, lang::TUiBranch::Korean, lang::TLanguageFile::FromBytes({}));
}

QStringList EnglishProgramTextsIn(const QString& text) {
  QStringList found;
  for (const TEnglishForm& form : EnglishForms())
    for (const QString& fragment : form.fragments)
      if (text.contains(fragment)) {
        found << form.key + ": " + text;
        // One matching fragment is enough to report the row; the search goes on with the next row.
        break;
      }
  found.removeDuplicates();
  return found;
}

QStringList EnglishProgramTextsLogged(const TTestServices& services) {
  QStringList found;
  // Prefix and message are joined without a separator, so a fragment that runs across both is
  // found too.
  for (const TLoggedLine& line : services.log) found << EnglishProgramTextsIn(line.prefix + line.message);
  for (const TMessageBoxArgs& box : services.boxes) found << EnglishProgramTextsIn(box.message);
  found.removeDuplicates();
  return found;
}

QStringList EnglishProgramTextsShownBy(const QWidget& window) {
  QStringList found;
  // findChildren leaves out the window itself, so the list starts with it.
  QList<const QWidget*> widgets{&window};
  for (const QWidget* w : window.findChildren<const QWidget*>()) widgets << w;
  for (const QWidget* w : widgets) {
    CheckCaption(w->windowTitle(), found);
    CheckCaption(w->toolTip(), found);
    if (auto* label = qobject_cast<const QLabel*>(w)) CheckCaption(label->text(), found);
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) CheckCaption(button->text(), found);
    if (auto* group = qobject_cast<const QGroupBox*>(w)) CheckCaption(group->title(), found);
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) CheckCaption(edit->text(), found);
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(w)) CheckCaption(memo->toPlainText(), found);
    if (auto* rich = qobject_cast<const QTextEdit*>(w)) CheckCaption(rich->toPlainText(), found);
    if (auto* combo = qobject_cast<const QComboBox*>(w))
      for (int i = 0; i < combo->count(); ++i) CheckCaption(combo->itemText(i), found);
    if (auto* list = qobject_cast<const QListWidget*>(w))
      for (int i = 0; i < list->count(); ++i) CheckCaption(list->item(i)->text(), found);
    if (auto* tabs = qobject_cast<const QTabWidget*>(w))
      for (int i = 0; i < tabs->count(); ++i) CheckCaption(tabs->tabText(i), found);
    // Column headers are checked, cells are not; a column without a header item gives null and is
    // passed over.
    if (auto* grid = qobject_cast<const QTableWidget*>(w))
      for (int c = 0; c < grid->columnCount(); ++c)
        if (const QTableWidgetItem* h = grid->horizontalHeaderItem(c)) CheckCaption(h->text(), found);
  }
  found.removeDuplicates();
  return found;
}

bool HasHangul(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) return true;
  return false;
}

QStringList FileDialogTextsOnceShown(const std::function<void()>& open) {
  QStringList texts;
  // Queued before open() because a modal dialog blocks there: the timer fires inside the dialog's
  // own event loop, reads the labels, and reject() then lets open() return.
  QTimer::singleShot(0, [&texts] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
        for (auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType, QFileDialog::Reject})
          texts << dialog->labelText(label);
        dialog->reject();
      }
  });
  open();
  return texts;
}
