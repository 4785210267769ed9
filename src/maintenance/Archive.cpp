#include "maintenance/Archive.h"

#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/PathText.h"
#include "store/BookingFile.h"
#include "store/DiagnosticLog.h"
#include "store/Session.h"

namespace tb {

namespace {

const MsgButtons kAbortHelp = MsgButton::Abort | MsgButton::Help;

// Puts the archive file back as it was before this run added to it (no file: none).
void RestoreArchive(Session& s, const std::string& path, const std::string& before) {
  if (before.empty()) {
    if (!DeleteFileAt(path)) WriteLog(s, "Cannot delete file " + PathText(path));
    return;
  }
  SharedFile f;
  size_t written = 0;
  if (f.OpenReadWriteDenyWriters(path) != SharedFile::Result::Ok || !f.Replace(before, written))
    WriteLog(s, "Cannot restore archive file " + PathText(path));
}

// Moves property n's bookings departing before `before` into its archive file. False
// when an error ends the run; the property's files are then as they were.
bool ArchiveBookings(Session& s, int n, TDateTime before, int& moved, const ArchiveLog& log) {
  Prop_Rec& p = s.Prop(n);
  moved = 0;
  ReadBookings(s, n, true, false);
  // Nothing moves unless this run holds the booking file: another user's save would
  // otherwise bring the moved bookings back, or lose theirs.
  if (!p.Bookings.Empty() && (!s.BookFile.IsOpen() || s.FileReadOnly)) {
    ReleaseBookingFile(s);
    s.dialogs.Message("QZ1080 Should not occur. Booking file not locked", MsgIcon::Error, kAbortHelp, 1080);
    return false;
  }
  const std::string archivePath = ArchiveLogPath(p, "Archive");
  LoadedList archive = LoadBookingList(s, archivePath);
  if (archive.count < 0) {
    ReleaseBookingFile(s);
    s.dialogs.Message("Error 1150. Cannot write to: " + PathText(archivePath), MsgIcon::Error, kAbortHelp, 1150);
    return false;
  }
  // The walk stops at the first booking still running on the date, even when later
  // arrivals have already left.
  const std::string previous = archive.count > 0 ? BookingsImage(archive.list) : std::string();
  while (Book_Buffer* b = p.Bookings.First()) {
    if (!(b->Rec.EndD < before)) break;
    archive.list.Append(b->Rec);
    p.Bookings.Remove(b);
    ++moved;
  }
  if (moved > 0) {
    p.ListModified = 1;
    ++s.BookingsFreed;  // nodes went: pointers into the list are stale
    archive.list.SortByStart();
    const int archived = archive.list.Count();
    ForceDirectories(ExtractFilePath(archivePath));
    // The booking file loses the bookings only once the archive holds them on disk.
    if (!SaveBookingList(s, archive.handle, archive.list, n, archivePath)) {
      RestoreBookings(s, n);
      ReleaseBookingFile(s);
      return false;
    }
    if (!WriteBookings(s, n)) {
      RestoreArchive(s, archivePath, previous);
      RestoreBookings(s, n);
      ReleaseBookingFile(s);
      return false;
    }
    ReleaseBookingFile(s);
    log(p.PropName + Format(": Archived %d records. Archive file=%d recs.  Booking File=%d recs.",
                            {moved, archived, p.Bookings.Count()}));
    return true;
  }
  archive.handle.Close();
  ReleaseBookingFile(s);
  return true;
}

// Zips and deletes property n's old documents; false when 7-Zip failed (all kept).
bool ArchiveDocuments(Session& s, int n, TDateTime before, int& count, const ArchiveLog& log) {
  const Prop_Rec& p = s.Prop(n);
  std::vector<ArchivedDocument> docs = OldDocuments(p, before, log);
  count = static_cast<int>(docs.size());
  if (!docs.empty()) {
    const std::string listPath = s.common.RootFolder + "~DocArchive.txt";
    const int code = ZipDocuments(s, p, docs, listPath);
    if (code != 0) {
      s.dialogs.Beep();
      s.dialogs.Message("Error archiving documents\rReturn code=" + std::to_string(code), MsgIcon::Error,
                        MsgButton::Abort);
      return false;
    }
    DeleteFileAt(listPath);
    // One that cannot go stays where it is, and is in the zip as well.
    for (const ArchivedDocument& d : docs)
      if (!DeleteFileAt(d.path)) WriteLog(s, "Cannot delete file " + PathText(d.path));
  }
  log(p.PropName + ": Archived " + std::to_string(count) + " documents (letters, forms etc)");
  return true;
}

}  // namespace

TDateTime DefaultArchiveDate(TDateTime today) { return EncodeDate(DecodeDate(today).year - 6, 1, 1); }

ArchiveTotals ArchiveProperties(Session& s, const std::vector<int>& props, TDateTime before, const ArchiveLog& log,
                                const std::function<void(int)>& redraw) {
  ArchiveTotals totals;
  for (int n : props) {
    int moved = 0, documents = 0;
    if (!ArchiveBookings(s, n, before, moved, log)) return totals;
    totals.bookings += moved;
    if (!ArchiveDocuments(s, n, before, documents, log)) return totals;
    totals.documents += documents;
    if (moved > 0 && DecodeDate(before).year >= s.SeasonYear[0] && redraw) redraw(n);
  }
  log("Archive complete.  Archived " + std::to_string(totals.bookings) + " booking records and " +
      std::to_string(totals.documents) + " documents (letters, forms..)");
  totals.complete = true;
  return totals;
}

}  // namespace tb
