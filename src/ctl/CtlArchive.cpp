// cotlynctl archive and cleanup: the archive window's two runs for cron, over every
// property or those of --props. archive moves the bookings departing before --before
// into each property's archive file and zips the documents dated before it; cleanup
// trims the change and deletion logs to the records departing after --before and
// deletes older backup files. Boxes go to stderr, answered from COTLYN_ANSWERS; JSON
// out with the run's lines; exit status 0 only when every property was processed.

#include <nlohmann/json.hpp>

#include "ctl/CtlOptions.h"
#include "ctl/CtlSession.h"
#include "maintenance/Archive.h"
#include "maintenance/Cleanup.h"

namespace tb {

namespace {

struct CtlRun {
  std::unique_ptr<CtlSession> ctl;
  std::vector<int> props;
  TDateTime before = 0;
  int exitCode = 0;
  std::vector<std::string> lines;
  nlohmann::ordered_json answer;
};

// ROOT --before D [--props 1,3] [--today D]; ctl null (with exitCode) on a failure.
CtlRun OpenRun(const std::vector<std::string>& args, const std::string& usage, std::ostream& err) {
  CtlRun run;
  const CtlOptions o = ParseCtlOptions(args, {"--before", "--props", "--today"});
  if (!o.ok || o.positional.size() != 1 || !ParseIsoDate(o.Get("--before"), run.before)) {
    run.exitCode = CtlUsage(err, usage);
    return run;
  }
  run.ctl = OpenCtlRoot(o.positional[0], o.Get("--today"), usage, err, run.exitCode);
  if (!run.ctl) return run;
  Session& s = run.ctl->session();
  s.ComputeSeasonYear();
  if (o.Get("--props").empty()) {
    for (int n = 1; n <= s.NumProps(); ++n) run.props.push_back(n);
  } else if (std::string unknown; !run.ctl->FindProperties(o.Get("--props"), run.props, unknown)) {
    err << "no such property: " << unknown << "\n";
    run.ctl.reset();
    run.exitCode = 1;
    return run;
  }
  run.answer["properties"] = run.props;
  run.answer["before"] = IsoDate(run.before);
  return run;
}

int Answer(CtlRun& run, bool complete, std::ostream& out) {
  nlohmann::ordered_json lines = nlohmann::ordered_json::array();
  for (const std::string& line : run.lines) lines.push_back(JsonText(line));
  run.answer["log"] = lines;
  return CtlAnswer(*run.ctl, run.answer, complete, out);
}

}  // namespace

int CtlArchive(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CtlRun run = OpenRun(args, "usage: cotlynctl archive ROOT --before YYYY-MM-DD [--props 1,3] [--today YYYY-MM-DD]",
                       err);
  if (!run.ctl) return run.exitCode;
  const ArchiveTotals totals = ArchiveProperties(run.ctl->session(), run.props, run.before,
                                                 [&run](const std::string& line) { run.lines.push_back(line); });
  run.answer["bookings"] = totals.bookings;
  run.answer["documents"] = totals.documents;
  return Answer(run, totals.complete, out);
}

int CtlCleanup(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CtlRun run = OpenRun(args, "usage: cotlynctl cleanup ROOT --before YYYY-MM-DD [--props 1,3] [--today YYYY-MM-DD]",
                       err);
  if (!run.ctl) return run.exitCode;
  const CleanupTotals totals = CleanupProperties(run.ctl->session(), run.props, run.before,
                                                 [&run](const std::string& line) { run.lines.push_back(line); });
  run.answer["removed"] = totals.removed;
  run.answer["kept"] = totals.kept;
  run.answer["backups"] = totals.backups;
  return Answer(run, totals.complete, out);
}

}  // namespace tb
