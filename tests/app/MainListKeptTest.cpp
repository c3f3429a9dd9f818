// What the operator made is kept until the operator says it may go: the board selector, a new
// colour depth and the hand-over to the server manager ask about an unsaved list as the exit
// does, and a list that did not change asks nothing. Also what the main window shows of the
// depth, the clock's weekday and the server port in the operator's language.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include "MainWindowFixture.h"
#include "app/MainSchedule.h"
#include "app/StringGrid.h"
#include "appcore/ui/FormMessage.h"
#include "control/ui/FormSignSeting.h"
#include "registry/SignRecord.h"
#include "registry/ui/FormUserSet.h"
#include "schedule/advanced/FormEffect.h"
#include "schedule/ScheduleTestSupport.h"
#include "schedule/ui/MainGridEditing.h"
#include "support/Faults.h"

namespace {

TSignRecord Sign(const QString& name, const QString& group, const QString& size, const QString& list = {}) {
  return TestSign(name, group, size, list);
}

class MainListKeptTest : public TMainWindowTest {
 protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    QDir().mkpath(PathOf("Data/Image"));
    QDir().mkpath(PathOf("Data/Playlist"));
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
      QImage picture(96, 32, QImage::Format_RGB32);
      picture.fill(Qt::red);
      ASSERT_TRUE(picture.save(PathOf(QString("Data/Image/") + name)));
    }
    WriteFile("Data/Playlist/one.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "a.bmp")}));
    WriteFile("Data/Playlist/extra.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "b.bmp")}));
  }
  void StartShown() {
    Start();
    form_->BootTimerTimer();  // the start's timed step, now rather than among the keys below
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }
  // one.pla opened, extra.pla added to it with the add-list button: two rows, not saved.
  void OpenAndAddRows() {
    openChoice_ = PathOf("Data/Playlist/one.pla");
    Choose("mmOpen");
    form_->AddListDialogHook = [this] { return PathOf("Data/Playlist/extra.pla"); };
    Press(form_->sbAddOpen);
    ASSERT_EQ(Rows(), (QStringList{"a.bmp", "b.bmp"}));
    ASSERT_FALSE(form_->ScheduleState().ScheduleSaved);
  }
  QStringList Rows() const {
    QStringList rows;
    for (int r = 1; r < form_->StringGrid->RowCount(); ++r) rows << form_->StringGrid->Cells(1, r);
    return rows;
  }
  TStringGrid& Grid() { return *form_->StringGrid; }
  TCellComboEditor* Editor() { return form_->Schedule().Editing().CellComboEditor(); }
  // A key on the grid's cell (col, row; row 1 the first item), as the operator presses it.
  void KeyOnCell(int col, int row, int key) {
    Grid().setCurrentCell(row - 1, col);
    Grid().setFocus();
    QTest::keyClick(&Grid(), Qt::Key(key));
  }
  void PressOnList(int key) {
    ASSERT_NE(Editor(), nullptr);
    QWidget* list = Editor()->view()->isVisible() ? static_cast<QWidget*>(Editor()->view()) : Editor();
    QTest::keyClick(list, Qt::Key(key));
    QApplication::processEvents();
  }
  // The question boxes asked so far, by their text keys (Message01, Message02, ...).
  QStringList Questions() const {
    QStringList keys;
    for (const TMessageBoxArgs& box : boxes_)
      for (const char* key : {"Message01", "Message02"})
        if (box.message == "\r\n" + T(key) + "\r\n") keys << key;
    return keys;
  }
};

// ---- the board selector -------------------------------------------------------------------------

// Rows added and not saved; the operator picks sign A, whose last list exists, with the arrow key
// in the board selector. The list's save question comes first: Cancel (or the box closed) keeps
// the board shown before, its size and the rows; No opens A's list; Yes saves the rows, then opens
// it. (Choosing once replaced the rows at once.)
TEST_F(MainListKeptTest, TheBoardSelectorAsksBeforeABoardsListReplacesUnsavedRows) {
  const struct {
    const char* name;
    int answer;
    bool replaced;
  } cases[] = {{"cancel", mrCancel, false}, {"box closed", mrNone, false}, {"no", mrNo, true}, {"yes", mrYes, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSignList({Sign("A", "G1", "03010", "a.pla"), Sign("B", "G2", "02006")});
    WriteFile("Data/Playlist/a.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "c.bmp")}));
    WriteFile("Data/Playlist/one.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "a.bmp")}));
    WriteFile("Vantoric.ini", "[Main]\r\nLastSignBoardName=B\r\nModuleWidth=6\r\nModuleHeight=2\r\n");
    const QByteArray listBefore = ReadFile("Data/Playlist/one.pla");
    boxes_.clear();
    StartShown();
    ASSERT_EQ(form_->cbSign->currentText(), "B");
    OpenAndAddRows();

    answers_ = {c.answer};
    form_->cbSign->setFocus();
    QTest::keyClick(form_->cbSign, Qt::Key_Up);  // from B to A
    EXPECT_EQ(Questions(), QStringList{"Message01"});
    EXPECT_EQ(boxes_.empty() ? 0 : boxes_[0].buttonCount, 3);
    if (c.replaced) {
      EXPECT_EQ(Rows(), QStringList{"c.bmp"});
      EXPECT_EQ(form_->cbSign->currentText(), "A");
      EXPECT_EQ(form_->Settings.SignList.LastSignBoardName, "A");
      EXPECT_EQ(form_->Settings.Board.ModuleHeight, 3);
      EXPECT_EQ(form_->Settings.Board.ModuleWidth, 10);
      const QByteArray twoRows = ScheduleFileBytes({MakeItem(1, kindGraphic, "a.bmp"), MakeItem(2, kindGraphic, "b.bmp")});
      if (c.answer == mrYes) {
        EXPECT_EQ(ReadFile("Data/Playlist/one.pla").size(), twoRows.size());
      } else {
        EXPECT_EQ(ReadFile("Data/Playlist/one.pla"), listBefore);
      }
    } else {
      EXPECT_EQ(Rows(), (QStringList{"a.bmp", "b.bmp"}));
      EXPECT_FALSE(form_->ScheduleState().ScheduleSaved);
      EXPECT_EQ(form_->cbSign->currentText(), "B");
      EXPECT_EQ(form_->Bench().Target.Index(), 3);
      EXPECT_EQ(form_->Settings.SignList.LastSignBoardName, "B");
      EXPECT_EQ(form_->Settings.Board.ModuleHeight, 2);
      EXPECT_EQ(form_->Settings.Board.ModuleWidth, 6);
      EXPECT_EQ(ReadFile("Data/Playlist/one.pla"), listBefore);
    }
    form_.reset();
  }
}

// A sign whose last list does not exist, or a list saved: nothing to ask, the board is taken.
TEST_F(MainListKeptTest, TheBoardSelectorAsksNothingWhenNothingIsLost) {
  WriteSignList({Sign("A", "G1", "03010", "a.pla"), Sign("B", "G2", "04012")});
  WriteFile("Data/Playlist/a.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "c.bmp")}));
  WriteFile("Vantoric.ini", "[Main]\r\nLastSignBoardName=A\r\n");
  StartShown();
  OpenAndAddRows();
  form_->cbSign->setFocus();
  QTest::keyClick(form_->cbSign, Qt::Key_Down);  // from A to B, which has no list
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(Rows(), (QStringList{"a.bmp", "b.bmp"}));
  EXPECT_EQ(form_->Settings.Board.ModuleWidth, 12);

  openChoice_ = PathOf("Data/Playlist/one.pla");
  answers_ = {mrNo};
  Choose("mmOpen");  // the rows dropped, the list as it is saved
  ASSERT_EQ(Questions(), QStringList{"Message01"});
  boxes_.clear();
  QTest::keyClick(form_->cbSign, Qt::Key_Up);  // back to A: its list opens at once
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(Rows(), QStringList{"c.bmp"});
}

// The list a board's choice opens is the open list from then on: the caption names it, and Save
// writes it back over its file without asking for a name (it once kept the new list's name, so
// Save turned into Save As).
TEST_F(MainListKeptTest, TheListABoardsChoiceOpensIsTheOpenList) {
  WriteSignList({Sign("A", "G1", "03010", "a.pla"), Sign("B", "G2", "02006")});
  WriteFile("Data/Playlist/a.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "c.bmp")}));
  WriteFile("Vantoric.ini", "[Main]\r\nLastSignBoardName=B\r\n");
  StartShown();
  form_->cbSign->setFocus();
  QTest::keyClick(form_->cbSign, Qt::Key_Up);  // from B to A
  ASSERT_EQ(Rows(), QStringList{"c.bmp"});
  EXPECT_EQ(form_->ScheduleState().OpenListPath, PathOf("Data/Playlist/a.pla"));
  EXPECT_EQ(form_->PanelSchName->text(), T("PanelName6") + " (a.pla)");
  Press(form_->sbSave);
  EXPECT_TRUE(saveDialogs_.empty());
  EXPECT_TRUE(QFileInfo::exists(PathOf("Data/Playlist/a.~pla")));  // written over, the old one its backup
  EXPECT_EQ(form_->ScheduleState().OpenListPath, PathOf("Data/Playlist/a.pla"));
  EXPECT_EQ(form_->Settings.Schedule.ScheduleFilePath, PathOf("Data/Playlist/a.pla"));
}

// ---- a new colour depth ---------------------------------------------------------------------------

// On a new list the operator inserts a row below the empty first one and picks a picture for it,
// then chooses 8BPP in the board size window and applies it to the program alone. The question
// comes before the list goes, whichever row holds the item (the first row's text alone once
// decided, and an empty first row let the list go without a word); the title follows the depth
// that is in force after the answer.
TEST_F(MainListKeptTest, ANewColourDepthAsksBeforeTheListGoesAndTheTitleFollowsIt) {
  const struct {
    const char* name;
    int answer;
    bool applied;
  } cases[] = {{"cancel", mrCancel, false}, {"no", mrNo, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("Vantoric.ini", "[Main]\r\nLang=english\r\nProgramType=24\r\n");
    boxes_.clear();
    StartShown();
    EXPECT_TRUE(form_->windowTitle().contains(" - FullColor [Ver "));
    KeyOnCell(1, 1, Qt::Key_Insert);
    ASSERT_EQ(Grid().rowCount(), 2);
    openChoice_ = PathOf("Data/Image/a.bmp");
    KeyOnCell(1, 2, Qt::Key_Return);
    PressOnList(Qt::Key_Return);  // the first kind, the picture kind: the file dialog takes a.bmp
    ASSERT_EQ(Rows(), (QStringList{" ", "a.bmp"}));

    answers_ = {c.answer};
    onDialog_ = [&](QDialog& dialog) {
      auto& window = static_cast<TFormSignSeting&>(dialog);
      window.show();
      window.cbProgramType->setFocus();
      QTest::keyClick(window.cbProgramType, Qt::Key_Up);  // 24BPP to 8BPP
      EXPECT_EQ(window.cbProgramType->currentText(), "8BPP((256Color)");
      QTest::mouseClick(window.cbProgram, Qt::LeftButton, {}, QPoint(8, window.cbProgram->height() / 2));
      EXPECT_TRUE(window.cbProgram->isChecked());
      QTest::mouseClick(window.BtnSignSize, Qt::LeftButton, {}, window.BtnSignSize->rect().center());
      return 1;
    };
    Choose("NProgramSeting");
    EXPECT_EQ(Questions(), QStringList{"Message01"});
    if (c.applied) {
      EXPECT_EQ(Rows(), QStringList{" "});
      EXPECT_EQ(form_->Settings.Board.ProgramType, 8);
      EXPECT_TRUE(form_->windowTitle().contains(" - 256Color [Ver ")) << form_->windowTitle().toStdString();
    } else {
      EXPECT_EQ(Rows(), (QStringList{" ", "a.bmp"}));
      EXPECT_FALSE(form_->ScheduleState().ScheduleSaved);
      EXPECT_EQ(form_->Settings.Board.ProgramType, 24);
      EXPECT_TRUE(form_->windowTitle().contains(" - FullColor [Ver "));
    }
    form_.reset();
  }
}

// In sign-list mode the sign list window's depth combo sets the program's depth at once: the
// title shows it at once, not after a restart.
TEST_F(MainListKeptTest, TheSignListsDepthComboChangesTheTitleAtOnce) {
  WriteSignList({Sign("A", "G1", "02006")});
  WriteFile("Vantoric.ini", "[Main]\r\nProgramType=2\r\n");
  StartShown();
  EXPECT_TRUE(form_->windowTitle().contains(" - 3Color [Ver "));
  QString titleWhileOpen;
  onDialog_ = [&](QDialog& dialog) {
    auto& window = static_cast<TFormUserSet&>(dialog);
    window.show();
    window.cbProgramType->setFocus();
    QTest::keyClick(window.cbProgramType, Qt::Key_Down);
    QTest::keyClick(window.cbProgramType, Qt::Key_Down);  // 8BPP
    titleWhileOpen = form_->windowTitle();
    return 0;
  };
  Choose("NSignMulti");
  EXPECT_EQ(form_->Settings.Board.ProgramType, 8);
  EXPECT_TRUE(titleWhileOpen.contains(" - 256Color [Ver ")) << titleWhileOpen.toStdString();
  EXPECT_TRUE(form_->windowTitle().contains(" - 256Color [Ver "));
}

// ---- the hand-over to the server manager ------------------------------------------------------------

// A sign added and not saved, rows added and not saved, the server button clicked: the exit's own
// question and saves come first. Cancel keeps the program and both lists; No saves the sign list
// and hands over; Yes saves the rows too. (The hand-over once ended the program without either.)
TEST_F(MainListKeptTest, TheHandOverToTheServerManagerAsksAndSavesAsTheExitDoes) {
  const struct {
    const char* name;
    int answer;
    bool handedOver;
  } cases[] = {{"cancel", mrCancel, false}, {"box closed", mrNone, false}, {"no", mrNo, true}, {"yes", mrYes, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSignList({Sign("S1", "G1", "02006")});
    WriteFile("Vantoric.ini", "[USER]\r\nShowFormServerCtl=1\r\n");
    WriteFile("Data/Playlist/one.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "a.bmp")}));
    WriteFile("KELMServerManager", "#!/bin/sh\n");
    const QByteArray signsBefore = ReadFile("Sys/Default.ssf");
    const QByteArray listBefore = ReadFile("Data/Playlist/one.pla");
    boxes_.clear();
    started_.clear();
    terminated_ = false;
    StartShown();
    form_->SignListWindow().btnAdd->click();
    ASSERT_EQ(form_->SignListWindow().SignCount(), 2);
    OpenAndAddRows();
    ASSERT_TRUE(form_->sbServer->isVisible());

    answers_ = {c.answer};
    Press(form_->sbServer);
    EXPECT_EQ(Questions(), QStringList{"Message01"});
    EXPECT_EQ(terminated_, c.handedOver);
    EXPECT_EQ(started_.size(), c.handedOver ? 1u : 0u);
    EXPECT_EQ(ReadFile("Sys/Default.ssf").size(), c.handedOver ? 2 * signsBefore.size() : signsBefore.size());
    if (c.answer == mrYes) {
      EXPECT_NE(ReadFile("Data/Playlist/one.pla"), listBefore);
    } else {
      EXPECT_EQ(ReadFile("Data/Playlist/one.pla"), listBefore);
    }
    if (!c.handedOver) {
      EXPECT_EQ(Rows(), (QStringList{"a.bmp", "b.bmp"}));
      EXPECT_EQ(form_->SignListWindow().SignCount(), 2);
      EXPECT_TRUE(form_->isVisible());
    } else {
      EXPECT_TRUE(Logged("Vantoric " + T("LogMessage01")));  // the exit's own last line
    }
    form_.reset();
  }
}

// The saves before the hand-over on a full disk, every call of the writer failed in turn: the
// manager is not started, the program goes on with what it holds, the files stay as they were,
// and the operator is told.
TEST_F(MainListKeptTest, AHandOverWhoseSavesFailKeepsTheProgram) {
  using TCall = TInjectedWriteFailure::TCall;
  WriteSignList({Sign("S1", "G1", "02006")});
  WriteFile("Vantoric.ini", "[USER]\r\nShowFormServerCtl=1\r\n");
  WriteFile("KELMServerManager", "#!/bin/sh\n");
  const QByteArray signsBefore = ReadFile("Sys/Default.ssf");
  StartShown();
  form_->SignListWindow().btnAdd->click();
  for (TCall call : {TCall::Write, TCall::Fsync, TCall::Close, TCall::Rename}) {
    SCOPED_TRACE(static_cast<int>(call));
    boxes_.clear();
    form_->BLogClearClick();
    answers_ = {mrYes};  // go
    {
      TInjectedWriteFailure full(call, ENOSPC);
      Press(form_->sbServer);
      EXPECT_GT(TInjectedWriteFailure::Failures(), 0);
    }
    EXPECT_EQ(Questions(), QStringList{"Message02"});  // nothing in the list to save
    EXPECT_FALSE(terminated_);
    EXPECT_TRUE(started_.empty());
    EXPECT_EQ(ReadFile("Sys/Default.ssf"), signsBefore);
    EXPECT_EQ(form_->SignListWindow().SignCount(), 2);
    EXPECT_TRUE(Logged(T("AppServerManagerNotStarted") + " " + T("AppServerManagerNotSaved")));
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.back().message,
              "\r\n" + T("AppServerManagerNotStarted") + "\r\n\r\n" + T("AppServerManagerNotSaved") + "\r\n");
    EXPECT_EQ(boxes_.back().colour, clRed);
    EXPECT_FALSE(Logged(T("LogMessage01")));
  }
}

// The notice of a hand-over that did not happen fits its box in both languages, and the clock
// beside the selector shows its weekday; with VT_SCREENSHOT_DIR set (run under Xvfb) both are
// written there to be looked at.
TEST_F(MainListKeptTest, TheHandOverNoticeFitsItsBoxInBothLanguages) {
  const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR");
  for (const char* language : {"english", "korea"}) {
    SCOPED_TRACE(language);
    WriteSignList({Sign("S1", "G1", "02006")});
    WriteFile("Vantoric.ini", QByteArray("[USER]\r\nShowFormServerCtl=1\r\n[Main]\r\nLang=") + language + "\r\n");
    WriteFile("KELMServerManager", "#!/bin/sh\n");
    boxes_.clear();
    StartShown();
    form_->resize(1000, form_->height());
    form_->NowTimerTimer();
    answers_ = {mrYes};
    {
      TInjectedWriteFailure full(TInjectedWriteFailure::TCall::Rename, ENOSPC);
      Press(form_->sbServer);
    }
    ASSERT_FALSE(boxes_.empty());
    const TMessageBoxArgs notice = boxes_.back();
    ASSERT_TRUE(notice.message.contains(T("AppServerManagerNotSaved")));
    const QString dir = QString::fromLocal8Bit(folder);
    {
      TFormMessage box(form_.get());
      box.Arrange(notice, form_->UiText("MessageCaption"),
                  LayOutMessageBox(notice.widthChars, notice.extraLines, notice.buttonCount));
      box.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
      const QRect needed = QFontMetrics(box.laMessage->font())
                               .boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignHCenter | Qt::AlignTop,
                                             QString(notice.message).replace("\r\n", "\n"));
      EXPECT_LE(needed.width(), box.laMessage->width());
      EXPECT_LE(needed.height(), box.laMessage->height());
      if (!dir.isEmpty()) EXPECT_TRUE(box.grab().save(QString("%1/handover-notice-%2.png").arg(dir, language)));
    }
    if (!dir.isEmpty()) EXPECT_TRUE(form_->grab().save(QString("%1/mainwindow-clock-%2.png").arg(dir, language)));
    form_.reset();
  }
}

// ---- a list that did not change asks nothing --------------------------------------------------------

// On an opened list: the kind list opened, its picture kind taken, the file dialog cancelled and
// the list closed with Escape; an effect list opened and closed with Escape; the same effect
// chosen again. Nothing changed, so New and the exit ask nothing about saving. A choice that
// changes a cell does count. (Every editor opened once counted as a change.)
TEST_F(MainListKeptTest, AListWhoseEditorsChangedNothingAsksNothing) {
  WriteFile("Vantoric.ini", "[Main]\r\nLang=english\r\nProgramType=24\r\n");
  StartShown();
  openChoice_ = PathOf("Data/Playlist/one.pla");
  Choose("mmOpen");
  ASSERT_TRUE(form_->ScheduleState().ScheduleSaved);
  openChoice_.clear();
  openDialogs_.clear();

  KeyOnCell(1, 1, Qt::Key_Return);
  PressOnList(Qt::Key_Return);  // the picture kind; the file dialog is cancelled
  EXPECT_EQ(openDialogs_.size(), 1u);
  if (Editor()) PressOnList(Qt::Key_Escape);
  KeyOnCell(2, 1, Qt::Key_Return);
  PressOnList(Qt::Key_Escape);
  const QString effect = Grid().Cells(2, 1);
  KeyOnCell(2, 1, Qt::Key_Return);
  PressOnList(Qt::Key_Down);
  PressOnList(Qt::Key_Up);
  PressOnList(Qt::Key_Return);  // the effect it had
  EXPECT_EQ(Rows(), QStringList{"a.bmp"});
  EXPECT_TRUE(form_->ScheduleState().ScheduleSaved);

  answers_ = {mrNo};
  form_->BitBtnPCloseClick();
  EXPECT_EQ(Questions(), QStringList{"Message02"});  // the exit's question without the save
  EXPECT_TRUE(form_->isVisible());

  // Another effect is a change.
  boxes_.clear();
  KeyOnCell(2, 1, Qt::Key_Return);
  PressOnList(Qt::Key_Down);
  PressOnList(Qt::Key_Return);
  EXPECT_NE(Grid().Cells(2, 1), effect);
  EXPECT_FALSE(form_->ScheduleState().ScheduleSaved);
  answers_ = {mrCancel};
  Press(form_->sbNew);
  EXPECT_EQ(Questions(), QStringList{"Message01"});
}

// The advanced editor opened on the new list of the start and closed at once with Escape: no
// question before it opens, none when it closes. On a saved list, its kind list opened, the
// picture kind taken, the file dialog cancelled and the editor closed with Escape: none either.
TEST_F(MainListKeptTest, TheAdvancedEditorAsksNothingOfAListThatDidNotChange) {
  for (bool opened : {false, true}) {
    SCOPED_TRACE(opened ? "a saved list, a file choice cancelled" : "the new list, closed at once");
    boxes_.clear();
    dialogs_.clear();
    StartShown();
    if (opened) {
      openChoice_ = PathOf("Data/Playlist/one.pla");
      Choose("mmOpen");
      openChoice_.clear();
    }
    openDialogs_.clear();
    bool closed = false;
    onDialog_ = [&](QDialog& dialog) {
      auto& editor = static_cast<TFormEffect&>(dialog);
      editor.show();
      if (opened) {
        EXPECT_EQ(editor.Cells(1, 1), "a.bmp");
        editor.StringGrid->setCurrentCell(0, 1);
        editor.StringGrid->setFocus();
        QTest::keyClick(editor.StringGrid, Qt::Key_Return);
        EXPECT_NE(editor.CellCombo, nullptr);
        if (editor.CellCombo) {
          QTest::keyClick(editor.CellCombo->view(), Qt::Key_Down);
          QTest::keyClick(editor.CellCombo->view(), Qt::Key_Return);  // the picture kind
        }
        EXPECT_EQ(openDialogs_.size(), 1u);  // and its file dialog, cancelled
        if (editor.CellCombo && editor.CellCombo->isVisible()) QTest::keyClick(editor.CellCombo, Qt::Key_Escape);
      }
      QTest::keyClick(&editor, Qt::Key_Escape);
      closed = !editor.isVisible();
      return 0;
    };
    Press(form_->sbQSchdule);
    EXPECT_EQ(dialogs_, QStringList{"TFormEffect"});
    EXPECT_TRUE(closed);
    EXPECT_EQ(Questions(), QStringList());
    form_.reset();
  }
}

// ---- texts --------------------------------------------------------------------------------------------

// The clock beside the board selector names the weekday in the operator's language, as the board
// clock and the console's clock do: "(수)" in Korean, not "(Wed)".
TEST_F(MainListKeptTest, TheClockNamesTheWeekdayInTheOperatorsLanguage) {
  for (const char* language : {"korea", "english"}) {
    SCOPED_TRACE(language);
    WriteFile("Vantoric.ini", QByteArray("[Main]\r\nLang=") + language + "\r\n");
    StartShown();
    form_->NowTimerTimer();
    const QString shown = form_->Label25->text();
    const QString today = form_->UiText(QString("FormOnOffTimecbDateItem%1").arg(QDate::currentDate().dayOfWeek()));
    EXPECT_TRUE(shown.contains(" (" + today + ") ")) << shown.toStdString();
    form_.reset();
  }
}

// A server port that opened is logged as open in English as in Korean ("Data ServerPort OPEN -
// [OK]"), never as "is not open. - [OK]"; one another program holds is logged in red with the port
// and why, in the operator's words. A language file on disk keeps the text it holds.
TEST_F(MainListKeptTest, TheServerPortLineSaysWhatHappened) {
  QTcpServer holder;
  ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
  const quint16 held = holder.serverPort();
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  const quint16 free = probe.serverPort();
  probe.close();
  const struct {
    const char* language;
    bool opens;
    const char* line;
  } cases[] = {
      {"english", true, "Data ServerPort OPEN - [OK]"},
      {"korea", true, "데이터 서버포트 OPEN - [OK]"},
      {"english", false, "Data ServerPort OPEN - [FAIL] %1 : the address (port) is already in use by another program"},
      {"korea", false, "데이터 서버포트 OPEN - [FAIL] %1 : 다른 프로그램이 이미 사용하고 있는 주소(포트)입니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + (c.opens ? " opens" : " held"));
    const quint16 port = c.opens ? free : held;
    WriteFile("Vantoric.ini",
              QString("[Main]\r\nLang=%1\r\nReceiveData=2\r\nServerPort=%2\r\n").arg(c.language).arg(port).toLatin1());
    boxes_.clear();
    Start();
    const QString line = QString::fromUtf8(c.line).arg(port);
    EXPECT_TRUE(Logged(line)) << LogLines().join("\n").toStdString();
    EXPECT_FALSE(Logged("not open"));
    EXPECT_FALSE(Logged("bound address")) << "Qt's own words";
    EXPECT_EQ(boxes_.size(), c.opens ? 0u : 1u);
    form_.reset();
  }

  WriteFile("Sys/lang/vt_english.ini", "[Message]\r\nMessage03=Port of the operator's own file\r\n");
  WriteFile("Vantoric.ini", QString("[Main]\r\nLang=english\r\nReceiveData=2\r\nServerPort=%1\r\n").arg(free).toLatin1());
  Start();
  EXPECT_TRUE(Logged("Port of the operator's own file - [OK]"));
}

}  // namespace
