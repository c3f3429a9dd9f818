#pragma once
// The block message text editor's document, without its window: the layout record (the blocks,
// the board, the item values at bytes 89-95) and the two rich-text parts, the text layer (each
// character in its text colour) and the background layer (the same characters, each in its
// background colour), with their ground colours; a new message, the load and the save of a
// message text file (.mtf, render/MessageTextFile.h), the background layer kept in step with the
// text, and which file a save writes. The editor's block editors 1 and 2 show the two parts.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextDocument>

#include <functional>

#include "preview/BlockMessageRender.h"
#include "render/TextDataFile.h"

namespace preview {

// The board a message is laid out for and the lists its item values index. The board, the text
// positions and the default texts refer to the settings and are read when the document uses them;
// the lists are the language's texts of the moment.
struct TMessageTextBoard {
  const int& ModuleWidth;
  const int& ModuleHeight;
  const int& ProgramType;
  const int (&TextXPos)[6];  // entries 0 and 1: blocks 1 and 2 of a new message
  const int (&TextYPos)[6];
  const QString& DefaultSpeedText;
  const QString& DefaultHoldText;
  QStringList EffectNames{}, DirectionNames{}, SpeedTexts{}, HoldTexts{};
  QString NoEffect = QStringLiteral("None");  // the exit effect list's first entry
  quint8 PlainTextImageMode = 0;  // stored in every record; a loaded record sets it again
};

// The effects the two effect lists offer (the exit list after its NoEffect entry).
inline constexpr int kMessageEffects = 12;
// The exit effect code of NoEffect.
inline constexpr quint8 kNoExitEffect = 255;

class TMessageTextDocument {
 public:
  static constexpr const char* UntitledName = "Untitled.mtf";

  explicit TMessageTextDocument(TMessageTextBoard board);
  TMessageTextDocument(const TMessageTextDocument&) = delete;
  TMessageTextDocument& operator=(const TMessageTextDocument&) = delete;

  const TMessageTextBoard& Board() const { return board_; }
  // A board wider than 80 modules: its slices, one block each (of the board as it is now).
  bool Wide() const;
  int SliceCount() const;      // 0 on a board of at most 80 modules
  int LastSliceWidth() const;  // modules of the last slice, or 0

  const render::TTextLayoutRecord& Layout() const { return layout_; }
  QTextDocument& Text() { return text_; }
  const QTextDocument& Text() const { return text_; }
  QTextDocument& Background() { return background_; }
  const QTextDocument& Background() const { return background_; }
  QColor TextGround() const { return textGround_; }
  QColor BackgroundGround() const { return backgroundGround_; }
  quint8 PlainTextImageMode() const { return plainTextImage_; }
  bool BlockInput() const { return blockInput_; }
  void SetBlockInput(bool on) { blockInput_ = on; }

  // The document's name (a path, or UntitledName), and the file last loaded or saved as.
  const QString& DocumentPath() const { return documentPath_; }
  const QString& OpenedPath() const { return openedPath_; }
  void SetDocumentPath(const QString& path) { documentPath_ = path; }

  // A new message: the record's blocks laid out for the board (blocks 1 and 2 1040 x 30 at the
  // text positions, the rest the board's size; on a wide board the slices stacked one under the
  // other), both layers emptied on black, the item values as a new message starts. The opened
  // file stays.
  void Reset(const QString& path = QString::fromLatin1(UntitledName));

  // The item values as their lists give them: a list's text read back into the code the record
  // keeps (an effect or direction name not in its table: 0, the exit effect 255), a list
  // position (-1, no entry, is stored as 255).
  void SetEntryEffect(const QString& name);
  void SetEntryDirection(const QString& name);
  void SetExitEffect(const QString& name);
  void SetExitDirection(const QString& name);
  void SetFontSizeIndex(int index) { layout_.FontSizeIndex = static_cast<quint8>(index & 0xFF); }
  void SetSpeedIndex(int index) { layout_.SpeedIndex = static_cast<quint8>(index & 0xFF); }
  void SetHoldTimeIndex(int index) { layout_.HoldTimeIndex = static_cast<quint8>(index & 0xFF); }

  // Loads a message file: the record made sound (no blocks read as one, the multiples of a basic
  // form as 1, a wide board's slices), the item values as the lists can show them, both layers
  // and their ground colours. False (with the reason) when it is missing, short or damaged:
  // nothing changes then.
  bool Load(const QString& path, QString* error = nullptr);
  // The record's control and board fields, as before every write.
  void WriteLayoutRecord();
  // Writes the record and the two layers as a message file; the old file stays on failure.
  bool Write(const QString& path, QString* error = nullptr);

  // The background layer holds the text layer's characters: a layer out of step takes the text
  // again (in insertion's format, as its editor inserts) and keeps each remembered position's
  // colour (black for new positions); an empty one takes every character in the text's ground.
  void SyncBackgroundLayer(const QTextCharFormat& insertion);
  // Told each time the background layer took the text again, with the format it took.
  std::function<void(const QTextCharFormat&)> backgroundRetyped;
  // A background colour picked for count characters from from: the layer in step, those
  // characters in colour, block 1's ground black.
  void PickBackground(int from, int count, const QColor& colour, const QTextCharFormat& insertion);
  // The layer as a save stores it: in step when it is empty or a single blank.
  void FillBackgroundLayer(const QTextCharFormat& insertion);

  // Save writes the document's own file only once it was loaded or saved as; before that it is a
  // Save As.
  bool SavesInPlace() const { return documentPath_ == openedPath_; }
  bool Save(const QTextCharFormat& insertion, QString* error = nullptr);
  // Save As: the chosen name as a message file (FileNameFor); the document takes the name only
  // once its file is there.
  static QString FileNameFor(const QString& chosen);
  bool SaveAs(const QString& chosen, const QTextCharFormat& insertion, QString* error = nullptr);
  // The name Save As proposes: height x width, the depth, the width again ("2x6-02B-N6F-").
  QString SaveAsProposal() const;
  // The question before the text goes: only for a changed text that is more than a blank.
  bool AsksToSave() const;

  // The format a new message's layers are typed in: red, 16 points.
  static QTextCharFormat NewTextFormat();
  // The colour of a colour code on this board, and the code of a colour.
  QColor Colour(int code) const;
  static int CodeOf(const QColor& colour);
  // The message as the preview draws it: the text, its colours and background colours, the font.
  TBlockMessageText Message() const;

 private:
  void ResetBlock(int j, int width, int height, int x, int y);
  void ResetLayer(QTextDocument& layer, QColor& ground);
  void ShowableItemValues();

  TMessageTextBoard board_;
  render::TTextLayoutRecord layout_;
  QTextDocument text_, background_;
  QColor textGround_ = Qt::black, backgroundGround_ = Qt::black;
  quint8 plainTextImage_ = 0;
  bool blockInput_ = false;  // the block-input box: a new message keeps it
  QString documentPath_ = QString::fromLatin1(UntitledName), openedPath_;
};

// A character's text colour (black where its format names none).
QColor MessageCharColour(const QTextCharFormat& format);
// A layer's characters' colour codes, one hexadecimal digit each (a paragraph end counts two).
QString MessageColourDigits(const QTextDocument& layer);
// A layer's text as the renderer takes it (paragraphs joined by CR LF).
QString MessageLayerText(const QTextDocument& layer);

}  // namespace preview
