// The information window's query: the spec request to every sign or to one, the version query
// after an extended reply, the announced result, and the edition line.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "control/VersionQuery.h"

namespace {

constexpr uint8_t kSpec = 0x6B, kVersion = 0x6F;

TEST(EditionLineTest, TheBoardsDepthNamesTheEdition) {
  const QStringList version = {"6", "7", "6", "0"};
  EXPECT_EQ(EditionLine(24, version), "FullColor [Ver 6.76]");
  EXPECT_EQ(EditionLine(8, version), "256Color [Ver 6.76]");
  EXPECT_EQ(EditionLine(3, version), "8Color [Ver 6.76]");
  EXPECT_EQ(EditionLine(2, version), "3Color [Ver 6.76]");
  EXPECT_EQ(EditionLine(0, version), "FullColor [Ver 6.76]");
}

class VersionQueryTest : public TControlTest {
 protected:
  void Query(const TTargetChoice& choice) {
    ReadControllerVersions(c_, choice, {[this] { ++disabled_; }, [this] { ++enabled_; }});
  }
  TControlContext c_ = Context();
  int disabled_ = 0, enabled_ = 0;
};

// A group entry asks every sign, whatever its group. A board is judged on its own spec reply: one
// that answers in the old text form after an extended one gets no version query.
TEST_F(VersionQueryTest, AGroupEntryAsksEverySignEachOnItsOwnReply) {
  TBoardSim& extended = NewSim();
  TBoardSim& old = NewSim();
  old.config.specTextForm = true;
  UseSigns({Sign("A", "G1", extended.TcpPort()), Sign("B", "G2", old.TcpPort())});
  Query(Choice("G1"));
  // The spec request: F1, depth, the program version's digits as hexadecimal, no compression.
  ASSERT_EQ(Requests(extended, kSpec).size(), 1);
  EXPECT_TRUE(Requests(extended, kSpec)[0].startsWith("F1 18 06 76 4E"));
  EXPECT_EQ(Requests(extended, kVersion), QStringList{"F1"});
  EXPECT_EQ(Requests(old, kSpec).size(), 1);
  EXPECT_TRUE(Requests(old, kVersion).isEmpty());
  // Two lines for the first board, one for the second, named without " : ".
  EXPECT_EQ(LinesOf("A", "Message60 OK]").size(), 2u);
  EXPECT_EQ(LinesOf("B", "Message60 OK]").size(), 1u);
  EXPECT_EQ(enabled_, 1);
  EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(VersionQueryTest, TheSingleBoardsFailedOpenIsOneRedLine) {
  link_.settings.MultiComm = 0;
  link_.settings.ComKind = ckTcpClient;
  link_.settings.IPAddress = "127.0.0.1";
  link_.settings.IPPort = FreeTcpPort();
  Query({});
  const auto lines = LinesOf("", "LogMessage06");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].colour, clRed);
  EXPECT_EQ(disabled_, 1);
  EXPECT_EQ(enabled_, 1);
}

TEST_F(VersionQueryTest, ASignThatIsNotSetUpIsNotAsked) {
  TBoardSim& sim = NewSim();
  UseSigns({Sign("A", "G", sim.TcpPort(), "AB")});
  Query(Choice("A"));
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(services_.boxes[0].message, "\r\nMessage33\r\n");
  EXPECT_TRUE(sim.received.empty());
  EXPECT_EQ(enabled_, 1);  // the button is back
}

// The announced result after the version query: 0x80 fails it with the box (one sign, not in the
// walk over all signs); a board that never sends it has not confirmed.
TEST_F(VersionQueryTest, TheAnnouncedResultOfTheVersionQuery) {
  TBoardSim& sim = NewSim();
  sim.SetHandler(kVersion, [](TBoardSim&, const TSimRequest& r) { return std::optional<TSimReply>(TSimReply{r.command, {3}}); });
  sim.config.secondReplyFor[kVersion] = TSimReply{kVersion, {0x80}};
  UseSigns({Sign("A", "G", sim.TcpPort())});
  Query(Choice("A"));
  auto second = LinesOf("A", "KELM Message60");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_TRUE(second[0].message.startsWith("KELM Message60 FAIL]"));
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(services_.boxes[0].message, "\r\nLogMessage76\r\n");

  services_.log.clear();
  services_.boxes.clear();
  Query(Choice("G"));  // the walk over every sign shows no box
  EXPECT_TRUE(services_.boxes.empty());
  EXPECT_EQ(LinesOf("A", "KELM Message60 FAIL]").size(), 1u);

  sim.config.secondReplyFor.clear();
  services_.log.clear();
  Query(Choice("G"));
  EXPECT_EQ(LinesOf("A", "KELM Message60 FAIL]").size(), 1u);
}

}  // namespace
