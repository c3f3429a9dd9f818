#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "appcore/ui/FormMessage.h"
#include "lang/ProgramTexts.h"
#include "support/CaptionChecks.h"
#include "support/Screenshots.h"
#include "support/TestServices.h"

namespace {

struct TLayoutCase {
  int widthChars, extraLines, buttonCount;
  int width, height, buttonTop;
  int left0, left1, left2;
  bool visible1, visible2;
};

TEST(MessageBoxTest, LayoutFollowsTheWorkedNumbers) {
  const TLayoutCase cases[] = {
      // width in characters, lines, buttons -> window, button row
      {15, 3, 1, 300, 167, 87, 104, 196, 288, false, false},
      {10, 3, 2, 300, 167, 87, 58, 150, 242, true, false},
      {5, 3, 3, 300, 167, 87, 12, 104, 196, true, true},
      {36, 0, 1, 720, 128, 48, 314, 406, 498, false, false},
      {37, 5, 2, 720, 193, 113, 268, 360, 452, true, false},
      {100, 3, 3, 720, 167, 87, 222, 314, 406, true, true},
      {16, 3, 0, 320, 167, 87, 160, 252, 344, true, true},  // 0 buttons: all shown, the row from W / 2
      {10, 3, 4, 300, 167, 87, -34, 58, 150, true, true},
  };
  for (const TLayoutCase& c : cases) {
    const TMessageBoxLayout l = LayOutMessageBox(c.widthChars, c.extraLines, c.buttonCount);
    SCOPED_TRACE(testing::Message() << c.widthChars << "/" << c.extraLines << "/" << c.buttonCount);
    EXPECT_EQ(l.windowWidth, c.width);
    EXPECT_EQ(l.windowHeight, c.height);
    EXPECT_EQ(l.labelTop, 18);
    EXPECT_EQ(l.labelHeight, 18 + 13 * c.extraLines);
    EXPECT_EQ(l.buttonTop, c.buttonTop);
    EXPECT_EQ(l.buttonLeft[0], c.left0);
    EXPECT_EQ(l.buttonLeft[1], c.left1);
    EXPECT_EQ(l.buttonLeft[2], c.left2);
    EXPECT_TRUE(l.buttonVisible[0]);
    EXPECT_EQ(l.buttonVisible[1], c.visible1);
    EXPECT_EQ(l.buttonVisible[2], c.visible2);
  }
  EXPECT_EQ(LayOutMessageBox(40, 3, 1, 600).windowWidth, 600);  // the movie converter's limit
}

// Presses a button of the next message box once it is shown.
void PressWhenShown(const char* button) {
  QTimer::singleShot(0, [button] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<TFormMessage*>(w); box && box->isVisible()) {
        if (QString(button) == "close") box->close();
        else box->findChild<QPushButton*>(button)->click();
      }
  });
}

TEST(MessageBoxTest, ReturnsTheCodeOfTheButtonPressed) {
  const struct {
    const char* button;
    int result;
  } cases[] = {{"btnYes", mrYes}, {"btnNo", mrNo}, {"btnCancel", mrCancel}, {"close", mrNone}};
  for (const auto& c : cases) {
    TMessageBoxArgs args;
    args.message = "\r\nWill you save?\r\n";
    args.firstCaption = "Yes";
    args.secondCaption = "No";
    args.thirdCaption = "Cancel";
    args.widthChars = 12;
    args.buttonCount = 3;
    PressWhenShown(c.button);
    EXPECT_EQ(RunMessageBox(nullptr, args, "Message Window"), c.result) << c.button;
  }
}

// A box stops the window it is shown over: over a window that stays on top of the others (the
// pop-up preview) it stays on top too, in front of it, and its button is there to be clicked.
TEST(MessageBoxTest, ABoxStandsInFrontOfTheStayOnTopWindowItStops) {
  for (const bool onTop : {true, false}) {
    SCOPED_TRACE(onTop);
    QWidget owner(nullptr, onTop ? Qt::Tool | Qt::WindowStaysOnTopHint : Qt::Window);
    owner.resize(96, 32);
    owner.show();
    TMessageBoxArgs args;
    args.message = "\r\ngone.frm Can't read file.\r\n";
    args.firstCaption = "Confirm";
    QWidget* parent = nullptr;
    Qt::WindowFlags flags;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<TFormMessage*>(QApplication::activeModalWidget());
      if (!box) return;
      parent = box->parentWidget();
      flags = box->windowFlags();
      QTest::mouseClick(box->btnYes, Qt::LeftButton, {}, box->btnYes->rect().center());
    });
    EXPECT_EQ(RunMessageBox(&owner, args, "Message Window"), mrYes);
    EXPECT_EQ(parent, &owner);
    EXPECT_EQ(bool(flags & Qt::WindowStaysOnTopHint), onTop);
  }
}

