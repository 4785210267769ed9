// Archive and clean-up engine: where the walk stops, the dates read from names, the
// bookings kept when the archive cannot be written or the file is held by another
// user, 7-Zip's failure keeping the documents, and the logs trimmed on the clean date.

#include <gtest/gtest.h>

#include <filesystem>

#include "maintenance/Archive.h"
#include "maintenance/Cleanup.h"
#include "platform/FileSystem.h"
#include "store/BookingFile.h"
#include "support/Builders.h"
#include "support/TestSession.h"

namespace tb::test {
namespace {

// Bookings must depart before this date to be archived; departing on it keeps them.
const TDateTime kCut = EncodeDate(2020, 1, 1);

class Archive : public ::testing::Test {
 protected:
  Archive() {
    // Two properties, each with Data, Archive, Letters and Booking Forms folders.
    t.Load(SimpleSettings(2));
    for (const char* name : {"Prop 1", "Prop 2"})
      for (const char* folder : {"/Data", "/Archive", "/Letters", "/Booking Forms"})
        ForceDirectories(t.Root() + name + folder);
    s.ComputeSeasonYear();
  }
  std::string Folder(int n) const { return t.Root() + "Prop " + std::to_string(n) + "/"; }
  std::string BookingFile(int n = 1) const { return Folder(n) + "Data/Bookings.bks"; }
  std::string ArchiveFile(int n = 1) const { return Folder(n) + "Archive/Archive.bks"; }
  void Bookings(const std::vector<Book_Rec>& recs, int n = 1) {
    WriteWholeFile(BookingFile(n), BookingFileImage(recs));
  }
  // Writes a document whose content is its own relative path, and returns the full path.
  std::string Doc(const std::string& rel, int n = 1) {
    return t.dir.Write("root/Prop " + std::to_string(n) + "/" + rel, rel);
  }
  // Defaults to property 1 and kCut, collecting each log line.
  ArchiveTotals Run(std::vector<int> props = {1}, TDateTime before = kCut) {
    return ArchiveProperties(s, props, before, [this](const std::string& l) { lines.push_back(l); });
  }
  TestSession t;
  Session& s = t.session;
  std::vector<std::string> lines;
};

// The walk in arrival order: which bookings leave for the archive.
struct WalkCase {
  // Label shown by SCOPED_TRACE when a case fails.
  const char* name;
  std::vector<Book_Rec> bookings;
  // Surnames expected in the archive file and in the booking file afterwards, in file order.
  std::vector<std::string> archived, kept;
};

TEST_F(Archive, TheWalkStopsAtTheFirstBookingNotYetDeparted) {
  // With MakeBooking(start, nights, name): kCut-7 for 7 nights departs on kCut and stays, while
  // kCut-8 departs the day before and goes. "Long" starts kCut-20 for 30 nights and departs
  // kCut+10, so the walk stops there. "Inside", which departs at kCut-7, is therefore kept too.
  const WalkCase cases[] = {
      {"departs on the date: stays", {MakeBooking(kCut - 7, 7, "OnDate")}, {}, {"OnDate"}},
      {"departs the day before: goes",
       {MakeBooking(kCut - 8, 7, "DayBefore"), MakeBooking(kCut + 3, 7, "Later")},
       {"DayBefore"},
       {"Later"}},
      {"a long let still running stops the walk",
       {MakeBooking(kCut - 30, 7, "Early"), MakeBooking(kCut - 20, 30, "Long"), MakeBooking(kCut - 14, 7, "Inside")},
       {"Early"},
       {"Long", "Inside"}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no archive file, so the expected archive holds only that case's
    // bookings.
    DeleteFileAt(ArchiveFile());
    Bookings(c.bookings);
    s.Prop(1).BookFileAge = 0;
    lines.clear();
    EXPECT_TRUE(Run().complete);
    EXPECT_EQ(Surnames(FileRecords(ArchiveFile())), c.archived);
    EXPECT_EQ(Surnames(FileRecords(BookingFile())), c.kept);
    // The run closes the booking file whatever it moved.
    EXPECT_FALSE(s.BookFile.IsOpen());
  }
}

TEST_F(Archive, MovedBookingsJoinTheArchiveInArrivalOrderAndEveryLineIsLogged) {
  // The archive already holds Old (kCut-900) and Ex (kCut-40). The merge orders by arrival: Old,
  // Arr (-60), Ex, Bee (-20).
  WriteWholeFile(ArchiveFile(), BookingFileImage({MakeBooking(kCut - 900, 7, "Old"), MakeBooking(kCut - 40, 7, "Ex")}));
  Bookings({MakeBooking(kCut - 60, 7, "Arr"), MakeBooking(kCut - 20, 7, "Bee"), MakeBooking(kCut + 5, 7, "Now")});
  Bookings({MakeBooking(kCut - 60, 7, "Two")}, 2);
  Doc("Letters/191230 Arr.txt");
  // The date 200101 equals kCut, so it is not before the cut.
  Doc("Letters/200101 Bee.txt");  // dated on the day: stays
  // A name with no leading date is logged as invalid and left in place.
  Doc("Letters/Notes.txt");
  Doc("Booking Forms/190601 Arr.htm");
  // Rates19 counts as 31 Dec 2019, before kCut, so it goes. Rates20 counts as 31 Dec 2020 and
  // stays. With the Arr letter and form, three documents go.
  Doc("Data/Rates19.bkc");
  Doc("Data/Rates20.bkc");
  const ArchiveTotals totals = Run({1, 2});
  EXPECT_TRUE(totals.complete);
  EXPECT_EQ(Surnames(FileRecords(ArchiveFile())), (std::vector<std::string>{"Old", "Arr", "Ex", "Bee"}));
  EXPECT_EQ(Surnames(FileRecords(BookingFile())), (std::vector<std::string>{"Now"}));
  // A booking file emptied by archiving is deleted, not left empty.
  EXPECT_FALSE(FileExists(BookingFile(2)));  // its last booking went
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Prop 1: Archived 2 records. Archive file=4 recs.  Booking File=1 recs.",
                       "Invalid file (ignored):" + Folder(1) + "Letters/Notes.txt",
                       "Prop 1: Archived 3 documents (letters, forms etc)",
                       "Prop 2: Archived 1 records. Archive file=1 recs.  Booking File=0 recs.",
                       "Prop 2: Archived 0 documents (letters, forms etc)",
                       "Archive complete.  Archived 3 booking records and 3 documents (letters, forms..)"}));
  EXPECT_EQ(totals.bookings, 3);
  EXPECT_EQ(totals.documents, 3);
  // 7-Zip was asked once, for property 1, through the list in the root folder.
  ASSERT_EQ(t.runner.calls.size(), 1u);
  EXPECT_EQ(t.runner.calls[0].program, "7za");
  EXPECT_EQ(t.runner.calls[0].args,
            (std::vector<std::string>{"a", "-tzip", "-scsUTF-8", "-bso0", "-bsp0", Folder(1) + "Archive/DocArchive.zip",
                                      "@" + t.Root() + "~DocArchive.txt"}));
  EXPECT_FALSE(FileExists(t.Root() + "~DocArchive.txt"));
  EXPECT_FALSE(FileExists(Folder(1) + "Letters/191230 Arr.txt"));
  EXPECT_FALSE(FileExists(Folder(1) + "Booking Forms/190601 Arr.htm"));
  EXPECT_FALSE(FileExists(Folder(1) + "Data/Rates19.bkc"));
  for (const char* kept : {"Letters/200101 Bee.txt", "Letters/Notes.txt", "Data/Rates20.bkc"})
    EXPECT_TRUE(FileExists(Folder(1) + kept)) << kept;
  // The staging folder under Archive is removed after a successful run.
  EXPECT_FALSE(DirectoryExists(Folder(1) + "Archive/~DocStage/"));
}

