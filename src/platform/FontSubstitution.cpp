#include "platform/FontSubstitution.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>

namespace platform {
namespace {

struct TFaceSubstitute {
  const char* windowsFace;  // UTF-8
  const char* installed;    // comma-separated, best first
};

// Korean Windows faces map to Nanum (gothic faces to NanumGothic, serif ones to NanumMyeongjo),
// the Japanese and Chinese ones to Droid Sans Fallback, the Latin ones to their metric twins.
const TFaceSubstitute FaceTable[] = {
    {"굴림", "NanumGothic"},
    {"굴림체", "NanumGothicCoding,NanumGothic"},
    {"Gulim", "NanumGothic"},
    {"GulimChe", "NanumGothicCoding,NanumGothic"},
    {"돋움", "NanumGothic"},
    {"돋움체", "NanumGothicCoding,NanumGothic"},
    {"Dotum", "NanumGothic"},
    {"DotumChe", "NanumGothicCoding,NanumGothic"},
    {"맑은 고딕", "NanumBarunGothic,NanumGothic"},
    {"Malgun Gothic", "NanumBarunGothic,NanumGothic"},
    {"바탕", "NanumMyeongjo"},
    {"바탕체", "NanumMyeongjo"},
    {"Batang", "NanumMyeongjo"},
    {"BatangChe", "NanumMyeongjo"},
    {"궁서", "NanumMyeongjo"},
    {"궁서체", "NanumMyeongjo"},
    {"Gungsuh", "NanumMyeongjo"},
    {"MS Gothic", "NanumGothicCoding,Droid Sans Fallback,DejaVu Sans Mono"},
    {"ＭＳ ゴシック", "NanumGothicCoding,Droid Sans Fallback"},
    {"MS PGothic", "Droid Sans Fallback,NanumGothic"},
    {"MS Mincho", "Droid Sans Fallback,NanumMyeongjo"},
    {"SimSun", "Droid Sans Fallback"},
    {"宋体", "Droid Sans Fallback"},
    {"MingLiU", "Droid Sans Fallback"},
    {"MS Sans Serif", "DejaVu Sans,Nimbus Sans"},
    {"Microsoft Sans Serif", "DejaVu Sans,Nimbus Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Arial", "Nimbus Sans,DejaVu Sans"},
    {"Times New Roman", "Nimbus Roman,DejaVu Serif"},
    {"Courier New", "Nimbus Mono PS,DejaVu Sans Mono"},
    {"System", "DejaVu Sans"},
    {"Fixedsys", "DejaVu Sans Mono"},
};

const char* const FallbackFace = "NanumGothic";

bool Installed(const QString& face) { return QFontDatabase::hasFamily(face); }

}  // namespace

QStringList SubstituteFaces(const QString& windowsFace) {
  const QString wanted = windowsFace.trimmed();
  for (const TFaceSubstitute& s : FaceTable)
    if (QString::fromUtf8(s.windowsFace).compare(wanted, Qt::CaseInsensitive) == 0)
      return QString::fromUtf8(s.installed).split(',');
  return {};
}

QString ResolveFontFace(const QString& windowsFace) {
  // A table entry wins over a same-named face fontconfig only aliases to something else.
  for (const QString& face : SubstituteFaces(windowsFace))
    if (Installed(face)) return face;
  if (!windowsFace.trimmed().isEmpty() && Installed(windowsFace.trimmed())) return windowsFace.trimmed();
  return QString::fromLatin1(FallbackFace);
}

QString BareFaceName(const QString& family) {
  const QString name = family.trimmed();
  if (!name.endsWith(']')) return name;
  const qsizetype open = name.lastIndexOf(QStringLiteral(" ["));
  return open > 0 ? name.left(open).trimmed() : name;
}

QStringList BareFaceNames(const QStringList& families) {
  QStringList faces;
  for (const QString& family : families) faces << BareFaceName(family);
  faces.removeAll(QString());
  faces.sort(Qt::CaseInsensitive);
  faces.removeDuplicates();
  return faces;
}

QStringList InstalledFaceNames() { return BareFaceNames(QFontDatabase::families()); }

void InstallFontSubstitutions() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const TFaceSubstitute& s : FaceTable) {
    QStringList faces;
    for (const QString& face : QString::fromUtf8(s.installed).split(','))
      if (Installed(face)) faces << face;
    faces << QString::fromLatin1(FallbackFace);
    QFont::insertSubstitutions(QString::fromUtf8(s.windowsFace), faces);
  }
}

QFont PixelFont(const QString& windowsFace, int cellHeight, bool bold) {
  QFont font(ResolveFontFace(windowsFace));
  const int height = std::max(1, cellHeight);
  font.setPixelSize(height);
  font.setBold(bold);
  // A Windows font of height h has cells (ascent plus descent) h pixels high; shrink the em size
  // until the face's line height fits in h.
  for (int size = height; size > 1; --size) {
    font.setPixelSize(size);
    if (QFontMetrics(font).height() <= height) break;
  }
  return font;
}

}  // namespace platform
