// The generation-3 console's symbol menu: special characters of code page 949 that are awkward to
// type, pasted into the text of the tab whose symbol button was pressed. The paste goes through
// the clipboard, as a typed paste would, so the symbol stays there for the operator afterwards.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "messages/ui/FormEntSet.h"

namespace {

// In the menu's order; each is one two-byte character of code page 949.
const char16_t* const kSymbols[] = {
    u"♡", u"♥", u"♧", u"♣", u"⊙", u"◈", u"♨", u"☏", u"☎", u"☜", u"☞", u"♩", u"♪", u"♬", u"㉿", u"※", u"☆",
    u"★", u"○", u"●", u"◎", u"◇", u"◆", u"□", u"■", u"△", u"▲", u"▽", u"▼", u"◁", u"◀", u"▷", u"▶", u"♤",
    u"♠", u"㈜", u"™", u"㏂", u"㏘", u"℡", u"→", u"←", u"↑", u"↓", u"↔", u"◐", u"◑", u"¶", u"§"};
constexpr int kButtonSymbol = 8;  // "☎" on both buttons at opening

}  // namespace

void TFormEntSet::BuildSymbolButtons() {
  EMButtonSymbol = new QPushButton(tsEnv);
  NMButtonSymbol = new QPushButton(tsNomarl);
  EMButtonSymbol->setObjectName("EMButtonSymbol");
  NMButtonSymbol->setObjectName("NMButtonSymbol");
  for (QPushButton* b : {EMButtonSymbol, NMButtonSymbol}) {
    b->setToolTip(services_.UiText("TextSymbolHint"));
    b->hide();
    connect(b, &QPushButton::clicked, this, [this, b] { ButtonSymbolClick(b); });
  }
  PopupMenuSymbol = new QMenu(this);
  PopupMenuSymbol->setObjectName("PopupMenuSymbol");
}

void TFormEntSet::BuildSymbolMenu() {
  PopupMenuSymbol->clear();
  for (const char16_t* symbol : kSymbols) {
    QAction* item = PopupMenuSymbol->addAction(QString::fromUtf16(symbol));
    connect(item, &QAction::triggered, this, [this, item] { SymbolItemClick(item); });
  }
  const QString caption = QString::fromUtf16(kSymbols[kButtonSymbol]);
  EMButtonSymbol->setText(caption);
  NMButtonSymbol->setText(caption);
}

void TFormEntSet::ButtonSymbolClick(QPushButton* sender) {
  SymbolTarget = sender == NMButtonSymbol ? 1 : 0;
  PopupMenuSymbol->popup(QPoint(x() + sender->x(), y() + sender->y() + 500));
}

void TFormEntSet::SymbolItemClick(QAction* item) {
  EMButtonSymbol->setText(item->text());
  if (SymbolTarget == 1) NMButtonSymbol->setText(item->text());
  PasteSymbol(SymbolTarget);
}

void TFormEntSet::PasteSymbol(int target) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;  // no clipboard: nothing is pasted, as the console reports nothing
  clipboard->setText((target == 1 ? NMButtonSymbol : EMButtonSymbol)->text());
  (target == 1 ? Nomarl : Env).eData->paste();  // replaces the selection or goes in at the caret
}
