/*
 * Builds, writes and reads message text files, with a TMessageFileContent carrying the layout
 * record and both text parts. Writing goes through BuildMessageFile, which checks the limits,
 * updates the record and joins the bytes in memory before anything reaches the disk. Loading takes
 * the record from ReadTextDataFileInfo and then fetches each part at the offset the record gives.
 */
#include "render/MessageTextFile.h"

#include <QFile>
#include <QFileInfo>

#include "lang/ProgramTexts.h"
#include "platform/StoredFile.h"
#include "platform/WholeFileWriter.h"
#include "render/BoardFileHeader.h"
#include "render/BoardPixelBuffer.h"

namespace render {
namespace {

bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

QByteArray MessageFileHeader(const TTextLayoutRecord& r) {
  return TTextPageHeader::ForPart(r.BasicPageCount(), r.BoardWidth * ModulePixels, r.BoardHeight * ModulePixels,
                                  r.ColorDepth, false, 0, 0)
      .Serialize();
}

// Both checks come before the first change to the record, so a refused content keeps its old
// sizes.
bool BuildMessageFile(TMessageFileContent& content, QByteArray* bytes, QString* error) {
  TTextLayoutRecord& r = content.Layout;
  const QByteArray* parts[] = {&content.TextPart, &content.BackgroundPart};
  for (int n = 0; n < 2; ++n)
    if (parts[n]->size() > MaxBlockBytes)
      return Fail(error, lang::TextInForce("RenderMessagePartTooBig")
                             .arg(n == 0 ? lang::TextInForce("RenderMessagePartText") : lang::TextInForce("RenderMessagePartBackground"))
                             .arg(parts[n]->size())
                             .arg(MaxBlockBytes));
  // The bounds must hold before the sizes are multiplied into pixels and a frame size below.
  if (r.BoardWidth == 0 || r.BoardHeight == 0 || r.BoardWidth > MaxBoardModulesWide || r.BoardHeight > MaxBoardModulesHigh)
    return Fail(error, lang::TextInForce("RenderBoardTooBig").arg(r.BoardWidth).arg(r.BoardHeight));
  const int frame = BoardFrameSize(r.BoardWidth * ModulePixels, r.BoardHeight * ModulePixels, r.ColorDepth);
  const int frames = r.BasicPageCount();
  r.Byte88 = 0;
  r.DataSize = static_cast<quint32>(TTextPageHeader::Size + qint64(frames) * frame);
  // The casts lose nothing, as both sizes were held to MaxBlockBytes above.
  r.BlockSizes[0] = static_cast<quint16>(content.TextPart.size());
  r.BlockSizes[1] = static_cast<quint16>(content.BackgroundPart.size());
  r.BlockSizes[2] = 0;
  // The record is serialized only after its sizes are set; earlier, the file would carry the old
  // ones.
  QByteArray out = MessageFileHeader(r) + r.Serialize();
  out.append(QByteArray(qsizetype(frames) * frame, '\0'));
  out.append(content.TextPart);
  out.append(content.BackgroundPart);
  *bytes = out;
  return true;
}

bool WriteMessageFile(const QString& path, TMessageFileContent& content, QString* error) {
  // Building changes the record, so it works on a copy that replaces content only once the file is
  // written.
  TMessageFileContent next = content;
  QByteArray bytes;
  if (!BuildMessageFile(next, &bytes, error)) return false;
  QString why;
  if (!platform::WriteWholeFile(path, bytes, &why))
    return Fail(error, lang::TextInForce("RenderCannotWriteWhy").arg(path, why));
  content = next;
  return true;
}

bool LoadMessageFile(const QString& path, TMessageFileContent& content, QString* error) {
  // Old parts are dropped first, so a part of size 0 comes back empty. After a failure the text
  // part may already be filled while Layout is still the default.
  content = TMessageFileContent{};
  TTextDataFileInfo info;
  if (!QFileInfo(path).isFile()) return Fail(error, lang::TextInForce("RenderNoFile").arg(path));
  if (!ReadTextDataFileInfo(path, info, error)) return false;
  QFile file(path);
  if (!platform::OpenStoredFile(file)) return Fail(error, lang::TextInForce("RenderCannotOpen").arg(path));
  const QString name = QFileInfo(path).fileName();
  QByteArray* parts[] = {&content.TextPart, &content.BackgroundPart};
  for (int n = 1; n <= 2; ++n) {
    // BlockOffset counts parts from 1, BlockSizes from 0.
    const qint64 at = info.Layout.BlockOffset(n);
    const int size = info.Layout.BlockSizes[size_t(n - 1)];
    if (at + size > info.FileLength)
      return Fail(error, lang::TextInForce("RenderPartCut")
                             .arg(name)
                             .arg(n)
                             .arg(at)
                             .arg(at + size)
                             .arg(info.FileLength));
    if (size == 0) continue;
    // Fewer bytes than the record promises count as a failure.
    if (!file.seek(at) || (*parts[n - 1] = file.read(size)).size() != size)
      return Fail(error, lang::TextInForce("RenderCannotRead").arg(name));
  }
  content.Layout = info.Layout;
  return true;
}

}  // namespace render
