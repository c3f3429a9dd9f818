#pragma once
// The modify command: the current row's file opens in the editor that fits it (the text editor,
// the block message editor or the picture editor), and an applied result comes back into the row
// and its item.
#include <QString>

#include "appcore/AppServices.h"
#include "schedule/ui/ScheduleGrid.h"

class TScheduleModify {
 public:
  TScheduleModify(TAppServices& services, TScheduleEditors& editors, TScheduleGrid& grid, TSchedule& schedule,
                  TScheduleState& state, const TScheduleSettings& settings, const TBoardGeometry& board,
                  const TScheduleNames& names, TItemFileCache& files);

  void BModifyClick();

 private:
  void PaintBranch(int row, QString name);
  // The picture name renamed in the image folder; false, said in a box and in red, when a file
  // of the new name (in any letter case) is there or the rename fails.
  bool RenamePicture(const QString& name, const QString& renamed);
  bool MessageBranch(int row, const QString& name, int kind);
  void TextEditorBranch(int row, const QString& name, const QString& ext);
  // The values a text item's row gets by its layout, and its exit pairs, into its item.
  void ApplyTextDefaults(int row, const QByteArray& layout, bool animation);
  void ShowCannotRead(const QString& name);

  TAppServices& services_;
  TScheduleEditors& editors_;
  TScheduleGrid& grid_;
  TSchedule& schedule_;
  TScheduleState& state_;
  const TScheduleSettings& settings_;
  const TBoardGeometry& board_;
  const TScheduleNames& names_;
  TItemFileCache& files_;
};
