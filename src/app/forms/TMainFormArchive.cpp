// The main window's "Archive / Cleanup".

#include "app/ChartActions.h"
#include "app/forms/TMainForm.h"
#include "maintenance/forms/TArchiveForm.h"
#include "store/Session.h"

namespace tb {

void TMainForm::ArchiveCleanup() {
  // Another property's window would write back the bookings archived here.
  if (!s_.common.AllPropertiesView() &&
      s_.dialogs.Message("Ensure all Cotlyn Windows are closed (except this one)\rContinue?", MsgIcon::Warning,
                         MsgButton::OK | MsgButton::Cancel) != MsgButton::OK)
    return;
  int result = 0;
  {
    TArchiveForm form(s_, this);
    form.redrawProperty = [this](int n) {
      for (int shown : ShownProperties(s_))
        if (shown == n) DrawChart(s_, n);
    };
    if (showArchive) showArchive(form);
    else form.exec();
    result = form.result();
  }
  if (result == TArchiveForm::kArchived && s_.CurrentProperty > 0) DrawChart(s_, s_.CurrentProperty);
}

}  // namespace tb
