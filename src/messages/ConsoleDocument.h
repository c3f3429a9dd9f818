#pragma once
// The message console's pages over the main window's block (TProtocolSettings, reached by
// reference, no copy): the emergency page and up to 50 normal pages of three sections, the section
// each tab shows, the section text files beside them and the page count. No widgets: the console
// window shows what it holds and hands it what the operator changed.
#include <QSet>
#include <QString>

#include "appcore/AppServices.h"
#include "messages/ConsoleCommands.h"
#include "messages/DisplaySettings.h"

// One section of the block: the emergency page's (its page is 0) or a normal page's.
struct TConsoleSection {
  bool emergency = false;
  int page = 0;
  int section = 0;
};

class TConsoleDocument {
 public:
  // block: the main window's, changed in place. values: the page counts and the pauses in their
  // homes. commands: where the settings are read, at each use (the Sys folder the section files
  // are in, the names a reset page takes).
  TConsoleDocument(TProtocolSettings& block, const TConsoleValues& values, const TConsoleCommands& commands,
                   TAppServices& services);

  TProtocolSettings& Block() { return block_; }
  const TConsoleValues& Values() const { return values_; }

  // ---- Pages and sections
  // The normal pages listed: the page count clamped to the 50 pages the block holds.
  int PageCount() const;
  // The page count last registered, clamped likewise.
  int RegisteredPageCount() const;
  // The section a tab shows (the emergency tab's is on page 0).
  TConsoleSection Shown(bool emergency) const;
  // The section a tab's buttons chose; -1 (none chosen) leaves the tab's section as it is.
  void ChooseSection(bool emergency, int chosen);
  // The normal page the page list chose (its section stays).
  void ChoosePage(int page) { block_.PageNo2 = page; }
  // The section a tab is to show, within the page's three: a block read from an older file may
  // hold any number. The normal tab's on the page its list chose.
  TConsoleSection ShowEmergency();
  TConsoleSection ShowNormal(int page);
  TConsoleMessageParams& Params(const TConsoleSection& at);
  // Section 0 of the section's page: its background image and stay are the page's.
  TConsoleMessageParams& PageFirst(const TConsoleSection& at);
  // The stay belongs to the page: a section other than 0 keeps the stay it had before (its list
  // is not the operator's to change), and the page's other sections take section 0's.
  void KeepPageStay(const TConsoleSection& at, const QString& stayBefore);
  // The pauses of a repeat as the console last held them (ms between sections, x 100 ms between
  // passes), into their homes.
  void KeepPauses(int sectionPause, int cyclePause);

  // ---- Section text files
  QString SectionPath(const TConsoleSection& at) const;
  // The text a section shows: its file's plain text (lines ending in LF), or the block's where the
  // file is missing, cannot be read or could not take the text the block holds since. A file that
  // is there and gives no text (unreadable, too large, damaged) is logged in red with the reason,
  // and kept: a save asks before it replaces it.
  QString SectionText(const TConsoleSection& at);
  // Writes the section's text file as the rich edit saves it. A file there that gave no text is
  // replaced only when the operator says yes to the question; else, as on a failed write, the
  // refusal is logged in red, the result is false and the block's text is then the newer.
  bool SaveSectionText(const TConsoleSection& at, const QString& plainText);

  // ---- The page count
  // A page count a board took: it is the count listed; a count other than the one registered
  // before resets every page within it to its first content and deletes its section files. True
  // when the normal section on show was reset with its page.
  bool RegisterPageCount(int count);

 private:
  // False when something at path gave no text and the operator keeps it: asked once, and not
  // again for that file while the document lasts.
  bool MayReplace(const QString& path, const QString& name);

  TProtocolSettings& block_;
  TConsoleValues values_;
  const TConsoleCommands& commands_;
  TAppServices& services_;
  // Section files that could not take the text kept in the block: the block's text is newer.
  QSet<QString> staleFiles_;
  // Section files that gave no text and that the operator chose to keep.
  QSet<QString> keptFiles_;
};
