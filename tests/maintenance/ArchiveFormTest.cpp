// The archive window from the main window's command: the question in "C", what the
// window shows, its runs' lines, and the chart drawn again only after bookings moved.

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/forms/TMainForm.h"
#include "maintenance/forms/TArchiveForm.h"
#include "platform/FileSystem.h"
#include "platform/forms/QtDate.h"
#include "store/BookingFile.h"
#include "support/Builders.h"
#include "support/TestSession.h"

namespace tb::test {
namespace {

// Lines in the dialog text are separated by \r.
const char* const kQuestion = "Ensure all Cotlyn Windows are closed (except this one)\rContinue?";

class ArchiveForm : public ::testing::Test {
 protected:
  // Two properties, Ash and Birch, each get Data and Archive folders. Only Ash gets bookings: one
  // from 2019, which ends before the 2020-01-01 archive date, and one from 2027, which stays.
  void Start(const char* viewMode) {
    t.Load(std::string("[Common]\nViewMode=") + viewMode +
           "\nNumProps=2\n[Prop01]\nPropName=Ash\n[Prop02]\nPropName=Birch\n");
    for (const char* name : {"Ash", "Birch"}) {
      ForceDirectories(t.Root() + name + "/Data");
      ForceDirectories(t.Root() + name + "/Archive");
    }
    WriteWholeFile(t.Root() + "Ash/Data/Bookings.bks",
                   BookingFileImage({MakeBooking(EncodeDate(2019, 6, 1), 7, "Old"),
                                     MakeBooking(EncodeDate(2027, 6, 1), 7, "New")}));
    s.ComputeSeasonYear();
    // The all-properties view uses property 0; otherwise property 1 is current.
    s.CurrentProperty = s.common.AllPropertiesView() ? 0 : 1;
    main = std::make_unique<TMainForm>(s, env);
    main->FirstShow();
    // Wraps the chart callback so that every redraw is recorded while the earlier painter still
    // runs.
    const auto paint = s.chartChanged;
    s.chartChanged = [this, paint](int n) {
      redrawn.push_back(n);
      if (paint) paint(n);
    };
  }
  QAction* Command() const { return main->Command(QStringLiteral("Archive / Cleanup")); }
  TestSession t;
  Session& s = t.session;
  StartupEnvironment env;
  std::unique_ptr<TMainForm> main;
  std::vector<int> redrawn;
};

TEST_F(ArchiveForm, InViewModeCTheUserConfirmsFirstAndTheChartIsDrawnAfterBookingsMoved) {
  Start("C");
  bool shown = false;
  // The first confirmation is answered Cancel, so the archive window must never be shown.
  main->showArchive = [&](TArchiveForm&) { shown = true; };
  t.dialogs.Expect(kQuestion, MsgIcon::Warning, MsgButton::OK | MsgButton::Cancel, 0, MsgButton::Cancel);
  Command()->trigger();
  EXPECT_FALSE(shown);

  main->showArchive = [&](TArchiveForm& f) {
    shown = true;
    // Text is put in the memo before show() to prove that showing clears the earlier run's output.
    f.Memo1->setPlainText(QStringLiteral("an earlier run"));
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Archive / Clean Up Window"));
    EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());
    // Both properties start selected.
    EXPECT_EQ(f.SelectedProperties(), (std::vector<int>{1, 2}));
    // These are the defaults that DefaultArchiveDate and DefaultCleanDate give for 9 Dec 2026 in
    // ArchiveTest.
    EXPECT_EQ(FromQDate(f.ArchiveDate->date()), EncodeDate(2020, 1, 1));
    EXPECT_EQ(FromQDate(f.CleanDate->date()), EncodeDate(2025, 12, 1));
    QStringList texts;
    for (const QGroupBox* g : f.findChildren<QGroupBox*>()) texts << g->title();
    for (const QLabel* l : f.findChildren<QLabel*>()) texts << l->text();
    for (const QPushButton* b : f.findChildren<QPushButton*>()) texts << b->text();
    // Collected in this order: group titles, then labels, then buttons.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("ARCHIVE"), QStringLiteral("CLEAN-UP"),
                                  QStringLiteral("Archive data for bookings ending before:"),
                                  QStringLiteral("Remove backup data older than"), QStringLiteral("Archive"),
                                  QStringLiteral("Remove"), QStringLiteral("Help"), QStringLiteral("Close")}));
    // Archiving moves Ash's 2019 booking. Birch has no booking file, so only its document line
    // appears.
    f.ArchiveButton->click();
    EXPECT_EQ(f.Memo1->toPlainText(),
              QStringLiteral("Ash: Archived 1 records. Archive file=1 recs.  Booking File=1 recs.\n"
                             "Ash: Archived 0 documents (letters, forms etc)\n"
                             "Birch: Archived 0 documents (letters, forms etc)\n"
                             "Archive complete.  Archived 1 booking records and 0 documents (letters, forms..)"));
    // After one run the Archive button stays disabled.
    EXPECT_FALSE(f.ArchiveButton->isEnabled());
    // Help goes through the runner. The check at the end expects exactly one opened target
    // containing "850".
    f.HelpBut->click();
    // When ARCHIVE_SCREENSHOT names a file, the window is grabbed into it.
    if (const char* shot = std::getenv("ARCHIVE_SCREENSHOT")) f.grab().save(QString::fromLocal8Bit(shot));
    f.CloseBut->click();
    // The window reports kArchived because bookings moved. That result is what triggers the single
    // redraw below.
    EXPECT_EQ(f.result(), TArchiveForm::kArchived);
  };
  shown = false;
  t.dialogs.Expect(kQuestion, MsgIcon::Warning, MsgButton::OK | MsgButton::Cancel, 0, MsgButton::OK);
  Command()->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(Surnames(FileRecords(t.Root() + "Ash/Archive/Archive.bks")), std::vector<std::string>{"Old"});
  // The chart was redrawn once, with argument 1, after the archive window closed.
  EXPECT_EQ(redrawn, std::vector<int>{1});
  ASSERT_EQ(t.runner.opened.size(), 1u);
  EXPECT_NE(t.runner.opened[0].find("850"), std::string::npos) << t.runner.opened[0];
}

