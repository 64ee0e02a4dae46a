#include "widgets/combo_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace pocken::widgets {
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

// Enter in the opened list picks its current entry; with none current (the text matched no
// entry) Qt's list would stay open, where it closes and leaves the text as it is.
class CloseListWithoutEntry final : public QObject {
 public:
  explicit CloseListWithoutEntry(QComboBox& box) : QObject(&box), box_(box) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    if (box_.view()->currentIndex().isValid()) return false;
    box_.hidePopup();
    return true;
  }

 private:
  QComboBox& box_;
};

bool IsSteppingKey(int key) {
  return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
         key == Qt::Key_PageDown;
}

}  // namespace

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
  setFocusPolicy(Qt::StrongFocus);  // not Qt's WheelFocus
  view()->installEventFilter(new CloseListWithoutEntry(*this));
}

void ComboBox::showPopup() {
  FollowText();
  QComboBox::showPopup();
  // Qt's list makes its first entry current when it takes the focus with none current.
  if (currentIndex() < 0) view()->selectionModel()->clearCurrentIndex();
}

void ComboBox::keyPressEvent(QKeyEvent* event) {
  if (IsSteppingKey(event->key())) FollowText();
  QComboBox::keyPressEvent(event);
}

void ComboBox::wheelEvent(QWheelEvent* event) {
  if (!hasFocus()) {
    event->accept();  // nor does the window behind it scroll
    return;
  }
  FollowText();
  QComboBox::wheelEvent(event);
}

void ComboBox::FollowText() {
  const int match = findText(currentText(), Qt::MatchFixedString);
  if (match == currentIndex()) return;
  QLineEdit* edit = lineEdit();
  if (edit == nullptr) {
    setCurrentIndex(match);
    return;
  }
  const QString text = edit->text();
  const int cursor = edit->cursorPosition();
  const int start = edit->selectionStart();
  const int end = edit->selectionEnd();
  setCurrentIndex(match);
  edit->setText(text);
  if (start < 0) {
    edit->setCursorPosition(cursor);
  } else if (cursor == start) {
    edit->setSelection(end, start - end);
  } else {
    edit->setSelection(start, end - start);
  }
}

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

}  // namespace pocken::widgets
