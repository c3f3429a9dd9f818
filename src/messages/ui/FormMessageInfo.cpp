/*
 * Shows a column of controls for each measurement info and sends the edited texts as one packed
 * payload. The constructor builds all columns, hides those beyond measFileCount, places the
 * buttons and then loads the stored values. Typing passes through eDataEdited, which limits the
 * length in bytes. A press of btnCon stores the ticked columns in c_.infos, packs a copy and hands
 * it to the commands. With no info the window shows a note, and the button reports the same
 * instead of sending.
 */
#include "messages/ui/FormMessageInfo.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "messages/MeasureTexts.h"
#include "platform/CodePage.h"
#include "platform/TextTrim.h"

namespace {

constexpr int kRowHeight = 24;
constexpr int kRowsTop = 22;
constexpr int kLabelLeft = 10, kLabelWidth = 150;
constexpr int kGroupTop = 8, kGroupWidth = 132, kGroupGap = 4;
constexpr int kControlWidth = 120;
constexpr int kFieldsPerLine = 5;  // font, x, y, colour, text
constexpr int kRows = TFormMessageInfo::kLines * kFieldsPerLine;
constexpr int kNoInfoHeight = 64;

int GroupLeft(int i) { return kLabelLeft + kLabelWidth + i * (kGroupWidth + kGroupGap); }
int GroupHeight() { return kRowsTop + kRows * kRowHeight + 6; }

QString InfoCaption(const TAppServices& s, int i) { return QString::number(i + 1) + s.UiText("FormMessageInfocbInfo"); }

int Bytes949(const QString& text) { return static_cast<int>(platform::UnicodeToAnsi(text).size()); }

}  // namespace

TFormMessageInfo::TFormMessageInfo(TMessageInfoContext context, QWidget* parent) : QDialog(parent), c_(std::move(context)) {
  TAppServices& s = c_.services;
  setObjectName("TFormMessageInfo");
  setWindowTitle(s.UiText("FormMessageInfoCaption"));
  // Label k lines up with field k % 5 of text line k / 5 in each column. The labels lie on the
  // dialog and the fields inside a group placed at kGroupTop, so that offset is added here but not
  // in BuildInfo's place.
  for (int k = 0; k < kRows; ++k) {
    laInfo[size_t(k)] = new QLabel(s.UiText(QString("FormMessageLabel%1").arg(k + 1)), this);
    laInfo[size_t(k)]->setObjectName(QString("laInfo1%1").arg(k + 1));
    laInfo[size_t(k)]->setGeometry(kLabelLeft, kGroupTop + kRowsTop + k * kRowHeight, kLabelWidth - 4, kRowHeight - 2);
  }
  for (int i = 0; i < kInfos; ++i) BuildInfo(i, GroupLeft(i));
  // Without a measurement info the window says so and how to set one up, in place of the rows.
  laNoInfo = new QLabel(s.UiText("MessagesMeasureNone"), this);
  laNoInfo->setObjectName("laNoInfo");
  laNoInfo->setWordWrap(true);
  laNoInfo->setGeometry(kLabelLeft, kGroupTop, kLabelWidth + 2 * kGroupWidth, kNoInfoHeight);
  laNoInfo->setVisible(c_.measFileCount <= 0);
  for (QLabel* label : laInfo) label->setVisible(c_.measFileCount > 0);
  Label1 = new QLabel(s.UiText("CBSignBoard"), this);
  Label1->setObjectName("Label1");
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  Label1->hide();
  ComboBox1->hide();
  btnCon = new QPushButton(s.UiText(c_.driveMode ? "BtnApply" : "FormServerDataTimeBtnSend"), this);
  btnCon->setObjectName("btnCon");
  BitBtnCancel = new QPushButton(s.UiText("MessageButton10"), this);
  BitBtnCancel->setObjectName("BitBtnCancel");
  connect(btnCon, &QPushButton::clicked, this, &TFormMessageInfo::btnConClick);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Needs the label, the note and the buttons made above. The board choice gets its place even
  // while hidden, since FormCreate decides afterwards whether to show it.
  LayOutButtons();
  FormCreate();
}

