// The drive choice: a drive with a medium taken at once, the box when there is none, and the drive
// chooser listing the drives without one.
#include <QTableWidget>

#include "UploadTestSupport.h"
#include "platform/RemovableDrives.h"
#include "upload/DriveChoice.h"
#include "upload/ui/FormDriveView.h"

namespace {

TEST_F(TUploadTest, DriveChoice) {
  services.texts["Message80"] = "There is no removable disk.";
  const QString stick = PathOf("stick");
  // A drive with a medium is taken at once.
  EXPECT_EQ(ChooseDrive(services, host, [&] { return std::vector<platform::TDriveInfo>{{"", "/dev/sdc", false}, {stick, "/dev/sdb1", true}}; }, false),
            stick);
  // None at all: the message, nothing chosen.
  EXPECT_EQ(ChooseDrive(services, host, [] { return std::vector<platform::TDriveInfo>{}; }, false), "");
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].message, "\r\nThere is no removable disk.\r\n");
  // Only drives without a medium: the dialog lists them; its choice has nothing to write to.
  int shown = 0;
  host.runDialog = [&](QDialog& d) {
    auto& view = static_cast<TFormDriveView&>(d);
    EXPECT_EQ(view.sgSchGrid->rowCount(), 2);
    view.MarkDriveRow(1);
    EXPECT_EQ(view.sgSchGrid->item(1, 1)->text(), "O");
    ++shown;
    return 1;
  };
  EXPECT_EQ(ChooseDrive(services, host, [] { return std::vector<platform::TDriveInfo>{{"", "/dev/sdc", false}}; }, true), "");
  EXPECT_EQ(shown, 1);
}

}  // namespace
