#include "platform/combo_box.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace pocken::platform {
namespace {

// Enter in a line edit with an inline completion would replace the text by the entry as
// spelled in the list; here it only accepts the completion as shown.
class AcceptCompletionAsShown final : public QObject {
 public:
  explicit AcceptCompletionAsShown(QLineEdit& edit) : QObject(&edit), edit_(edit) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    const bool completionShown =
        edit_.hasSelectedText() && edit_.selectionEnd() == static_cast<int>(edit_.text().size());
    if (!completionShown) return false;
    edit_.deselect();
    edit_.end(false);
    return true;
  }

 private:
  QLineEdit& edit_;
};

// Gives every entry of a list the same height.
class EntryHeight final : public QStyledItemDelegate {
 public:
  EntryHeight(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
  }

 private:
  int height_;
};

}  // namespace

void SetUpAutoComplete(QComboBox& box) {
  box.setEditable(true);
  box.setInsertPolicy(QComboBox::NoInsert);
  auto* completion = new QCompleter(box.model(), &box);
  completion->setCompletionMode(QCompleter::InlineCompletion);
  completion->setCaseSensitivity(Qt::CaseInsensitive);
  completion->setModelSorting(QCompleter::UnsortedModel);
  completion->setFilterMode(Qt::MatchStartsWith);
  box.setCompleter(completion);
  QLineEdit& edit = *box.lineEdit();
  // QComboBox answers the end of editing by choosing the entry that equals the text
  // ignoring case (when its completer ignores case), which would respell a typed name.
  QObject::disconnect(&edit, &QLineEdit::editingFinished, &box, nullptr);
  // Keys reach the box (the focus widget) or its line edit, depending on the route.
  auto* acceptAsShown = new AcceptCompletionAsShown(edit);
  box.installEventFilter(acceptAsShown);
  edit.installEventFilter(acceptAsShown);
}

QString ComboText(const QComboBox& box) {
  return box.currentText();
}

void SetEntryHeight(QComboBox& box, int height) {
  box.setItemDelegate(new EntryHeight(height, &box));
}

}  // namespace pocken::platform
