/*
 * Turns rich text into a QTextDocument and back. Reading is one pass over the bytes: braces push
 * and pop a formatting state, control words change the top state, and plain or \'xx bytes gather
 * in a buffer until something ends the run. The buffer must be flushed before the state changes,
 * since a run takes the format in force at the flush and a two-byte character must be decoded in
 * one piece. Writing goes over the document twice, first for the font and colour tables, then for
 * text that refers to them by index.
 */
#include "platform/Rtf.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/CodePage.h"
#include "platform/TextSource.h"

namespace platform {
namespace {

// Size a rich edit gives text without a \fs: 10 points (in half points).
constexpr int DefaultHalfPoints = 20;
// The largest size a rich edit takes, 1,638 points: a larger \fs would have a window lay out
// glyphs of any size.
constexpr int MaxHalfPoints = 3276;
// Groups nested deeper than this share the state of the deepest one kept: a rich edit's text
// never nests so far, and a file of nothing but braces then holds no state per brace.
constexpr int MaxKeptGroups = 128;

// Where the bytes of a group go: into the document, into one of the two tables, or nowhere.
enum class TDestination { Text, FontTable, ColorTable, Skip };

// What a group inherits: an opening brace copies it and the closing brace drops the copy, so
// changes inside a group end with it.
struct TRtfState {
  TDestination destination = TDestination::Text;
  // No table entry is looked up successfully for -1 unless the file defines one, so text before
  // any \f normally carries no family.
  int font = -1;
  int halfPoints = DefaultHalfPoints;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int colour = 0;
  int ucSkip = 1;
};

class TRtfReader {
 public:
  TRtfReader(const QByteArray& rtf, QTextDocument& document) : in_(rtf), doc_(document), cursor_(&document) {}

  bool Run(QString* error);

 private:
  bool ReadGroups(QString* error);
  void ReadControl();
  void ApplyControlWord(const QByteArray& word, bool hasParam, int param);
  void AddByte(char b);
  void AddText(const QString& text);
  void Flush();
  QTextCharFormat CharFormat() const;
  void NewParagraph();
  void SetAlignment(Qt::Alignment alignment);

  // Held by reference: the caller's bytes must outlive the reader.
  const QByteArray& in_;
  qsizetype pos_ = 0;
  QTextDocument& doc_;
  QTextCursor cursor_;
  // Starts with one state below all groups, so State() is valid before the first brace and after
  // the last.
  std::vector<TRtfState> stack_{TRtfState{}};
  QByteArray pending_;   // code-page bytes of the current run
  QByteArray fontName_;  // name being read in the font table
  int fontNumber_ = 0;
  QHash<int, QString> fonts_;  // by number: the last entry of a number holds
  // Position is the number \cf uses; an entry without components is stored as an invalid colour to
  // keep later numbers right.
  std::vector<QColor> colours_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colourSeen_ = false;
  int skipChars_ = 0;  // characters standing in for the last \uN
  // True from an opening brace until other content follows; \* counts only there.
  bool groupStart_ = false;
  bool lastWasPar_ = false;
  // Kept outside TRtfState, so closing a group does not bring an earlier alignment back.
  Qt::Alignment alignment_ = Qt::AlignLeft;

