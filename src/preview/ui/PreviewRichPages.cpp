// Rich-text pages of small-text items: the item's rich text cut, while it plays, into pages of
// two characters per module of the small board, each drawn through the composer offscreen
// (no clipboard, no window on the screen). A text that cannot be loaded plays black, its reason
// logged.
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <algorithm>

#include "platform/Rtf.h"
#include "platform/RtfFile.h"
#include "lang/ProgramTexts.h"
#include "preview/ui/FormPreview.h"
#include "render/BoardFont.h"
#include "render/BoardPixelBuffer.h"
#include "render/TextPageComposer.h"

namespace preview {

namespace {

// Page p's text from `from`: 2 x the small board's width in characters.
QTextDocumentFragment CutPage(QTextDocument& text, int from, int length, int& end) {
  QTextCursor cursor(&text);
  const int last = std::max(text.characterCount() - 1, 0);  // the closing paragraph mark is no text
  cursor.setPosition(std::min(from, last));
  cursor.setPosition(std::min(from + length, last), QTextCursor::KeepAnchor);
  end = cursor.selectionEnd();
  return cursor.selection();
}

}  // namespace

void TFormPreview::StartRichTextPages() {
  RichEdit.reset();
  // Read whole or not at all: a file too large for an item's text is refused from its size.
  auto text = std::make_unique<QTextDocument>();
  const platform::TRtfFileRead read = platform::ReadRtfFile(Host.PreviewResources().ImageFolder + '/' + FileName, *text);
  if (read.Read())
    RichEdit = std::move(text);
  else if (read.Refused())
    LogOnce(lang::TextInForce("PreviewRichTextNotRead").arg(FileName, read.reason));
  else
    LogOnce(lang::TextInForce("PreviewRichTextUnreadable").arg(FileName));
  // One entry a page the text can fill: the page count comes from the item's record, and the
  // pages past the text's end are black whatever their number.
  const int perPage = std::max(2 * Host.PreviewSettings().SmlBoardWidth, 1);
  const qint64 textPages = RichEdit ? RichEdit->characterCount() / perPage + 1 : 0;
  RichLines.assign(size_t(std::clamp<qint64>(State.Item.Reserved1, 0, textPages)) + 1, 0);
  State.PageIndex = 0;
  DrawRichPage(0);
  DisplayTimer.setInterval(10);
  Hooks.richTextPage = [this] { return StepRichTextPage(); };
}

void TFormPreview::DrawRichPage(int page) {
  SourcePicture.fill(Qt::black);
  if (!RichEdit || page < 0 || size_t(page) >= RichLines.size()) return;
  const TPreviewSettings& set = Host.PreviewSettings();
  const int from = page == 0 ? 0 : RichLines[size_t(page - 1)];
  int end = from;
  QTextDocument pageText;
  QTextCursor(&pageText).insertFragment(CutPage(*RichEdit, from, 2 * set.SmlBoardWidth, end));
  RichLines[size_t(page)] = end;
  const auto& r = State.LayoutRecord;
  const int pw = std::max<int>(r.BoardWidth, 1) * 16, ph = std::max<int>(r.BoardHeight, 1) * 16;
  render::TBoardFonts fonts;
  render::TFormTextImage composer(fonts);
  composer.CaptureRichEdit(Host.PreviewResources().ImageFolder + '/' + FileName, platform::WriteRtf(pageText), pw + 3, ph + 1);
  const QByteArray frame = render::EncodeBoardFrame(composer.Image1(), 0, 0, pw, ph, set.ProgramType);
  render::PaintBoardFrame(SourcePicture, frame, 0, pw, ph, set.ProgramType, false, 0, 0, State.Zoom);
}

TStepOutcome TFormPreview::StepRichTextPage() {
  TPreviewState& s = State;
  if (s.MainStep < s.MainWidth) {
    ++s.MainStep;
    return TStepOutcome::Continue;
  }
  if (s.PageIndex >= s.Item.Reserved1 - 1 || !s.ExitStarted) {
    // The last page has run (the item ends), or page 1 has come in (the exit follows at once).
    if (s.PageIndex >= s.Item.Reserved1 - 1) s.MainStep = 1;
    s.ExitStarted = 1;
    return TStepOutcome::PhaseEnd;
  }
  DrawRichPage(s.PageIndex + 1);
  ++s.PageIndex;
  s.MainStep = 1;
  return TStepOutcome::Continue;
}

}  // namespace preview
