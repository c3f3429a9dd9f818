#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/Rtf.h"
#include "support/GarbageInput.h"

using namespace platform;

namespace {

struct TRun {
  QString text;
  QTextCharFormat format;
};

std::vector<TRun> Runs(const QTextDocument& doc) {
  std::vector<TRun> runs;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) runs.push_back({it.fragment().text(), it.fragment().charFormat()});
  return runs;
}

// What a Korean rich edit writes for a centred red bold line and a plain second line.
const char* const RichEditSample =
    "{\\rtf1\\ansi\\ansicpg949\\deff0\\deflang1033\\deflangfe1042{\\fonttbl{\\f0\\fnil\\fcharset129 "
    "\\'b1\\'bc\\'b8\\'b2;}{\\f1\\fnil\\fcharset0 Arial;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}\r\n"
    "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs32 "
    "\\'c7\\'d1\\'b1\\'db A\\par\r\n"
    "\\pard\\cf2\\b0\\i\\ul\\f1\\fs20 x\\{y\\}\\u3585?z\\ulnone\\par\r\n}\r\n";

}  // namespace

TEST(Rtf, ReadsWhatARichEditWrites) {
  QTextDocument doc;
  QString error;
  ASSERT_TRUE(ReadRtf(RichEditSample, doc, &error)) << error.toStdString();
  EXPECT_EQ(doc.blockCount(), 2);
  EXPECT_EQ(RichEditText(doc), QString::fromUtf8("한글 A\r\nx{y}\u0E01z"));
  EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(doc.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

  std::vector<TRun> runs = Runs(doc);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].format.fontFamilies().toStringList().value(0), QString::fromUtf8("굴림"));
  EXPECT_EQ(runs[0].format.fontPointSize(), 16.0);
  EXPECT_EQ(runs[0].format.fontWeight(), QFont::Bold);
  EXPECT_EQ(runs[0].format.foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(runs[1].format.fontFamilies().toStringList().value(0), "Arial");
  EXPECT_EQ(runs[1].format.fontPointSize(), 10.0);
  EXPECT_TRUE(runs[1].format.fontItalic());
  EXPECT_TRUE(runs[1].format.fontUnderline());
  EXPECT_EQ(runs[1].format.foreground().color(), QColor(0, 255, 0));
}

TEST(Rtf, RoundTripKeepsTextAndFormats) {
  QTextDocument original;
  ASSERT_TRUE(ReadRtf(RichEditSample, original));
  QByteArray written = WriteRtf(original);
  QTextDocument back;
  QString error;
  ASSERT_TRUE(ReadRtf(written, back, &error)) << error.toStdString() << "\n" << written.toStdString();
  EXPECT_EQ(RichEditText(back), RichEditText(original));
  std::vector<TRun> a = Runs(original), b = Runs(back);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].text, b[i].text);
    EXPECT_EQ(a[i].format.fontFamilies(), b[i].format.fontFamilies());
    EXPECT_EQ(a[i].format.fontPointSize(), b[i].format.fontPointSize());
    EXPECT_EQ(a[i].format.fontWeight(), b[i].format.fontWeight());
    EXPECT_EQ(a[i].format.fontItalic(), b[i].format.fontItalic());
    EXPECT_EQ(a[i].format.fontUnderline(), b[i].format.fontUnderline());
    EXPECT_EQ(a[i].format.foreground().color(), b[i].format.foreground().color());
  }
  for (QTextBlock x = original.begin(), y = back.begin(); x.isValid() && y.isValid(); x = x.next(), y = y.next())
    EXPECT_EQ(x.blockFormat().alignment() & Qt::AlignHorizontal_Mask, y.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
  // Written Hangul goes as code-page bytes, characters outside it as \uN.
  EXPECT_TRUE(written.contains("\\'c7\\'d1")) << written.toStdString();
  EXPECT_TRUE(written.contains("\\u3585?")) << written.toStdString();
}

TEST(Rtf, EmptyLinesAndTheClosingParagraphMark) {
  struct Case {
    const char* rtf;
    const char* text;
  } cases[] = {
      {"{\\rtf1 a\\par}", "a"},
      {"{\\rtf1 a\\par\\par}", "a\r\n"},
      {"{\\rtf1 a\\par\\par b\\par}", "a\r\n\r\nb"},
      {"{\\rtf1 a\\line b}", "a\u2028b"},
      {"{\\rtf1 {\\*\\unknown skipped}{\\stylesheet{x;}}kept}", "kept"},
      {"{\\rtf1\\uc2 \\u-21504\\'b0\\'a1!}", "\xEA\xB0\x80!"},
  };
  for (const Case& c : cases) {
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(c.rtf, doc)) << c.rtf;
    EXPECT_EQ(RichEditText(doc), QString::fromUtf8(c.text)) << c.rtf;
  }
}

