// Documents archived with the real 7-Zip: entries keep their folders and a later
// document of a name already archived goes in beside it; a 7-Zip that fails, or is
// missing, leaves every document on disk.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "maintenance/Archive.h"
#include "platform/FileSystem.h"
#include "store/Settings.h"
#include "support/TestSession.h"

namespace tb::test {
namespace {

const TDateTime kCut = EncodeDate(2020, 1, 1);

// PATH for a while, put back afterwards.
class ScopedPath {
 public:
  // Saves the current PATH, or an empty string when none is set, so that the destructor can put it
  // back. A PATH that was unset comes back as set but empty.
  explicit ScopedPath(const std::string& path) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    setenv("PATH", path.c_str(), 1);
  }
  ~ScopedPath() { setenv("PATH", old_.c_str(), 1); }
  // Copying is deleted so that the old PATH is put back exactly once, by the single owner.
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::string old_;
};

class Archive7za : public ::testing::Test {
 protected:
  // Loads one property and makes its Archive folder so the zip has somewhere to go. It then hands
  // the test session's common settings and exit hook to `s`. `s` runs the real PosixProcessRunner,
  // so the actual 7za executable is invoked.
  Archive7za() {
    t.Load(SimpleSettings(1));
    ForceDirectories(Folder() + "Archive");
    s.common = t.session.common;
    s.exitProcess = t.session.exitProcess;
    LoadSettings(s);
    s.ComputeSeasonYear();
  }
  std::string Folder() const { return t.Root() + "Prop 1/"; }
  std::string Doc(const std::string& rel, const std::string& text) {
    return t.dir.Write("root/Prop 1/" + rel, text);
  }
  ArchiveTotals Run() {
    // Archives property 1 only, before kCut, and collects each logged line into `lines`.
    return ArchiveProperties(s, {1}, kCut, [this](const std::string& l) { lines.push_back(l); });
  }
  std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    // Lists the names inside DocArchive.zip and expects the listing call to return 0.
    EXPECT_EQ(ZipEntries(s, Folder() + "Archive/DocArchive.zip", entries), 0);
    return entries;
  }
  TestSession t;
  PosixProcessRunner runner;
  Session s{t.clock, t.dialogs, t.registry, runner};
  std::vector<std::string> lines;
};

TEST_F(Archive7za, ASameNamedLetterOfALaterRunGoesInBesideTheFirst) {
  Doc("Letters/191230 Smith.txt", "first letter");
  Doc("Booking Forms/191230 Smith.txt", "the form");
  // The two files share a name but sit in different folders, so each keeps its own entry under its
  // folder.
  ASSERT_TRUE(Run().complete);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Booking Forms/191230 Smith.txt", "Letters/191230 Smith.txt"}));
  Doc("Letters/191230 Smith.txt", "second letter");
  Doc("Data/Rates19.bkc", "rates");
  ASSERT_TRUE(Run().complete);
  // The second letter of an archived name goes in as "(2)" beside the first, and the file on disk
  // is removed.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Booking Forms/191230 Smith.txt", "Data/Rates19.bkc",
                                                 "Letters/191230 Smith (2).txt", "Letters/191230 Smith.txt"}));
  EXPECT_FALSE(FileExists(Folder() + "Letters/191230 Smith.txt"));
  // The first letter is the one under its own name still.
  std::string text;
  // Extracts the entry to standard output to show the first letter's text was not replaced.
  ASSERT_EQ(runner.Capture("7za", {"e", "-so", Folder() + "Archive/DocArchive.zip", "Letters/191230 Smith.txt"}, text),
            0);
  EXPECT_EQ(text, "first letter");
}

TEST_F(Archive7za, AFailingOrMissingSevenZipKeepsTheDocuments) {
  const std::string letter = Doc("Letters/191230 Smith.txt", "letter");
  // A stub 7za that only exits with code 2, made executable so that PATH lookup runs it.
  const std::string stub = t.dir.Write("bin/7za", "#!/bin/sh\nexit 2\n");
  ::chmod(stub.c_str(), 0755);
  const struct {
    std::string path;
    const char* message;
  } cases[] = {{t.dir.Path() + "bin:" + std::getenv("PATH"), "Error archiving documents\rReturn code=2"},
               {t.dir.Path() + "empty", "Error archiving documents\rReturn code=-1"}};
  for (const auto& c : cases) {
    ScopedPath path(c.path);
    // The error dialog is answered with Abort, so each run ends incomplete.
    t.dialogs.Expect(c.message, MsgIcon::Error, MsgButton::Abort, 0, MsgButton::Abort);
    EXPECT_FALSE(Run().complete);
  }
  EXPECT_TRUE(FileExists(letter));
  // No log lines are written because the failure ends the run before any property's summary.
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace tb::test
