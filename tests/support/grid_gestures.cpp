#include "tests/support/grid_gestures.h"

#include <algorithm>

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QKeySequence>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>
#include <QtGlobal>

namespace pocken::test_support {

QPoint CellCentre(QTableWidget* grid, int row, int col) {
  const int lastCol = grid->columnCount() - 1;
  const int lastRow = grid->rowCount();
  QTableWidgetItem* item = grid->item(std::min(row, lastRow) - 1, std::min(col, lastCol));
  grid->scrollToItem(item);
  const QRect cell = grid->visualItemRect(item);
  return {col <= lastCol ? cell.center().x() : cell.right() + 20,
          row <= lastRow ? cell.center().y() : cell.bottom() + 20};
}

void ClickCell(QTableWidget* grid, int row, int col, Qt::KeyboardModifiers modifiers) {
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, CellCentre(grid, row, col));
}

namespace {

// A mouse gesture's spelling, such as "shift-right-click": modifiers, button, then what it does.
struct MouseGesture {
  Qt::KeyboardModifiers modifiers;
  Qt::MouseButton button = Qt::LeftButton;
  QString action;  // "click", "double-click" or "drag"
};

MouseGesture ParseMouseGesture(const QString& spelling) {
  MouseGesture gesture;
  QStringList words = spelling.split(QLatin1Char('-'));
  gesture.action = words.takeLast();
  if (gesture.action == QLatin1String("click") && words.endsWith(QStringLiteral("double"))) {
    words.removeLast();
    gesture.action = QStringLiteral("double-click");
  }
  for (const QString& word : words) {
    if (word == QLatin1String("shift")) {
      gesture.modifiers |= Qt::ShiftModifier;
    } else if (word == QLatin1String("ctrl")) {
      gesture.modifiers |= Qt::ControlModifier;
    } else if (word == QLatin1String("right")) {
      gesture.button = Qt::RightButton;
    } else if (word == QLatin1String("middle")) {
      gesture.button = Qt::MiddleButton;
    } else {
      qFatal("no such gesture: %s", qPrintable(spelling));
    }
  }
  return gesture;
}

}  // namespace

void MakeGestures(QTableWidget* grid, const QStringList& steps) {
  for (const QString& step : steps) {
    const QStringList word = step.split(QLatin1Char(' '));
    const auto at = [&](int k) { return CellCentre(grid, word[k].toInt(), word[k + 1].toInt()); };
    if (word[0] == QLatin1String("key")) {
      const QKeyCombination key = QKeySequence::fromString(word[1])[0];
      QTest::keyClick(grid, key.key(), key.keyboardModifiers());
      continue;
    }
    const MouseGesture gesture = ParseMouseGesture(word[0]);
    if (gesture.action == QLatin1String("click")) {
      QTest::mouseClick(grid->viewport(), gesture.button, gesture.modifiers, at(1));
    } else if (gesture.action == QLatin1String("double-click")) {
      QTest::mouseDClick(grid->viewport(), gesture.button, gesture.modifiers, at(1));
    } else if (gesture.action == QLatin1String("drag")) {
      QTest::mousePress(grid->viewport(), gesture.button, gesture.modifiers, at(1));
      QTest::mouseMove(grid->viewport(), (at(1) + at(3)) / 2);
      QTest::mouseMove(grid->viewport(), at(3));
      QTest::mouseRelease(grid->viewport(), gesture.button, gesture.modifiers, at(3));
    } else {
      qFatal("no such gesture: %s", qPrintable(step));
    }
  }
}

void TurnWheel(QWidget* under, int notches) {
  const QPointF local = QRectF(under->rect()).center();
  QWheelEvent wheel(local, under->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  QApplication::instance()->notify(under, &wheel);  // sendEvent would drop the spontaneity
}

}  // namespace pocken::test_support
