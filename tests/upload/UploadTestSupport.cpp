/*
 * Builds the test bed for uploads: file bytes and images to send, a link and compiler wired to
 * simulated boards on loopback, and checks on what those boards received. The fixture creates its
 * objects in dependency order, and a test then points the link or the sign records at the
 * listening ports. The cancel helpers share one idea: a board's received list is the clock, so its
 * length tells which request is being handled. They run a walk once to learn its requests, then
 * again for each, pressing Cancel there.
 */
#include "UploadTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <QApplication>
#include <QPushButton>

#include "link/ui/FormTransfer.h"
#include "support/WindowMouse.h"
#include "render/BoardFileHeader.h"
#include "render/TextDataFile.h"

// The span only views the array's buffer, so bytes must outlive it and stay unmodified; a
// temporary array is gone once the calling statement ends.
std::span<const uint8_t> SpanOf(const QByteArray& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())};
}

// One page gives 32 + 256 + 3072 = 3360 bytes, all zero except the fields set here and the data
// from offset 288. form and count land at bytes 9 and 10 of the block that starts at 32.
QByteArray PageFile(int depth, int pages, quint8 form, quint8 count) {
  QByteArray bytes(32 + 256 + 96 * 32 * pages, '\0');
  bytes[0] = 1;
  bytes[1] = char(0xFD);
  bytes[2] = char(pages);
  bytes[8] = char(depth);
  bytes[32 + 9] = char(form);
  bytes[32 + 10] = char(count);
  // Position-dependent filler makes shifted or misplaced data show up: offset 288 gets the low
  // byte of 2016, which is 0xE0, and the pattern repeats only after 256 bytes.
  for (int i = 288; i < bytes.size(); ++i) bytes[i] = char(i * 7);
  return bytes;
}

testing::AssertionResult MessagesCleared(const TBoardSim& board, bool cleared, uint8_t before) {
  std::vector<int> commands;
  for (const TSimRequest& r : board.received) commands.push_back(r.command);
  // A command that never came yields the list's size, one past the last index, which the order
  // check below relies on.
  const auto first = [&](int command) { return std::find(commands.begin(), commands.end(), command) - commands.begin(); };
  const auto clears = std::count(commands.begin(), commands.end(), 0x4B);
  if (!cleared) return clears == 0 ? testing::AssertionSuccess() : testing::AssertionFailure() << "cleared";
  if (clears != 1) return testing::AssertionFailure() << clears << " clears";
  const auto at = first(0x4B);
  if (board.received[size_t(at)].data != std::vector<uint8_t>{0x80}) return testing::AssertionFailure() << "not all messages";
  // With 45, 4B and then before, the indexes 0, 1, 2 pass. A missing 0x45 counts as the size and
  // fails, while a missing before also counts as the size and so passes.
  if (first(0x45) > at || at > first(before)) return testing::AssertionFailure() << "out of order";
  return testing::AssertionSuccess();
}

QByteArray MovieFile(int frames, int size, int width, int height, int depth) {
  render::TBoardFileHeader header = render::TBoardFileHeader::ForFrames(frames, width, height, depth);
  QByteArray bytes = header.Serialize();
  while (bytes.size() < size) bytes.append(char(bytes.size() * 13));
  // Cuts a header longer than the wanted size, but never to fewer than 16 bytes: size 10 still
  // asks for 16.
  return bytes.left(std::max<int>(size, 16));
}

void PressCancel(TBoardLink& link) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<TFormTransfer*>(widget);
    // Progress windows that exist but are hidden are passed over, so the click reaches the one the
    // operator would see.
    if (!window || !window->isVisible()) continue;
    testmouse::Click(window->BCancel, window->BCancel->rect().center());
    return;
  }
  link.CancelByOperator();
}

TCancelAtRequest::TCancelAtRequest(TBoardSim& board, TBoardLink& link, size_t request)
    : board_(board), request_(request) {
  // The lambda runs inside the board's signal, and the connection has no context object, so only
  // the destructor's disconnect keeps it from using this object after its end.
  connection_ = QObject::connect(&board, &TBoardSim::RequestReceived, [this, &link] {
    // The board has already stored the request when it signals: request 0 is seen at size 1.
    if (pressed_ || board_.received.size() != request_ + 1) return;
    // Set before the press, so that requests signalled while the click is being handled cannot
    // press again.
    pressed_ = true;
    PressCancel(link);
  });
}

TCancelAtRequest::~TCancelAtRequest() { QObject::disconnect(connection_); }

std::vector<TSimRequest> TCancelAtRequest::After() const {
  // Without this check the start iterator could lie past the end. With request 2 and five
  // received, the result is the entries at 3 and 4.
  if (board_.received.size() <= request_ + 1) return {};
  return {board_.received.begin() + static_cast<std::ptrdiff_t>(request_ + 1), board_.received.end()};
}

