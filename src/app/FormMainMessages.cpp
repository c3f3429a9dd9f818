// The main window's part in the measurement texts and the block message text editor: the rows of
// the measurement text window (NMeasure saves the measurement fields after it closed) and the
// editor the schedule's modify command and kind choice run.
#include <QDir>
#include <QFileInfo>

#include "app/FormMain.h"
#include "app/MainSchedule.h"
#include "control/MeasureTextsSend.h"
#include "messages/ui/MessageInfoRows.h"
#include "platform/FileNames.h"
#include "registry/BoardJob.h"
#include "preview/ui/FormMessageText.h"
#include "registry/ui/FormUserSet.h"

TMessageInfoCommandContext TFormMain::MessageInfoCommandContext() {
  TMessageInfoCommandContext c;
  c.window = [this] {
    return TMessageInfoContext{Services(),
                               *bench_.MeasureTexts(),
                               Settings.Link.MultiComm,
                               DriveMode(Link()),
                               Display.MeasureInfos,
                               Settings.MeasFileCount,
                               Settings.Board.ProgramType,
                               Settings.Board.FlagRedGrnReverse,
                               &bench_.Target};
  };
  c.runDialog = [this](QDialog& d) { return RunDialog(d); };
  c.dialogParent = [this]() -> QWidget* { return this; };
  c.windowOpen = [this](QDialog* window) { MessageInfoForm = window; };
  c.saveMeasureTexts = [this] { SaveDisplaySettings(dkMsgInfo); };
  return c;
}

preview::TMessageTextSettings TFormMain::MessageTextSettings() {
  const TBoardGeometry& board = Settings.Board;
  const TTransferSettings& fonts = Settings.Transfer;
  const preview::TMessageTextBoard messageBoard{board.ModuleWidth,
                                                board.ModuleHeight,
                                                board.ProgramType,
                                                Settings.TextXPos,
                                                Settings.TextYPos,
                                                Settings.Schedule.DefaultSpeedText,
                                                Settings.Schedule.DefaultHoldText,
                                                bench_.EffectNames.Names(),
                                                bench_.DirectionNames.Names(),
                                                bench_.SpeedTexts.Names(),
                                                bench_.HoldTimeTexts,
                                                UiText("NoEffect")};
  // The preview draws in the text code of the console's normal page 0, section 0.
  const preview::TMessageTextRender render{board.MessageDirection, Display.Protocol.Normal(0, 0).CodeKind,
                                           fonts.FontCheck[0],     fonts.FontNames[0][0],
                                           fonts.FontCheck[1],     fonts.FontNames[0][1]};
  return {messageBoard,
          MenuSetup.PreviewTextZoom,
          render,
          QDir::cleanPath(AppDir + Folders.ImageFolder),
          BoardFontSlots(),
          TextEditorOpenFileHook,
          TextEditorSaveFileHook};
}

TEditorResult TFormMain::RunMessageTextEditor(const QString& path) {
  // The modify command names a file that must be there; the kind choice asks for a new message.
  const QString file = path.isEmpty() ? QString() : platform::FindPathNoCase(path);
  if (!path.isEmpty() && !QFileInfo(file).isFile()) return {};
  return preview::RunMessageTextEditorOnFile(Services(), MessageTextSettings(), file, this,
                                             [this](preview::TFormMessageText& editor) {
                                               if (MessageTextEditorHook) MessageTextEditorHook(editor);
                                             });
}