// A document date needs six leading digits forming a valid YYMMDD, so a 13th month or a trailing
// date gives 0. A rates date needs "Rates", two digits and ".bkc", matched in any case, and gives
// 31 Dec of that year; four digits give 0.
TEST_F(Archive, NamesGiveDatesOnlyWhenTheyStartWithOne) {
  const struct {
    const char* name;
    TDateTime document, rates;
  } cases[] = {
      {"191231 Smith.doc", EncodeDate(2019, 12, 31), 0},
      {"191332 Smith.doc", 0, 0},
      {"Smith 191231.doc", 0, 0},
      {"1912", 0, 0},
      {"Rates09.bkc", 0, EncodeDate(2009, 12, 31)},
      {"rates09.BKC", 0, EncodeDate(2009, 12, 31)},
      {"RatesX9.bkc", 0, 0},
      {"Rates2009.bkc", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DocumentNameDate(c.name), c.document) << c.name;
    EXPECT_EQ(RatesFileDate(c.name), c.rates) << c.name;
  }
  // The 2009 rates go once the date is past their 31 December.
  Doc("Data/Rates09.bkc");
  // On 31 Dec 2009 the file is not yet older than the date; a day later it is.
  EXPECT_TRUE(OldDocuments(s.Prop(1), EncodeDate(2009, 12, 31), {}).empty());
  EXPECT_EQ(OldDocuments(s.Prop(1), EncodeDate(2010, 1, 1), {}).size(), 1u);
}