// run must produce the same requests each time up to the cancelled one, as positions from the
// first run are used in the later ones. A walk of 5 requests is run 6 times.
void CancelAtEveryRequest(const std::vector<TBoardSim*>& boards, TBoardSim& board, TBoardLink& link,
                          TTestServices& services, const std::function<void()>& run, const TCancelCheck& check) {
  const auto clear = [&] {
    for (TBoardSim* b : boards) {
      b->received.clear();
      b->files.clear();
    }
    services.log.clear();
  };
  clear();
  run();
  // A copy, because clear() empties board.received before the next run.
  const std::vector<TSimRequest> whole = board.received;
  ASSERT_FALSE(whole.empty());
  for (size_t at = 0; at < whole.size(); ++at) {
    SCOPED_TRACE(testing::Message() << "Cancel at request " << at << " (" << RequestText(whole[at]).toStdString() << ")");
    clear();
    // Created after clear(), so it counts from an empty list, and destroyed at the end of each
    // pass, so no earlier press is still connected in the next run.
    const TCancelAtRequest cancel(board, link, at);
    run();
    // A run that ended before reaching this request fails here and ends the whole table, since
    // check would have no press to judge.
    ASSERT_TRUE(cancel.Pressed());
    check(whole, at, cancel);
  }
}

QString RequestText(const TSimRequest& request) {
  QString text = QString::asprintf("%02X", request.command);
  // Longer data is left out entirely, so 0x4B with 0x80 reads "4B 80" but a three-byte request
  // shows its command alone.
  if (!request.data.empty() && request.data.size() <= 2)
    for (const uint8_t b : request.data) text += QString::asprintf(" %02X", b);
  return text;
}

QStringList RequestTexts(const std::vector<TSimRequest>& requests) {
  QStringList texts;
  for (const TSimRequest& r : requests) texts << RequestText(r);
  return texts;
}

// With stoppedFrom 2, a Cancel at 1 allows nothing and one at 3 allows the restart. A stoppedFrom
// equal to the size of whole, as FirstRequest returns for no match, allows nothing at any valid
// index.
QStringList AllowedAfterCancel(const std::vector<TSimRequest>& whole, size_t at, size_t stoppedFrom) {
  if (at < stoppedFrom || RequestText(whole[at]) == "45 01") return {};
  return {"45 01"};
}

// A negative data matches on the command alone; otherwise a request without data never matches.
size_t FirstRequest(const std::vector<TSimRequest>& requests, uint8_t command, int data) {
  for (size_t i = 0; i < requests.size(); ++i)
    if (requests[i].command == command && (data < 0 || (!requests[i].data.empty() && requests[i].data[0] == data)))
      return i;
  return requests.size();
}

namespace {

// Passes each call to a real window first and then reads the labels back, so the record holds the
// text as displayed, not the arguments.
class TRecordingProgress : public TTransferProgressView {
 public:
  TRecordingProgress(TAppServices& services, std::function<void()> onCancel, QWidget* owner, TProgressShown& shown)
      : window_(services, std::move(onCancel), owner), shown_(shown) {}
  void Begin(const QString& signName, bool signListMode, int first, int count, const QString& name) override {
    window_.Begin(signName, signListMode, first, count, name);
    Note();
  }
  void Update(int position, int count, const QString& name, double totalPercent, double filePercent) override {
    window_.Update(position, count, name, totalPercent, filePercent);
    Note();
  }
  void SetSignLine(const QString& text) override {
    window_.SetSignLine(text);
    Note();
  }
  void SetBoardCount(int position, int count) override {
    window_.SetBoardCount(position, count);
    Note();
  }
  void HideCountLine() override { window_.HideCountLine(); }
  void HideTotalBar() override { window_.HideTotalBar(); }
  void HideFileBar() override { window_.HideFileBar(); }
  void Hide() override { window_.Hide(); }

 private:
  static void Add(QStringList& list, const QLabel* label) {
    // A hidden label counts as empty and adds nothing. Only repeats in a row are dropped: A, A, B,
    // A is kept as A, B, A.
    const QString text = label->isHidden() ? QString() : label->text();
    if (!text.isEmpty() && (list.isEmpty() || list.last() != text)) list << text;
  }
  void Note() {
    Add(shown_.counts, window_.LabelCount);
    Add(shown_.signs, window_.LabelSign);
  }
  TFormTransfer window_;
  TProgressShown& shown_;
};

}  // namespace

// The factory and its windows keep references to services and shown, so both must outlive them.
TTransferProgressFactory RecordingProgressFactory(TAppServices& services, TProgressShown& shown) {
  return [&services, &shown](std::function<void()> onCancel, QWidget* owner) -> std::unique_ptr<TTransferProgressView> {
    return std::make_unique<TRecordingProgress>(services, std::move(onCancel), owner, shown);
  };
}

