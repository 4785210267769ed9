// "Export all": every booking field, one line per booking, for another database.

#include <array>
#include <cmath>
#include <cstring>

#include "maintenance/Export.h"
#include "maintenance/ExportFields.h"
#include "platform/DateTime.h"
#include "platform/Escape.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "store/Session.h"

namespace tb {

namespace {

constexpr std::string_view kHeading =
    "Property,PN,Status,StartD,EndD,Rent,Chg1,Chg2,Chg3,Total,Deposit,Balance,Refund,DateB,DateD,DateP,DateR,"
    "DateUpD,Title,Fnames,Surname,Address,Postcode,Phone,Email,Special,Comments,Source,NumV,Flag\r\n";

// Each day's "yyyy-mm-dd", worked out once: an agency's file writes a few thousand
// days hundreds of thousands of times.
class DayTexts {
 public:
  std::string_view Of(TDateTime d) {
    const auto day = static_cast<int64_t>(DateOf(d));
    Slot& slot = slots_[static_cast<uint64_t>(day) % slots_.size()];
    if (slot.length == 0 || slot.day != day) {
      std::string text;
      AppendIsoDay(text, d);
      slot.day = day;
      slot.length = static_cast<uint8_t>(std::min(text.size(), slot.text.size()));
      std::memcpy(slot.text.data(), text.data(), slot.length);
    }
    return {slot.text.data(), slot.length};
  }

 private:
  struct Slot {
    int64_t day = 0;
    std::array<char, 15> text{};
    uint8_t length = 0;  // 0: empty
  };
  std::vector<Slot> slots_ = std::vector<Slot>(8192);
};

// The file in pieces of about a megabyte, each line written in place: growing one
// string of tens of megabytes, or appending a field at a time, costs more than the
// whole write.
class AllBookingsPieces {
 public:
  AllBookingsPieces(const Session& s, const ExportRun& run) : s_(s), run_(run) {
    if (!run_.properties.empty()) node_ = s_.Prop(run_.properties[0]).Bookings.First();
  }

  bool Next(std::string_view& piece) {
    p_ = buf_.data();
    if (!headed_) {
      Put(kHeading);
      headed_ = true;
    }
    while (at_ < run_.properties.size() && static_cast<size_t>(p_ - buf_.data()) < kPiece) {
      if (!node_) {
        if (++at_ < run_.properties.size()) node_ = s_.Prop(run_.properties[at_]).Bookings.First();
        continue;
      }
      const Book_Rec& b = node_->Rec;
      node_ = node_->Next;
      if (b.EndD >= run_.from && b.StartD <= run_.to) Line(run_.properties[at_], b);
    }
    piece = std::string_view(buf_.data(), static_cast<size_t>(p_ - buf_.data()));
    return !piece.empty();
  }

 private:
  static constexpr size_t kPiece = 1 << 20;

