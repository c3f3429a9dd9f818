/*
 * Keeps each section's text in two places, the block and a file, and decides which one counts.
 * Reads prefer the file; a path whose save failed or was declined enters staleFiles_, and the
 * block's text is then shown until a later save succeeds. keptFiles_ remembers the files the
 * operator would not overwrite, so the question comes once. Callers put the text into the block
 * before SaveSectionText. Registering a different page count resets pages and removes their files,
 * so that no old text hides the reset one.
 */
#include "messages/ConsoleDocument.h"

#include <QFile>
#include <QTextDocument>
#include <algorithm>

#include "messages/ConsoleSections.h"
#include "platform/Rtf.h"
#include "platform/RtfFile.h"
#include "platform/WholeFileWriter.h"

TConsoleDocument::TConsoleDocument(TProtocolSettings& block, const TConsoleValues& values,
                                   const TConsoleCommands& commands, TAppServices& services)
    : block_(block), values_(values), commands_(commands), services_(services) {}

int TConsoleDocument::PageCount() const { return ConsolePageCount(values_.SvrMsgMaxCnt); }

int TConsoleDocument::RegisteredPageCount() const { return ConsolePageCount(values_.MessageCount); }

TConsoleSection TConsoleDocument::Shown(bool emergency) const {
  if (emergency) return {true, 0, block_.BlockNo};
  return {false, block_.PageNo2, block_.BlockNo2};
}

void TConsoleDocument::ChooseSection(bool emergency, int chosen) {
  if (chosen < 0 || chosen >= kConsoleSections) return;
  (emergency ? block_.BlockNo : block_.BlockNo2) = chosen;
}

TConsoleSection TConsoleDocument::ShowEmergency() {
  // Written back into the block, not just returned: a stored 7 becomes 2 and a stored -3 becomes
  // 0.
  block_.BlockNo = std::clamp(block_.BlockNo, 0, kConsoleSections - 1);
  return Shown(true);
}

TConsoleSection TConsoleDocument::ShowNormal(int page) {
  block_.BlockNo2 = std::clamp(block_.BlockNo2, 0, kConsoleSections - 1);
  block_.PageNo2 = page;
  return Shown(false);
}

TConsoleMessageParams& TConsoleDocument::Params(const TConsoleSection& at) {
  return at.emergency ? block_.Emergency(at.section) : block_.Normal(at.page, at.section);
}

TConsoleMessageParams& TConsoleDocument::PageFirst(const TConsoleSection& at) {
  return Params({at.emergency, at.page, 0});
}

void TConsoleDocument::KeepPageStay(const TConsoleSection& at, const QString& stayBefore) {
  if (at.section != 0) Params(at).Delay = stayBefore;
  // Section 0's stay goes to the rest of the page whichever section was edited: with "5" there,
  // sections 1 and 2 end at "5".
  const QString stay = PageFirst(at).Delay;
  for (int s = 1; s < kConsoleSections; ++s) Params({at.emergency, at.page, s}).Delay = stay;
}

void TConsoleDocument::KeepPauses(int sectionPause, int cyclePause) {
  // values_ is a copy of references, so these writes land in the program's settings.
  values_.SendingDelay = sectionPause;
  values_.SendingCycle = cyclePause;
}

QString TConsoleDocument::SectionPath(const TConsoleSection& at) const {
  return commands_.Settings().SysFolder + "/" + SectionFileName(at.emergency, at.page, at.section);
}

QString TConsoleDocument::SectionText(const TConsoleSection& at) {
  const QString path = SectionPath(at);
  const TConsoleMessageParams& m = Params(at);
  if (staleFiles_.contains(path)) return m.Data;
  // Only the plain text counts: the formatting of the file is never shown.
  const platform::TRtfFileText file = platform::ReadRtfFileText(path);
  if (file.read.Read()) return QString(file.text).replace("\r\n", "\n");
  // A missing file is neither read nor refused and falls back to the block without a log line.
  if (file.read.Refused())
    services_.WriteLog("",
                       services_.UiText("ConsoleSectionFileNotRead")
                           .arg(SectionFileName(at.emergency, at.page, at.section), file.read.reason),
                       clRed);
  return m.Data;
}

bool TConsoleDocument::MayReplace(const QString& path, const QString& name) {
  // Tested before the file is read: a file once kept is refused without a new question, even if it
  // has become readable since.
  if (keptFiles_.contains(path)) return false;
  const platform::TRtfFileRead there = platform::ReadRtfFileText(path).read;
  if (!there.Refused()) return true;
  const QString question = services_.UiText("ConsoleSectionFileReplace").arg(name, there.reason);
  TMessageBoxArgs box;
  box.message = "\r\n" + question + "\r\n";
  box.firstCaption = services_.UiText("MessageButton01");
  box.secondCaption = services_.UiText("MessageButton02");
  box.buttonCount = 2;
  box.widthChars = 30;  // the box widens and wraps to fit the file's name and the reason
  box.extraLines = 4;
  // Any result but mrYes keeps the file.
  if (services_.ShowMessageBox(box) == mrYes) return true;
  keptFiles_.insert(path);
  return false;
}

bool TConsoleDocument::SaveSectionText(const TConsoleSection& at, const QString& plainText) {
  QTextDocument document;
  document.setPlainText(plainText);
  const QByteArray rtf = platform::WriteRtf(document);
  // Every caller has just stored the text into the block: a file that could not take it is
  // older than the block from now on.
  const QString path = SectionPath(at);
  const QString name = SectionFileName(at.emergency, at.page, at.section);
  if (!MayReplace(path, name)) {
    staleFiles_.insert(path);
    services_.WriteLog("", services_.UiText("ConsoleSectionFileKept").arg(name), clRed);
    return false;
  }
  if (platform::WriteWholeFile(path, rtf)) {
    // The written file matches the block again, so SectionText may read it.
    staleFiles_.remove(path);
    return true;
  }
  staleFiles_.insert(path);
  services_.WriteLog("", services_.UiText("ConsoleSectionFileFailed").arg(name), clRed);
  return false;
}

bool TConsoleDocument::RegisterPageCount(int count) {
  values_.SvrMsgMaxCnt = count;
  bool shownReset = false;
  // Compared before MessageCount is overwritten below; registering the same count again leaves
  // texts and files alone.
  if (values_.MessageCount != count) {
    // Page numbers start at 0: a count of 3 resets pages 0 to 2, so a shown page 2 gives true and
    // page 3 false.
    shownReset = block_.PageNo2 < ConsolePageCount(count);
    // The names a reset page takes are those of the language now.
    const TConsoleSettings settings = commands_.Settings();
    const TNormalPageTexts texts{settings.EffectNames.value(0), settings.DirectionNames.value(0), settings.NoEffect,
                                 services_.UiText("FormEntSetcbEnt2")};
    for (int p = 0; p < ConsolePageCount(count); ++p) {
      ResetNormalPage(block_, p, texts);
      for (int s = 0; s < kConsoleSections; ++s) {
        const QString path = SectionPath({false, p, s});
        QFile::remove(path);
        // The refusal was for the deleted file, so a later unreadable one at this path is asked
        // about afresh.
        keptFiles_.remove(path);
      }
    }
  }
  values_.MessageCount = count;
  return shownReset;
}
