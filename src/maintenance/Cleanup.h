#pragma once
// Clean-up: old records trimmed from each property's change and deletion logs, and old
// backup files ("Data/*.bak") deleted.

#include <vector>

#include "maintenance/Archive.h"

namespace tb {

class Session;

// The 1st of this month one year ago.
TDateTime DefaultCleanDate(TDateTime today);

struct CleanupTotals {
  bool complete = false;  // every property processed ("Cleanup complete." logged)
  int removed = 0;
  int kept = 0;
  int backups = 0;  // "*.bak" files deleted
};
// Keeps the log records departing after `cleanDate`, for the properties in order.
CleanupTotals CleanupProperties(Session& s, const std::vector<int>& props, TDateTime cleanDate,
                                const ArchiveLog& log);

}  // namespace tb
