// Archive of an agency (200 properties, 20 years of bookings): the first 14 years of
// every property moved to its archive file, against a floor measured in the same run:
// every booking file read and written back once through the same locked, crash-safe
// replace the booking file uses. Beside it, the same files read and written as the
// program reads and writes a booking file (parsed; safety copy before the replace). The documents are left out of the copy the run works
// on: zipping them is 7-Zip's own time.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchSupport.h"
#include "maintenance/Archive.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "store/BookingFile.h"

using namespace tb;
using namespace tb::bench;

namespace {

// A copy of the agency root without documents, made once; each iteration puts the
// booking files back as they were.
std::string ArchiveRoot() {
  namespace fs = std::filesystem;
  const std::string root = TempFolder() + "tenbrook-archive-200x20/";
  if (FileExists(root + "made.txt")) return root;
  fs::remove_all(root);
  fs::copy(AgencyRoot(200, 20), root, fs::copy_options::recursive);
  for (const fs::directory_entry& property : fs::directory_iterator(root)) {
    if (!property.is_directory()) continue;
    fs::remove_all(property.path() / "Letters");
    fs::remove_all(property.path() / "Booking Forms");
    fs::remove_all(property.path() / "Archive");
    for (const std::string& rates : ListFiles(property.path().string() + "/Data/", "Rates*.bkc"))
      fs::remove(property.path() / "Data" / rates);
  }
  WriteWholeFile(root + "made.txt", "made\n");
  return root;
}

struct Originals {
  std::vector<std::string> paths, images;
  TDateTime firstStart = 0;
};

Originals ReadOriginals(Session& s) {
  Originals o;
  for (int n = 1; n <= s.NumProps(); ++n) {
    o.paths.push_back(BookingFilePath(s, n));
    o.images.emplace_back();
    ReadWholeFile(o.paths.back(), o.images.back());
    ReadBookings(s, n, false, false);
    if (const Book_Buffer* b = s.Prop(n).Bookings.First(); b && (o.firstStart == 0 || b->Rec.StartD < o.firstStart))
      o.firstStart = b->Rec.StartD;
  }
  return o;
}

void PutBack(Session& s, const Originals& o) {
  for (size_t i = 0; i < o.paths.size(); ++i) {
    WriteWholeFile(o.paths[i], o.images[i]);
    DeleteFileAt(ArchiveLogPath(s.Prop(static_cast<int>(i) + 1), "Archive"));
  }
}

void BM_FloorReadWriteEveryBookingFile(benchmark::State& state) {
  BenchSession b(ArchiveRoot(), true);
  Session& s = b.session();
  const Originals o = ReadOriginals(s);
  PutBack(s, o);
  for (auto _ : state) {
    for (const std::string& path : o.paths) {
      SharedFile f;
      std::string data;
      size_t written = 0;
      if (f.OpenReadWriteDenyWriters(path) != SharedFile::Result::Ok || !f.ReadAll(data) ||
          !f.Replace(data, written))
        state.SkipWithError("not written");
    }
  }
}

// The same files read and written as the program does it: each read with its lock and
// parsed, each written by WriteBookings (its safety copy, then the replace).
void BM_FloorReadBookingsWriteBookings(benchmark::State& state) {
  BenchSession b(ArchiveRoot(), true);
  Session& s = b.session();
  const Originals o = ReadOriginals(s);
  PutBack(s, o);
  for (auto _ : state) {
    for (int n = 1; n <= s.NumProps(); ++n) {
      s.Prop(n).BookFileAge = 0;  // read and parsed again, as the archive reads it
      ReadBookings(s, n, true, false);
      s.Prop(n).ListModified = 1;
      if (!WriteBookings(s, n)) state.SkipWithError("not written");
      ReleaseBookingFile(s);
    }
  }
}

void BM_ArchiveFourteenYears(benchmark::State& state) {
  BenchSession b(ArchiveRoot(), true);
  Session& s = b.session();
  s.ComputeSeasonYear();
  const Originals o = ReadOriginals(s);
  const TDateTime before = EncodeDate(DecodeDate(o.firstStart).year + 14, 1, 1);
  std::vector<int> props;
  for (int n = 1; n <= s.NumProps(); ++n) props.push_back(n);
  int moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PutBack(s, o);
    state.ResumeTiming();
    const ArchiveTotals totals = ArchiveProperties(s, props, before, [](const std::string&) {});
    if (!totals.complete) state.SkipWithError("not complete");
    moved = totals.bookings;
  }
  PutBack(s, o);
  state.counters["moved"] = moved;
}

BENCHMARK(BM_FloorReadWriteEveryBookingFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FloorReadBookingsWriteBookings)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ArchiveFourteenYears)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(RatioReporter::Floors{{"BM_ArchiveFourteenYears", "BM_FloorReadBookingsWriteBookings"},
                                              {"BM_FloorReadBookingsWriteBookings", "BM_FloorReadWriteEveryBookingFile"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