TEST_F(Archive, AFailedArchiveWriteKeepsEveryBooking) {
  Bookings({MakeBooking(kCut - 60, 7, "Arr"), MakeBooking(kCut + 5, 7, "Now")});
  const std::string before = t.dir.Read("root/Prop 1/Data/Bookings.bks");
  // A directory at the archive path makes the archive write fail with error 1150.
  ForceDirectories(ArchiveFile() + "/");  // a folder where the archive file should be
  t.dialogs.Expect("Error 1150. Cannot write to: " + ArchiveFile(), MsgIcon::Error,
                   MsgButton::Abort | MsgButton::Help, 1150, MsgButton::Abort);
  EXPECT_FALSE(Run().complete);
  // Neither the file's bytes nor the in-memory list change, and the list is not marked modified.
  EXPECT_EQ(t.dir.Read("root/Prop 1/Data/Bookings.bks"), before);
  EXPECT_EQ(s.Prop(1).Bookings.Count(), 2);
  EXPECT_FALSE(s.Prop(1).ListModified);
  EXPECT_FALSE(s.BookFile.IsOpen());
  EXPECT_TRUE(lines.empty());
}

TEST_F(Archive, AFailedBookingFileWritePutsTheArchiveBack) {
  const std::string archived = BookingFileImage({MakeBooking(kCut - 900, 7, "Old")});
  WriteWholeFile(ArchiveFile(), archived);
  Bookings({MakeBooking(kCut - 60, 7, "Arr"), MakeBooking(kCut + 5, 7, "Now")});
  const std::string before = t.dir.Read("root/Prop 1/Data/Bookings.bks");
  // A directory named as the booking file's journal stops its replacement from starting.
  ForceDirectories(Folder(1) + "Data/.Bookings.bks.journal/");  // the booking file's replace cannot start
  // The dialog reports the byte size the shortened booking file would have had: the image holding
  // only "Now".
  const size_t size = BookingFileImage({MakeBooking(kCut + 5, 7, "Now")}).size();
  t.dialogs.Expect("QZ1080 Should not occur. Wrote 0 bytes v. req=" + std::to_string(size) + "\rTry again?",
                   MsgIcon::Error, MsgButton::Abort | MsgButton::Help, 1080, MsgButton::Abort);
  EXPECT_FALSE(Run().complete);
  // The archive file is restored to its exact earlier bytes, so no booking appears in both files.
  EXPECT_EQ(t.dir.Read("root/Prop 1/Archive/Archive.bks"), archived);
  EXPECT_EQ(t.dir.Read("root/Prop 1/Data/Bookings.bks"), before);
  EXPECT_EQ(s.Prop(1).Bookings.Count(), 2);
  EXPECT_FALSE(s.Prop(1).ListModified);
}

TEST_F(Archive, ABookingFileAnotherUserHoldsMovesNothing) {
  Bookings({MakeBooking(kCut - 60, 7, "Arr")});
  // A second session on the same root reads property 1's bookings. FileReadOnly being false shows
  // it holds the booking file's write lock.
  TestSession other;
  other.JoinRoot(t);
  ASSERT_TRUE(ReadBookings(other.session, 1, true, false));
  ASSERT_FALSE(other.session.FileReadOnly);
  t.dialogs.Expect("QZ1080 Should not occur. Booking file not locked", MsgIcon::Error,
                   MsgButton::Abort | MsgButton::Help, 1080, MsgButton::Abort);
  EXPECT_FALSE(Run().complete);
  // The lock is seen before the archive file is created, so nothing moves.
  EXPECT_FALSE(FileExists(ArchiveFile()));
  EXPECT_EQ(Surnames(FileRecords(BookingFile())), (std::vector<std::string>{"Arr"}));
}

