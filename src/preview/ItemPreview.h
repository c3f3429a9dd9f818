#pragma once
// The main window's item preview: the item of a schedule row (its record) drawn on the board
// image as the board shows its first picture, in the board's colours at the preview zoom, with the row's
// background picture laid over it (its black lets the item show through); the bare module grid
// when there is nothing to draw. It draws into a QImage; the host shows the picture and the
// status text. Item files are outside input: they are only read, never past their end, and a bad
// one gives the grid and a status text.
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

#include "appcore/AppServices.h"
#include "appcore/TargetSelection.h"
#include "messages/DisplaySettings.h"
#include "registry/SignRecord.h"
#include "render/BoardFont.h"
#include "render/BoardTextWalk.h"
#include "render/InfoField.h"
#include "schedule/ScheduleModel.h"

class TScheduleCapacity;
class TServerRecordSource;

namespace preview {

// The settings the preview reads: references into the main settings and the menu set-up (the
// information fields' fonts and D-Day among them), read at each drawing, beside the folders and
// the fonts the owner gives before a drawing.
struct TItemPreviewSettings {
  const int& ModuleWidth;
  const int& ModuleHeight;
  const int& ProgramType;
  const bool& FlagRedGrnReverse;
  const quint8& ChangeColor;
  const quint8& Zoom;             // PreviewContentsZoom; 0 is taken as 1
  const bool& BackgroundLayer;    // the menu set-up's background effect (byte 20)
  const int& FormWidth;           // grid layout: where the background column is
  const bool& ShowFormServerCtl;
  const int& MultiComm;
  const qint8& MessageDirection;
  const QString& BackgroundListPath;
  render::TInfoFieldSettings InfoFields;
  QString ImageFolder, VideoFolder, SysFolder;  // absolute, without a trailing '/'
  render::TBoardFontSlots FontSlots;
};

// The same values held for the references to refer to, where no settings are (tests).
struct TItemPreviewSettingsHome {
  int ModuleWidth = 6, ModuleHeight = 2, ProgramType = 24;
  bool FlagRedGrnReverse = false;
  quint8 ChangeColor = 0;
  quint8 Zoom = 1;
  bool BackgroundLayer = false;
  int FormWidth = 2;
  bool ShowFormServerCtl = false;
  int MultiComm = 0;
  qint8 MessageDirection = 0;
  QString BackgroundListPath;
  render::TInfoFieldSettingsHome InfoFields;
  TItemPreviewSettings Refer() const {
    return {ModuleWidth,     ModuleHeight, ProgramType, FlagRedGrnReverse, ChangeColor,       Zoom,
            BackgroundLayer, FormWidth,    ShowFormServerCtl, MultiComm,  MessageDirection, BackgroundListPath,
            InfoFields.Refer()};
  }
};

// What the preview asks of the window that shows it.
class TItemPreviewHost {
 public:
  virtual ~TItemPreviewHost() = default;
  // Panel 1 of the status bar.
  virtual void SetStatusText(const QString& text) = 0;
  // The sign record the main window's target stands for (-1 none).
  virtual int SelectedSignIndex() const = 0;
};

// Everything the preview works with, as the main window holds it.
struct TItemPreviewContext {
  TAppServices& services;
  TItemPreviewHost& host;
  const TTargetSelection& target;  // the main window's target (the board selector)
  const TItemPreviewSettings& settings;
  const QStringList& kindNames;  // FileType1 .. FileType100
  const TSchedule& schedule;
  TScheduleCapacity& capacity;   // the general-message slot of a row
  TDisplaySettings& display;     // measurement texts are refreshed from their server data
  TServerRecordSource& serverData;
};

// The kind and file of a row's record, as the previews play it.
struct TPreviewItem {
  int kind = -1;       // TItemKindCode, -1 none
  QString name;        // the file name the branch uses
  QString extension;   // of the name as shown, lower case, with its dot
  QString afterKind;   // the name behind the kind name and the character after it
};
// The record's kind, and its name as the grid's file cell shows it: information, measurement and
// general-message items under the kind's name in force (afterKind the part behind it), other
// items by their file name. False for a record the cell shows no file of: an empty item, a small
// text, a console message, a kind outside the table, or an empty name.
bool RecordPreviewItem(const TScheduleItem& record, const QStringList& kindNames, TPreviewItem& item);

// The index of the last record named `name` plus 1 (a later record wins); 0 when none.
int BackgroundNumber(const std::vector<TScheduleItem>& records, const QString& name);

// The four lines of an information set at one pixel per LED: each shown line's fields from its
// position, blank cells of (4 x font + 12) / 2 (at least 8) pixels before each field; the first
// field of code 0 ends the line; a line of font 0 draws nothing.
void DrawInformationLines(QImage& target, const TInfoSet& set, render::TInfoFieldRenderer& renderer,
                          const std::array<QColor, 16>& palette);

// A console background choice: 0 none, 1-10 backgrounds 1-10, 11 and up 1 and up again.
int ConsoleBackgroundNumber(int choice);

// The text (up to its first zero byte) and the colour codes, as decimal digits one after the
// other, of the server data record the reader holds; false when it holds none.
bool ServerRecordText(const TServerRecordSource& reader, QString* text, QString* colours);

// The line texts of a measurement info from its data file in the Sys folder (BackupData2.dat
// while the board selector's second entry is chosen, else BackupData.dat): four values of six
// characters, each followed by one separator. Nothing changes when there is no such file.
void RefreshMeasureTexts(TMeasureInfo& info, const QString& sysFolder, int signComboIndex);

// The four lines of a measurement info at one pixel per LED, each from its own place, size and
// colour, neither wrapped nor clipped; a line of size 0 draws nothing. options gives the palette
// and the caller's fonts.
void DrawMeasureInfo(QImage& led, const TMeasureInfo& info, render::TBoardFonts& fonts,
                     const render::TGlyphWalkOptions& options);

class TItemPreview {
 public:
  explicit TItemPreview(TItemPreviewContext context);