  TRtfState& State() { return stack_.back(); }
  const TRtfState& State() const { return stack_.back(); }
};

// Builds the format from the top state alone. Colour 0, a number past the table and an invalid
// entry all leave the foreground unset, so the text keeps the default colour.
QTextCharFormat TRtfReader::CharFormat() const {
  const TRtfState& s = State();
  QTextCharFormat f;
  if (const auto font = fonts_.constFind(s.font); font != fonts_.cend()) f.setFontFamilies({*font});
  f.setFontPointSize(s.halfPoints / 2.0);
  f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(s.italic);
  f.setFontUnderline(s.underline);
  if (s.colour > 0 && s.colour < static_cast<int>(colours_.size()) && colours_[s.colour].isValid())
    f.setForeground(colours_[s.colour]);
  return f;
}

// Ends the current run. Font-table bytes are collected undecoded, because a name may arrive in
// several pieces and is decoded whole at its semicolon; other bytes are decoded and inserted with
// the current format.
void TRtfReader::Flush() {
  if (pending_.isEmpty()) return;
  QByteArray bytes;
  bytes.swap(pending_);
  if (State().destination == TDestination::FontTable) {
    fontName_ += bytes;
    return;
  }
  AddText(AnsiToUnicode(bytes));
}

void TRtfReader::AddText(const QString& text) {
  if (State().destination != TDestination::Text || text.isEmpty()) return;
  cursor_.insertText(text, CharFormat());
  lastWasPar_ = false;
}

void TRtfReader::AddByte(char b) {
  if (skipChars_ > 0) {
    --skipChars_;
    return;
  }
  const TDestination d = State().destination;
  if (d == TDestination::Skip) return;
  if (d == TDestination::ColorTable) {
    if (b == ';') {
      // "{\colortbl ;\red255\green0\blue0;}" gives an invalid colour at 0 and red at 1, so \cf1 is
      // red and \cf0 the default.
      colours_.push_back(colourSeen_ ? QColor(red_, green_, blue_) : QColor());
      red_ = green_ = blue_ = 0;
      colourSeen_ = false;
    }
    return;
  }
  if (d == TDestination::FontTable) {
    if (b == ';') {
      Flush();
      fonts_.insert(fontNumber_, AnsiToUnicode(fontName_).trimmed());
      fontName_.clear();
    } else {
      pending_ += b;
    }
    return;
  }
  pending_ += b;
}

void TRtfReader::NewParagraph() {
  Flush();
  if (State().destination != TDestination::Text) return;
  QTextBlockFormat block;
  block.setAlignment(alignment_);
  // The new paragraph takes over the alignment in force, until \pard or another alignment word
  // changes it.
  cursor_.insertBlock(block, CharFormat());
  lastWasPar_ = true;
}

void TRtfReader::SetAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  if (State().destination != TDestination::Text) return;
  // Acts on the paragraph the cursor is in, even if it already has text.
  QTextBlockFormat block = cursor_.blockFormat();
  block.setAlignment(alignment);
  cursor_.setBlockFormat(block);
}

// The order of the branches matters: destination words come first, then the two tables take every
// other word for themselves. So \f0 in the font table names the entry being defined, while in text
// it picks the font.
void TRtfReader::ApplyControlWord(const QByteArray& word, bool hasParam, int param) {
  TRtfState& s = State();
  const bool first = groupStart_;
  groupStart_ = false;
  // \b and \b1 switch on, \b0 switches off.
  const bool on = !hasParam || param != 0;
  if (word == "fonttbl") {
    s.destination = TDestination::FontTable;
  } else if (word == "colortbl") {
    s.destination = TDestination::ColorTable;
  } else if (word == "stylesheet" || word == "info" || word == "pict" || word == "object" || word == "header" ||
             word == "footer" || word == "listtable" || word == "listoverridetable" || word == "themedata" ||
             word == "latentstyles" || word == "datastore" || word == "xmlnstbl" || word == "rsidtbl") {
    s.destination = TDestination::Skip;
  } else if (s.destination == TDestination::FontTable) {
    if (word == "f") fontNumber_ = param;
  } else if (s.destination == TDestination::ColorTable) {
    if (word == "red") red_ = param, colourSeen_ = true;
    if (word == "green") green_ = param, colourSeen_ = true;
    if (word == "blue") blue_ = param, colourSeen_ = true;
  } else if (word == "par") {
    NewParagraph();
  } else if (word == "line") {
    AddText(QString(QChar::LineSeparator));
  } else if (word == "tab") {
    AddText(QStringLiteral("\t"));
  } else if (word == "pard") {
    SetAlignment(Qt::AlignLeft);
  } else if (word == "ql") {
    SetAlignment(Qt::AlignLeft);
  } else if (word == "qc") {
    SetAlignment(Qt::AlignHCenter);
  } else if (word == "qr") {
    SetAlignment(Qt::AlignRight);
  } else if (word == "qj") {
    SetAlignment(Qt::AlignJustify);
  } else if (word == "plain") {
    // \plain resets character formatting only. The destination and the fallback count belong to
    // the group and must survive, or the text after it could go to the wrong place or lose
    // characters.
    const TDestination d = s.destination;
    const int uc = s.ucSkip;
    s = TRtfState{};
    s.destination = d;
    s.ucSkip = uc;
  } else if (word == "b") {
    s.bold = on;
  } else if (word == "i") {
    s.italic = on;
  } else if (word == "ul") {
    s.underline = on;
  } else if (word == "ulnone") {
    s.underline = false;
  } else if (word == "cf") {
    s.colour = param;
  } else if (word == "f") {
    s.font = param;
  } else if (word == "fs") {
    // Half points: \fs24 is 12 points. Zero and negative sizes leave the size as it was.
    if (param > 0) s.halfPoints = std::min(param, MaxHalfPoints);
  } else if (word == "uc") {
    s.ucSkip = std::max(0, param);
  } else if (word == "u") {
    // The parameter is a signed 16-bit number, so larger units come negative: -21504 + 65536 =
    // 44032, which is U+AC00.
    const char16_t unit = static_cast<char16_t>(param < 0 ? param + 65536 : param);
    AddText(QString(QChar(unit)));
    skipChars_ = s.ucSkip;
  } else if (first && word == "*") {
    s.destination = TDestination::Skip;
  }
}

void TRtfReader::ReadControl() {
  // pos_ is just past the backslash.
  if (pos_ >= in_.size()) return;
  const char c = in_[pos_];
  if (c == '\'') {
    // Both hex digits must be there; a cut-off escape ends the input. There is no Flush on this
    // path, so the two bytes of \'b0\'a1 stay together in the buffer and decode as one character.
    if (pos_ + 2 < in_.size()) {
      bool ok = false;
      const int value = in_.mid(pos_ + 1, 2).toInt(&ok, 16);
      pos_ += 3;
      if (ok) AddByte(static_cast<char>(value));
    } else {
      pos_ = in_.size();
    }
    groupStart_ = false;
    return;
  }
  if (!std::isalpha(static_cast<unsigned char>(c))) {
    ++pos_;
    if (c == '*') {
      // Marks a destination that a reader may ignore; its group is skipped until the closing
      // brace.
      if (groupStart_) State().destination = TDestination::Skip;
      groupStart_ = false;
      return;
    }
    groupStart_ = false;
    // The symbols below may write straight to the document, so the text gathered before them has
    // to go in first.
    Flush();
    if (c == '\\' || c == '{' || c == '}') AddByte(c);
    else if (c == '~') AddText(QString(QChar(0xA0)));
    else if (c == '_') AddText(QStringLiteral("-"));
    else if (c == '\r' || c == '\n') NewParagraph();
    return;
  }
  QByteArray word;
  while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) word += in_[pos_++];
  bool hasParam = false;
  bool negative = false;
  qint64 param = 0;
  if (pos_ < in_.size() && in_[pos_] == '-') {
    negative = true;
    ++pos_;
  }
  while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
    hasParam = true;
    // Capped at 2^30 at each digit, so an endless number neither overflows the 64-bit value nor
    // changes when narrowed to int.
    param = std::min<qint64>(param * 10 + (in_[pos_++] - '0'), 1 << 30);
  }
  if (negative) param = -param;
  // Only one blank is taken; a second one is text.
  if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
  // Text before the word must get the format from before it.
  Flush();
  ApplyControlWord(word, hasParam, static_cast<int>(param));
}

