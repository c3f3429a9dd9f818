#include "preview/MessageTextDocument.h"

#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <vector>

#include "messages/EffectDirections.h"
#include "platform/FileNames.h"
#include "platform/Rtf.h"
#include "render/BoardFont.h"
#include "render/BoardPixelBuffer.h"
#include "render/EditorBoard.h"
#include "render/MessageTextFile.h"
#include "render/TextDataWriter.h"
#include "schedule/CellValues.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleCapacity.h"
#include "schedule/ScheduleCodes.h"

namespace preview {
namespace {

constexpr int kNewBlockWidth = 1040, kNewBlockHeight = 30;

// Every character's text colour, paragraph ends included (a paragraph end counts CR and LF).
std::vector<QColor> LayerColours(const QTextDocument& document) {
  std::vector<QColor> colours;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin()) colours.insert(colours.end(), 2, MessageCharColour(block.charFormat()));
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (f.isValid()) colours.insert(colours.end(), size_t(f.text().size()), MessageCharColour(f.charFormat()));
    }
  }
  return colours;
}

void SetCharColour(QTextDocument& layer, int from, int count, const QColor& colour) {
  if (count <= 0) return;
  QTextCursor cursor(&layer);
  cursor.setPosition(from);
  cursor.setPosition(from + count, QTextCursor::KeepAnchor);
  QTextCharFormat format;
  format.setForeground(colour);
  cursor.mergeCharFormat(format);
}

// The text in place of the layer's, every character in format, as an editor's plain text is set.
void SetPlainText(QTextDocument& layer, const QString& text, const QTextCharFormat& format) {
  QTextCursor all(&layer);
  all.beginEditBlock();
  layer.setPlainText(text);
  all.select(QTextCursor::Document);
  all.setCharFormat(format);
  all.endEditBlock();
  layer.setModified(false);
}

bool EmptyOrBlank(const QTextDocument& layer) {
  const QString text = layer.toPlainText();
  return text.isEmpty() || text == " ";
}

int CodeOfName(const QString& name, const QStringList& table, int count, int missing) {
  const int found = FindNameIndex(name, table, count);
  return found >= 0 ? found : missing;
}

// What a list of items shows for an index into table: the item of that name, else its first.
QString ShownName(const QStringList& items, const QStringList& table, int index) {
  const int found = index >= 0 && index < table.size() ? int(items.indexOf(table[index])) : -1;
  if (found >= 0) return items[found];
  return items.isEmpty() ? QString() : items.first();
}

// The direction list of an effect as it opens: the directions the effect offers; none for a
// name that is no effect (the exit list: the NoEffect text alone).
QStringList DirectionItems(const TMessageTextBoard& b, const QString& effect, bool exit) {
  const int code = FindNameIndex(effect, b.EffectNames, kEffectGroupCount);
  if (code < 0) return exit ? QStringList{b.NoEffect} : QStringList{};
  QStringList items;
  for (int dir : EffectDirectionsOf(code).offered) items << b.DirectionNames.value(dir);
  return items;
}

}  // namespace

QColor MessageCharColour(const QTextCharFormat& format) {
  return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor(Qt::black);
}

QString MessageColourDigits(const QTextDocument& layer) {
  QString digits;
  for (const QColor& c : LayerColours(layer)) digits += QString::number(TMessageTextDocument::CodeOf(c), 16).toUpper();
  return digits;
}

QString MessageLayerText(const QTextDocument& layer) { return platform::RichEditText(layer); }

TMessageTextDocument::TMessageTextDocument(TMessageTextBoard board)
    : board_(std::move(board)), plainTextImage_(board_.PlainTextImageMode) {}

bool TMessageTextDocument::Wide() const { return board_.ModuleWidth > render::WideBoardModules; }

int TMessageTextDocument::SliceCount() const {
  return Wide() ? render::TEditorBoard{board_.ModuleWidth, board_.ModuleHeight, board_.ProgramType}.SliceCount() : 0;
}

