#pragma once
// The archive and clean-up window: old bookings and documents of the picked properties
// archived, their logs and backup files trimmed, each step in the window's log.

#include <QDialog>
#include <functional>
#include <vector>

class QDateEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;

namespace tb {

class Session;

class TArchiveForm : public QDialog {
  Q_OBJECT
 public:
  // What exec() returns: bookings were archived while the window was up, or not.
  static constexpr int kArchived = 6;  // "yes": the chart has to be drawn again
  static constexpr int kNothingArchived = 1;

  explicit TArchiveForm(Session& s, QWidget* parent = nullptr);

  void Archive();  // "Archive"
  void Clean();    // "Remove"
  void Close();    // "Close"
  void reject() override { Close(); }  // the title bar's close and Escape too
  // The properties picked in LB, in number order.
  std::vector<int> SelectedProperties() const;
  int ArchivedBookings() const { return archived_; }

  // Draws property n's chart again after its bookings moved (set by the main window).
  std::function<void(int)> redrawProperty;

  QListWidget* LB = nullptr;
  QDateEdit* ArchiveDate = nullptr;
  QPushButton* ArchiveButton = nullptr;
  QDateEdit* CleanDate = nullptr;
  QPushButton* CleanBut = nullptr;
  QPushButton* HelpBut = nullptr;
  QPushButton* CloseBut = nullptr;
  QPlainTextEdit* Memo1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Log(const std::string& line);
  Session& s_;
  int archived_ = 0;
};

}  // namespace tb
