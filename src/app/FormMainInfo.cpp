// The information text format window's rows, on the main window: its values, the sign combo,
// the shared file dialogs and its docked preview, which takes the main window's preview slot.
#include <QComboBox>

#include "app/FormMain.h"
#include "app/MainPreviewPlayback.h"
#include "app/MainSchedule.h"
#include "control/ui/InfoCommandRows.h"
#include "registry/ui/FormUserSet.h"

TInfoCommandContext TFormMain::InfoCommandContext() {
  // What the window asks of the main window; a local class reaches the main window's parts.
  class THost : public TInfoWindowHost {
   public:
    explicit THost(TFormMain& form) : form_(form) {}
    QString ChooseFile(const TInfoFileRequest& r) override {
      TOpenFileRequest open{r.title, r.folder, r.filter, r.defaultSuffix, r.proposed};
      if (form_.OpenFileHook || !r.save) return form_.ChooseOpenFile(open);
      const TSaveDialogResult saved =
          form_.schedule_->RunSaveDialog(TOpenDialogArgs::One(r.title, r.filter, r.folder, r.proposed));
      return saved.accepted ? saved.path : QString();
    }
    // The main window's own previews end, and its preview messages reach this one while it plays.
    std::unique_ptr<TInfoPreview> DockPreview(QWidget* panel, const TInfoPreviewItem& item) override {
      TMainPreviewPlayback& playback = *form_.playback_;
      playback.ReleaseForDockedPreview();
      TInfoPreviewEvents events;
      events.itemDone = [&playback](int lParam) { playback.Messages().OnPreviewItemDone(lParam); };
      events.showStatus = [&playback] { return playback.Messages().ShowStatus; };
      events.stopping = [&playback] { playback.Messages().PreviewMain = nullptr; };
      auto docked = MakeInfoPreview(form_.Bench().Services(), panel, playback.Settings(), playback.Resources(), item,
                                    std::move(events));
      playback.Messages().PreviewMain = &docked->Window();
      docked->Play();
      return docked;
    }

   private:
    TFormMain& form_;
  };
  auto host = std::make_shared<THost>(*this);
  TInfoCommandContext c;
  c.window = [this, host]() -> TInfoWindowContext {
    TMainSettings& s = Settings;
    TInfoWindowSettings w{Display.TimeSet,      s.DDayYear,          s.DDayMonth,          s.DDayDay,
                          s.LastInfoPathFile,   s.Board.ModuleWidth, s.Board.ModuleHeight, MidBoardWidth,
                          MidBoardHeight,       SmlBoardWidth,       SmlBoardHeight,       s.Board.ProgramType,
                          s.KELMType,           MenuSetup.InforCount, MenuSetup.PreviewZoom, s.ShowAnalogClock,
                          s.Board.FlagRedGrnReverse, s.LanguageName, {}, {}, {}};
    w.SysFolder = AppDir + Folders.SysFolder;
    w.ImageFolder = AppDir + Folders.ImageFolder;
    w.VideoFolder = AppDir + Folders.VideoFolder;
    TInfoSendSettings send{s.Upload, s.Board.ProgramType, s.InfoStayTime, bench_.VersionParts};
    TControlContext control = bench_.ControlContext(controlHost_);
    return {control.services, control.link, control.signs, w, send, *host, control.target};
  };
  c.parent = [this] { return static_cast<QWidget*>(this); };
  c.runDialog = [this](QDialog& d) { return RunDialog(d); };
  c.enabled = [this] { return signListRead_; };
  c.windowOpen = [this](QDialog* window) { TimeSetForm = window; };
  c.closed = [this] { SaveDisplaySettings(dkTimeSet); };
  return c;
}
