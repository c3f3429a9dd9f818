// What the schedule's open and save say about a list they cannot take as it is, on the main window
// in both languages: each notice's lines fit its box. With VT_SCREENSHOT_DIR set (run under Xvfb)
// the boxes are written there to be looked at.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include "MainWindowFixture.h"
#include "app/MainSchedule.h"
#include "appcore/ui/FormMessage.h"
#include "schedule/ScheduleTestSupport.h"

namespace {

class MainListNoticesTest : public TMainWindowTest {
 protected:
  TScheduleWorkspace& Workspace() { return form_->Schedule().Workspace(); }
  void OpenList(const QString& name, const QByteArray& bytes) {
    WriteFile("Data/Playlist/" + name, bytes);
    openChoice_ = PathOf("Data/Playlist/" + name);
    form_->ScheduleState().ScheduleSaved = true;  // no save question before
    Choose("mmOpen");
  }
  void Save() {
    form_->ScheduleState().ScheduleSaved = false;
    Workspace().FileCommands.BSaveClick();
  }
};

TEST_F(MainListNoticesTest, TheNoticesFitTheirBoxesInBothLanguages) {
  const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR");
  for (const char* language : {"english", "korea"}) {
    SCOPED_TRACE(language);
    Start();
    answers_ = {mrNo};
    ASSERT_TRUE(form_->ChangeLanguage(language));
    WriteFile("Data/Image/a.bmp", "bmp");
    WriteFile("Data/Image/news.dat", TextDataFile(0, 1));
    boxes_.clear();

    // Past the page limit and over the general-message limit: one box.
    std::vector<TScheduleItem> long_;
    for (int i = 0; i < 300; ++i) long_.push_back(MakeItem(i + 1, i < 12 ? qint8(kindMessageFirst) : kindGraphic, "a.bmp"));
    OpenList("long.pla", ScheduleFileBytes(long_) + QByteArray(288 * 1100, '\0'));
    // Its file changes before the save.
    WriteFile("Data/Playlist/long.pla", ScheduleFileBytes(long_));
    Save();
    // A row without an item.
    OpenList("rows.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "a.bmp"), MakeItem(2, kindGraphic, "gone.bmp")}));
    Save();
    // An item file that is gone when the list is saved.
    OpenList("news.pla", ScheduleFileBytes({MakeItem(1, kindPicture, "news.dat")}));
    QFile::remove(PathOf("Data/Image/news.dat"));
    Save();
    // Save As under a name longer than a record holds.
    WriteFile("Data/Image/news.dat", TextDataFile(0, 1));
    saveChoice_ = {true, PathOf("Data/Playlist/" + QString(97, 'n') + ".pla"), 1};
    Workspace().FileCommands.BSaveAsClick();
    ASSERT_EQ(boxes_.size(), 5u);
    EXPECT_TRUE(boxes_[0].message.contains("1400")) << boxes_[0].message.toStdString();  // both findings

    for (size_t i = 0; i < boxes_.size(); ++i) {
      SCOPED_TRACE(i);
      TFormMessage box(form_.get());
      box.Arrange(boxes_[i], form_->UiText("MessageCaption"),
                  LayOutMessageBox(boxes_[i].widthChars, boxes_[i].extraLines, boxes_[i].buttonCount));
      box.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
      const QRect needed = QFontMetrics(box.laMessage->font())
                               .boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignHCenter | Qt::AlignTop,
                                             QString(boxes_[i].message).replace("\r\n", "\n"));
      EXPECT_LE(needed.width(), box.laMessage->width()) << boxes_[i].message.toStdString();
      EXPECT_LE(needed.height(), box.laMessage->height()) << boxes_[i].message.toStdString();
      if (!folder.isEmpty())
        EXPECT_TRUE(box.grab().save(QString("%1/list-notice-%2-%3.png").arg(QString::fromLocal8Bit(folder), language).arg(i)));
    }
    form_.reset();
  }
}

}  // namespace