TEST_F(Archive, SevenZipFailingKeepsTheDocumentsAndEndsTheRun) {
  Doc("Letters/191230 Arr.txt");
  // The fake runner reports exit code 2 for the 7za call.
  t.runner.exitCode = 2;
  t.dialogs.Expect("Error archiving documents\rReturn code=2", MsgIcon::Error, MsgButton::Abort, 0,
                   MsgButton::Abort);
  // The failure on property 1 ends the run, so property 2 is never processed and no summary lines
  // are logged.
  EXPECT_FALSE(Run({1, 2}).complete);
  EXPECT_TRUE(FileExists(Folder(1) + "Letters/191230 Arr.txt"));
  EXPECT_TRUE(lines.empty());
  // The failure sounds exactly one beep.
  EXPECT_EQ(t.dialogs.beeps, 1);
}

class Cleanup : public Archive {
 protected:
  // Path of a log in property 1's Archive folder, such as Changed.bks.
  std::string Log(const char* name) const { return Folder(1) + "Archive/" + name + ".bks"; }
  CleanupTotals Clean(TDateTime date) {
    return CleanupProperties(s, {1}, date, [this](const std::string& l) { lines.push_back(l); });
  }
};

TEST_F(Cleanup, RecordsDepartingOnOrBeforeTheDateGoAndOldBackupsAreDeleted) {
  // Before departs kCut-2 and On departs kCut, so both go. After departs kCut+1 and stays.
  WriteWholeFile(Log("Changed"), BookingFileImage({MakeBooking(kCut - 9, 7, "Before"), MakeBooking(kCut - 7, 7, "On"),
                                                   MakeBooking(kCut - 6, 7, "After")}));
  WriteWholeFile(Log("Deleted"), BookingFileImage({MakeBooking(kCut - 30, 7, "Gone")}));
  const std::string oldBak = Doc("Data/Bookings.bak"), newBak = Doc("Data/Rates20.bak");
  using std::filesystem::file_time_type;
  // The backup is backdated ten years; Rates20.bak keeps its fresh time and survives.
  std::filesystem::last_write_time(oldBak, file_time_type::clock::now() - std::chrono::hours(24 * 365 * 10));
  const CleanupTotals totals = Clean(kCut);
  EXPECT_TRUE(totals.complete);
  EXPECT_EQ(Surnames(FileRecords(Log("Changed"))), (std::vector<std::string>{"After"}));
  EXPECT_FALSE(FileExists(Log("Deleted")));  // left without records
  EXPECT_FALSE(FileExists(oldBak));
  EXPECT_TRUE(FileExists(newBak));
  // Each file's line holds a \r\n between the name and the counts.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "File " + Log("Changed") + "\r\n - Removed 2 old records, 1 records remain",
                       "File " + Log("Deleted") + "\r\n - Removed 1 old records, 0 records remain",
                       "Cleanup complete. Removed 3 and kept 1 records."}));
  // Both defaults are shown for 9 Dec 2026.
  EXPECT_EQ(DefaultCleanDate(EncodeDate(2026, 12, 9)), EncodeDate(2025, 12, 1));
  EXPECT_EQ(DefaultArchiveDate(EncodeDate(2026, 12, 9)), EncodeDate(2020, 1, 1));
}

TEST_F(Cleanup, ALogBeingAppendedToIsLeftWhole) {
  WriteWholeFile(Log("Changed"), BookingFileImage({MakeBooking(kCut - 9, 7, "Before")}));
  // The append-style hold, denying writers, makes the replace fail. The log is left with all its
  // records, including the one due to go.
  SharedFile appender;  // a save appending to the change log holds it so
  ASSERT_EQ(appender.OpenReadWriteDenyWriters(Log("Changed")), SharedFile::Result::Ok);
  t.dialogs.Expect("Cannot replace " + Log("Changed") + "\rRead only? Fix and retry", MsgIcon::Error,
                   MsgButton::Abort, 0, MsgButton::Abort);
  EXPECT_FALSE(Clean(kCut).complete);
  EXPECT_EQ(Surnames(FileRecords(Log("Changed"))), (std::vector<std::string>{"Before"}));
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace tb::test