bool TRtfReader::Run(QString* error) {
  doc_.clear();
  // Every insert would otherwise be kept for an undo: memory for each run of the text.
  const bool undo = doc_.isUndoRedoEnabled();
  doc_.setUndoRedoEnabled(false);
  cursor_ = QTextCursor(&doc_);
  // One edit: outside an edit block every insert lays its paragraph out again for the cursor's
  // place, work that grows with the square of a paragraph's runs.
  cursor_.beginEditBlock();
  const bool balanced = ReadGroups(error);
  cursor_.endEditBlock();
  doc_.setUndoRedoEnabled(undo);
  return balanced;
}

// Walks the groups and counts every brace in depth, while the stack grows only for the first
// MaxKeptGroups. The 129th brace meets depth 128 and pushes nothing; its closing brace meets depth
// 129 and pops nothing, so pushes and pops stay paired.
bool TRtfReader::ReadGroups(QString* error) {
  int depth = 0;
  while (pos_ < in_.size()) {
    const char c = in_[pos_++];
    if (c == '{') {
      Flush();
      if (depth < MaxKeptGroups) stack_.push_back(State());
      groupStart_ = true;
      ++depth;
    } else if (c == '}') {
      // Must come before the pop, or the group's last run would take the outer group's format.
      Flush();
      groupStart_ = false;
      if (depth == 0) {
        if (error) *error = SourceText("PlatformRtfStrayBrace");
        return false;
      }
      if (depth <= MaxKeptGroups) stack_.pop_back();
      --depth;
      skipChars_ = 0;
      if (depth == 0) break;  // the end of the outer group ends the text
    } else if (c == '\\') {
      ReadControl();
    } else if (c == '\r' || c == '\n') {
      // line ends in rich text carry nothing
    } else {
      groupStart_ = false;
      AddByte(c);
    }
  }
  // Text still buffered when the input ends inside an open group is kept.
  Flush();
  // The last \par is the closing mark of the last paragraph, not an empty paragraph after it.
  if (lastWasPar_ && doc_.blockCount() > 1) {
    QTextCursor end(&doc_);
    // Deleting the character before the end joins the empty last paragraph to the one before:
    // "a\par b\par" makes three paragraphs and leaves two.
    end.movePosition(QTextCursor::End);
    end.deletePreviousChar();
  }
  if (depth != 0) {
    if (error) *error = SourceText("PlatformRtfOpenGroup");
    return false;
  }
  return true;
}

