// Old documents of a property listed by the dates in their names and added to its
// document zip with 7-Zip.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "maintenance/Archive.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "store/PropRec.h"
#include "store/Session.h"
#include "store/Settings.h"

namespace tb {

namespace {

// "name (k).ext", the first k from 2 that no entry has yet.
std::string FreeEntryName(const std::string& entry, const std::set<std::string>& taken) {
  const size_t slash = entry.rfind('/');
  size_t dot = entry.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = entry.size();
  for (int k = 2;; ++k) {
    const std::string name = entry.substr(0, dot) + " (" + std::to_string(k) + ")" + entry.substr(dot);
    if (!taken.count(name)) return name;
  }
}

// A folder of links to the documents under their entry names, so that 7-Zip, run there
// with relative names, stores each with its folder and under the name chosen for it.
bool StageDocuments(const std::string& stage, const std::vector<ArchivedDocument>& docs) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::remove_all(stage, ec);
  for (const ArchivedDocument& d : docs) {
    const fs::path to = fs::path(stage) / d.entry;
    fs::create_directories(to.parent_path(), ec);
    if (ec) return false;
    fs::create_hard_link(d.path, to, ec);
    // A file system without links gets a copy (only read by 7-Zip, then removed).
    if (ec && !CopyFileOverwrite(d.path, to.string(), FileAccess::Private)) return false;
  }
  return true;
}

// Runs 7-Zip with `folder` as its working folder; -1 when that cannot be entered.
int RunIn(Session& s, const std::string& folder, const std::vector<std::string>& args) {
  char* previous = ::getcwd(nullptr, 0);
  if (!previous) return -1;
  int code = -1;
  if (::chdir(folder.c_str()) == 0) {
    code = s.processes.Run("7za", args, true);
    if (::chdir(previous) != 0) code = code == 0 ? -1 : code;
  }
  std::free(previous);
  return code;
}

}  // namespace

TDateTime DocumentNameDate(const std::string& name) { return name.size() < 6 ? 0 : ParseYYMMDD(name.substr(0, 6)); }

TDateTime RatesFileDate(const std::string& name) {
  if (name.size() != 11 || !MatchesWildcard(name, "Rates??.bkc")) return 0;
  const char a = name[5], b = name[6];
  if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
  return EncodeDate(2000 + (a - '0') * 10 + (b - '0'), 12, 31);
}

std::vector<ArchivedDocument> OldDocuments(const Prop_Rec& p, TDateTime before, const ArchiveLog& log) {
  std::vector<ArchivedDocument> docs;
  for (const char* folder : {"Letters", "Booking Forms"}) {
    const std::string path = p.Folder + folder + "/";
    for (const std::string& name : ListFiles(path, "*")) {
      const TDateTime date = DocumentNameDate(name);
      if (date == 0) {
        if (log) log("Invalid file (ignored):" + PathText(path + name));
      } else if (date < before) {
        docs.push_back({path + name, std::string(folder) + "/" + name});
      }
    }
  }
  for (const std::string& name : ListFiles(p.Folder + "Data/", "Rates*.bkc")) {
    const TDateTime date = RatesFileDate(name);
    if (date != 0 && date < before) docs.push_back({p.Folder + "Data/" + name, "Data/" + name});
  }
  return docs;
}

int ZipEntries(Session& s, const std::string& zip, std::vector<std::string>& entries) {
  std::string listing;
  const int code = s.processes.Capture("7za", {"l", "-slt", "-scsUTF-8", zip}, listing);
  if (code != 0) return code;
  // The archive's own "Path = " comes before the line of dashes, the entries' after.
  bool inEntries = false;
  size_t pos = 0;
  while (pos < listing.size()) {
    size_t end = listing.find('\n', pos);
    if (end == std::string::npos) end = listing.size();
    std::string line = listing.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "----------") inEntries = true;
    else if (inEntries && line.rfind("Path = ", 0) == 0) entries.push_back(line.substr(7));
    pos = end + 1;
  }
  return 0;
}

int ZipDocuments(Session& s, const Prop_Rec& p, std::vector<ArchivedDocument>& docs, const std::string& listPath) {
  // 7-Zip runs in another folder: the paths it is given must not be relative.
  const std::string zip = AbsolutePath(p.Folder + "Archive/DocArchive.zip");
  std::set<std::string> taken;
  if (FileExists(zip)) {
    std::vector<std::string> entries;
    if (const int code = ZipEntries(s, zip, entries); code != 0) return code;
    taken.insert(entries.begin(), entries.end());
  }
  std::string list;
  for (ArchivedDocument& d : docs) {
    if (taken.count(d.entry)) d.entry = FreeEntryName(d.entry, taken);
    taken.insert(d.entry);
    list += d.entry + "\n";
  }
  const std::string stage = p.Folder + "Archive/~DocStage/";
  int code = -1;
  if (ForceDirectories(stage) && StageDocuments(stage, docs) && WriteWholeFile(listPath, list))
    code = RunIn(s, stage, {"a", "-tzip", "-scsUTF-8", "-bso0", "-bsp0", zip, "@" + AbsolutePath(listPath)});
  std::error_code ec;
  std::filesystem::remove_all(stage, ec);
  return code;
}

}  // namespace tb