void TUploadTest::SetUp() {
  TProgramFolderTest::SetUp();
  settings.folders.SetUnder(folder_);
  for (const QString& f : {settings.folders.image, settings.folders.video, settings.folders.playlist, settings.folders.sys})
    QDir().mkpath(f);
  services.texts["Message06"] = "No file found.";
  services.texts["Message43"] = "Playlist";
  services.texts["Message44"] = "Transmission failure";
  table = std::make_unique<QTableWidget>();
  // The workspace takes the table by reference, so the table has to exist first; likewise the
  // compiler below needs the link and, through Sections(), the workspace.
  workspace = std::make_unique<TScheduleWorkspace>(services, scheduleHost, editors, console, *table);
  workspace->Settings.SetFoldersUnder(folder_);
  workspace->Board.ModuleWidth = 6;
  workspace->Board.ModuleHeight = 2;
  workspace->Board.ProgramType = 24;
  workspace->Names = EnglishScheduleNames();
  link = std::make_unique<TBoardLink>(services);
  link->SetTransferProgressFactory(DefaultTransferProgressFactory(services));
  link->settings.ReplyPacket0_DelayTime = 400;
  link->settings.SvrCommOpenDly = 1500;
  link->settings.IPAddress = "127.0.0.1";
  link->settings.UDPIPAddress = "127.0.0.1";
  link->settings.pingBeforeDns = false;
  link->settings.memoryWriteFolder = settings.folders.write;
  link->Retries.path = PathOf("Sys/RetryRun.ini");
  compiler = std::make_unique<TBoardFileSetCompiler>(services, *link, workspace->Names, Sections());
  editors.SetCompiler(compiler.get());
  ASSERT_TRUE(sim.ListenTcp());
}

void TUploadTest::TearDown() {
  for (auto& board : others) board->CloseAll();
  others.clear();
  sim.CloseAll();
  // Released in reverse order of creation, so nothing is destroyed while an object built on it
  // remains.
  compiler.reset();
  link.reset();
  workspace.reset();
  table.reset();
  TProgramFolderTest::TearDown();
}

QString TUploadTest::SetSchedule(const std::vector<TScheduleItem>& items, const QString& name) {
  const QString path = settings.folders.playlist + "/" + name;
  WriteFile("Data/Playlist/" + name, ScheduleFileBytes(items));
  TSchedule& s = workspace->Schedule;
  s.Clear();
  // Copies over the existing slots without growing the list, so items must not outnumber them.
  std::copy(items.begin(), items.end(), s.Items.begin());
  s.ScheduleCount = static_cast<int>(items.size());
  TScheduleState& st = workspace->State;
  st.OpenListPath = path;
  // The ending decides which setting remembers the list: "Test.bgp" becomes the background list,
  // "Test.pla" the schedule.
  if (name.endsWith(".bgp")) workspace->Settings.BackgroundListPath = path;
  else workspace->Settings.ScheduleFilePath = path;
  st.ScheduleSaved = true;
  return path;
}

void TUploadTest::WriteImage(const QString& relative, int w, int h, QColor colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  const QString path = PathOf(relative);
  // SetUp creates just a few folders, and saving an image does not create missing ones.
  QDir().mkpath(QFileInfo(path).absolutePath());
  ASSERT_TRUE(image.save(path));
}

std::unique_ptr<TSwappedBoards> TUploadTest::SwappedBoards(bool kelmGFirst) {
  auto boards = std::make_unique<TSwappedBoards>();
  // EXPECT rather than ASSERT, because ASSERT can only return from a void function.
  EXPECT_TRUE(boards->first.ListenTcp() && boards->second.ListenTcp() && boards->relay.Listen());
  boards->firstIsKelmG = kelmGFirst;
  boards->first.config.specTextForm = true;
  SetSimModel(boards->first.config, kelmGFirst ? "KELM-G" : "KELM-H");
  SetSimModel(boards->second.config, kelmGFirst ? "KELM-H" : "KELM-G");
  link->settings.ComKind = ckTcpClient;
  // The link gets the relay's port, not a board's, so the boards can change places without the
  // link's settings changing.
  link->settings.IPPort = boards->relay.Port();
  return boards;
}

void TUploadTest::UseTcpBoard() {
  link->settings.ComKind = ckTcpClient;
  link->settings.IPPort = sim.TcpPort();
}

void TUploadTest::UseSimulatedSigns(int count) {
  signs.assign(static_cast<size_t>(count), TSignRecord{});
  for (int i = 0; i < count; ++i) {
    // Simulators from an earlier call are reused: after 3 signs, asking for 4 adds one. The board
    // must exist and listen before its port is read below.
    if (i > 0 && static_cast<int>(others.size()) < i) {
      others.push_back(std::make_unique<TBoardSim>());
      ASSERT_TRUE(others.back()->ListenTcp());
    }
    TSignRecord& r = signs[static_cast<size_t>(i)];
    SetFieldText(r.SignName, QString("Board%1").arg(i + 1));
    r.ComKind = ckTcpClient;
    SetFieldText(r.ComOrIp, "127.0.0.1");
    SetFieldText(r.BaudOrPort, QString::number(Board(i).TcpPort()));
    SetFieldText(r.BoardNumber, "KELM 01");
  }
}

void TUploadTest::ExpectNoBoxes() const {
  // Each box adds its own non-fatal failure, so the test output shows all their messages.
  for (const TMessageBoxArgs& box : services.boxes) ADD_FAILURE() << "box: " << box.message.toStdString();
}
