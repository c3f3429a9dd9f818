// The four transfer windows offscreen: what they show from the settings, and clicks at their
// controls' places that reach the simulated board; their screenshots in Korean and English.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "TransferTestSupport.h"
#include "lang/KeyLists.h"
#include "link/BoardLink.h"
#include "platform/FontSubstitution.h"
#include "registry/BoardIdentity.h"
#include "transfer/ui/FormFirmware.h"
#include "transfer/ui/FormFont.h"
#include "transfer/ui/FormKELMFileList.h"
#include "transfer/ui/FormKELMImage.h"
#include "support/Faults.h"

namespace {

void Click(QWidget* w) {
  ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void ClickLine(QListWidget* list, int row, bool onBox) {
  const QRect r = list->visualItemRect(list->item(row));
  const QPoint at = onBox ? QPoint(r.left() + r.height() / 2, r.center().y()) : QPoint(r.right() - 10, r.center().y());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

QByteArray FontFile(qint64 size) {
  QByteArray bytes(static_cast<qsizetype>(size), '\0');
  for (qsizetype i = 16; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 5);
  return bytes;
}

class TransferWindowsTest : public TTransferTest {
 protected:
  void SetUp() override {
    TTransferTest::SetUp();
    UseLanguage("english");
    sim.config.specDepth = 24;
  }
  void UseLanguage(const QString& language) {
    services.texts.clear();
    for (const lang::TKeyRef& k : lang::LoaderKeys(lang::BranchOfLanguage(language)))
      services.texts.insert(QString::fromLatin1(k.entry).trimmed(), QString::fromUtf8(k.text));
  }
  void UseSignList() {
    UseGroup(1);
    SetFieldText(signs[0].SignName, "Lobby");
  }
  // Something for each of the font, list and firmware windows to send: one English font row, a
  // background list of one picture, a firmware image of three blocks.
  void SetUpFontListAndFirmware() {
    WriteFile("Sys/Font/eng.fnt", FontFile(16 + 2048));
    transfer.FontFileNames[0][0] = PathOf("Sys/Font/eng.fnt");
    SetFontKinds({fkEnglish, fkDisabled, fkDisabled});
    WriteImage("Data/Image/pic.png", 96, 32, Qt::green);
    workspace->Settings.BackgroundListPath = SetSchedule({MakeItem(1, kindGraphic, "pic.png")}, "Back.bgp");
    QByteArray image(3000, '\x11');
    image.replace(516, 4, "KELM");
    WriteFile("Firmware/new.bin", image);
    transfer.LastFirmwarePathFile = PathOf("Firmware/new.bin");
  }
};

// ---------------------------------------------------------------- background lists

TEST_F(TransferWindowsTest, TheListWindowShowsTheStoredListAndSendsIt) {
  WriteImage("Data/Image/pic.png", 96, 32, Qt::green);
  TScheduleItem picture = MakeItem(1, kindGraphic, "pic.png");
  picture.HoldTime = 2;
  workspace->Settings.BackgroundListPath = SetSchedule({picture}, "Back.bgp");
  TFormKELMImage window(Context());
  window.show();
  EXPECT_EQ(window.eBlockImg->text(), PathOf("Data/Playlist/Back.bgp"));
  EXPECT_FALSE(window.eBlockAni->isVisible());
  EXPECT_FALSE(window.BtnSend2->isVisible());
  EXPECT_FALSE(window.CBDisplay->isVisible());
  EXPECT_EQ(window.cbADCycle->count(), 4);

  Click(window.BtnSend);
  EXPECT_GT(sim.Received(0x99), 0);
  EXPECT_GT(sim.Received(0x9A), 0);
  EXPECT_TRUE(window.body->isEnabled());

  // The file choice: the list folder, the background filter; the chosen list is stored.
  transferHost.chosenFile = PathOf("Data/Playlist/Other.bgp");
  Click(window.sbBIPath);
  ASSERT_EQ(transferHost.requests.size(), 1u);
  EXPECT_EQ(transferHost.requests[0].folder, PathOf("Data/Playlist"));
  EXPECT_TRUE(transferHost.requests[0].filter.endsWith("|*.bgp"));
  EXPECT_EQ(transferHost.requests[0].fileName, PathOf("Data/Playlist/Back.bgp"));
  EXPECT_EQ(window.eBlockImg->text(), transferHost.chosenFile);
  EXPECT_EQ(workspace->Settings.BackgroundListPath, transferHost.chosenFile);
  Click(window.BitBtnOk);
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

// Send takes the list the window shows: one typed into the field goes, not the stored one; a
// list that is not there (the stored default missing, so the field is empty, or a typed name
// that names nothing) gets a box naming it, and the board gets nothing, not the open schedule.
TEST_F(TransferWindowsTest, TheListWindowSendsTheListItShowsAndNamesOneThatIsNotThere) {
  WriteImage("Data/Image/pic.png", 96, 32, Qt::green);
  WriteImage("Data/Image/open.png", 96, 32, Qt::blue);
  SetSchedule({MakeItem(1, kindGraphic, "pic.png")}, "Typed.bgp");
  SetSchedule({MakeItem(1, kindGraphic, "open.png")}, "Open.pla");  // the main window's list
  workspace->Settings.BackgroundListPath = "BlockImg.bgp";         // the stored default, not there
  {
    TFormKELMImage window(Context());
    window.show();
    EXPECT_TRUE(window.eBlockImg->text().isEmpty());
    Click(window.BtnSend);
    EXPECT_TRUE(sim.received.empty());
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].message, "\r\nBlockImg.bgp No file found.\r\n");
    EXPECT_FALSE(services.Logged("[OK]"));
    EXPECT_TRUE(window.body->isEnabled());

    services.boxes.clear();
    window.eBlockImg->setFocus();
    QTest::keyClicks(window.eBlockImg, PathOf("Data/Playlist/Nothing.bgp"));
    Click(window.BtnSend);
    EXPECT_TRUE(sim.received.empty());
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].message, "\r\nNothing.bgp No file found.\r\n");

    services.boxes.clear();
    window.eBlockImg->clear();
    QTest::keyClicks(window.eBlockImg, PathOf("Data/Playlist/Typed.bgp"));
    Click(window.BtnSend);
    ExpectNoBoxes();
    EXPECT_EQ(sim.files.count("pic.img"), 1u);
    EXPECT_EQ(sim.files.count("open.img"), 0u);
  }
}