  // Draws the record of grid row `row` (1 the first item) into image (the board at the zoom).
  // True when it and its background were drawn; false when nothing or only part was drawn (image
  // then shows the grid).
  bool DrawItemOnBoardImage(int row, QImage& image);

  // The clock of information items (the local time when not set).
  void SetClock(std::function<QDateTime()> clock);

 private:
  bool ShowGrid(QImage& image);
  void StatusCannotRead(const QString& fileName, const QString& reason = {});
  bool LayoutCheck(const QString& path, const QString& shownName, bool zeroTest);
  bool ReadableItemFile(const QString& path, const QString& shownName);
  int Zoom() const;
  QString ImagePath(const QString& name) const;
  QString VideoPath(const QString& name) const;

  bool DrawMovieItem(const TPreviewItem& item, QImage& image);
  bool DrawPageItem(const TPreviewItem& item, QImage& image);
  bool DrawGraphicItem(const TPreviewItem& item, QImage& image);
  // A picture file (BMP, JPEG, PNG, GIF) fitted to the board as the file set converts it, its top
  // when taller (keepUnderBlack: its black leaves the image as it is, as a background).
  bool DrawPictureFile(const QString& path, const QString& shownName, QImage& image, bool keepUnderBlack);
  bool DrawInfoItem(const TPreviewItem& item, QImage& image);
  bool DrawTextItem(int row, const TPreviewItem& item, QImage& image);
  bool DrawPictureUnderText(int row, const TPreviewItem& item, QImage& led);
  int GeneralSlot(int row) const;
  void DrawGeneralMessageLines(int row, const TPreviewItem& item, QImage& led);
  render::TBoardTextLine ServerMessageLine(const TPreviewItem& item);
  void PrepareCodes(render::TBoardTextLine& line, const QString& text);
  void DrawMeasureLines(const TPreviewItem& item, QImage& led);
  bool BackgroundStep(int row, QImage& image);
  bool DrawBackgroundPicture(int n, const std::vector<TScheduleItem>& records, QImage& image);
  void SyncFonts();

  TItemPreviewContext c_;
  render::TBoardFonts fonts_;
  render::TInfoFieldRenderer infoFields_;
  QImage led_;  // the text and information layers at one pixel per LED, kept between drawings
};

}  // namespace preview
