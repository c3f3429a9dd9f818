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
  preview::TMessageTextSettings s;
  s.ModuleWidth = Settings.Board.ModuleWidth;
  s.ModuleHeight = Settings.Board.ModuleHeight;
  s.ProgramType = Settings.Board.ProgramType;
  s.PreviewTextZoom = MenuSetup.PreviewTextZoom;
  s.TextXPos1 = Settings.TextXPos[0], s.TextYPos1 = Settings.TextYPos[0];
  s.TextXPos2 = Settings.TextXPos[1], s.TextYPos2 = Settings.TextYPos[1];
  s.ImageFolder = QDir::cleanPath(AppDir + Folders.ImageFolder);
  s.EffectNames = bench_.EffectNames.Names();
  s.DirectionNames = bench_.DirectionNames.Names();
  s.SpeedTexts = bench_.SpeedTexts.Names();
  s.HoldTexts = bench_.HoldTimeTexts;
  s.NoEffect = UiText("NoEffect");
  s.DefaultSpeedText = Settings.Schedule.DefaultSpeedText;
  s.DefaultHoldText = Settings.Schedule.DefaultHoldText;
  s.FontSlots = BoardFontSlots();
  s.ChooseOpenFile = TextEditorOpenFileHook;
  s.ChooseSaveFile = TextEditorSaveFileHook;
  preview::TBlockMessageSettings& r = s.Render;
  r.messageDirection = Settings.Board.MessageDirection;
  r.textCode = Display.Protocol.ConsoleMessages[1][0].CodeKind;  // normal page 0, section 0
  r.fontCheck1 = Settings.Transfer.FontCheck[0];
  r.fontCheck2 = Settings.Transfer.FontCheck[1];
  r.fontName11 = Settings.Transfer.FontNames[0][0];
  r.fontName12 = Settings.Transfer.FontNames[0][1];
  return s;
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