TEST_F(TransferWindowsTest, InSignListModeTheTargetComboIsShown) {
  UseSignList();
  TFormKELMImage window(Context());
  window.show();
  EXPECT_TRUE(window.CBDisplay->isVisible());
  EXPECT_EQ(window.CBDisplay->count(), 2);  // the group, then the sign
  EXPECT_EQ(window.CBDisplay->itemText(1), "Lobby");
  EXPECT_EQ(window.CBDisplay->currentIndex(), 0);
}

// ---------------------------------------------------------------- fonts

class FontWindowTest : public TransferWindowsTest {
 protected:
  void SetUp() override {
    TransferWindowsTest::SetUp();
    WriteFile("Sys/Font/eng.fnt", FontFile(16 + 2048));
    transfer.FontFileNames[0][0] = PathOf("Sys/Font/eng.fnt");
    SetFontKinds({fkEnglish, fkJohab, fkHangul});
    transfer.FontNames[0][0] = "DejaVu Sans";
  }
};

TEST_F(FontWindowTest, TheRowsComeFromTheSettings) {
  TFormFont window(Context());
  window.show();
  EXPECT_EQ(window.eFont[0][0]->text(), PathOf("Sys/Font/eng.fnt"));
  EXPECT_TRUE(window.eFont[0][1]->text().isEmpty());  // its file is not there
  EXPECT_EQ(window.cbFontKind[1]->currentIndex(), fkJohab);
  EXPECT_EQ(window.cbFontKind[2]->count(), 8);
  EXPECT_FALSE(window.cbFontKind[0]->isEnabled());
  EXPECT_FALSE(window.eFont[1][0]->isVisible());
  EXPECT_FALSE(window.cWFont[0]->isVisible());  // not a KELM-G board
  EXPECT_EQ(window.BtnSend->text(), "Send");
}

TEST_F(FontWindowTest, AKelmGBoardOffersFacesAndATickDisablesTheRowsFile) {
  link->board.VerInfo1 = "[KELM-G]";
  TFormFont window(Context());
  window.show();
  ASSERT_TRUE(window.cWFont[0]->isVisible());
  EXPECT_FALSE(window.cbWFont1[0]->isEnabled());
  Click(window.cWFont[1]);
  EXPECT_TRUE(window.cWFont[1]->isChecked());
  EXPECT_FALSE(window.eFont[0][1]->isEnabled());
  EXPECT_FALSE(window.cbFontKind[1]->isEnabled());
  EXPECT_TRUE(window.cbWFont1[1]->isEnabled());
  Click(window.BitBtnOk);
  EXPECT_TRUE(transfer.FontCheck[1]);
  EXPECT_FALSE(transfer.FontCheck[0]);
}

