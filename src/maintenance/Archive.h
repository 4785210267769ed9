#pragma once
// Archive: old bookings moved out of each property's booking file into its archive file
// ("Archive/Archive.bks"), and old documents (letters, booking forms, past rates files)
// packed into "Archive/DocArchive.zip" by 7-Zip and then deleted.

#include <functional>
#include <string>
#include <vector>

#include "platform/DateTime.h"

namespace tb {

class Session;
struct Prop_Rec;

// One line for the window's log (Windows-1252, lines may hold "\r\n").
using ArchiveLog = std::function<void(const std::string&)>;

// 1 January six years before today's year.
TDateTime DefaultArchiveDate(TDateTime today);

// What one run did. complete: every property was processed (the run wrote its
// "Archive complete." line); false when an error ended it early.
struct ArchiveTotals {
  bool complete = false;
  int bookings = 0;
  int documents = 0;
};
// Archives the properties (numbers, in order) up to `before`: bookings departing
// before it and documents dated before it. redraw(n) is called for a property whose
// bookings moved while its year is on the chart.
ArchiveTotals ArchiveProperties(Session& s, const std::vector<int>& props, TDateTime before, const ArchiveLog& log,
                                const std::function<void(int)>& redraw = {});

// The date a document's name starts with ("yymmdd..."); 0 when it does not start with one.
TDateTime DocumentNameDate(const std::string& name);
// 31 December of the year of "RatesYY.bkc"; 0 for any other name.
TDateTime RatesFileDate(const std::string& name);

// A document to archive: its path and its name in the zip ("Letters/...").
struct ArchivedDocument {
  std::string path;
  std::string entry;
};
// The documents of property p dated before `before`, in folder and name order; letters
// and booking forms whose names carry no date are logged and left alone.
std::vector<ArchivedDocument> OldDocuments(const Prop_Rec& p, TDateTime before, const ArchiveLog& log);
// Adds the documents to p's "Archive/DocArchive.zip" through the list file `listPath`.
// An entry already in the zip is never replaced: a document whose name is taken goes
// in as "name (2).ext" and so on. 7-Zip's exit code; -1 when it cannot be started or
// the documents cannot be put together for it.
int ZipDocuments(Session& s, const Prop_Rec& p, std::vector<ArchivedDocument>& docs, const std::string& listPath);
// The entry names a zip holds, as "7za l -slt" lists them; 7-Zip's exit code.
int ZipEntries(Session& s, const std::string& zip, std::vector<std::string>& entries);

}  // namespace tb