TEST(MessageBoxTest, ArrangePutsTextsColourAndButtonsInPlace) {
  TFormMessage box(nullptr);
  TMessageBoxArgs args;
  args.message = "\r\nCan't save file.\r\n";
  args.firstCaption = "Confirm";
  args.widthChars = 14;
  args.buttonCount = 1;
  args.colour = clRed;
  box.Arrange(args, "Message Window", LayOutMessageBox(args.widthChars, args.extraLines, args.buttonCount));
  EXPECT_EQ(box.windowTitle(), "Message Window");
  EXPECT_EQ(box.laMessage->text(), args.message);
  EXPECT_TRUE(box.laMessage->styleSheet().contains("#ff0000"));
  EXPECT_EQ(box.width(), 300);
  EXPECT_EQ(box.btnYes->x(), 104);
  EXPECT_EQ(box.btnYes->y(), 87);
  EXPECT_EQ(box.btnYes->text(), "Confirm");
  EXPECT_TRUE(box.btnNo->isHidden());
  EXPECT_TRUE(box.btnCancel->isHidden());
  EXPECT_EQ(box.Tag, 0);
}

TEST(MessageBoxTest, TheNoticeFramesTheTextWithOneConfirmButton) {
  TTestServices services;
  services.texts["MessageButton04"] = "Confirm";
  services.answers.enqueue(mrYes);
  const struct {
    QString text;
    TColor colour;
    int extraLines;
  } cases[] = {{"Saved.", clBlack, 3}, {"No removable disk", clRed, 3}, {"Two\r\n\r\nlines", clBlack, 5}};
  EXPECT_EQ(ShowNotice(services, "Saved."), mrYes);  // the box's answer comes back
  services.boxes.clear();
  for (const auto& c : cases) ShowNotice(services, c.text, c.colour, c.extraLines);
  ASSERT_EQ(services.boxes.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TMessageBoxArgs& box = services.boxes[i];
    SCOPED_TRACE(cases[i].text.toStdString());
    EXPECT_EQ(box.message, "\r\n" + cases[i].text + "\r\n");
    EXPECT_EQ(box.widthChars, cases[i].text.size() - 2);
    EXPECT_EQ(box.extraLines, cases[i].extraLines);
    EXPECT_EQ(box.colour, cases[i].colour);
    EXPECT_EQ(box.buttonCount, 1);
    EXPECT_EQ(box.firstCaption, "Confirm");
    EXPECT_TRUE(box.secondCaption.isEmpty());
  }
}

}  // namespace

namespace {

TEST(MessageBoxTest, TheLeadNoticeIsAsWideAsItsTextNotItsLead) {
  TTestServices services;
  services.texts["MessageButton04"] = "Confirm";
  ShowLeadNotice(services, "a-rather-long-file-name.lst", "Too big.", clRed);
  ASSERT_EQ(services.boxes.size(), 1u);
  const TMessageBoxArgs& box = services.boxes[0];
  EXPECT_EQ(box.message, "\r\na-rather-long-file-name.lst\r\n\r\nToo big.\r\n");
  EXPECT_EQ(box.widthChars, 6);
  EXPECT_EQ(box.extraLines, 5);
  EXPECT_EQ(box.colour, clRed);
  EXPECT_EQ(box.buttonCount, 1);
  EXPECT_EQ(box.firstCaption, "Confirm");
}

}  // namespace

