// The text editor's files: the layout record from the controls, writing and reading the text
// data file, the preview's working files, and the commands New, Open, Save, Save As and Apply
// with the save question.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

#include "appcore/AppServices.h"
#include "platform/FolderOps.h"
#include "platform/SafeFile.h"
#include "platform/FileNames.h"
#include "platform/Rtf.h"
#include "platform/RtfFile.h"
#include "platform/StoredFile.h"
#include "render/BoardPixelBuffer.h"
#include "render/TextDataWriter.h"
#include "editor/FormText.h"

namespace render {
namespace {


bool HoldsName(const QString& text) { return !text.isEmpty() && text != QStringLiteral(" "); }

// The block file of block n beside the block-1 file: ".dat" for block 1, ".dat<n>" after it.
QString BlockFilePath(const QString& blockOnePath, int n) {
  // With "temp.dat" as the block-1 file, n = 3 gives "temp.dat3". WritePreviewFiles and
  // BuildPreviewData both take their names from here, so what one writes the other finds.
  return n <= 1 ? blockOnePath : ReplaceExtension(blockOnePath, QStringLiteral(".dat%1").arg(n));
}

}  // namespace

QByteArray TFormText::BlockRtf(int n) const {
  const QTextEdit* edit = RichEdit(n);
  return edit ? platform::WriteRtf(*edit->document()) : QByteArray();
}

// Takes a snapshot of Layout as it stands plus the current text of the editors. Controls not yet
// copied into Layout are left out, which is why WriteDataFile runs StoreLayoutRecord first.
TTextComposeInput TFormText::ComposeInput() const {
  TTextComposeInput in;
  in.Layout = Layout;
  for (int n = 1; n <= MaxTextBlocks; ++n) in.BlockRtf[n - 1] = BlockRtf(n);
  in.ModuleWidth = board_.ModuleWidth;
  in.ModuleHeight = board_.ModuleHeight;
  in.MainFit = MainFit();
  in.DivisionFit = DivisionFit();
  in.ImageDir = settings_.ImageDir;
  in.VideoDir = settings_.VideoDir;
  in.FontKinds = settings_.FontSlots.FontKinds;
  in.MessageDirection = settings_.MessageDirection;
  return in;
}

// Copies the controls into Layout, and with `write` set also stores the record at `path`; a failed
// store is logged and not reported to the caller. Block positions and sizes aren't touched, since
// their own handlers keep them current. The casts keep one byte, so a value above 255 would wrap.
void TFormText::StoreLayoutRecord(const QString& path, bool write) {
  const bool named = HoldsName(Edit5->text());
  if (rgColDiv->isChecked())
    Layout.FormKind = named ? FormKindHoriImage : FormKindHoriSplit;
  else if (rgRowDiv->isChecked())
    Layout.FormKind = named ? FormKindVertImage : FormKindVertSplit;
  else
    Layout.FormKind = FormKindBasic;
  Layout.WidthMultiple = static_cast<quint8>(UpDownCnt->value());
  Layout.HeightMultiple = static_cast<quint8>(UpDownCnt2->value());
  Layout.SplitSize = static_cast<quint8>(UpDownSize->value());
  Layout.BoardWidth = static_cast<quint8>(board_.ModuleWidth);
  Layout.BoardHeight = static_cast<quint8>(board_.ModuleHeight);
  Layout.TextImageEntry = textImageEntry_;
  Layout.ColorDepth = static_cast<quint8>(board_.ProgramType);
  // cbQuality gives 1 and wins over cbGifEdit, which gives 2; neither gives 0. LoadDataFile turns
  // the same numbers back into check marks, so both must change together.
  Layout.EditMode = cbQuality->isChecked() ? 1 : cbGifEdit->isChecked() ? 2 : 0;
  Layout.BackgroundOn = cbBGImageOpen->isChecked() ? 1 : 0;
  Layout.BlockInput = cbBlockCnt->isChecked() ? 1 : 0;
  Layout.GifAllFrames = rbGIFMode2->isChecked() ? 1 : 0;
  StorePictureName(Layout.DivisionPictureName, Edit5->text(), services_);
  Layout.DivisionPictureFit = rgDivSize->isChecked() ? 1 : rgDivRate->isChecked() ? 2 : 0;
  StorePictureName(Layout.BackgroundPictureName, eBGImage->text(), services_);
  Layout.MainPictureFit = rgSize->isChecked() ? 1 : rgRate->isChecked() ? 2 : 0;
  // Each block keeps the colour its editor shows.
  for (int n = 1; n <= MaxTextBlocks; ++n) {
    const QColor c = EditorColour(n);
    Layout.Blocks[n - 1].Red = static_cast<quint8>(c.red());
    Layout.Blocks[n - 1].Green = static_cast<quint8>(c.green());
    Layout.Blocks[n - 1].Blue = static_cast<quint8>(c.blue());
  }
  if (!write) return;
  QString error;
  if (!WriteLayoutRecordFile(path, Layout, &error))
    WriteEditorLog(QStringLiteral("%1 [FAIL] %2").arg(QFileInfo(path).fileName(), error), clRed);
}

void TFormText::WriteEditorLog(const QString& message, TColor colour) {
  // No board's name in front: the editor leads the message, after the stamp's blank as on every such line.
  services_.WriteLog("", services_.UiText("EditorLogPrefix") + " " + message, colour);
}

bool TFormText::WriteDataFile(const QString& path, QString* error) {
  StoreLayoutRecord(path, false);
  const QString work = WorkFolder();
  QDir().mkpath(work);
  const QString base = work + QLatin1Char('/') + QFileInfo(path).completeBaseName();
  TTextWriteRequest request;
  request.Compose = ComposeInput();
  request.FlagRedGrnReverse = settings_.FlagRedGrnReverse;
  request.ChangeColor = settings_.ChangeColor;
  request.RecordCopyPath = base + QStringLiteral(".rbc");
  request.PagePicturePath = base + QStringLiteral(".bzp");
  const bool ok = WriteTextDataFile(path, request, fonts_, services_, error);
  if (ok) {
    // The request carries its own copy of Layout, so the sizes it holds after the write are
    // brought back here. After a failed write the former sizes stay.
    Layout.DataSize = request.Compose.Layout.DataSize;
    Layout.BlockSizes = request.Compose.Layout.BlockSizes;
    Layout.Byte88 = 0;
  }
  MoveCaretToStart(editors_[0]);
  return ok;
}

bool TFormText::StoreTo(const QString& target, const QString& workFolder) {
  QString error;
  const bool ok = WriteDataFile(target, &error);
  // The work folder goes whether or not the write succeeded. The change marks below are cleared on
  // success alone, so after a failure ConfirmSave still asks.
  if (QFileInfo::exists(workFolder)) DeleteFolderTree(workFolder);
  if (!ok) {
    // The writer logged the reason in red; the box names the file as well, and says what is kept.
    ShowLinesNotice(services_, services_.UiText("EditorNotSaved").arg(QFileInfo(target).fileName()),
                    error + QStringLiteral("\r\n\r\n") + services_.UiText("EditorFileKept"), clRed);
    return false;
  }
  ClearChangeMarks();
  WriteEditorLog(services_.UiText("EditorSaved").arg(QFileInfo(target).fileName()));
  return true;
}

bool TFormText::WritePreviewFiles(const QString& blockOnePath) {
  QDir().mkpath(QFileInfo(blockOnePath).path());
  bool ok = WriteFileWhole(blockOnePath, BlockRtf(1));
  // This also refreshes Layout from the controls. A failure to write the record shows in the log
  // but not in the result returned here.
  StoreLayoutRecord(ReplaceExtension(blockOnePath, QStringLiteral(".rbc")), true);
  // The write stands before `&& ok`, so one failed block doesn't keep the later ones from being
  // written; the result is true when the block files were all written.
  for (int n = 2; n <= std::min<int>(Layout.EffectiveBlockCount(), MaxTextBlocks); ++n)
    ok = WriteFileWhole(BlockFilePath(blockOnePath, n), BlockRtf(n)) && ok;
  return ok;
}

bool TFormText::ReadPreviewBlock(const QString& path, QByteArray& bytes) {
  // Bounded as every rich-text file beside the settings: a block file is the program's, but what
  // stands at its name may be anything.
  platform::TStoredFileBytes read = platform::ReadStoredFileWhole(path, platform::kMaxRtfFileBytes);
  bytes = std::move(read.bytes);
  if (!read.Refused()) return true;
  const QString text = services_.UiText("EditorPreviewFileNotRead").arg(QFileInfo(path).fileName(), read.reason);
  WriteEditorLog(text, clRed);
  ShowError(text);
  return false;
}

void TFormText::BuildPreviewData(const QString& blockOnePath) {
  TTextComposeInput in = ComposeInput();
  // The editors' text is dropped and read again from the files, so the preview shows what was
  // written to disk. Blocks past the effective count stay empty.
  in.BlockRtf.fill(QByteArray());
  // A block file that gives nothing is no empty text: no page is composed without it.
  for (int n = 1; n <= Layout.EffectiveBlockCount(); ++n)
    if (!ReadPreviewBlock(BlockFilePath(blockOnePath, n), in.BlockRtf[n - 1])) return;
  TFormTextImage composer(fonts_);
  composer.SetupLayout(&in, 0, true);
  QString error;
  if (!composer.ComposeTextPage(ReplaceExtension(blockOnePath, QStringLiteral(".bzp")), &error))
    WriteEditorLog(services_.UiText("EditorPreviewFailed").arg(error), clRed);
  MoveCaretToStart(editors_[0]);
  // imagetemp_ is what ShowWidePreview copies over preview_, wiping the grid, so the grid is drawn
  // after it. If preview_ has no image yet, both do nothing.
  imagetemp_ = composer.Image1();
  ShowWidePreview();
  DrawModuleGrid();
}

// Reads the file into `content` before touching a control, then restores the form in stages: form
// kind, board reset, block texts, pictures, multiples, modes, and last the preview. The order
// matters, because later stages overwrite what earlier ones set.
bool TFormText::LoadDataFile(const QString& path) {
  TTextDataContent content;
  QString error;
  if (!LoadTextDataFile(path, content, &error)) {
    // Nothing of the editor changes: the text it holds stays as it was.
    WriteEditorLog(QStringLiteral("%1 [FAIL] %2").arg(QFileInfo(path).fileName(), error), clRed);
    ShowError(error);
    return false;
  }
  // The flag stays off until the end, so no control set below starts a rebuild or marks a change.
  // There is no return between here and the line that turns it on; one added later must turn it on
  // first.
  HandlersEnabled = false;
  FileName = path;
  // The text is being replaced: its change marks must not ask again while the form is restored.
  ClearChangeMarks();
  // A copy is kept so that a control set below can't change what the file said; it is put back
  // after ResetForBoard and again after the check boxes.
  TTextLayoutRecord R = content.Layout;
  textImageEntry_ = R.TextImageEntry != 0 ? 1 : 0;
  const int kind = R.FormKind;
  QRadioButton* radio = kind == FormKindHoriImage || kind == FormKindHoriSplit ? rgColDiv
                        : kind == FormKindVertImage || kind == FormKindVertSplit ? rgRowDiv
                                                                                 : rbBasic;
  // A board one module high can't be divided into rows, so such a file opens as a plain page.
  if (radio == rgRowDiv && board_.ModuleHeight == 1) radio = rbBasic;
  // Checking a button that is already checked sends no change signal, so the handler is called
  // directly.
  if (radio->isChecked()) rbFormKindClick(); else SetFormKindRadio(radio);
  ResetForBoard(path, false);
  Layout = R;

  auto loadBlock = [&](int n) {
    QTextEdit* edit = RichEdit(n);
    if (!edit || n > static_cast<int>(content.Blocks.size())) return;
    platform::ReadRtf(content.Blocks[n - 1], *edit->document());
    // Filling the document can mark it as modified, which would make HasUnsavedChanges ask about
    // text just read.
    edit->document()->setModified(false);
    const TTextBlockInfo& b = R.Blocks[n - 1];
    SetEditorColour(n, QColor(b.Red, b.Green, b.Blue));
  };
  for (int n = 1; n <= R.EffectiveBlockCount(); ++n) loadBlock(n);

  // The background label of the first block's colour.
  ActiveBlock = 0;
  const quint32 colour = ColourValue(EditorColour(1));
  if (board_.ProgramType == 2 || board_.ProgramType == 3) {
    for (TColourField* f : BackColourFields) f->setText(QString());
    TColourField* marked = nullptr;
    for (TColourField* f : BackColourFields)
      if (ColourValue(f->Colour()) == colour) marked = f;
    if (!marked) marked = BackField("laBBlack");
    if (marked) marked->setText(QStringLiteral("B"));
  } else if (!BackColourFields.empty()) {
    BackColourFields.front()->SetColour(EditorColour(1));
  }

  const QString background = PictureName(R.BackgroundPictureName).trimmed();
  if (!background.isEmpty()) {
    // The record's picture name gets its folder here; edit mode 2 takes it from the video folder,
    // as SBBGImagePathClick does.
    const QString dir = R.EditMode == 2 ? settings_.VideoDir : settings_.ImageDir;
    eBGImage->setText(dir + QLatin1Char('/') + background);
    eBGImage->setCursorPosition(eBGImage->text().size());
    (R.MainPictureFit == 1 ? rgSize : R.MainPictureFit == 2 ? rgRate : rgOriginal)->setChecked(true);
  }
  const QString division = PictureName(R.DivisionPictureName).trimmed();
  if (!division.isEmpty()) {
    Edit5->setText(settings_.ImageDir + QLatin1Char('/') + division);
    (R.DivisionPictureFit == 1 ? rgDivSize : R.DivisionPictureFit == 2 ? rgDivRate : rgDivOriginal)->setChecked(true);
  }

  // A multiple of 0 in the file counts as 1. The zoom is computed after both are set, since it
  // depends on them.
  SetSpin(UpDownCnt, std::max<int>(R.WidthMultiple, 1));
  SetSpin(UpDownCnt2, std::max<int>(R.HeightMultiple, 1));
  SetZoom(PreviewZoom(board_, UpDownCnt->value(), UpDownCnt2->value(), settings_.PreviewTextZoom));
  ApplyMultipleLimits();
  // The maximum is set before the value, because a spin box cuts a value to its range. A board 8
  // modules wide allows 7, which leaves one module for the other part.
  if (IsLeftRightForm(kind)) UpDownSize->setMaximum(std::max(board_.ModuleWidth - 1, 1));
  if (IsTopBottomForm(kind)) UpDownSize->setMaximum(std::max(board_.ModuleHeight - 1, 1));
  SetSpin(UpDownSize, R.SplitSize);
  cbQuality->setChecked(R.EditMode == 1);
  cbGifEdit->setChecked(R.EditMode == 2);
  cbBGImageOpen->setChecked(R.BackgroundOn != 0);
  cbBlockCnt->setChecked(R.BlockInput != 0);
  (R.GifAllFrames != 0 ? rbGIFMode2 : rbGIFMode1)->setChecked(true);
  sbBlockCnt->SetPosition(R.EffectiveBlockCount());
  eBlockCnt->setText(QString::number(sbBlockCnt->Position()));
  for (QWidget* w : {static_cast<QWidget*>(TeGroupBox4), static_cast<QWidget*>(TeGroupBox3),
                     static_cast<QWidget*>(cbBlockCnt), static_cast<QWidget*>(UpDownPreviewCnt)})
    w->setEnabled(true);
  Layout = R;  // the check boxes above must not have changed the record

  // A wide board has a fixed form, so this overrides what was just restored from the file. It
  // stands after the second `Layout = R`, which would otherwise undo ApplyWideBoardLayout.
  if (board_.Wide()) {
    cbBlockCnt->setEnabled(false);
    cbGifEdit->setChecked(false);
    UpDownPreviewCnt->setEnabled(false);
    SetZoom(1);
    ApplyWideBoardLayout(Layout, SliceCount);
    TeGroupBox4->setEnabled(false);
    TeGroupBox3->setEnabled(false);
    SetSpin(UpDownSize, WideBoardModules);
  }
  gbGIFMode->setVisible(cbGifEdit->isChecked());
  if (TColourField* yellow = TextField("laFYellow")) {
    // New typing starts in yellow.
    QTextCharFormat format;
    format.setForeground(yellow->Colour());
    editors_[0]->mergeCurrentCharFormat(format);
    MarkTextField(yellow);
    laFontColor->SetColour(yellow->Colour());
    editors_[0]->document()->setModified(false);
  }
  SetChecked(cbBoardFont, Layout.Blocks[0].UsesBoardFont());
  // Called directly so that the font tools match the first block even if the box did not change;
  // with the flag off it leaves the record alone.
  cbBoardFontClick();

  const bool pictures = HoldsName(eBGImage->text()) || HoldsName(Edit5->text());
  SetChecked(cbBGImageOpen, pictures);
  gbBGImageOpen->setVisible(pictures);
  LayoutForPage();
  const QString previewPath = SysFile(QStringLiteral("temp.dat"));
  // SBPreviewClick would return at once while the handlers are off, so its two steps are called
  // here directly.
  WritePreviewFiles(previewPath);
  BuildPreviewData(previewPath);
  ClearChangeMarks();
  HandlersEnabled = true;
  WriteEditorLog(services_.UiText("EditorOpened").arg(QFileInfo(path).fileName()));
  return true;
}

// --- Commands ---

QString TFormText::ProposedSaveName() const {
  const QChar kind = rgColDiv->isChecked() ? 'H' : rgRowDiv->isChecked() ? 'V' : 'N';
  return render::ProposedSaveName(board_, kind, UpDownCnt->value(), UpDownCnt2->value());
}

void TFormText::NNewClick() {
  if (!ConfirmSave()) return;
  ResetForBoard(UntitledName, true);
  for (QWidget* w : {static_cast<QWidget*>(TeGroupBox4), static_cast<QWidget*>(TeGroupBox3),
                     static_cast<QWidget*>(cbQuality), static_cast<QWidget*>(UpDownPreviewCnt)})
    w->setEnabled(true);
  // The former state is kept and put back, so a call made while the handlers are off leaves them
  // off.
  const bool was = HandlersEnabled;
  HandlersEnabled = false;
  if (!board_.Wide()) {
    cbBlockCnt->setChecked(false);
    Layout.BlockCount = rgColDiv->isChecked() || rgRowDiv->isChecked() ? 2 : 1;
    sbBlockCnt->SetPosition(Layout.BlockCount);
    Layout.FormKind = FormKindBasic;
    Layout.WidthMultiple = Layout.HeightMultiple = 1;
    Layout.SplitSize = static_cast<quint8>(board_.ModuleWidth);
    SetSpin(UpDownCnt, 1);
    SetSpin(UpDownCnt2, 1);
    SetSpin(UpDownSize, Layout.SplitSize);
    SetZoom(settings_.PreviewTextZoom);
    rgSize->setChecked(true);
    rgDivSize->setChecked(true);
    HandlersEnabled = was;
    // Stands after the flag is restored, so that handlers that test it can respond to the change
    // of form.
    if (!rbBasic->isChecked()) SetFormKindRadio(rbBasic);
  } else {
    cbQuality->setEnabled(false);
    cbQuality->setChecked(false);
    cbGifEdit->setChecked(false);
    UpDownPreviewCnt->setEnabled(false);
    ApplyWideBoardLayout(Layout, SliceCount);
    sbBlockCnt->SetPosition(Layout.BlockCount);
    TeGroupBox4->setEnabled(false);
    TeGroupBox3->setEnabled(false);
    SetSpin(UpDownCnt, 1);
    SetSpin(UpDownCnt2, 1);
    SetZoom(1);
    SetSpin(UpDownSize, WideBoardModules);
    HandlersEnabled = was;
  }
  eBlockCnt->setText(QString::number(sbBlockCnt->Position()));
  eBGImage->clear();
  Edit5->clear();
  LayoutPanels(board_.ModuleWidth * ModulePixels * Layout.WidthMultiple, board_.ModuleHeight * ModulePixels);
  // Comes last, since handlers run during the reset may have marked the layout as changed.
  ClearChangeMarks();
}

void TFormText::NOpenClick() {
  if (!ConfirmSave()) return;
  TFileChoice choice;
  choice.title = QStringLiteral("Select Text Data");
  choice.folder = settings_.ImageDir;
  choice.proposedName = platform::FileNamePart(CaptionFileName);
  choice.filter = QStringLiteral("Text File (*.dat)|*.dat|ANI File (*.ani)|*.ani|All Files (*.dat *.ani)|*.dat;*.ani");
  choice.defaultSuffix = QStringLiteral("dat");
  const QString path = ChooseOpenFile(choice);
  if (path.isEmpty()) return;
  if (!LoadDataFile(path)) return;
  editors_[0]->setFocus();
  editors_[0]->document()->setModified(false);
}

bool TFormText::NSaveClick() {
  // An unnamed text goes to Save As, and true comes back just when the file was stored.
  if (!Named()) return NSaveAsClick();
  return StoreTo(CaptionFileName, WorkFolder());
}

bool TFormText::NSaveAsClick() {
  const QString work = WorkFolder();
  const bool gif = cbGifEdit->isChecked();
  TFileChoice choice;
  choice.proposedName = ProposedSaveName();
  choice.title = gif ? QStringLiteral("ANI Data File Save") : QStringLiteral("Text Data File Save");
  choice.filter = gif ? QStringLiteral("ANI File (*.ani)|*.ani|All files (*.ani)|*.ani")
                      : QStringLiteral("Text File (*.dat)|*.dat|All files (*.dat)|*.dat");
  choice.folder = gif ? settings_.VideoDir : settings_.ImageDir;
  const QString chosen = ChooseSaveFile(choice);
  if (chosen.isEmpty()) {
    if (QFileInfo::exists(work)) DeleteFolderTree(work);
    return false;
  }
  // The extension follows the mode, whatever was typed: "sign.txt" becomes "sign.dat", or
  // "sign.ani" in GIF mode.
  const QString target = ReplaceExtension(chosen, gif ? QStringLiteral(".ani") : QStringLiteral(".dat"));
  if (!StoreTo(target, work)) return false;
  ResetForBoard(target, false);
  FileName = target;
  return true;
}

void TFormText::SBCheckClick() {
  // Nothing stored (the name dialog cancelled, or the write failed): the editor stays open.
  if (!NSaveClick()) return;
  // Set before close(), because Qt runs the close event inside that call. ConfirmSave puts it back
  // to 0 when the answer stops the action.
  ApplyTag = 1;
  close();
}

void TFormText::MarkLayoutChanged() {
  // Ignored while the handlers are off, so that restoring a file or resetting controls doesn't
  // count as an edit.
  if (HandlersEnabled) layoutChanged_ = true;
}

void TFormText::ClearChangeMarks() {
  for (QTextEdit* edit : editors_) edit->document()->setModified(false);
  layoutChanged_ = false;
}

// Text counts for the blocks in use. A layout change alone counts once the file has a name or the
// editor holds something, so switching options on an empty new page brings no question.
bool TFormText::HasUnsavedChanges() const {
  for (int n = 1; n <= Layout.EffectiveBlockCount(); ++n)
    if (RichEdit(n)->document()->isModified()) return true;
  return layoutChanged_ && (Named() || HoldsAnything());
}

// Looks at the editors of blocks beyond the present count too, and takes a single blank as empty.
bool TFormText::HoldsAnything() const {
  if (!eBGImage->text().isEmpty() || !Edit5->text().isEmpty()) return true;
  for (int n = 1; n <= MaxTextBlocks; ++n) {
    const QString text = RichEdit(n)->toPlainText();
    if (!text.isEmpty() && text != QStringLiteral(" ")) return true;
  }
  return false;
}

bool TFormText::ConfirmSave() {
  // The question comes whenever a block's text or the layout changed since it was last stored.
  if (!HasUnsavedChanges()) return true;
  TMessageBoxArgs box;
  const QString question = services_.UiText(QStringLiteral("Message01"));
  box.message = QStringLiteral("\r\n") + question + QStringLiteral("\r\n");
  box.firstCaption = services_.UiText(QStringLiteral("MessageButton01"));
  box.secondCaption = services_.UiText(QStringLiteral("MessageButton02"));
  box.thirdCaption = services_.UiText(QStringLiteral("MessageButton03"));
  box.buttonCount = 3;
  box.extraLines = 3;
  // The box is sized from the question: 40 characters give a width of 44.
  box.widthChars = static_cast<int>(question.size()) + 4;
  box.colour = clBlack;
  const int answer = services_.ShowMessageBox(box);
  // True means the caller may go on. Yes goes on once the save succeeded, Cancel stops, and any
  // other answer goes on without storing the changes. ApplyTag returns to 0 whenever the action
  // stops.
  if (answer == mrYes) {
    if (NSaveClick()) return true;
    ApplyTag = 0;  // not stored: what was asked for does not go on
    return false;
  }
  if (answer == mrCancel) {
    ApplyTag = 0;
    return false;
  }
  return true;
}

}  // namespace render
