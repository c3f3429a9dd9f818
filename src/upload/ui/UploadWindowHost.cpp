/*
 * Puts the upload's questions to the operator as windows and turns the dialog results into plain
 * return values. The two choosers are built for one question each, filled before RunDialog and
 * read after it. The wait note is instead shown and handed to the caller, who owns it.
 */
#include "upload/ui/UploadWindowHost.h"

#include <QPushButton>

#include "appcore/ui/FormMessage.h"
#include "upload/ui/FormDriveView.h"
#include "upload/ui/FormTransferOption.h"

namespace {

// The window is a member of the note, so it goes away when the caller releases the note.
class TWaitNoteWindow : public TWaitNote {
 public:
  explicit TWaitNoteWindow(QWidget* owner) : form(owner) {}
  TFormMessage form;
};

}  // namespace

bool TUploadWindowHost::ChooseMovies(TScheduleItem* items, int count, const QString& listName) {
  TFormTransferOption dialog(services_, listName, DialogParent());
  dialog.SetScheduleItems(items, count);
  return RunDialog(dialog) != 2;
}

int TUploadWindowHost::PickDrive(const std::vector<platform::TDriveInfo>& drives, bool readTexts) {
  TFormDriveView dialog(services_, readTexts, DialogParent());
  dialog.Candidates = drives;
  dialog.FillDriveList();
  // -1 stands for no choice, since 0 is already the first drive.
  if (RunDialog(dialog) != 1) return -1;
  return dialog.ChosenIndex();
}

std::unique_ptr<TWaitNote> TUploadWindowHost::ShowWaitNote(const QString& text, QWidget* owner) {
  auto note = std::make_unique<TWaitNoteWindow>(owner);
  TMessageBoxArgs args;
  args.message = text;
  args.colour = clRed;
  args.buttonCount = 0;
  note->form.Arrange(args, services_.UiText("MessageCaption"), LayOutMessageBox(16, 4, 0));
  note->form.btnYes->hide();
  note->form.btnNo->hide();
  note->form.btnCancel->hide();
  // show() does not wait for an answer, so the caller can work while the note is up.
  note->form.show();
  return note;
}