  // Room for `n` more bytes at p_; a line longer than what is left grows the buffer.
  void Room(size_t n) {
    const size_t used = static_cast<size_t>(p_ - buf_.data());
    if (buf_.size() - used >= n) return;
    buf_.resize(std::max(buf_.size() * 2, used + n));
    p_ = buf_.data() + used;
  }
  void Put(char c) { *p_++ = c; }
  void Put(std::string_view text) {
    Room(text.size());
    std::memcpy(p_, text.data(), text.size());
    p_ += text.size();
  }
  void Number(uint64_t n) {
    char digits[20];
    size_t at = sizeof digits;
    do {
      digits[--at] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    Put(std::string_view(digits + at, sizeof digits - at));
  }
  void Field(std::string_view text) {
    Room(2 * text.size() + 3);
    Put('"');
    p_ = WriteCsvOneLineInside(p_, text);
    Put('"');
    Put(',');
  }
  void Amount(double value) {
    // Amounts are whole hundredths nearly always: those are written from their integer
    // (the same text the general rounding gives them); anything else goes the long way.
    const double cents = std::round(value * 100);
    if (std::fabs(value * 100 - cents) < 1e-6 && std::fabs(cents) < 1e15) {
      const auto whole = static_cast<uint64_t>(std::fabs(cents));
      Room(24);
      if (cents < 0) Put('-');
      Number(whole / 100);
      Put('.');
      Put(static_cast<char>('0' + whole / 10 % 10));
      Put(static_cast<char>('0' + whole % 10));
    } else {
      Put(FixedPointText(value, 2));
    }
    Room(1);
    Put(',');
  }
  void Date(TDateTime d) {
    if (d > 1) Put(days_.Of(d));
    Room(1);
    Put(',');
  }
  void Stamp(TDateTime d) {
    Put(days_.Of(d));
    const TimeParts t = DecodeTime(d);
    Room(10);
    Put(' ');
    for (const int part : {t.hour, t.minute, t.second}) {
      Put(static_cast<char>('0' + part / 10 % 10));
      Put(static_cast<char>('0' + part % 10));
      Put(':');
    }
    p_[-1] = ',';
  }

  void Line(int n, const Book_Rec& b) {
    Field(s_.Prop(n).PropName);
    Room(64);
    Number(static_cast<uint64_t>(n));
    Put(',');
    Number(b.Status);
    Put(',');
    Date(b.StartD);
    Date(b.EndD);
    for (const double amount : {b.Rent, b.Chg1, b.Chg2, b.Chg3, b.Total, b.Deposit, b.Balance, b.Refund})
      Amount(amount);
    for (const TDateTime d : {b.DateB, b.DateD, b.DateP, b.DateR}) Date(d);
    Stamp(b.DateUpD);
    const NameParts names = SplitTitle(b.Fnames.view());
    Field(names.title);
    Field(names.names);
    Field(b.Surname.view());
    // The address lines each end in a line break, which the field shows as "»".
    const PostalAddress a = SplitPostcode(b.Address.view());
    size_t length = 0;
    for (const std::string_view line : a.lines) length += 2 * line.size() + 1;
    Room(length + 3);
    Put('"');
    for (const std::string_view line : a.lines) {
      p_ = WriteCsvOneLineInside(p_, line);
      Put('\xBB');
    }
    Put('"');
    Put(',');
    Field(a.postcode);
    Field(b.Phone.view());
    // Lower-cased as written (ASCII letters: the only ones an address may hold).
    const auto email = p_ - buf_.data();  // an offset: the field may move the buffer
    Field(b.Email.view());
    for (char* c = buf_.data() + email; c < p_; ++c)
      if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
    Field(b.Special.view());
    Field(b.Comments.view());
    Field(b.Source.view());
    Room(32);
    Number(b.NumV);
    Put(',');
    Put('"');
    for (int bit = 0; bit < 8; ++bit) Put((b.Flag >> bit) & 1 ? '1' : '0');
    Put('"');
    Put('\r');
    Put('\n');
  }

  const Session& s_;
  const ExportRun& run_;
  size_t at_ = 0;  // in run_.properties
  const Book_Buffer* node_ = nullptr;
  bool headed_ = false;
  std::vector<char> buf_ = std::vector<char>(kPiece + (64 << 10));
  char* p_ = nullptr;
  DayTexts days_;
};

// The per-property log lines, before the overwrite question as the window shows them.
void LogCounts(const Session& s, const ExportRun& run, std::vector<std::string>& log) {
  for (const int n : run.properties) {
    const Prop_Rec& p = s.Prop(n);
    int count = 0;
    for (const Book_Buffer* node = p.Bookings.First(); node; node = node->Next)
      count += node->Rec.EndD >= run.from && node->Rec.StartD <= run.to;
    log.push_back("Property: " + p.PropName + ".  Exported " + std::to_string(count) + " Bookings");
  }
}

}  // namespace

std::string AllBookingsCsv(const Session& s, const ExportRun& run, std::vector<std::string>& log) {
  LogCounts(s, run, log);
  AllBookingsPieces pieces(s, run);
  std::string csv;
  for (std::string_view piece; pieces.Next(piece);) csv += piece;
  return csv;
}

ExportOutcome WriteAllBookings(Session& s, const ExportRun& run, std::vector<std::string>& log) {
  LogCounts(s, run, log);
  AllBookingsPieces pieces(s, run);
  return WriteExport(
      s, BookingsExportPath(s), [&](std::string_view& piece) { return pieces.Next(piece); }, log);
}

}  // namespace tb