void TFormMessageInfo::BuildInfo(int i, int left) {
  TAppServices& s = c_.services;
  auto* group = new QGroupBox(InfoCaption(s, i), this);
  group->setObjectName(QString("TntGroupBox%1").arg(i + 1));
  group->setGeometry(left, kGroupTop, kGroupWidth, GroupHeight());
  group->setVisible(i < c_.measFileCount);
  TntGroupBox[size_t(i)] = group;
  // The tick is hidden and set from design: every shown info takes part in the frame.
  auto* tick = new QCheckBox(InfoCaption(s, i), group);
  tick->setObjectName(QString("cbInfo%1").arg(i + 1));
  tick->setChecked(true);
  tick->hide();
  connect(tick, &QCheckBox::clicked, this, &TFormMessageInfo::cbInfoMouseDown);
  cbInfo[size_t(i)] = tick;
  const QStringList fontItems{s.UiText("FormEntEffect15"), "16x16 /  8x16", "32x32 / 16x32"};
  for (int l = 0; l < kLines; ++l) {
    const QString suffix = QString("%1%2").arg(i + 1).arg(l + 1);
    auto place = [&](QWidget* w, int field, int width = kControlWidth) {
      w->setGeometry(6, kRowsTop + (l * kFieldsPerLine + field) * kRowHeight, width, kRowHeight - 2);
    };
    auto* font = new QComboBox(group);
    font->setObjectName("cbFontSize" + suffix);
    font->addItems(fontItems);
    font->setCurrentIndex(-1);
    place(font, 0);
    auto spin = [&](const QString& name, int field) {
      auto* box = new QSpinBox(group);
      box->setObjectName(name + suffix);
      // The box clamps what it is given, so a stored 120 shows as 99. StoreInfo takes the number
      // as shown, without the factor on the label beside it.
      box->setRange(0, 99);
      place(box, field, 70);
      auto* step = new QLabel("X 4", group);
      step->setGeometry(82, kRowsTop + (l * kFieldsPerLine + field) * kRowHeight, 40, kRowHeight - 2);
      return box;
    };
    udX[size_t(i)][size_t(l)] = spin("udX", 1);
    udY[size_t(i)][size_t(l)] = spin("udY", 2);
    udY[size_t(i)][size_t(l)]->setValue(l);
    auto* colour = new QComboBox(group);
    colour->setObjectName("cbColor" + suffix);
    place(colour, 3);
    auto* edit = new QLineEdit("1234567890", group);
    edit->setObjectName("eData" + suffix);
    place(edit, 4);
    // textEdited comes from the user's edits and not from setText, so loading a value, or putting
    // the old text back in eDataEdited, does not call the handler again.
    connect(edit, &QLineEdit::textEdited, this, [this, i, l](const QString& text) { eDataEdited(i, l, text); });
    cbFontSize[size_t(i)][size_t(l)] = font;
    cbColor[size_t(i)][size_t(l)] = colour;
    eData[size_t(i)][size_t(l)] = edit;
  }
}

void TFormMessageInfo::LayOutButtons() {
  const int count = c_.measFileCount;
  const int bottom = kGroupTop + (count > 0 ? GroupHeight() : kNoInfoHeight) + 10;
  const int h = 28, buttonWidth = 90, comboWidth = 180, gap = 5;
  const int labelWidth = Label1->sizeHint().width();
  // The row of the board choice and the buttons ends under the last info, or under the note,
  // but never starts left of the window.
  const int contentRight = count >= 1 && count <= kInfos ? GroupLeft(count - 1) + kGroupWidth
                                                         : laNoInfo->geometry().right() + 1;
  // With a label 60 wide the row needs 10 + 61 + 180 + 190 = 441. Two infos end at 428, so 441
  // wins and Label1 lands exactly at kLabelLeft.
  const int right = std::max(contentRight, kLabelLeft + labelWidth + 1 + comboWidth + 2 * (gap + buttonWidth));
  BitBtnCancel->setGeometry(right - buttonWidth, bottom, buttonWidth, h);
  btnCon->setGeometry(BitBtnCancel->x() - gap - buttonWidth, bottom, buttonWidth, h);
  ComboBox1->setGeometry(btnCon->x() - gap - comboWidth, bottom, comboWidth, h);
  Label1->setGeometry(ComboBox1->x() - 1 - labelWidth, bottom, labelWidth, h);
  setFixedSize(std::max(BitBtnCancel->x() + BitBtnCancel->width(), Label1->x() + Label1->width()) + 20, bottom + h + 12);
}

void TFormMessageInfo::FormCreate() {
  TAppServices& s = c_.services;
  if (c_.multiComm == 1) {
    Label1->show();
    ComboBox1->show();
    if (c_.target) ComboBox1->addItems(c_.target->Entries());
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
  }
  QStringList colours;
  for (int k = 1; k <= (c_.programType == 2 ? 4 : 8); ++k) colours << s.UiText(QString("FormTimeSetColor%1").arg(k));
  for (auto& info : cbColor)
    for (QComboBox* box : info) {
      box->clear();
      box->addItems(colours);
    }
  for (int i = 0; i < c_.measFileCount && i < kInfos; ++i) {
    TMeasureInfo& info = c_.infos[size_t(i)];
    cbInfo[size_t(i)]->setChecked(true);
    info.Selected = 1;
    for (int l = 0; l < kLines; ++l) {
      const TMeasureLine& line = info.Lines[size_t(l)];
      cbFontSize[size_t(i)][size_t(l)]->setCurrentIndex(line.FontSize);
      udX[size_t(i)][size_t(l)]->setValue(line.X);
      udY[size_t(i)][size_t(l)]->setValue(line.Y);
      // A stored colour beyond the list leaves the box without a choice: with the four colours of
      // programType 2, a stored 5 gives -1.
      cbColor[size_t(i)][size_t(l)]->setCurrentIndex(line.Color < cbColor[size_t(i)][size_t(l)]->count() ? line.Color : -1);
      eData[size_t(i)][size_t(l)]->setText(TrimRight(line.Data));
    }
  }
  // With one info the loop above has just set Selected to 1, so the tick stays. With none, the
  // flag in infos[0] decides and cbInfoMouseDown applies it to the controls.
  if (c_.measFileCount <= 1 && cbInfo[0]->isChecked()) {
    cbInfo[0]->setChecked(c_.infos[0].Selected != 0);
    cbInfoMouseDown();
  }
  // Runs after the texts are loaded, because setText does not reach eDataEdited, which needs
  // lastText_ as the text to go back to.
  for (int i = 0; i < kInfos; ++i)
    for (int l = 0; l < kLines; ++l) lastText_[size_t(i)][size_t(l)] = eData[size_t(i)][size_t(l)]->text();
}