TEST(Rtf, PlainBytesLoadAsCodePageText) {
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf(QByteArray("A\xC7\xD1\r\nB"), doc));
  EXPECT_EQ(RichEditText(doc), QString::fromUtf8("A한\r\nB"));
}

TEST(Rtf, UnbalancedGroupsAreReported) {
  for (const char* rtf : {"{\\rtf1 {\\b cut", "{\\rtf1 a}}", "{\\rtf1 \\'4"}) {
    QTextDocument doc;
    QString error;
    const bool ok = ReadRtf(rtf, doc, &error);
    EXPECT_EQ(ok, error.isEmpty()) << rtf;
    if (std::string(rtf) != "{\\rtf1 a}}") {
      EXPECT_FALSE(ok) << rtf;
    }
  }
}

// Blocks cut anywhere, random bytes, numbers out of every range, unknown table entries, bytes
// that are no code-page 949 text and very deep groups: read without harm, and a reader that
// says it succeeded has balanced groups.
TEST(Rtf, DamagedBlocksReadWithoutHarm) {
  const QByteArray sample(RichEditSample);
  std::vector<QByteArray> inputs;
  for (int cut = 0; cut < sample.size(); ++cut) inputs.push_back(sample.left(cut));
  for (const TGarbageCase& c : GarbageInputs(sample)) inputs.push_back(c.Bytes);
  for (const TGarbageCase& c : GarbageInputs()) inputs.push_back("{\\rtf1 " + c.Bytes + "}");
  inputs.push_back("{\\rtf1\\fs99999999999\\cf999\\f999\\red999 a\\u-99999999?\\u99999999?b}");
  inputs.push_back("{\\rtf1{\\colortbl;\\red99999\\green-5\\blue300;}\\cf1\\cf2\\cf-1\\fs-4\\fs0 x}");
  inputs.push_back("{\\rtf1 \\'ff\\'fe\\'80\\'c7\\'zz\\'\\'\\ \\}");
  inputs.push_back("{\\rtf1 \\" + QByteArray(5000, 'a') + " \\" + QByteArray(400, '9') + "}");
  inputs.push_back(QByteArray(100000, '{') + "\\rtf1 deep" + QByteArray(100000, '}'));
  inputs.push_back("{\\rtf1 " + QByteArray(100000, '{'));
  for (const QByteArray& rtf : inputs) {
    QTextDocument doc;
    QString error;
    const bool ok = ReadRtf(rtf, doc, &error);
    EXPECT_EQ(ok, error.isEmpty()) << rtf.left(80).toStdString();
    RichEditText(doc);
    WriteRtf(doc);
  }
}

// Text made to cost the reader work beyond its size: groups nested past what is kept, sizes no
// rich edit takes, and as many fonts as runs, each run of one character in a format of its own in
// one paragraph, within the largest file read. The groups closed take their formats with them;
// each run finds its font at once and is added without the paragraph laid out again.
TEST(Rtf, HostileTextCostsWorkInLineWithItsSize) {
  {
    QTextDocument doc;
    const QByteArray deep = "{\\rtf1 " + QByteArray(300, '{') + "\\b x" + QByteArray(300, '}') + "y}";
    ASSERT_TRUE(ReadRtf(deep, doc));
    EXPECT_EQ(RichEditText(doc), "xy");
    const std::vector<TRun> runs = Runs(doc);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].format.fontWeight(), QFont::Bold);
    EXPECT_EQ(runs[1].format.fontWeight(), QFont::Normal) << "the deep group's bold stayed after it closed";
  }
  {
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf("{\\rtf1\\fs99999999 a\\fs7 b}", doc));
    const std::vector<TRun> runs = Runs(doc);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].format.fontPointSize(), 1638.0);
    EXPECT_EQ(runs[1].format.fontPointSize(), 3.5);
  }
  {
    // A font number named twice takes its last name, as the rich edit's table does.
    constexpr int fonts = 40000;
    QByteArray rtf = "{\\rtf1{\\fonttbl{\\f7 First;}";
    for (int f = 0; f < fonts; ++f) rtf += "{\\f" + QByteArray::number(f) + " F;}";
    rtf += "{\\f7 Last;}}";
    for (int f = fonts - 1; f >= 0; --f) rtf += "\\f" + QByteArray::number(f) + (f % 2 ? " a" : " b");
    rtf += "}";
    ASSERT_LE(rtf.size(), 1 << 20);
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf, doc));
    EXPECT_EQ(RichEditText(doc).size(), fonts);
    bool lastName = false;
    for (const TRun& run : Runs(doc)) lastName = lastName || run.format.fontFamilies().toStringList().value(0) == "Last";
    EXPECT_TRUE(lastName);
  }
}