// A Ver. Read of a KELM-G board (its version query), the three face ticks, then a KELM-H board
// behind the same address, whose spec reply names no model, and Send: the KELM-H board takes the
// font file and no faces, and nothing says a face went.
TEST_F(FontWindowTest, AfterAKelmGBoardWasReadAKelmHBoardBehindTheAddressTakesItsFont) {
  const auto boards = SwappedBoards(true);
  boards->relay.SwitchTo(boards->first);
  ASSERT_TRUE(link->OpenSingleBoardLink());
  TBoardContext read;
  read.linkKind = ckTcpClient;
  ASSERT_TRUE(AskBoardVersion(*link, services, read, "", false).confirmed);
  link->CloseBoardLink(ckTcpClient);
  boards->relay.SwitchTo(boards->second);
  TFormFont window(Context());
  window.show();
  for (QCheckBox* tick : window.cWFont) Click(tick);
  services.log.clear();
  Click(window.BtnSend);
  EXPECT_EQ(boards->second.Received(0x81), 0);
  EXPECT_EQ(boards->second.Received(0x98), 2);
  EXPECT_EQ(boards->second.files.count("fontSummary"), 1u);
  EXPECT_FALSE(services.Logged("Window Font"));
  EXPECT_TRUE(services.Logged("1 of 1 boards done"));
  EXPECT_TRUE(boards->first.received.size() == 1 && boards->first.received[0].command == 0x6F);
}

// The face lists hold bare family names (no foundry tags, each once); the stored Windows faces
// find their installed faces through the platform's face table, and 0x81 carries those names.
TEST_F(FontWindowTest, AKelmGBoardGetsBareFaceNamesAndTheStoredFacesFoundThroughTheTable) {
  sim.config.specTextForm = true;  // the spec reply names the model
  SetSimModel(sim.config, "KELM-G");
  link->board.VerInfo1 = "[KELM-G]";
  transfer.FontNames[0] = {"MS Gothic", QString::fromUtf8("바탕체"), QString()};
  transfer.FontCheck = {true, true, true};
  TFormFont window(Context());
  window.show();
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    QSet<QString> seen;
    for (int i = 0; i < window.cbWFont1[r]->count(); ++i) {
      const QString face = window.cbWFont1[r]->itemText(i);
      EXPECT_FALSE(face.contains('[')) << face.toStdString();
      EXPECT_FALSE(seen.contains(face)) << face.toStdString();
      seen.insert(face);
    }
    EXPECT_EQ(window.cbWFont1[r]->currentText(), platform::ResolveFontFace(transfer.FontNames[0][r]));
  }
  EXPECT_EQ(window.cbWFont1[0]->currentText(), "NanumGothicCoding");
  EXPECT_EQ(window.cbWFont1[1]->currentText(), "NanumMyeongjo");
  Click(window.BtnSend);
  ASSERT_EQ(sim.Received(0x81), 1);
  const QByteArray payload = sim.files.at("fontFaces");
  for (int r = 0; r < 3; ++r) {
    const QByteArray name = window.cbWFont1[r]->currentText().toLatin1();
    EXPECT_EQ(payload.mid(50 * r, 50), name + QByteArray(50 - name.size(), '\0')) << r;
  }
}

TEST_F(FontWindowTest, ChoosingJohabBesideAUnicodeRowClearsTheOther) {
  SetFontKinds({fkEnglish, fkUser, fkHangul});
  TFormFont window(Context());
  window.show();
  window.cbFontKind[1]->setFocus();
  QTest::keyClick(window.cbFontKind[1], Qt::Key_Up);  // user font -> Johab
  EXPECT_EQ(window.cbFontKind[1]->currentIndex(), fkJohab);
  EXPECT_EQ(window.cbFontKind[2]->currentIndex(), fkDisabled);
  window.cbFontKind[2]->setFocus();
  for (int i = 0; i < fkJapanese; ++i) QTest::keyClick(window.cbFontKind[2], Qt::Key_Down);
  EXPECT_EQ(window.cbFontKind[2]->currentIndex(), fkJapanese);
  EXPECT_EQ(window.cbFontKind[1]->currentIndex(), fkDisabled);
}