int TMessageTextDocument::LastSliceWidth() const {
  return Wide() ? render::TEditorBoard{board_.ModuleWidth, board_.ModuleHeight, board_.ProgramType}.LastSliceWidth() : 0;
}

QTextCharFormat TMessageTextDocument::NewTextFormat() {
  QTextCharFormat format;
  format.setForeground(QColor(Qt::red));
  format.setFontPointSize(16);
  return format;
}

QColor TMessageTextDocument::Colour(int code) const {
  return render::ColourOfValue(ColorCodeToRgb(quint8(code), board_.ProgramType));
}

int TMessageTextDocument::CodeOf(const QColor& colour) { return RgbToColorCode(render::ColourValue(colour)); }

// ---- a new message ----------------------------------------------------------------------------

void TMessageTextDocument::ResetLayer(QTextDocument& layer, QColor& ground) {
  layer.clear();
  layer.setModified(false);
  ground = Qt::black;
}

// A reset block: its size and place in the record on black; blocks 1 and 2 are the layers.
void TMessageTextDocument::ResetBlock(int j, int width, int height, int x, int y) {
  if (j < 1 || j > render::MaxTextBlocks) return;
  if (j == 1) ResetLayer(text_, textGround_);
  if (j == 2) ResetLayer(background_, backgroundGround_);
  render::TTextBlockInfo& b = layout_.Blocks[size_t(j - 1)];
  b.X = static_cast<qint16>(x);
  b.Y = static_cast<qint16>(y);
  b.Width = static_cast<quint16>(width);
  b.Height = static_cast<quint16>(height);
  b.Red = b.Green = b.Blue = 0;
}

void TMessageTextDocument::Reset(const QString& path) {
  documentPath_ = path;
  layout_ = render::TTextLayoutRecord{};
  layout_.BlockCount = 0;
  const int w = board_.ModuleWidth;
  const int boardH = board_.ModuleHeight * render::ModulePixels;
  layout_.FormKind = 0;
  layout_.WidthMultiple = 1;
  layout_.HeightMultiple = 1;
  if (!Wide()) {
    layout_.BlockCount = 1;
    layout_.SplitSize = static_cast<quint8>(w);
    ResetBlock(1, kNewBlockWidth, kNewBlockHeight, board_.TextXPos[0], board_.TextYPos[0]);
    ResetBlock(2, kNewBlockWidth, kNewBlockHeight, board_.TextXPos[1], board_.TextYPos[1]);
    for (int j = 3; j <= render::MaxTextBlocks; ++j)
      ResetBlock(j, layout_.SplitSize * render::ModulePixels, boardH, 0, 0);
  } else {
    // The slices of a wide board stacked one under the other, one block each. A board has at
    // most 240 modules, so three slices; every slice is placed by the same rule.
    const int slices = SliceCount();
    render::ApplyWideBoardLayout(layout_, slices);
    for (int i = 1; i <= layout_.BlockCount; ++i)
      ResetBlock(i, i == slices ? LastSliceWidth() * render::ModulePixels : render::SlicePixels, boardH, 0,
                 boardH * (i - 1));
  }
  // The item values a new message starts with: the first entry effect with the first direction,
  // no exit effect, the 16-pixel font, the default speed and hold.
  SetEntryEffect(board_.EffectNames.mid(0, kMessageEffects).value(0));
  SetEntryDirection(board_.DirectionNames.value(0));
  SetExitEffect(board_.NoEffect);
  SetExitDirection(board_.NoEffect);
  SetFontSizeIndex(1);
  const int speed = int(board_.SpeedTexts.indexOf(board_.DefaultSpeedText));
  SetSpeedIndex(speed >= 0 ? speed : std::min(3, int(board_.SpeedTexts.size()) - 1));
  const int hold = int(board_.HoldTexts.indexOf(board_.DefaultHoldText));
  SetHoldTimeIndex(hold >= 0 ? hold : std::min(1, int(board_.HoldTexts.size()) - 1));
}

// ---- item values --------------------------------------------------------------------------------

