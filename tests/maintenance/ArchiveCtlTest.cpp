// cotlynctl archive and cleanup on a demo root folder, as cron runs them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ctl/Demo.h"
#include "platform/FileSystem.h"
#include "platform/SharedFile.h"
#include "support/Builders.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace tb::test {
namespace {

class ArchiveCtl : public ::testing::Test {
 protected:
  // Builds a three-year demo root with today fixed at 9 Dec 2026. MakeDemo returns an empty string
  // on success.
  ArchiveCtl() {
    DemoOptions o;
    o.folder = Root();
    o.years = 3;
    o.today = EncodeDate(2026, 12, 9);
    EXPECT_EQ(MakeDemo(o), "");
  }
  std::string Root() const { return dir.Path() + "demo/"; }
  std::string Folder() const { return Root() + "Bramble Cottage/"; }
  // Runs cotlynctl non-interactively with temp and config folders inside the temp dir. The output
  // is parsed with exceptions off, so malformed output yields a discarded JSON value rather than a
  // throw.
  nlohmann::ordered_json Run(const std::string& command, const std::string& before, int& code) {
    std::vector<std::string> args = {command, Root(), "--before", before, "--props", "1", "--today", "2026-12-09"};
    ChildProcess p = ChildProcess::Run(ProgramPath("cotlynctl"), args,
                                       {"COTLYN_NONINTERACTIVE=1", "TMPDIR=" + dir.Path(),
                                        "XDG_CONFIG_HOME=" + dir.Path()});
    code = p.exitCode;
    return nlohmann::ordered_json::parse(p.Output(), nullptr, false);
  }
  TempDir dir;
};

TEST_F(ArchiveCtl, ArchivesWhenTheBookingFileIsFreeThenCleansTheLogs) {
  // The starting count lets the check below prove that no booking is lost or duplicated.
  const size_t bookings = FileRecords(Folder() + "Data/Bookings.bks").size();
  int code = -1;
  nlohmann::ordered_json j;
  {
    // Holds the booking file open while denying other writers, as another user's window would, for
    // the rest of this block.
    SharedFile held;  // another user's booking window
    ASSERT_EQ(held.OpenReadWriteDenyWriters(Folder() + "Data/Bookings.bks"), SharedFile::Result::Ok);
    j = Run("archive", "2026-01-01", code);
    // The held file makes archive exit with code 1 and one message, and no archive file is
    // created.
    EXPECT_EQ(code, 1);
    EXPECT_EQ(j["messages"], nlohmann::ordered_json::array({"QZ1080 Should not occur. Booking file not locked"}));
    EXPECT_FALSE(FileExists(Folder() + "Archive/Archive.bks"));
  }
  // The hold was released when the block closed, so this run can lock the booking file.
  j = Run("archive", "2026-01-01", code);
  EXPECT_EQ(code, 0) << j.dump(2);
  EXPECT_EQ(j["saved"], true);
  const int moved = j["bookings"].get<int>();
  EXPECT_GT(moved, 0);
  EXPECT_EQ(FileRecords(Folder() + "Archive/Archive.bks").size(), static_cast<size_t>(moved));
  // Moved plus remaining equals the original count, so every booking ends up in exactly one of the
  // two files.
  EXPECT_EQ(FileRecords(Folder() + "Data/Bookings.bks").size() + static_cast<size_t>(moved), bookings);
  EXPECT_EQ(j["log"].back().get<std::string>().rfind("Archive complete.  Archived " + std::to_string(moved), 0), 0u);

  // Cleanup runs with a date after archive's. The records left in Changed.bks must all end after 1
  // Jan 2027.
  j = Run("cleanup", "2027-01-01", code);
  EXPECT_EQ(code, 0) << j.dump(2);
  const int kept = j["kept"].get<int>();
  EXPECT_GT(j["removed"].get<int>(), 0);
  // The `kept` total is the number of records left across both logs.
  EXPECT_EQ(FileRecords(Folder() + "Archive/Changed.bks").size() + FileRecords(Folder() + "Archive/Deleted.bks").size(),
            static_cast<size_t>(kept));
  for (const Book_Rec& r : FileRecords(Folder() + "Archive/Changed.bks")) EXPECT_GT(r.EndD, EncodeDate(2027, 1, 1));
  EXPECT_EQ(j["log"].back().get<std::string>(), "Cleanup complete. Removed " +
                                                    std::to_string(j["removed"].get<int>()) + " and kept " +
                                                    std::to_string(kept) + " records.");

  // A date that cannot be parsed makes the tool exit with code 2.
  j = Run("cleanup", "not a date", code);
  EXPECT_EQ(code, 2);
}

}  // namespace
}  // namespace tb::test
