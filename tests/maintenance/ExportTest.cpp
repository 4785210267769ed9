// The bookings exports: each item of the configurable export, the title and postcode
// rules, the VAT content, the full export's line, and writing (asked, cancelled,
// failed) as the files are left on disk.

#include <gtest/gtest.h>

#include "maintenance/Export.h"
#include "maintenance/ExportFields.h"
#include "platform/FileSystem.h"
#include "platform/FormatSettings.h"
#include "support/Builders.h"
#include "support/TestSession.h"

namespace tb::test {
namespace {

// Splits on \r\n only. A trailing \r\n adds no empty line, so "a\r\n \r\n" gives {"a", " "}.
std::vector<std::string> CsvLines(const std::string& csv) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < csv.size()) {
    size_t end = csv.find("\r\n", pos);
    if (end == std::string::npos) end = csv.size();
    lines.push_back(csv.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// Titles are recognised only when followed by a space, a dot or the end of the text, and are
// matched case-sensitively, which is why "mr John" stays whole. Titles joined by "and" form one
// title. Spaces at both ends are trimmed and a final dot is dropped from the names.
TEST(ExportFieldsTest, TitleIsTakenOnlyWhereTheNamesGoOnWithASpaceOrADot) {
  struct Case {
    const char* fnames;
    const char* title;
    const char* names;
  };
  const Case cases[] = {
      {"Dr. John", "Dr", "John"},
      {"Dr John", "Dr", "John"},
      {"Mr.John", "Mr", "John"},
      {"Drew", "", "Drew"},
      {"Mrsa Jones", "", "Mrsa Jones"},
      {"Msx", "", "Msx"},
      {"Mrs Ann", "Mrs", "Ann"},
      {"Mr and Mrs J.", "Mr and Mrs", "J"},
      {"Revd. and Mrs. Hope", "Revd and Mrs", "Hope"},
      {"  Ms  Jo ", "Ms", "Jo"},
      {"Miss", "Miss", ""},
      {"Dr.", "Dr", ""},
      {"mr John", "", "mr John"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const NameParts parts = SplitTitle(c.fnames);
    EXPECT_EQ(parts.title, c.title) << c.fnames;
    EXPECT_EQ(parts.names, c.names) << c.fnames;
  }
}

// A trailing UK-style postcode, or a five-digit number, is taken off the last non-blank line, and
// that line is dropped when nothing else is on it. When there is no postcode, or six digits, " - "
// is used. An empty or blank address gives the single line " - ".
TEST(ExportFieldsTest, PostcodeRule) {
  struct Case {
    const char* address;
    std::vector<std::string_view> lines;
    const char* postcode;
  };
  const Case cases[] = {
      {"1 High St\r\nTown\r\nAB1 2CD", {"1 High St", "Town"}, "AB1 2CD"},
      {"Main St\r\nSpringfield 12345", {"Main St", "Springfield"}, "12345"},
      {"Main St\r\nSpringfield 123456", {"Main St", "Springfield 123456"}, " - "},
      {"1 High St\r\nTown", {"1 High St", "Town"}, " - "},
      {"Town\r\nAB12 3CD\r\n \r\n", {"Town"}, "AB12 3CD"},
      {"Town ABCDE 1AA", {"Town ABCDE 1AA"}, " - "},
      {"W1 1AA", {}, "W1 1AA"},
      {"", {" - "}, " - "},
      {"  \r\n\r\n", {" - "}, " - "},
      {"a\r\nb\r\nc\r\nd\r\ne\r\nf  G12 3AB\r\n", {"a", "b", "c", "d", "e", "f"}, "G12 3AB"},
  };
  for (const Case& c : cases) {
    const PostalAddress a = SplitPostcode(c.address);
    EXPECT_EQ(a.lines, c.lines) << c.address;
    EXPECT_EQ(a.postcode, c.postcode) << c.address;
  }
}

// The arguments are a gross amount and a rate. The result is gross×rate/(100+rate) in hundredths:
// 120 at 20 gives 20.00, so 2000, and 100 at 17.5 gives 1489.36, so 1489. Exact halves go to the
// even hundredth: 0.5 becomes 0 and 1.5 becomes 2.
TEST(ExportFieldsTest, VatContentRoundsHalvesToEven) {
  EXPECT_EQ(VatHundredths(120, 20), 2000);
  EXPECT_EQ(VatHundredths(100, 17.5), 1489);  // 1489.36
  EXPECT_EQ(VatHundredths(105, 5), 500);
  EXPECT_EQ(VatHundredths(0.01, 100), 0);  // 0.5
  EXPECT_EQ(VatHundredths(0.03, 100), 2);  // 1.5
  EXPECT_EQ(VatHundredths(99, 0), 0);
}

class ExportTest : public ::testing::Test {
 protected:
  ExportTest() {
    // Tax=20 and the three extra-charge names apply to Ash, property 1, only.
    t.Load("[Common]\nNumProps=2\nViewMode=M\nTax=20\n"
           "[Prop01]\nPropName=Ash\nExtChg1=Linen\nExtChg2=Fuel\nExtChg3=Dog\n[Prop02]\nPropName=Elm\n");
    run.properties = {1};
    run.from = EncodeDate(2026, 1, 1);
    run.to = EncodeDate(2026, 12, 31);
  }
  // A paid week with every field set.
  static Book_Rec Guest() {
    // The surname carries spaces at both ends and a double quote, so trimming and quote doubling
    // can be checked.
    Book_Rec b = MakeBooking(EncodeDate(2026, 7, 4), 7, " O\"Neil ", Paid);
    b.Rent = 100;
    b.Chg1 = 10;
    b.Chg2 = 5.5;
    b.Chg3 = 4.5;
    b.Total = 120;
    b.Deposit = 30;
    b.Balance = 90;
    b.NumV = 4;
    b.Source = "Web";
    b.DateD = EncodeDate(2026, 6, 5);
    b.Flag = FlagSp | DepAck;
    b.Fnames = "Dr. John";
    b.Address = "1 High St\r\nTown\r\nAB1 2CD";
    b.Phone = " 0123 ";
    b.Comments = "Late\r\narrival";
    b.DateUpD = EncodeDate(2026, 6, 4) + EncodeTime(9, 5, 7, 0);
    return b;
  }
  // Clears the log each time and formats with British settings, so dates come out as dd/mm/yyyy.
  std::string Csv(const ExportTemplate& tmpl) {
    log.clear();
    return BookingsCsv(s, tmpl, run, BritishFormatSettings(), log);
  }
  TestSession t;
  Session& s = t.session;
  ExportRun run;
  std::vector<std::string> log;
};

TEST_F(ExportTest, EachItemCodeWritesItsHeadingAndValue) {
  s.Prop(1).Bookings.Append(Guest());
  struct Case {
    int code;
    const char* heading;
    const char* value;
  };
  // Text values are quoted with inner quotes doubled and numbers are unquoted. Surname and phone
  // are trimmed and comment line breaks become ";". Items 16 to 18 take the property's
  // extra-charge names as headings. Item 8 always spreads over five address columns, padded with "
  // - ".
  const Case cases[] = {
      {1, "\"H\"", "\"Ash\""},
      {2, "\"H\"", "\"04/07/2026\""},
      {3, "\"H\"", "7"},
      {4, "\"H\"", "120.00"},
      {5, "\"H\"", "\"O\"\"Neil\""},
      {6, "\"H\"", "\"Dr\""},
      {7, "\"H\"", "\"Dr. John\""},
      {8, "\"Address 1\",\"Address 2\",\"Address 3\",\"Address 4\",\"Address 5\"",
       "\"1 High St\",\"Town\",\"AB1 2CD\",\" - \",\" - \""},
      {9, "\"H\"", "\"AB1 2CD\""},
      {10, "\"H\"", "\"0123\""},
      {11, "\"H\"", "\" - \""},
      {12, "\"H\"", "\"Late;arrival\""},
      {13, "\"H\"", "\" - \""},
      {14, "\"H\"", "1"},
      {15, "\"H\"", "100.00"},
      {16, "\"Linen\"", "10.00"},
      {17, "\"Fuel\"", "5.50"},
      {18, "\"Dog\"", "4.50"},
      {19, "\"H\"", "30.00"},
      {20, "\"H\"", "90.00"},
      {21, "\"H\"", "4"},
      {22, "\"H\"", "\"Web\""},
      {23, "\"H\"", "\"04/06/2026\""},
      {24, "\"H\"", "\"05/06/2026\""},
      {25, "\"H\"", "\"not paid\""},
      {26, "\"H\"", "\"Yes\""},
      {27, "\"H\"", "100.00"},
      {28, "\"H\"", "20.00"},
      {29, "\"H\"", "0.00"},
      {30, "\"H\"", "\"not paid\""},
      {31, "\"H\"", "\"Paid, sent instructions\""},
      {32, "\"H\"", "\"11/07/2026\""},
      {33, "\"H\"", ""},
  };
  for (const Case& c : cases) {
    // Each code is exported alone, giving its heading line, one booking line and a line of one
    // space that closes the property.
    const std::vector<std::string> lines = CsvLines(Csv(ExportTemplate{{{c.code, "H"}}, {}}));
    ASSERT_EQ(lines.size(), 3u) << c.code;
    EXPECT_EQ(lines[0], c.heading) << c.code;
    EXPECT_EQ(lines[1], c.value) << c.code;
    EXPECT_EQ(lines[2], " ") << c.code;
  }
}

TEST_F(ExportTest, TitleAndPostcodeItemsChangeTheNamesAndTheAddress) {
  Book_Rec b = Guest();
  // Taking the postcode off leaves six lines a to f. Only five address columns exist, so "f" is
  // not written.
  b.Address = "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\nTown 12345";  // six lines once the postcode is off
  s.Prop(1).Bookings.Append(b);
  const ExportTemplate tmpl{{{6, "T"}, {7, "F"}, {8, "A"}, {9, "P"}, {21, "N"}}, {{5, "S"}}};
  const std::vector<std::string> lines = CsvLines(Csv(tmpl));
  ASSERT_EQ(lines.size(), 3u);
  // Items from the template's second list add no column.
  EXPECT_EQ(lines[0], "\"T\",\"F\",\"Address 1\",\"Address 2\",\"Address 3\",\"Address 4\",\"Address 5\",\"P\",\"N\"");
  // With the title item present, the names item writes "John" without "Dr.". The postcode item
  // takes the five-digit number.
  EXPECT_EQ(lines[1], "\"Dr\",\"John\",\"a\",\"b\",\"c\",\"d\",\"e\",\"12345\",4");
}

TEST_F(ExportTest, BookingsInTheWindowWithCustomersNamesPerProperty) {
  run.properties = {1, 2};
  run.header = true;
  BookingList& ash = s.Prop(1).Bookings;
  // A booking is in the window when it departs after `from` and arrives on or before `to`. "Early"
  // departs 3 Jan and is in; "Gone" departs 27 Dec and is out.
  ash.Append(MakeBooking(EncodeDate(2025, 12, 27), 7, "Early"));  // departs 3 Jan: in
  ash.Append(MakeBooking(EncodeDate(2025, 12, 20), 7, "Gone"));   // departs 27 Dec: out
  // The owner's booking and the booking with an empty surname are left out. "9 Hill" still counts
  // as a customer.
  ash.Append(MakeBooking(EncodeDate(2026, 5, 2), 7, "- Owner -"));
  ash.Append(MakeBooking(EncodeDate(2026, 5, 9), 7, ""));
  ash.Append(MakeBooking(EncodeDate(2026, 12, 31), 7, "Late"));  // arrives on the last day: in
  ash.Append(MakeBooking(EncodeDate(2027, 1, 1), 7, "Next"));
  s.Prop(2).Bookings.Append(MakeBooking(EncodeDate(2026, 3, 1), 7, "9 Hill"));
  const std::vector<std::string> lines = CsvLines(Csv(ExportTemplate{{{5, "Surname"}}, {}}));
  EXPECT_EQ(lines, (std::vector<std::string>{"\"Property: Ash\"", "\"Surname\"", "\"Early\"", "\"Late\"", " ",
                                             "\"Property: Elm\"", "\"Surname\"", "\"9 Hill\"", " "}));
  EXPECT_EQ(log, (std::vector<std::string>{"Property: Ash.  Exported 2 Bookings",
                                           "Property: Elm.  Exported 1 Bookings"}));
  // An empty export list still gives a heading and a line per booking, both empty.
  EXPECT_EQ(CsvLines(Csv(ExportTemplate{})),
            (std::vector<std::string>{"\"Property: Ash\"", "", "", "", " ", "\"Property: Elm\"", "", "", " "}));
}

TEST_F(ExportTest, ExportAllWritesEveryFieldOnOneLine) {
  Book_Rec b = Guest();
  b.Email = "Ann@Example.COM";
  b.Special = "Key under \"mat\"\r\nGate code 12";
  b.Chg3 = 2.675;  // held as 2.67499..., written as typed
  b.Refund = -12.5;
  s.Prop(1).Bookings.Append(b);
  // An owner's booking with no booking date and two flags, used to check empty and zero fields.
  Book_Rec owner = MakeBooking(EncodeDate(2026, 8, 1), 7, "", Reserved);
  owner.DateB = 0;
  owner.Flag = OmitM | NoClean;
  s.Prop(1).Bookings.Append(owner);
  const std::vector<std::string> lines = CsvLines(AllBookingsCsv(s, run, log));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "Property,PN,Status,StartD,EndD,Rent,Chg1,Chg2,Chg3,Total,Deposit,Balance,Refund,DateB,DateD,DateP,DateR,"
            "DateUpD,Title,Fnames,Surname,Address,Postcode,Phone,Email,Special,Comments,Source,NumV,Flag");
  // Dates are ISO and status is numeric. Address and comment line breaks become a single separator
  // byte, and the postcode is taken out of the address. The email is lowercased and the surname is
  // left untrimmed. The Flag field is written as eight binary digits.
  EXPECT_EQ(lines[1],
            "\"Ash\",1,4,2026-07-04,2026-07-11,100.00,10.00,5.50,2.68,120.00,30.00,90.00,-12.50,2026-06-04,2026-06-05,"
            ",,2026-06-04 09:05:07,\"Dr\",\"John\",\" O\"\"Neil \",\"1 High St\xBBTown\xBB\",\"AB1 2CD\",\" 0123 \","
            "\"ann@example.com\",\"Key under \"\"mat\"\"\xBBGate code 12\",\"Late\xBB" "arrival\",\"Web\",4,"
            "\"01010000\"");
  EXPECT_EQ(lines[2].substr(0, 32), "\"Ash\",1,1,2026-08-01,2026-08-08,");
  // DateB 0 leaves an empty column, while a zero DateUpD is written as 1899-12-30 00:00:00.
  const std::string tail =
      ",,,,1899-12-30 00:00:00,\"\",\"\",\"\",\" - \xBB\",\" - \",\"\",\"\",\"\",\"\",\"\",1,\"10000010\"";
  EXPECT_EQ(lines[2].substr(lines[2].size() - tail.size()), tail);
  EXPECT_EQ(log, std::vector<std::string>{"Property: Ash.  Exported 2 Bookings"});
}

TEST_F(ExportTest, ExportAllOfMegabytesIsWrittenWholeWithEveryLineIntact) {
  // Written as it is made, a megabyte at a time: more than one piece, and a line longer
  // than the room a piece keeps spare.
  run.from = EncodeDate(1990, 1, 1);
  run.to = EncodeDate(2200, 12, 31);
  BookingList& list = s.Prop(1).Bookings;
  for (int i = 0; i < 5000; ++i) {
    Book_Rec b = MakeBooking(EncodeDate(2000, 1, 1) + 7 * i, 7, "Guest" + std::to_string(i));
    b.Comments = std::string(300, 'c');
    list.Append(b);
  }
  Book_Rec quoted = Guest();
  quoted.StartD = quoted.EndD = EncodeDate(2199, 1, 1);
  quoted.Comments = std::string(40000, '"');
  list.Append(quoted);
  const std::string whole = AllBookingsCsv(s, run, log);
  ASSERT_GT(whole.size(), 2u << 20);
  // The header, 5,000 bookings and the quoted booking give 5,002 lines.
  const std::vector<std::string> lines = CsvLines(whole);
  ASSERT_EQ(lines.size(), 5002u);
  // lines[5000] is booking 4999: 1 Jan 2000 plus 34,993 days is 22 Oct 2095.
  EXPECT_NE(lines[5000].find(",2095-10-22,2095-10-29,"), std::string::npos);
  // The 40,000 quotes are doubled to 80,000, proving the long field crossed a piece boundary
  // intact.
  EXPECT_NE(lines[5001].find(",\"" + std::string(80000, '"') + "\",\"Web\",4,"), std::string::npos);

  log.clear();
  EXPECT_EQ(ExportAll(s, run, log), ExportOutcome::Written);
  EXPECT_EQ(log.front(), "Property: Ash.  Exported 5001 Bookings");
  std::string text;
  ASSERT_TRUE(ReadWholeFile(BookingsExportPath(s), text));
  // Compared with == so that a failure does not print both multi-megabyte strings.
  EXPECT_TRUE(text == whole);  // megabytes: no dump of both on a failure
}

TEST_F(ExportTest, WritingAsksBeforeReplacingAndFailsWithoutAPartFile) {
  s.Prop(1).Bookings.Append(Guest());
  const ExportTemplate tmpl{{{5, "Surname"}}, {}};
  const std::string path = BookingsExportPath(s);
  // A first write needs no question, logs the file's path and beeps once.
  EXPECT_EQ(ExportBookings(s, tmpl, run, log), ExportOutcome::Written);
  EXPECT_EQ(log.back(), "Export complete.  File " + path + " written");
  EXPECT_EQ(t.dialogs.beeps, 1);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_EQ(text, "\"Surname\"\r\n\"O\"\"Neil\"\r\n \r\n");

  t.dialogs.Expect("File " + path + " already exists. Overwrite?", MsgIcon::Warning,
                   MsgButton::Yes | MsgButton::Cancel, 0, MsgButton::Cancel);
  // An existing file triggers the overwrite question. Cancel leaves the earlier file's bytes as
  // they were.
  EXPECT_EQ(ExportAll(s, run, log), ExportOutcome::Cancelled);
  EXPECT_EQ(log.back(), "Cancelled - no file written.");
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_EQ(text, "\"Surname\"\r\n\"O\"\"Neil\"\r\n \r\n");

  // A folder where the file should go: the write fails, and says so.
  ASSERT_TRUE(DeleteFileAt(path));
  // A directory at the file's path makes the final write fail after the bookings were counted.
  ASSERT_TRUE(ForceDirectories(path + "/"));
  t.dialogs.Expect("Cannot write " + path + "\rIs a directory", MsgIcon::Error, MsgButton::Abort, 0,
                   MsgButton::Abort);
  log.clear();
  EXPECT_EQ(ExportAll(s, run, log), ExportOutcome::Failed);
  EXPECT_EQ(log, (std::vector<std::string>{"Property: Ash.  Exported 1 Bookings", "Cannot write " + path}));
  // No temporary or partial file is left in the root folder after the failure.
  EXPECT_TRUE(ListFiles(s.common.RootFolder, ".*").empty());  // no work file left behind
  t.dialogs.VerifyAllShown();
}

}  // namespace
}  // namespace tb::test
