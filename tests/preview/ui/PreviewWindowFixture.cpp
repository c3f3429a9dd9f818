/*
 * Prepares a preview window on a recording host for each test, and gives the tests means to make
 * items, run the Qt event loop and write picture files. SetUp fills in the host's folders and
 * module size before it builds the window on that host. The playback helper then loads an item
 * into the window, starts it and reads the outcome from the host's list of finished items.
 */
#include "preview/ui/PreviewWindowFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <sys/resource.h>

#include "schedule/ScheduleItem.h"
#include "support/Faults.h"

long FaultedPages() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Minor faults count too, since a fresh page of memory needs no disk read and so shows up as
  // one.
  return usage.ru_minflt + usage.ru_majflt;
}

void PreviewWindowTest::SetUp() {
  ASSERT_TRUE(dir.isValid());
  host.resources.ImageFolder = dir.filePath("Image");
  host.resources.VideoFolder = dir.filePath("Video");
  host.resources.SysFolder = dir.filePath("Sys");
  QDir().mkpath(host.resources.ImageFolder);
  host.settings.ModuleWidth = 6;
  host.settings.ModuleHeight = 2;
  window = std::make_unique<preview::TFormPreview>(host);
  window->SetSeedSource([] { return 7u; });
}

TScheduleItem PreviewWindowTest::Item(qint8 kind, const QString& file, quint8 group, quint8 direction) {
  TScheduleItem item = ZeroScheduleItem();
  item.Kind = kind;
  const QByteArray name = file.toLatin1();
  // The name must leave room in FileName: the copy adds no ending zero and relies on the zeroed
  // item for it.
  std::copy(name.begin(), name.end(), item.FileName);
  item.MainEntryEffect = group;
  item.MainEntryDirection = direction;
  item.MainExitEffect = 0;
  item.MainExitDirection = 0;
  item.SplitEntryEffect = item.SplitEntryDirection = 0;
  return item;
}

bool PreviewWindowTest::RunUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  // done() is asked before the clock, so a condition already met succeeds even with a timeout of
  // 0.
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

qint64 PreviewWindowTest::PlayTwiceEndingAtOnce(qint8 kind, const QString& file) {
  // The lists are emptied once, not between passes, so done must hold 1 entry after the first pass
  // and 2 after the second.
  host.refusals.clear();
  host.refusalOwners.clear();
  host.loggedBeforeBox.clear();
  host.log.clear();
  host.done.clear();
  qint64 largest = -1;
  for (int pass = 0; pass < 2; ++pass) {
    window->LoadItemRecord(0, Item(kind, file));
    largest = std::max(largest, LargestAllocationDuring([this] { window->StartItem(true, 0, 0); }));
    EXPECT_FALSE(window->ImageTimer.isActive());
    EXPECT_TRUE(RunUntil([&] { return host.done.size() == size_t(pass + 1); }, 2000)) << "the preview rests on the item";
    window->StartItem(false, 0, 0);
  }
  return largest;
}

void PreviewWindowTest::WriteFile(const QString& name, const QByteArray& bytes) const {
  QFile file(host.resources.ImageFolder + '/' + name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

void PreviewWindowTest::SavePicture(const QString& name, int w, int h, QColor colour) const {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(host.resources.ImageFolder + '/' + name));
}
