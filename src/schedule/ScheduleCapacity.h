#pragma once
// How much of the board's memory a schedule takes: display pages per item, board pages of its
// movie files, the general-message count and slot, and the board memory panel's text. It reads a
// grid through the grid's selection model, without the widget: the rows of its model and its
// current row; a row's file text comes from its record, as the grid's owner works it out.
#include <QItemSelectionModel>
#include <QLocale>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "appcore/AppServices.h"
#include "schedule/ItemFiles.h"
#include "schedule/ScheduleModel.h"

struct TCountResult {
  int items = 0;          // rows counted
  int pages = 0;
  qint64 moviePages = 0;
  bool stopped = false;   // a missing movie file ended the count; later rows add nothing
};

// The counts differ slightly between the commands that make them.
struct TCountRules {
  int skipItem = -1;          // the item left out (the current row), -1 none
  bool infoTextRule = false;  // information texts with a .dat count by its layout (kind 20: 0)
  bool openMovies = true;     // movies are measured (a missing one stops the count)
};

class TScheduleCapacity {
 public:
  // The text a grid row's file cell shows, worked out from the row's record.
  using TFileText = std::function<QString(int row)>;

  TScheduleCapacity(TSchedule& schedule, const QItemSelectionModel& grid, const TScheduleSettings& settings,
                    const TBoardGeometry& board, TItemFileCache& files, TFileText fileText);

  // Adds item's row to a running count (rows are counted in grid order).
  void AddRow(int item, const TCountRules& rules, TCountResult& count);
  // Adds a record that is not (yet) in the list, shown with fileCell, by the same rules.
  void AddRecord(const TScheduleItem& record, const QString& fileCell, const TCountRules& rules, TCountResult& count);
  // Every item row.
  TCountResult CountRows(const TCountRules& rules);

  // The pages of every row but the current one, and the board pages of their movie files. The
  // caller stores them (the count changes no field, so counting twice never adds twice).
  TCountResult CountSchedulePages();
  // General-message items other than the current row's (kind 50; 0 for any other argument).
  int CountGeneralMessages(quint8 kind);
  // The message slot 0-9 of the item shown in grid row row: the general messages before it, mod 10.
  int GeneralMessageSlot(int row, quint8 kind);

  // Pages of the text item a file cell names (its .dat in the image folder; 1 when missing).
  int TextItemPages(const QString& fileCell);

  // The seven lines of the board memory panel.
  QString MemoryUsageText(const TAppServices& services) const;

 private:
  static constexpr int kPanelLabelCount = 9;
  // What the panel's text is made of: its labels, the number format and the numbers it shows.
  struct TPanelInputs {
    std::array<QString, kPanelLabelCount> labels;
    QLocale locale;
    std::array<qint64, 4> numbers{};  // module height, module width, list pages, movie pages
    bool operator==(const TPanelInputs&) const = default;
  };
  struct TPanel {
    TPanelInputs inputs;
    QString text;
  };
  static QString MakeMemoryUsageText(const TPanelInputs& inputs);
  int RowCount() const { return grid_.model()->rowCount(); }
  int CurrentRow() const { return grid_.currentIndex().row(); }
  QString FileCell(int item) const;

  TSchedule& schedule_;
  const QItemSelectionModel& grid_;
  const TScheduleSettings& settings_;
  const TBoardGeometry& board_;
  TItemFileCache& files_;
  TFileText fileText_;
  mutable std::optional<TPanel> panel_;  // the text last made
  struct {
    QString cell, folder, path;
    quint64 generation = 0;
    std::optional<int> pages;  // what its probe under that generation of the file cache found
  } textCell_;  // the .dat path of the file cell last counted
};
