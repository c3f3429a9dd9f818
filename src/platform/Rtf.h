#pragma once
// The rich text format as a rich edit control saves and loads it, in the subset the text items
// use: font and colour tables, sizes, bold, italic, underline, text colours, paragraphs and their
// alignment, bytes of code page 949 written as \'xx and other characters as \uN. Blocks of text
// items are stored this way, so the reader and the writer must agree with what older installs
// wrote: unknown control words and destinations are skipped, never an error.
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace platform {

// Replaces the document's content by the rich text. Bytes that are not rich text (no "{\rtf"
// at the start) load as plain code-page-949 text, as a rich edit does. Returns false with a
// reason for text whose groups do not balance; what was read up to there stays in the document.
bool ReadRtf(const QByteArray& rtf, QTextDocument& document, QString* error = nullptr);

// The document as rich text, one \par closing every paragraph.
QByteArray WriteRtf(const QTextDocument& document);

// The document's text as a rich edit gives it: paragraphs joined by CR LF.
QString RichEditText(const QTextDocument& document);

}  // namespace platform
