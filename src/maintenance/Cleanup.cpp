/*
 * Trims old records from each listed property's "Changed" and "Deleted" logs and deletes its old
 * backup files, adding up records removed and kept and backups deleted. CleanupProperties goes
 * through the properties in order, calling TrimLog for each log. TrimLog loads a log with
 * LoadBookingList, drops the old records, and then either rewrites the file through the handle it
 * loaded or deletes it. A failed load or rewrite shows an error and ends the whole run, with
 * `complete` left false.
 */
#include "maintenance/Cleanup.h"

#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/PathText.h"
#include "store/BookingFile.h"
#include "store/DiagnosticLog.h"
#include "store/Session.h"

namespace tb {

namespace {

// Always returns false so that a caller can return it directly; TrimLog's false makes
// CleanupProperties stop.
bool CannotReplace(Session& s, const std::string& path) {
  s.dialogs.Beep();
  s.dialogs.Message("Cannot replace " + PathText(path) + "\r" + "Read only? Fix and retry", MsgIcon::Error,
                    MsgButton::Abort);
  return false;
}

// Trims one log. It is held, writers denied, from the read to the rewrite, and rewritten
// in place: a save appending to it meanwhile waits rather than being lost.
bool TrimLog(Session& s, const std::string& path, TDateTime cleanDate, CleanupTotals& totals,
             const ArchiveLog& log) {
  if (!FileExists(path)) return true;
  LoadedList loaded = LoadBookingList(s, path);
  // A negative count means the log could not be loaded.
  if (loaded.count < 0) return CannotReplace(s, path);
  int removed = 0;
  // Next is read before Remove so that the walk goes on from the right node once b has left the
  // list.
  for (Book_Buffer* b = loaded.list.First(); b;) {
    Book_Buffer* next = b->Next;
    // Written as "not after" so that a record ending exactly on cleanDate is removed too, while
    // one ending a day later is kept.
    if (!(b->Rec.EndD > cleanDate)) {
      loaded.list.Remove(b);
      ++removed;
    }
    b = next;
  }
  const int kept = loaded.list.Count();
  if (removed > 0) {
    bool ok = false;
    if (kept == 0) {
      // Deleted while still held, so that nobody appends to a file on its way out.
      ok = DeleteFileAt(path);
    } else {
      size_t written = 0;
      ok = loaded.handle.Replace(BookingsImage(loaded.list), written);
    }
    if (!ok) return CannotReplace(s, path);
  } else if (kept == 0) {
    DeleteFileAt(path);
  }
  loaded.handle.Close();
  totals.removed += removed;
  totals.kept += kept;
  log("File " + PathText(path) + "\r\n" + Format(" - Removed %d old records, %d records remain", {removed, kept}));
  return true;
}

}  // namespace

TDateTime DefaultCleanDate(TDateTime today) {
  const DateParts d = DecodeDate(today);
  // Today in mid-June gives 1 June of the year before; day 1 exists in every month, so the date is
  // always valid.
  return EncodeDate(d.year - 1, d.month, 1);
}

CleanupTotals CleanupProperties(Session& s, const std::vector<int>& props, TDateTime cleanDate,
                                const ArchiveLog& log) {
  CleanupTotals totals;
  for (int n : props) {
    const Prop_Rec& p = s.Prop(n);
    // Both logs are trimmed before the backups are handled, and a failure returns the totals at
    // once.
    for (const char* name : {"Changed", "Deleted"})
      if (!TrimLog(s, ArchiveLogPath(p, name), cleanDate, totals, log)) return totals;
    const std::string data = p.Folder + "Data/";
    for (const std::string& name : ListFiles(data, "*.bak")) {
      // Only backups dated strictly before cleanDate go. A failed delete is written to the session
      // log and does not stop the run.
      if (!(FileTimeAsDateTime(data + name) < cleanDate)) continue;
      if (DeleteFileAt(data + name)) ++totals.backups;
      else WriteLog(s, "Cannot delete file " + PathText(data + name));
    }
  }
  log(Format("Cleanup complete. Removed %d and kept %d records.", {totals.removed, totals.kept}));
  totals.complete = true;
  return totals;
}

}  // namespace tb