// Nothing chosen to send (no row names a font file, no face ticked): Send refuses at once with a
// box, before any board is walked.
TEST_F(FontWindowTest, SendWithNothingChosenRefusesAtOnce) {
  UseSignList();
  transfer.FontFileNames = {};
  TFormFont window(Context());
  window.show();
  ASSERT_TRUE(window.eFont[0][0]->text().isEmpty());
  Click(window.BtnSend);
  EXPECT_TRUE(sim.received.empty());
  EXPECT_EQ(sim.tcpConnections, 0);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].message, "\r\n" + services.UiText("TransferNoFontChosen") + "\r\n");
  EXPECT_NE(services.UiText("TransferNoFontChosen"), "TransferNoFontChosen");
  EXPECT_TRUE(window.body->isEnabled());
  // A face ticked for a KELM-G board is something to send.
  services.boxes.clear();
  link->board.VerInfo1 = "[KELM-G]";
  sim.config.specTextForm = true;
  SetSimModel(sim.config, "KELM-G");
  TFormFont faces(Context());
  faces.show();
  Click(faces.cWFont[0]);
  Click(faces.BtnSend);
  EXPECT_TRUE(services.boxes.empty());
  EXPECT_EQ(sim.Received(0x81), 1);
  EXPECT_EQ(sim.Received(0x98), 0);
}

TEST_F(FontWindowTest, SendAndTheFileChoice) {
  SetFontKinds({fkEnglish, fkDisabled, fkDisabled});
  TFormFont window(Context());
  window.show();
  Click(window.BtnSend);
  EXPECT_EQ(sim.Received(0x98), 2);
  EXPECT_EQ(sim.Received(0x4D), 1);
  transferHost.chosenFile = PathOf("Sys/Font/other.fnt");
  Click(window.sbPathFont[0][2]);
  ASSERT_EQ(transferHost.requests.size(), 1u);
  EXPECT_EQ(transferHost.requests[0].defaultSuffix, "fnt");
  EXPECT_EQ(window.eFont[0][2]->text(), transferHost.chosenFile);
  EXPECT_EQ(transfer.FontFileNames[0][2], transferHost.chosenFile);
}

// ---------------------------------------------------------------- firmware

TEST_F(TransferWindowsTest, TheFirmwareWindowReadsTheFileChecksTheBoardAndSends) {
  QByteArray image(3000, '\x11');
  image.replace(516, 4, "KELM");
  image[515] = 7;
  image.replace(533, 8, " V6.60 X");
  WriteFile("Firmware/new.bin", image);
  TFormFirmware window(Context());
  window.show();
  EXPECT_FALSE(window.DataTransfer->isEnabled());
  EXPECT_FALSE(window.BUSBDrive->isVisible());
  transferHost.chosenFile = PathOf("Firmware/new.bin");
  Click(window.FileOpen);
  EXPECT_EQ(window.FirmwareLayout, 2);
  EXPECT_EQ(window.FirmwareFileVersion, 7);
  EXPECT_TRUE(window.Label2->text().startsWith("<007> KELM"));
  EXPECT_TRUE(window.Label2->text().contains("\r\nV6.60"));
  EXPECT_EQ(transfer.LastFirmwarePathFile, transferHost.chosenFile);

  Click(window.BVerCheck);
  EXPECT_TRUE(window.DataTransfer->isEnabled());
  EXPECT_TRUE(window.Label1->text().startsWith("KELM-H_02x12"));
  Click(window.DataTransfer);
  EXPECT_EQ(sim.Received(0x9F), 3);

  // An empty file is named where the main window shows file messages; nothing else changes.
  WriteFile("Firmware/empty.bin", QByteArray());
  transferHost.chosenFile = PathOf("Firmware/empty.bin");
  Click(window.FileOpen);
  ASSERT_EQ(transferHost.statusTexts.size(), 1);
  EXPECT_TRUE(transferHost.statusTexts[0].startsWith("empty.bin "));
  EXPECT_EQ(transfer.LastFirmwarePathFile, PathOf("Firmware/new.bin"));
}