void TMessageTextDocument::SetEntryEffect(const QString& name) {
  layout_.EntryEffect = static_cast<quint8>(CodeOfName(name, board_.EffectNames, kEffectGroupCount, 0));
}

void TMessageTextDocument::SetEntryDirection(const QString& name) {
  layout_.EntryDirection = static_cast<quint8>(CodeOfName(name, board_.DirectionNames, kDirectionCount, 0));
}

void TMessageTextDocument::SetExitEffect(const QString& name) {
  layout_.ExitEffect = static_cast<quint8>(CodeOfName(name, board_.EffectNames, kEffectGroupCount, kNoExitEffect));
}

void TMessageTextDocument::SetExitDirection(const QString& name) {
  layout_.ExitDirection = static_cast<quint8>(CodeOfName(name, board_.DirectionNames, kDirectionCount, 0));
}

// A loaded record's item values as the lists show them: a name the effect list lacks shows its
// first entry (the exit list: no effect), a direction the effect does not offer its first one,
// and a list position past its list no entry.
void TMessageTextDocument::ShowableItemValues() {
  const QStringList effects = board_.EffectNames.mid(0, kMessageEffects);
  const QString entry = ShownName(effects, board_.EffectNames, layout_.EntryEffect);
  SetEntryEffect(entry);
  SetEntryDirection(ShownName(DirectionItems(board_, entry, false), board_.DirectionNames, layout_.EntryDirection));
  const QStringList exits = QStringList{board_.NoEffect} + effects;
  const QString exit =
      layout_.ExitEffect == kNoExitEffect ? board_.NoEffect : ShownName(exits, board_.EffectNames, layout_.ExitEffect);
  SetExitEffect(exit);
  SetExitDirection(ShownName(DirectionItems(board_, exit, true), board_.DirectionNames, layout_.ExitDirection));
  auto position = [](quint8 index, qsizetype count) { return index < count ? int(index) : -1; };
  SetFontSizeIndex(position(layout_.FontSizeIndex, render::BoardFontSizeTexts().size()));
  SetSpeedIndex(position(layout_.SpeedIndex, board_.SpeedTexts.size()));
  SetHoldTimeIndex(position(layout_.HoldTimeIndex, board_.HoldTexts.size()));
}

// ---- the file -------------------------------------------------------------------------------------

bool TMessageTextDocument::Load(const QString& path, QString* error) {
  render::TMessageFileContent content;
  if (!render::LoadMessageFile(path, content, error)) return false;
  openedPath_ = documentPath_ = path;
  render::TTextLayoutRecord r = content.Layout;
  plainTextImage_ = r.TextImageEntry != 0 ? 1 : 0;
  if (r.BlockCount == 0) r.BlockCount = 1;
  if (r.HeightMultiple == 0 || r.FormKind >= 2) r.HeightMultiple = 1;
  layout_ = r;
  // A part that does not read as rich text loads what could be read; the block keeps the rest.
  platform::ReadRtf(content.TextPart, text_);
  textGround_ = QColor(r.Blocks[0].Red, r.Blocks[0].Green, r.Blocks[0].Blue);
  platform::ReadRtf(content.BackgroundPart, background_);
  background_.setModified(false);
  backgroundGround_ = QColor(r.Blocks[1].Red, r.Blocks[1].Green, r.Blocks[1].Blue);
  blockInput_ = layout_.BlockInput != 0;
  if (Wide()) render::ApplyWideBoardLayout(layout_, SliceCount());
  ShowableItemValues();
  return true;
}

void TMessageTextDocument::WriteLayoutRecord() {
  layout_.FormKind = 0;
  layout_.WidthMultiple = 1;
  layout_.HeightMultiple = 1;
  layout_.BoardWidth = static_cast<quint8>(board_.ModuleWidth);
  layout_.SplitSize = static_cast<quint8>(board_.ModuleWidth);
  layout_.BoardHeight = static_cast<quint8>(board_.ModuleHeight);
  layout_.TextImageEntry = plainTextImage_;
  layout_.ColorDepth = static_cast<quint8>(board_.ProgramType);
  layout_.EditMode = 0;
  layout_.BackgroundOn = 0;
  layout_.BlockInput = blockInput_ ? 1 : 0;
  layout_.DivisionPictureName.fill(0);
  layout_.BackgroundPictureName.fill(0);
}

