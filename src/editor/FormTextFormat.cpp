// The formatting strip of the text editor: face with its character set, point size, board-font
// size, bold, italic, underline and alignment of the active block's selection.
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>

#include "editor/FormText.h"
#include "platform/FontSubstitution.h"

namespace render {
namespace {

constexpr int MaxPointSize = 1638;

// The leading decimal number of a text (with its sign); 0 when it does not begin with one.
int LeadingNumber(const QString& text) {
  const QString t = text.trimmed();
  int i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  const int digits = i;
  while (i < t.size() && t[i].isDigit()) ++i;
  if (i == digits) return 0;
  bool ok = false;
  const qlonglong v = t.left(i).toLongLong(&ok);
  if (!ok) return t[0] == '-' ? -1 : MaxPointSize + 1;  // too many digits: far out of range
  return static_cast<int>(std::clamp<qlonglong>(v, -1000000, 1000000));
}

}  // namespace

int CharsetOfFamily(const QString& family) {
  const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
  if (systems.contains(QFontDatabase::Korean)) return 129;
  if (systems.contains(QFontDatabase::Japanese)) return 128;
  if (systems.contains(QFontDatabase::SimplifiedChinese)) return 134;
  if (systems.contains(QFontDatabase::TraditionalChinese)) return 136;
  return 0;
}

QStringList DatabaseFontFamilies() { return QFontDatabase::families(); }

void TFormText::FillFontNames() {
  // Every installed face with the character set it serves, in name order, by its bare family name
  // as a Windows face list shows it: a foundry tag ("C059 [UKWN]") would be stored with the text.
  FontName->clear();
  for (const QString& face : platform::BareFaceNames(fontFamilies())) FontName->addItem(face, CharsetOfFamily(face));
}

QTextEdit* TFormText::CurrentTextAttributes() const {
  QTextEdit* edit = RichEdit(ActiveBlock + 1);
  return edit ? edit : RichEdit(1);
}

void TFormText::ApplyToSelection(const QTextCharFormat& format) {
  // The selection, or what the caret types next when nothing is selected.
  CurrentTextAttributes()->mergeCurrentCharFormat(format);
}

void TFormText::UpdateEditRects() {
  // The editors lay their text out over their whole client area (no document margin).
  for (QTextEdit* edit : editors_) edit->document()->setDocumentMargin(0);
}

void TFormText::ApplyFontName() {
  if (UpdatingToolbar) return;
  const int index = FontName->currentIndex();
  if (index < 0 || index >= FontName->count()) return;
  QTextCharFormat format;
  format.setProperty(CharsetProperty, FontName->itemData(index).toInt());
  format.setFontFamilies({FontName->itemText(index)});
  ApplyToSelection(format);
}

void TFormText::FontSizeChange() {
  const int number = LeadingNumber(FontSize->text());
  if (UpdatingToolbar || number == 0) return;
  if (number < 1 || number > MaxPointSize) {
    FontSize->setText(QString::number(number < 1 ? 1 : MaxPointSize));  // runs this handler again
    return;
  }
  UpDown->SetPosition(number);
  QTextCharFormat format;
  format.setFontPointSize(number);
  ApplyToSelection(format);
}

void TFormText::cbFontSizeChange() {
  const int number = LeadingNumber(cbFontSize->currentText());
  if (UpdatingToolbar || number == 0) return;
  const int height = std::clamp(number, 12, 64);
  if (height != number) {
    cbFontSize->setEditText(QString::number(height));  // runs this handler again
    return;
  }
  // A typed height between two entries takes the entry below it.
  const int entry = (height - 12) / 4;
  if (cbFontSize->currentIndex() != entry) {
    const QSignalBlocker blocker(cbFontSize);
    cbFontSize->setCurrentIndex(entry);
  }
  QTextCharFormat format;
  format.setFontPointSize(BoardFontPointSize(entry));
  ApplyToSelection(format);
}

// The style buttons follow the selection: the refresh shows whether the selection has the style,
// and a press gives the selection the state the button now shows.
void TFormText::ToggleStyle(QToolButton* button, int which) {
  if (cbBoardFont->isChecked() || UpdatingToolbar) {
    const QSignalBlocker blocker(button);
    button->setChecked(!button->isChecked());  // the press changes nothing
    return;
  }
  const bool on = button->isChecked();
  QTextCharFormat format;
  if (which == 0) format.setFontWeight(on ? QFont::Bold : QFont::Normal);
  if (which == 1) format.setFontItalic(on);
  if (which == 2) format.setFontUnderline(on);
  ApplyToSelection(format);
}

void TFormText::ToolButtonBoldClick() { ToggleStyle(ToolButtonBold, 0); }
void TFormText::ToolButtonItalicClick() { ToggleStyle(ToolButtonItalic, 1); }
void TFormText::ToolButtonUnderlineClick() { ToggleStyle(ToolButtonUnderline, 2); }

void TFormText::AlignClick() {
  auto* pressed = qobject_cast<QToolButton*>(sender());
  if (!pressed) return;
  if (cbBoardFont->isChecked() || UpdatingToolbar) {
    const QSignalBlocker blocker(pressed);
    pressed->setChecked(!pressed->isChecked());
    return;
  }
  Qt::Alignment alignment = Qt::AlignLeft;
  if (pressed == ToolButtonAlignCenter) alignment = Qt::AlignHCenter;
  if (pressed == ToolButtonAlignRight) alignment = Qt::AlignRight;
  for (QToolButton* b : {ToolButtonAlignLeft, ToolButtonAlignCenter, ToolButtonAlignRight})
    if (b != pressed) b->setChecked(false);
  CurrentTextAttributes()->setAlignment(alignment);
}

}  // namespace render
