#include "tests/support/grid_gestures.h"

#include <algorithm>

#include <QKeySequence>
#include <QTableWidget>
#include <QTest>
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

void MakeGestures(QTableWidget* grid, const QStringList& steps) {
  for (const QString& step : steps) {
    const QStringList word = step.split(QLatin1Char(' '));
    const auto at = [&](int k) { return CellCentre(grid, word[k].toInt(), word[k + 1].toInt()); };
    if (word[0] == QLatin1String("click")) {
      ClickCell(grid, word[1].toInt(), word[2].toInt());
    } else if (word[0] == QLatin1String("shift-click")) {
      ClickCell(grid, word[1].toInt(), word[2].toInt(), Qt::ShiftModifier);
    } else if (word[0] == QLatin1String("ctrl-click")) {
      ClickCell(grid, word[1].toInt(), word[2].toInt(), Qt::ControlModifier);
    } else if (word[0] == QLatin1String("drag") || word[0] == QLatin1String("shift-drag")) {
      const Qt::KeyboardModifiers modifiers =
          word[0] == QLatin1String("drag") ? Qt::NoModifier : Qt::ShiftModifier;
      QTest::mousePress(grid->viewport(), Qt::LeftButton, modifiers, at(1));
      QTest::mouseMove(grid->viewport(), (at(1) + at(3)) / 2);
      QTest::mouseMove(grid->viewport(), at(3));
      QTest::mouseRelease(grid->viewport(), Qt::LeftButton, modifiers, at(3));
    } else if (word[0] == QLatin1String("key")) {
      const QKeyCombination key = QKeySequence::fromString(word[1])[0];
      QTest::keyClick(grid, key.key(), key.keyboardModifiers());
    } else {
      qFatal("no such gesture: %s", qPrintable(step));
    }
  }
}

}  // namespace pocken::test_support
