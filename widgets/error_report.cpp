#include "widgets/error_report.h"

#include <QString>

#include "text/full_stop.h"
#include "widgets/modal_dialog.h"

namespace pocken::widgets {

void ShowException(QWidget& owner, const std::exception& error) {
  OpenModal(MakeMessageBox(owner, QMessageBox::Critical,
                           QString::fromUtf8(text::AppendFullStop(error.what()))),
            [](int) {});
}

}  // namespace pocken::widgets