// A firmware path typed into the field is the one Send takes (it used to send the stored one, or
// say "No file found." for a typed file that is there); a typed path that names nothing is named.
TEST_F(TransferWindowsTest, TheFirmwareWindowSendsThePathTypedIntoItsField) {
  QByteArray stored(3000, '\x11');
  stored.replace(516, 4, "KELM");
  WriteFile("Firmware/stored.bin", stored);
  QByteArray typed(2000, '\x22');
  typed.replace(516, 4, "KELM");
  WriteFile("Firmware/typed.bin", typed);
  transfer.LastFirmwarePathFile = PathOf("Firmware/stored.bin");
  TFormFirmware window(Context());
  window.show();
  Click(window.BVerCheck);
  ASSERT_TRUE(window.DataTransfer->isEnabled());
  window.ePath->selectAll();
  QTest::keyClicks(window.ePath, PathOf("Firmware/typed.bin"));
  ASSERT_EQ(window.ePath->text(), PathOf("Firmware/typed.bin"));
  Click(window.DataTransfer);
  ExpectNoBoxes();
  const std::vector<TSimRequest> blocks = RequestsOf(sim, 0x9F);
  ASSERT_EQ(blocks.size(), 2u);  // 2000 bytes, not the stored 3000
  EXPECT_GT(std::count(blocks[0].data.begin(), blocks[0].data.end(), 0x22), 500);
  EXPECT_TRUE(services.Logged("typed.bin"));

  sim.received.clear();
  window.ePath->selectAll();
  QTest::keyClicks(window.ePath, PathOf("Firmware/nothing.bin"));
  Click(window.DataTransfer);
  EXPECT_TRUE(RequestsOf(sim, 0x9F).empty());
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].message.contains("nothing.bin " + services.UiText("Message06")))
      << services.boxes[0].message.toStdString();
}

// The window shows the stored firmware's information when it opens: only that block is read,
// not the whole file (1 GiB here, too large to send, as its send then says).
TEST_F(TransferWindowsTest, TheFirmwareWindowReadsOnlyTheInformationOfTheStoredFile) {
  const QString path = PathOf("Firmware/huge.bin");
  if (!MakeSparseFile(path, qint64(1) << 30)) GTEST_SKIP() << "no sparse file here";
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(515);
    file.write(QByteArray("\x09KELM-H V6.70", 13));
  }
  transfer.LastFirmwarePathFile = path;
  const qint64 before = BytesReadSoFar();
  if (before < 0) GTEST_SKIP() << "the system does not count the bytes read";
  TFormFirmware window(Context());
  EXPECT_LT(BytesReadSoFar() - before, qint64(16) << 20) << "the window read the whole file";
  EXPECT_EQ(window.FirmwareFileVersion, 9);
  EXPECT_TRUE(window.Label2->text().contains("KELM-H"));
}

TEST_F(TransferWindowsTest, InDriveModeTheFirmwareGoesToTheDrive) {
  link->settings.LinkMode = 2;
  TFormFirmware window(Context());
  window.show();
  EXPECT_TRUE(window.BUSBDrive->isVisible());
  EXPECT_FALSE(window.DataTransfer->isVisible());
}

// ---------------------------------------------------------------- walks over a group

// Font, list and firmware to a group of three signs, the second not there: each progress window
// names the board it serves with its place among the three, and each walk ends with one red line
// counting them (the firmware's its own).
TEST_F(TransferWindowsTest, GroupWalksCountTheirBoardsInTheProgressAndAtTheEnd) {
  UseGroup(3);
  for (int i : {0, 2}) Board(i).config.specDepth = 24;
  Board(1).CloseAll();
  TProgressShown shown;
  link->SetTransferProgressFactory(RecordingProgressFactory(services, shown));
  SetUpFontListAndFirmware();
  const QString sign = services.UiText("FormSignInputLabel3");
  const auto expectCounted = [&](const char* what, const QString& summary) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(shown.signs.contains(sign + " Board1 (board 1 of 3)")) << shown.signs.join(" | ").toStdString();
    EXPECT_TRUE(shown.signs.contains(sign + " Board3 (board 3 of 3)")) << shown.signs.join(" | ").toStdString();
    ASSERT_FALSE(services.log.empty());
    EXPECT_EQ(services.log.back().message, summary);
    EXPECT_EQ(services.log.back().colour, clRed);
    shown = {};
    services.log.clear();
  };
  {
    TFormFont window(Context());
    window.show();
    Click(window.BtnSend);
  }
  expectCounted("font", services.UiText("LogMessage53") + " : 2 of 3 boards done");
  {
    TFormKELMImage window(Context());
    window.show();
    Click(window.BtnSend);
  }
  expectCounted("list", "Back.bgp : 2 of 3 boards done");
  {
    TFormFirmware window(Context());
    window.show();
    Click(window.BVerCheck);  // the group's first sign is asked
    ASSERT_TRUE(window.DataTransfer->isEnabled());
    services.log.clear();
    Click(window.DataTransfer);
  }
  expectCounted("firmware", services.UiText("TransferFirmwareEnd")
                                .arg("new.bin " + services.UiText("Message30"))
                                .arg(2)
                                .arg(3));
}

// ---------------------------------------------------------------- newer firmware

