/*
 * A modal dialog that archives old bookings and removes old backup data for the properties picked
 * in its list, logging each step in a read-only memo. The constructor selects every entry
 * FillPropertyList puts in the list and sets both dates from one reading of today. Archive and
 * Clean each pass the sorted selection, their date and a logging callback to the maintenance
 * routines. Archive adds the bookings it moved to archived_, which Close turns into exec()'s
 * result.
 */
#include "maintenance/forms/TArchiveForm.h"

#include <algorithm>

#include <QDateEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "maintenance/Archive.h"
#include "maintenance/Cleanup.h"
#include "platform/forms/HelpKey.h"
#include "platform/forms/QtDate.h"
#include "platform/forms/QtText.h"
#include "store/Session.h"
#include "store/Settings.h"
#include "store/forms/FillPropertyList.h"

namespace tb {

namespace {

constexpr int kArchiveHelp = 850;

// A group with its caption, a label, a date and a button on one row.
void AddDateGroup(QVBoxLayout* layout, QWidget* parent, const QString& caption, const QString& label,
                  TDateTime date, const QString& button, QDateEdit*& field, QPushButton*& action) {
  // The group owns the row and all three widgets; field and action come back through the reference
  // parameters.
  auto* group = new QGroupBox(caption, parent);
  auto* row = new QHBoxLayout(group);
  row->addWidget(new QLabel(label, group));
  field = new QDateEdit(ToQDate(date), group);
  field->setCalendarPopup(true);
  field->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  action = new QPushButton(button, group);
  row->addWidget(field);
  row->addWidget(action);
  layout->addWidget(group);
}

}  // namespace

TArchiveForm::TArchiveForm(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
  setWindowTitle(QStringLiteral("Archive / Clean Up Window"));
  AddHelpKey(this, [this]() { OpenHelp(s_, kArchiveHelp); });
  auto* layout = new QVBoxLayout(this);
  LB = new QListWidget(this);
  LB->setSelectionMode(QAbstractItemView::MultiSelection);
  FillPropertyList(s_, *LB, 10, false);
  // Every property starts selected, so an untouched list covers them all.
  for (int i = 0; i < LB->count(); ++i) LB->item(i)->setSelected(true);
  layout->addWidget(LB);

  const TDateTime today = s_.clock.Today();
  AddDateGroup(layout, this, QStringLiteral("ARCHIVE"), QStringLiteral("Archive data for bookings ending before:"),
               DefaultArchiveDate(today), QStringLiteral("Archive"), ArchiveDate, ArchiveButton);
  AddDateGroup(layout, this, QStringLiteral("CLEAN-UP"), QStringLiteral("Remove backup data older than"),
               DefaultCleanDate(today), QStringLiteral("Remove"), CleanDate, CleanBut);

  auto* buttons = new QHBoxLayout;
  HelpBut = new QPushButton(QStringLiteral("Help"), this);
  CloseBut = new QPushButton(QStringLiteral("Close"), this);
  buttons->addStretch(1);
  buttons->addWidget(HelpBut);
  buttons->addWidget(CloseBut);
  layout->addLayout(buttons);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(Memo1, 1);
  resize(560, 520);

  connect(ArchiveButton, &QPushButton::clicked, this, &TArchiveForm::Archive);
  connect(CleanBut, &QPushButton::clicked, this, &TArchiveForm::Clean);
  connect(HelpBut, &QPushButton::clicked, this, [this]() { OpenHelp(s_, kArchiveHelp); });
  connect(CloseBut, &QPushButton::clicked, this, &TArchiveForm::Close);
}

void TArchiveForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, such as restoring a minimised window. Only a
  // show the program asks for, such as a new exec(), clears the log, enables Archive and zeroes
  // the count.
  if (event->spontaneous()) return;
  Memo1->clear();
  ArchiveButton->setEnabled(true);
  archived_ = 0;
}

void TArchiveForm::Log(const std::string& line) {
  Memo1->appendPlainText(MemoToQ(line));
  // Painted at once, without running the timers' events in the middle of the run.
  Memo1->repaint();
}

std::vector<int> TArchiveForm::SelectedProperties() const {
  std::vector<int> props;
  for (int i = 0; i < LB->count(); ++i)
    if (LB->item(i)->isSelected()) props.push_back(LB->item(i)->data(Qt::UserRole).toInt());
  // Sorted whatever the list order: selected items holding 12, 3 and 7 give {3, 7, 12}.
  std::sort(props.begin(), props.end());
  return props;
}

void TArchiveForm::Archive() {
  // Off before the run so a second click cannot start another; after a complete run it stays off
  // until the next non-spontaneous show.
  ArchiveButton->setEnabled(false);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const ArchiveTotals totals =
      ArchiveProperties(s_, SelectedProperties(), FromQDate(ArchiveDate->date()),
                        [this](const std::string& line) { Log(line); }, redrawProperty);
  QGuiApplication::restoreOverrideCursor();
  // Summed over every run in this showing: runs moving 4 and then 0 bookings leave 4, and Close
  // still reports kArchived.
  archived_ += totals.bookings;
  // A run an error ended can be repeated once the cause is mended.
  if (!totals.complete) ArchiveButton->setEnabled(true);
}

void TArchiveForm::Clean() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // Remove is never disabled and counts nothing, so clean-up can be repeated and never changes the
  // dialog's result.
  CleanupProperties(s_, SelectedProperties(), FromQDate(CleanDate->date()),
                    [this](const std::string& line) { Log(line); });
  QGuiApplication::restoreOverrideCursor();
}

// Any positive count gives kArchived; a showing that moved nothing gives kNothingArchived.
void TArchiveForm::Close() { done(archived_ > 0 ? kArchived : kNothingArchived); }

}  // namespace tb
