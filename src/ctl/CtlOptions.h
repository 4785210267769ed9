/*
 * Declares the argument helpers and the entry point of every command. RunCtl uses these to
 * dispatch and each command file implements one or more of them. A command receives the arguments
 * after its name, parses them with ParseCtlOptions against its own option list, and calls CtlUsage
 * when they do not fit. Most commands share the CtlCommand signature; report, income, accounts and
 * overdue also receive a PdfCanvasMaker.
 */
#pragma once
// Argument handling shared by the cotlynctl commands.

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ctl/Ctl.h"

namespace tb {

// The result of ParseCtlOptions. When ok is false, parsing stopped at an unknown or value-less
// option and the other fields hold only what came before it.
struct CtlOptions {
  std::vector<std::string> positional;
  // Holds one value per option name. A repeated option keeps its last value.
  std::map<std::string, std::string> named;  // "--name" -> value
  bool ok = true;
  // Returns an empty string both for an option that was not given and for one given an empty
  // value. Callers that need to tell the two apart test `named` directly.
  std::string Get(const std::string& name) const {
    auto it = named.find(name);
    return it == named.end() ? std::string() : it->second;
  }
};

// Positional arguments and "--name value" options; an unknown option fails.
CtlOptions ParseCtlOptions(const std::vector<std::string>& args, const std::vector<std::string>& allowed);
// True only when all of `text` is a base-10 integer within lo..hi inclusive. For example, "2025"
// succeeds with the range 2000 to 2100, while " 2025" and "+2025" fail.
bool ParseCtlInt(const std::string& text, long long lo, long long hi, long long& out);
// Writes the usage line and returns the usage exit code, 2.
int CtlUsage(std::ostream& err, const std::string& line);

using CtlCommand = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// Each command receives the arguments after its name and returns the process exit code, which
// RunCtl passes back unchanged.
int CtlDemo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlBookings(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlWeeks(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlHistory(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlQuote(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlBook(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlCancel(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlDelete(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlRecover(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlSearch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlRates(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlLetter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlSendmail(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlOwners(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The PDF-printing commands take the PdfCanvasMaker that RunCtl was given, in addition to the
// streams.
int CtlReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const PdfCanvasMaker& pdf);
int CtlExpenses(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlPayments(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlIncome(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const PdfCanvasMaker& pdf);
int CtlPublish(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlWebFiles(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlWebForm(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlStats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlUpload(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlAccounts(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const PdfCanvasMaker& pdf);
int CtlOverdue(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const PdfCanvasMaker& pdf);
int CtlArchive(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int CtlCleanup(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tb