// Writing.

QByteArray Escaped(const QString& text) {
  QByteArray out;
  for (QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u == QChar::LineSeparator) {
      out += "\\line ";
    } else if (u >= 0x20 && u < 0x80) {
      out += static_cast<char>(u);
    } else {
      bool ok = false;
      const QByteArray bytes = UnicodeToAnsi(QString(ch), &ok);
      if (ok && !bytes.isEmpty() && u >= 0x80) {
        // The cast to quint8 keeps a byte above 0x7F from becoming a negative number.
        for (char b : bytes) out += QByteArray("\\'") + QByteArray::number(quint8(b), 16).rightJustified(2, '0');
      } else {
        out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + "?";
      }
    }
  }
  return out;
}

// An empty name stands for text without a family and has its own entry in the writer's font table.
QString FamilyOf(const QTextCharFormat& f) {
  const QStringList families = f.fontFamilies().toStringList();
  return families.isEmpty() ? QString() : families.first();
}

}  // namespace

bool ReadRtf(const QByteArray& rtf, QTextDocument& document, QString* error) {
  if (!rtf.startsWith("{\\rtf")) {
    // This path cannot fail, so error is left untouched.
    document.setPlainText(AnsiToUnicode(rtf).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return true;
  }
  TRtfReader reader(rtf, document);
  return reader.Run(error);
}

// The second pass looks up each family and colour in the lists of the first, so both passes must
// derive them from a format in the same way.
QByteArray WriteRtf(const QTextDocument& document) {
  // Tables first: every face and colour the text uses.
  QStringList fonts;
  std::vector<QColor> colours;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      const QString family = FamilyOf(f);
      if (!fonts.contains(family)) fonts << family;
      if (f.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor c = f.foreground().color();
        if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
      }
    }
  }
  // A document without text still needs an entry for \deff0.
  if (fonts.isEmpty()) fonts << QString();

  QByteArray out = "{\\rtf1\\ansi\\ansicpg949\\deff0{\\fonttbl";
  for (int i = 0; i < fonts.size(); ++i) {
    const QString name = fonts[i].isEmpty() ? QStringLiteral("굴림") : fonts[i];
    bool ascii = true;
    for (QChar ch : name) ascii = ascii && ch.unicode() < 0x80;
    out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + (ascii ? "0" : "129") + " " + Escaped(name) + ";}";
  }
  out += "}\r\n";
  if (!colours.empty()) {
    // The lone semicolon is entry 0, the default colour; real colours start at 1, hence the + 1
    // where \cf is worked out.
    out += "{\\colortbl ;";
    for (const QColor& c : colours)
      out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
             QByteArray::number(c.blue()) + ";";
    out += "}\r\n";
  }
  out += "\\viewkind4\\uc1";

  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    out += "\\pard";
    // Left alignment writes no word, since \pard already resets to it.
    const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter) out += "\\qc";
    else if (a & Qt::AlignRight) out += "\\qr";
    else if (a & Qt::AlignJustify) out += "\\qj";
    // Each run states its whole format, so a reader needs no memory of the previous run.
    bool any = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat f = fragment.charFormat();
      int colour = 0;
      if (f.hasProperty(QTextFormat::ForegroundBrush)) {
        const auto found = std::find(colours.begin(), colours.end(), f.foreground().color());
        colour = static_cast<int>(found - colours.begin()) + 1;
      }
      // 10.5 points become \fs21; a format without a point size gets the default 20.
      const int halfPoints = f.fontPointSize() > 0 ? qRound(f.fontPointSize() * 2) : DefaultHalfPoints;
      out += "\\cf" + QByteArray::number(colour);
      out += f.fontWeight() >= QFont::Bold ? "\\b" : "\\b0";
      out += f.fontItalic() ? "\\i" : "\\i0";
      out += f.fontUnderline() ? "\\ul" : "\\ulnone";
      // The blank ends \fs; without it a text starting with a digit would be read as part of the
      // size.
      out += "\\f" + QByteArray::number(fonts.indexOf(FamilyOf(f))) + "\\fs" + QByteArray::number(halfPoints) + " ";
      out += Escaped(fragment.text());
      any = true;
    }
    // In an empty paragraph the blank only ends the last control word, so it adds no text when
    // read back.
    if (!any) out += " ";
    out += "\\par\r\n";
  }
  out += "}\r\n";
  return out;
}

// The separator goes before each paragraph but the first, so nothing trails the last one. A line
// break inside a paragraph stays the U+2028 character that block.text() gives.
QString RichEditText(const QTextDocument& document) {
  QString text;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin()) text += QStringLiteral("\r\n");
    text += block.text();
  }
  return text;
}

}  // namespace platform