// A board whose spec reply reports firmware above 6.6 takes the font and the background list in
// windows of blocks, through the windows' own buttons; at 6.60 every block waits for its reply.
// The firmware image always goes block by block. Whichever way, what the board put together is
// the font data, the list's picture and the image as sent; once the board has told its version,
// the spec requests name the window of 4 blocks (both versions are above 6.3).
TEST_F(TransferWindowsTest, ABoardAbove66TakesFontsAndListsInWindows) {
  SetUpFontListAndFirmware();
  const QByteArray font = ReadFile("Sys/Font/eng.fnt");
  const QByteArray image = ReadFile("Firmware/new.bin");
  const auto specWindows = [&] {
    const std::vector<TSimRequest> specs = RequestsOf(sim, 0x6B);
    EXPECT_FALSE(specs.empty());
    for (const TSimRequest& r : specs) EXPECT_TRUE(r.data.size() == 6 && r.data[5] == 4);
  };
  link->settings.ImageSendingBlockCount = 4;
  sim.config.windowSize = 4;
  sim.config.specTextForm = true;
  for (const char* version : {"6.70", "6.60"}) {
    SCOPED_TRACE(version);
    ASSERT_TRUE(SetSimFirmware(sim.config, version));
    const bool windows = QString(version) == "6.70";
    const auto windowed = [&](uint8_t command) {
      int n = 0, all = 0;
      for (const TSimRequest& r : RequestsOf(sim, command)) {
        n += r.windowed;
        ++all;
      }
      EXPECT_GT(all, 0) << std::hex << int(command);
      return n == all;
    };
    sim.received.clear();
    {
      TFormFont window(Context());
      window.show();
      Click(window.BtnSend);
    }
    EXPECT_TRUE(link->board.VerInfo2.contains(QString(" V") + version)) << link->board.VerInfo2.toStdString();
    EXPECT_EQ(windowed(0x98), windows);
    EXPECT_EQ(sim.Received(0x4D), 1);
    EXPECT_EQ(StoredPrefix(sim, "font", font.size() - 16), font.mid(16));
    sim.received.clear();
    sim.files.clear();
    {
      TFormKELMImage window(Context());
      window.show();
      Click(window.BtnSend);
    }
    EXPECT_EQ(windowed(0x9A), windows);
    EXPECT_GT(sim.Received(0x99), 0);
    const QByteArray picture = ReadFile("Memory/Write/pic.img");
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_EQ(StoredPrefix(sim, "pic.img", picture.size()), picture);
    EXPECT_EQ(quint8(sim.files.at("schedule99").at(9)), 1);  // the one picture in the board's list
    specWindows();
    sim.received.clear();
    sim.files.clear();
    {
      TFormFirmware window(Context());
      window.show();
      Click(window.BVerCheck);
      EXPECT_TRUE(window.Label1->text().contains(QString(" V") + version)) << window.Label1->text().toStdString();
      Click(window.DataTransfer);
    }
    EXPECT_EQ(sim.Received(0x9F), 3);
    for (const TSimRequest& r : RequestsOf(sim, 0x9F)) EXPECT_FALSE(r.windowed);
    // The block count is written into the information block's first two bytes; the rest as read.
    const QByteArray stored = StoredPrefix(sim, "firmware", image.size());
    EXPECT_EQ(stored.left(512), image.left(512));
    EXPECT_EQ(stored.mid(512, 2), QByteArray::fromHex("0300"));
    EXPECT_EQ(stored.mid(514), image.mid(514));
    specWindows();
  }
}

// ---------------------------------------------------------------- the controller's files

TEST_F(TransferWindowsTest, TheFileListWindowListsTicksAndDeletes) {
  for (const char* name : {"a.img", "b.img", "c.img"}) sim.storedFiles[name] = QByteArray(100, 'x');
  TFormKELMFileList window(Context());
  window.show();
  EXPECT_FALSE(window.sbSendFile->isEnabled());
  Click(window.sbReadList);
  ASSERT_EQ(window.CheckListBoxFile->count(), 3);
  EXPECT_TRUE(window.sbSendFile->isEnabled());
  EXPECT_TRUE(window.sbKELMOpen->isEnabled());

  ClickLine(window.CheckListBoxFile, 1, false);  // on the name
  EXPECT_EQ(window.CheckListBoxFile->item(1)->checkState(), Qt::Checked);
  ClickLine(window.CheckListBoxFile, 1, true);   // on its box: once, not twice
  EXPECT_EQ(window.CheckListBoxFile->item(1)->checkState(), Qt::Unchecked);
  Click(window.rbAll);
  EXPECT_EQ(window.TickedLines().size(), 3u);
  Click(window.rbUnAll);
  EXPECT_TRUE(window.TickedLines().empty());

  ClickLine(window.CheckListBoxFile, 0, false);
  Click(window.sbDelFile);
  EXPECT_EQ(sim.storedFiles.count("a.img"), 0u);
  EXPECT_EQ(sim.storedFiles.size(), 2u);
  // The lines are the board's list after the delete.
  ASSERT_EQ(window.CheckListBoxFile->count(), 2);
  EXPECT_EQ(window.CheckListBoxFile->item(0)->text(), "b.img");
  EXPECT_TRUE(window.sbSendFile->isEnabled());

  // A listing that fails keeps the lines, and the other buttons wait for a good one.
  sim.config.silent = true;
  Click(window.sbReadList);
  EXPECT_EQ(window.CheckListBoxFile->count(), 2);
  EXPECT_FALSE(window.sbSendFile->isEnabled());
  EXPECT_TRUE(window.sbReadList->isEnabled());
}