bool TMessageTextDocument::Write(const QString& path, QString* error) {
  WriteLayoutRecord();
  render::TMessageFileContent content;
  content.Layout = layout_;
  content.TextPart = platform::WriteRtf(text_);
  content.BackgroundPart = platform::WriteRtf(background_);
  if (!render::WriteMessageFile(path, content, error)) return false;
  layout_ = content.Layout;
  return true;
}

// ---- the background layer -------------------------------------------------------------------------

void TMessageTextDocument::SyncBackgroundLayer(const QTextCharFormat& insertion) {
  const QString text = text_.toPlainText();
  if (background_.toPlainText() == text) return;
  const bool wasEmpty = EmptyOrBlank(background_);
  std::vector<QColor> kept;
  if (!wasEmpty)
    for (const QColor& c : LayerColours(background_)) kept.push_back(Colour(CodeOf(c)));
  SetPlainText(background_, text, insertion);
  if (backgroundRetyped) backgroundRetyped(insertion);
  const int length = int(background_.toPlainText().size());
  if (wasEmpty) {
    SetCharColour(background_, 0, length, textGround_);
    return;
  }
  for (int k = 0; k < length; ++k)
    SetCharColour(background_, k, 1, k < int(kept.size()) ? kept[size_t(k)] : QColor(Qt::black));
}

void TMessageTextDocument::PickBackground(int from, int count, const QColor& colour, const QTextCharFormat& insertion) {
  SyncBackgroundLayer(insertion);
  SetCharColour(background_, from, count, colour);
  render::TTextBlockInfo& b = layout_.Blocks[0];
  b.Red = b.Green = b.Blue = 0;
}

void TMessageTextDocument::FillBackgroundLayer(const QTextCharFormat& insertion) {
  if (EmptyOrBlank(background_)) SyncBackgroundLayer(insertion);
}

// ---- saving ---------------------------------------------------------------------------------------

bool TMessageTextDocument::Save(const QTextCharFormat& insertion, QString* error) {
  FillBackgroundLayer(insertion);
  if (!Write(documentPath_, error)) return false;
  text_.setModified(false);
  background_.setModified(false);
  return true;
}

QString TMessageTextDocument::FileNameFor(const QString& chosen) { return platform::ChangeFileExt(chosen, render::MessageFileExt); }

bool TMessageTextDocument::SaveAs(const QString& chosen, const QTextCharFormat& insertion, QString* error) {
  const QString path = FileNameFor(chosen);
  FillBackgroundLayer(insertion);
  // The document takes the new name only once its file is there: after a failed write it keeps
  // the one it had, so neither Save nor Apply hands on a file that was never written.
  if (!Write(path, error)) return false;
  documentPath_ = openedPath_ = path;
  text_.setModified(false);
  return true;
}

QString TMessageTextDocument::SaveAsProposal() const {
  return QString("%1x%2-%3B-N%2F-").arg(board_.ModuleHeight).arg(board_.ModuleWidth).arg(board_.ProgramType, 2, 10, QChar('0'));
}

bool TMessageTextDocument::AsksToSave() const { return text_.isModified() && !EmptyOrBlank(text_); }

TBlockMessageText TMessageTextDocument::Message() const {
  TBlockMessageText message;
  message.text = MessageLayerText(text_);
  message.textColours = MessageColourDigits(text_);
  message.backColours = background_.toPlainText().isEmpty() ? QStringLiteral("0") : MessageColourDigits(background_);
  message.fontSizeIndex = layout_.FontSizeIndex < render::BoardFontSizeTexts().size() ? layout_.FontSizeIndex : 0;
  return message;
}

}  // namespace preview