// Typing stops at ten bytes of code page 949 (a Korean character counts two); a longer stored
// text stays whole and can still be shortened.
void TFormMessageInfo::eDataEdited(int i, int l, const QString& text) {
  QLineEdit* edit = eData[size_t(i)][size_t(l)];
  QString& last = lastText_[size_t(i)][size_t(l)];
  const int now = Bytes949(text);
  // Both conditions are needed: a stored text of 14 bytes may be cut to 13, though still over the
  // limit, while growing it back to 14 is refused.
  if (now > kMeasureTextBytes && now > Bytes949(last)) {
    // Takes the caret back to where the refused edit began: a digit typed after the fifth of ten
    // gives cursor 6 and one character more, so 6 - 1 = 5.
    const int cursor = edit->cursorPosition() - static_cast<int>(text.size() - last.size());
    edit->setText(last);
    edit->setCursorPosition(std::max(0, cursor));
    return;
  }
  last = text;
}

void TFormMessageInfo::cbInfoMouseDown() {
  for (int i = 0; i < kInfos; ++i) {
    const bool on = cbInfo[size_t(i)]->isChecked();
    for (int l = 0; l < kLines; ++l)
      for (QWidget* w : std::initializer_list<QWidget*>{cbFontSize[size_t(i)][size_t(l)], udX[size_t(i)][size_t(l)],
                                                        udY[size_t(i)][size_t(l)], cbColor[size_t(i)][size_t(l)],
                                                        eData[size_t(i)][size_t(l)]})
        w->setEnabled(on);
  }
}

// Leaves Selected to the caller. i must be below kInfos, as there are no controls beyond that.
void TFormMessageInfo::StoreInfo(int i) {
  TMeasureInfo& info = c_.infos[size_t(i)];
  for (int l = 0; l < kLines; ++l) {
    TMeasureLine& line = info.Lines[size_t(l)];
    line.FontSize = cbFontSize[size_t(i)][size_t(l)]->currentIndex();
    line.X = udX[size_t(i)][size_t(l)]->value();
    line.Y = udY[size_t(i)][size_t(l)]->value();
    line.Color = cbColor[size_t(i)][size_t(l)]->currentIndex();
    line.Data = TrimRight(eData[size_t(i)][size_t(l)]->text());
  }
}

void TFormMessageInfo::btnConClick() {
  // Both branches below run on to the lines that enable the buttons again; an early return would
  // leave them disabled.
  btnCon->setEnabled(false);
  BitBtnCancel->setEnabled(false);
  const int n = c_.measFileCount;
  if (n <= 0) {
    // Nothing to send: say why rather than do nothing.
    TAppServices& s = c_.services;
    s.WriteLog("", s.UiText("FormServerDataTimergKindItem3") + " : " + s.UiText("MessagesMeasureNone"), clRed);
    ShowNotice(s, s.UiText("MessagesMeasureNone"));
  } else {
    // The records of the ticked infos, packed; every info with controls is in use.
    TMeasureInfos sent = c_.infos;
    // c_.infos keeps Selected at 1 for the infos shown, while the copy takes it from the tick. An
    // unticked info goes out as 0 and its fields are not stored.
    for (int i = 0; i < n && i < kInfos; ++i) {
      c_.infos[size_t(i)].Selected = 1;
      sent[size_t(i)].Selected = cbInfo[size_t(i)]->isChecked() ? 1 : 0;
      if (!cbInfo[size_t(i)]->isChecked()) continue;
      StoreInfo(i);
      // sent was copied before StoreInfo ran, so without this the former texts would be packed.
      sent[size_t(i)].Lines = c_.infos[size_t(i)].Lines;
    }
    // Entries past the last column have no controls here, so the copy marks them unselected
    // whatever c_.infos holds.
    for (int i = kInfos; i < static_cast<int>(sent.size()); ++i) sent[size_t(i)].Selected = 0;
    SendPayload(MeasureTextsPayload(sent, n, {c_.programType, c_.flagRedGrnReverse}));
  }
  btnCon->setEnabled(true);
  BitBtnCancel->setEnabled(true);
  raise();
}

void TFormMessageInfo::SendPayload(const QByteArray& payload) {
  // With no board list the box is empty, and the target goes out as index -1 with an empty text.
  c_.commands.SendMeasureTexts({ComboBox1->currentIndex(), ComboBox1->currentText()}, payload);
}