// A delete whose list read afterwards does not come keeps the lines, and every button comes back.
TEST_F(TransferWindowsTest, TheFileListWindowsButtonsComeBackAfterADeleteWhoseListFails) {
  for (const char* name : {"a.img", "b.img"}) sim.storedFiles[name] = QByteArray(100, 'x');
  TFormKELMFileList window(Context());
  window.show();
  Click(window.sbReadList);
  ASSERT_EQ(window.CheckListBoxFile->count(), 2);
  ClickLine(window.CheckListBoxFile, 0, false);
  sim.config.muted.insert(0x62);  // the list after the delete never comes
  Click(window.sbDelFile);
  EXPECT_EQ(sim.storedFiles.count("a.img"), 0u);
  EXPECT_EQ(window.CheckListBoxFile->count(), 2);
  for (QPushButton* b : {window.sbReadList, window.sbSendFile, window.sbDelFile, window.sbKELMDown, window.sbKELMOpen})
    EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
  EXPECT_TRUE(window.body->isEnabled());
}

// Escape while a fetch runs stops the fetch as the progress window's Cancel does (the board shows
// again) and then closes the window; the fetched file is not taken half.
TEST_F(TransferWindowsTest, EscapeDuringAFetchCancelsItThenClosesTheWindow) {
  sim.storedFiles["big.img"] = QByteArray(8 * 1024, 'b');
  TFormKELMFileList window(Context());
  window.show();
  Click(window.sbReadList);
  ASSERT_EQ(window.CheckListBoxFile->count(), 1);
  ClickLine(window.CheckListBoxFile, 0, false);
  int asked = 0;
  sim.SetHandler(0x63, [&](TBoardSim& board, const TSimRequest& r) {
    if (++asked == 2) QTimer::singleShot(0, &window, [&] { QTest::keyClick(&window, Qt::Key_Escape); });
    return BoardSimCommandTable().at(0x63)(board, r);
  });
  Click(window.sbSendFile);
  EXPECT_LT(sim.Received(0x63), 8);  // cancelled before the last block
  const std::vector<TSimRequest> display = RequestsOf(sim, 0x45);
  ASSERT_FALSE(display.empty());
  EXPECT_EQ(display.back().data, std::vector<uint8_t>{1});
  EXPECT_FALSE(QFileInfo::exists(PathOf("KELM/big.img")));
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Rejected);
  // Escape when nothing runs closes it at once, as before.
  window.show();
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

// "Open KELM Playlist" on a board list written without file names (a board without SD memory
// keeps none): nothing can be matched to it, and a box says so instead of nothing happening.
TEST_F(TransferWindowsTest, OpeningABoardListWithoutFileNamesSaysWhy) {
  QByteArray list(14, '\0');
  list[8] = 2;
  list[10] = 0x01;
  for (int i = 0; i < 2; ++i) {
    QByteArray record(25, '\0');
    record[5] = 0x02;
    record[14] = 20;
    list += record;
  }
  sim.storedFiles["main_000.pla"] = list;
  sim.storedFiles["pic.img"] = QByteArray(100, 'p');
  TFormKELMFileList window(Context());
  window.show();
  Click(window.sbReadList);
  Click(window.sbKELMDown);
  ASSERT_EQ(window.Files().DisplayRecords.size(), 2u);
  services.boxes.clear();
  Click(window.sbKELMOpen);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].message, "\r\n" + services.UiText("TransferListWithoutNames").arg("main_000.pla") + "\r\n");
  EXPECT_NE(services.UiText("TransferListWithoutNames"), "TransferListWithoutNames");
  EXPECT_FALSE(QFileInfo::exists(PathOf("Data/Playlist/ReadSch.pla")));
  EXPECT_EQ(transferHost.scheduleQuestions, 0);
}

