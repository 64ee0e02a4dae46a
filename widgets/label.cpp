#include "widgets/label.h"

#include <QLabel>
#include <QWidget>

namespace pocken::widgets {
namespace {

// The label whose buddy label is, found among its siblings as Qt's accessibility finds it.
const QLabel* CaptionOf(const QLabel& label) {
  const QWidget* parent = label.parentWidget();
  if (parent == nullptr) return nullptr;
  for (const QLabel* other : parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (other->buddy() == &label) return other;
  }
  return nullptr;
}

void NameAfterCaption(QLabel& label) {
  if (const QLabel* caption = CaptionOf(label)) {
    label.setAccessibleName((caption->text() + QLatin1Char(' ') + label.text()).trimmed());
  }
}

}  // namespace

void SetLabelText(QLabel& label, const QString& text) {
  label.setText(text);
  label.adjustSize();
  NameAfterCaption(label);
}

void SetCaption(QLabel& label, QLabel& caption) {
  caption.setBuddy(&label);
  NameAfterCaption(label);
}

}  // namespace pocken::widgets