TEST_F(ArchiveForm, InViewModeMACleanUpAloneRedrawsNothing) {
  Start("M");
  WriteWholeFile(t.Root() + "Birch/Archive/Changed.bks",
                 BookingFileImage({MakeBooking(EncodeDate(2024, 1, 1), 7, "Gone"),
                                   MakeBooking(EncodeDate(2026, 1, 1), 7, "Kept")}));
  main->showArchive = [&](TArchiveForm& f) {
    f.show();
    // Deselects the first list item, Ash, so that only Birch is cleaned.
    f.LB->item(0)->setSelected(false);
    // Birch's Changed log has "Gone" ending 8 Jan 2024, before the 1 Dec 2025 clean date, and
    // "Kept" ending 8 Jan 2026, after it.
    f.CleanBut->click();
    EXPECT_EQ(f.Memo1->toPlainText().toStdString(),
              "File " + t.Root() + "Birch/Archive/Changed.bks\n - Removed 1 old records, 1 records remain\n"
              "Cleanup complete. Removed 1 and kept 1 records.");
    f.reject();
    // Closing after only a clean-up yields kNothingArchived, so no redraw happens.
    EXPECT_EQ(f.result(), TArchiveForm::kNothingArchived);
  };
  Command()->trigger();  // no question in "M"
  EXPECT_EQ(Surnames(FileRecords(t.Root() + "Birch/Archive/Changed.bks")), std::vector<std::string>{"Kept"});
  EXPECT_TRUE(redrawn.empty());
}

}  // namespace
}  // namespace tb::test