// Eighteen of twenty lines ticked: all eighteen go (in two requests; only the first 13 went, with
// no message), and the window then lists the two the board still holds.
TEST_F(TransferWindowsTest, TheFileListWindowDeletesEveryTickedFile) {
  for (int i = 0; i < 20; ++i) sim.storedFiles[QString("f%1.img").arg(i, 2, 10, QChar('0'))] = QByteArray(10, 'x');
  TFormKELMFileList window(Context());
  window.show();
  Click(window.sbReadList);
  ASSERT_EQ(window.CheckListBoxFile->count(), 20);
  Click(window.rbAll);
  window.CheckListBoxFile->scrollToItem(window.CheckListBoxFile->item(19));
  for (int row : {18, 19}) ClickLine(window.CheckListBoxFile, row, true);
  ASSERT_EQ(window.TickedLines().size(), 18u);
  sim.received.clear();
  Click(window.sbDelFile);
  EXPECT_EQ(sim.Received(0x64), 2);
  ASSERT_EQ(sim.storedFiles.size(), 2u);
  EXPECT_EQ(sim.storedFiles.begin()->first, "f18.img");
  ASSERT_EQ(window.CheckListBoxFile->count(), 2);
  EXPECT_EQ(window.CheckListBoxFile->item(0)->text(), "f18.img");
  EXPECT_EQ(window.CheckListBoxFile->item(1)->text(), "f19.img");
  EXPECT_EQ(window.Lines()[1].entry, 1);
  EXPECT_FALSE(services.Logged("not deleted"));
  const QString dir = qEnvironmentVariable("VT_SCREENSHOT_DIR");
  if (!dir.isEmpty()) {
    EXPECT_TRUE(window.grab().save(dir + "/transfer-kelmfilelist-after-delete.png"));
  }
}

// ---------------------------------------------------------------- screenshots

TEST_F(TransferWindowsTest, ScreenshotsOfTheFourWindows) {
  const QString dir = qEnvironmentVariable("VT_SCREENSHOT_DIR", folder_);
  UseSignList();
  link->board.VerInfo1 = "[KELM-G]";
  WriteFile("Sys/Font/QKZ-ENG08x16-Gothic.fnt", FontFile(16 + 2048));
  transfer.FontFileNames[0][0] = PathOf("Sys/Font/QKZ-ENG08x16-Gothic.fnt");
  QByteArray image(3000, '\0');
  image[515] = 12;
  image.replace(516, 17, QByteArray("KELM-H V6.60 ").leftJustified(17, '\0'));
  image.replace(533, 27, QByteArray("LED board 2024-01-01").leftJustified(27, '\0'));
  WriteFile("Data/Playlist/Back.bgp", ScheduleFileBytes({MakeItem(1, kindGraphic, "pic.png")}));
  workspace->Settings.BackgroundListPath = PathOf("Data/Playlist/Back.bgp");
  WriteFile("Firmware/board.bin", image);
  transfer.LastFirmwarePathFile = PathOf("Firmware/board.bin");
  for (const char* name : {"main_000.pla", "pic.img", "clip.frm"}) sim.storedFiles[name] = QByteArray(10, 'x');
  for (const QString language : {"korea", "english"}) {
    UseLanguage(language);
    TFormKELMImage list(Context());
    TFormFont font(Context());
    TFormFirmware firmware(Context());
    firmware.Label1->setText("KELM-H_02x12 V6.52\r\n2024-01-01");
    TFormKELMFileList files(Context());
    for (QDialog* w : std::initializer_list<QDialog*>{&list, &font, &firmware, &files}) w->show();
    Click(files.sbReadList);
    ClickLine(files.CheckListBoxFile, 0, false);
    QTest::qWait(100);
    const std::pair<QDialog*, const char*> shots[] = {
        {&list, "kelmimage"}, {&font, "font"}, {&firmware, "firmware"}, {&files, "kelmfilelist"}};
    for (const auto& [w, name] : shots) {
      const QString path = dir + "/transfer-" + name + "-" + language + ".png";
      ASSERT_TRUE(w->grab().save(path)) << path.toStdString();
      const QImage shot(path);
      ASSERT_FALSE(shot.isNull());
      QSet<QRgb> colours;
      for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
      EXPECT_GT(colours.size(), 4) << name;
      // Every caption fits its control.
      for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->text().isEmpty()) continue;
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << name << " " << b->text().toStdString();
      }
    }
  }
}

}  // namespace
