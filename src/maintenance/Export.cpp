/*
 * Holds the export window's shared steps: the stored date window and title-line choice, the output
 * paths, and WriteExport. WriteExport asks before overwriting a file, writes it, and puts the
 * outcome in the log. ExportBookings and ExportAll first read the chosen properties' bookings with
 * ReadReportBookings. They then build CSV, ExportBookings as one text and ExportAll in pieces, and
 * hand it to WriteExport. ExportRates builds SQL text the same way without the read. The string
 * overload of WriteExport wraps its text as a one-piece source for the pieces overload.
 */
#include "maintenance/Export.h"

#include <cerrno>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/FormatSettings.h"
#include "platform/PathText.h"
#include "reports/BookingReports.h"
#include "store/Session.h"
#include "store/Settings.h"

namespace tb {

void StoredExportRange(const Session& s, TDateTime& from, TDateTime& to) {
  from = s.prefs.CsvStartDate();
  to = s.prefs.CsvEndDate();
  // A stored date of zero or less on either end makes both fall back to the whole of last year.
  if (from > 0 && to > 0) return;
  const int lastYear = DecodeDate(s.clock.Today()).year - 1;
  from = EncodeDate(lastYear, 1, 1);
  to = EncodeDate(lastYear, 12, 31);
}

bool StoreExportChoices(Session& s, TDateTime from, TDateTime to, bool header) {
  // Stored as a whole day number, so any time of day in `from` or `to` is not kept.
  s.prefs.SetCsvStartDate(static_cast<int32_t>(from));
  s.prefs.SetCsvEndDate(static_cast<int32_t>(to));
  s.prefs.SetCsvHeader(header);
  return SaveUserPrefs(s);
}

std::string BookingsExportPath(const Session& s) { return s.common.RootFolder + "Bookings.csv"; }
std::string RatesExportPath(const Session& s) { return s.common.RootFolder + "Import-charges.sql"; }

ExportOutcome WriteExport(Session& s, const std::string& path, const std::string& text,
                          std::vector<std::string>& log) {
  bool given = false;
  // The callback gives the whole text on its first call. Every later call returns false, because
  // std::exchange hands back the old value of `given`, and that ends the write.
  return WriteExport(
      s, path,
      [&](std::string_view& piece) {
        piece = text;
        return !std::exchange(given, true);
      },
      log);
}

ExportOutcome WriteExport(Session& s, const std::string& path, const FilePieces& pieces,
                          std::vector<std::string>& log) {
  // Only a Yes answer goes on; Cancel, or any other answer, writes nothing.
  if (FileExists(path) && s.dialogs.Message("File " + PathText(path) + " already exists. Overwrite?",
                                            MsgIcon::Warning, MsgButton::Yes | MsgButton::Cancel) != MsgButton::Yes) {
    log.push_back("Cancelled - no file written.");
    return ExportOutcome::Cancelled;
  }
  // errno is cleared so that the reason read after a failure comes from this write and not from an
  // earlier call.
  errno = 0;
  if (!WriteWholeFileInPieces(path, pieces)) {
    const int reason = errno;
    s.dialogs.Message("Cannot write " + PathText(path) + "\r" + SystemErrorText(reason), MsgIcon::Error,
                      MsgButton::Abort);
    log.push_back("Cannot write " + PathText(path));
    return ExportOutcome::Failed;
  }
  log.push_back("Export complete.  File " + PathText(path) + " written");
  s.dialogs.Beep();
  return ExportOutcome::Written;
}

ExportOutcome ExportBookings(Session& s, const ExportTemplate& t, const ExportRun& run,
                             std::vector<std::string>& log) {
  // A failed read returns before anything is built, so no file is written and the log gains no
  // lines here.
  if (!ReadReportBookings(s, run.properties)) return ExportOutcome::Failed;
  const std::string csv = BookingsCsv(s, t, run, SystemFormatSettings(), log);
  return WriteExport(s, BookingsExportPath(s), csv, log);
}

ExportOutcome ExportAll(Session& s, const ExportRun& run, std::vector<std::string>& log) {
  if (!ReadReportBookings(s, run.properties)) return ExportOutcome::Failed;
  return WriteAllBookings(s, run, log);
}

ExportOutcome ExportRates(Session& s, const std::vector<int>& properties, std::vector<std::string>& log) {
  const std::string sql = RatesSql(s, properties);
  return WriteExport(s, RatesExportPath(s), sql, log);
}

}  // namespace tb