namespace {

// What a box shows that it does not show whole: lines cut at its sides or its foot, text behind
// its buttons, buttons outside it.
QStringList CutInBox(const TFormMessage& box) {
  QStringList cut = CutLabelLines(*box.laMessage);
  for (const QPushButton* b : {box.btnYes, box.btnNo, box.btnCancel})
    if (!b->isHidden() && !box.rect().contains(b->geometry())) cut << b->objectName() + " outside the box";
  return cut;
}

struct TWrapCase {
  const char* name;
  QString text;
  int buttons;
};

// A text longer than the box at its widest wraps, between words or, in a word longer than a line
// (a path, a script written without blanks), anywhere; the box grows as high as its lines and its
// buttons stay below them, centred. Short texts keep the layout the caller gave.
TEST(MessageBoxTest, ATextWiderThanTheBoxWrapsInEveryScriptAndTheButtonsStayBelowIt) {
  const QString english = lang::ProgramText("MessagesMeasureNone", lang::TUiBranch::English);
  const QString korean = lang::ProgramText("MessagesMeasureNone", lang::TUiBranch::Korean);
  const TWrapCase cases[] = {
      {"the Send box, English", english, 1},
      {"the Send box, Korean", korean, 1},
      {"a path without blanks", "/home/operator/Vantoric/Data/Playlist/" + QString(120, 'x') + ".pla", 2},
      {"Chinese without blanks", QString::fromUtf8("这是一个没有空格的很长的句子用来检查消息框是否能够正确换行显示全部内容").repeated(3), 3},
      {"Japanese", QString::fromUtf8("ファイルを保存できませんでした。ディスクの空き容量を確認してください。").repeated(3), 2},
      {"Arabic", QString::fromUtf8("لا يمكن حفظ الملف لأن القرص ممتلئ يرجى التحقق من المساحة المتاحة ").repeated(4), 1},
      {"Thai", QString::fromUtf8("ไม่สามารถบันทึกไฟล์ได้เนื่องจากดิสก์เต็มโปรดตรวจสอบพื้นที่ว่าง").repeated(3), 1},
      {"more lines than the caller counted", "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix", 2},
  };
  for (const TWrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    TMessageBoxArgs args;
    args.message = "\r\n" + c.text + "\r\n";
    args.firstCaption = "Yes";
    args.secondCaption = "No";
    args.thirdCaption = "Cancel";
    args.widthChars = static_cast<int>(c.text.size()) - 2;
    args.buttonCount = c.buttons;
    for (const int widest : {kMessageBoxMaxWidth, 600}) {
      TFormMessage box(nullptr);
      box.Arrange(args, "Message Window", LayOutMessageBox(args.widthChars, args.extraLines, args.buttonCount, widest));
      box.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
      EXPECT_EQ(CutInBox(box), QStringList()) << widest;
      EXPECT_LE(box.width(), widest);
      EXPECT_EQ(box.btnYes->y(), box.laMessage->geometry().bottom() + 1 + 12);
      const int row = c.buttons * 92 - 10;  // the buttons and the gaps between them
      EXPECT_NEAR(box.btnYes->x(), (box.width() - row - 10) / 2, 1);
    }
  }
  // A text that fits keeps the caller's layout and its text as given.
  TFormMessage box(nullptr);
  TMessageBoxArgs args;
  args.message = "\r\nSaved.\r\n";
  args.widthChars = 4;
  box.Arrange(args, "Message Window", LayOutMessageBox(4, 3, 1));
  EXPECT_EQ(box.laMessage->text(), args.message);
  EXPECT_EQ(box.size(), QSize(300, 167));
}

// The measurement window's Send box in both languages, and a path box (VT_SCREENSHOT_DIR, Xvfb).
TEST(MessageBoxTest, Screenshot) {
  const struct {
    const char* name;
    QString text;
  } shots[] = {{"english", lang::ProgramText("MessagesMeasureNone", lang::TUiBranch::English)},
               {"korea", lang::ProgramText("MessagesMeasureNone", lang::TUiBranch::Korean)},
               {"path", "/home/operator/Vantoric/Data/Playlist/" + QString(90, 'x') + ".pla : write [FAIL]"}};
  for (const auto& shot : shots) {
    TMessageBoxArgs args;
    args.message = "\r\n" + shot.text + "\r\n";
    args.firstCaption = "Confirm";
    args.widthChars = static_cast<int>(shot.text.size()) - 2;
    TFormMessage box(nullptr);
    box.Arrange(args, "Message Window", LayOutMessageBox(args.widthChars, args.extraLines, 1));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    SaveScreenshot(box, QString("messagebox-wrap-") + shot.name);
  }
}

}  // namespace
