#pragma once

// A user's gestures on a grid: clicks, drags and keys, with cells named by their data row
// (1 is the first) and column; and the mouse wheel over any widget.

#include <QPoint>
#include <QStringList>
#include <Qt>

class QTableWidget;
class QWidget;

namespace pocken::test_support {

// The middle of a cell, scrolled into view; column columnCount lies beside the last column,
// row rowCount + 1 below the last row.
QPoint CellCentre(QTableWidget* grid, int row, int col);

void ClickCell(QTableWidget* grid, int row, int col,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Makes the gestures of steps in order: "click R C", "double-click R C" and "drag R C R C"
// (press, move halfway, move, release), each with the left button unless "right-" or
// "middle-" comes before it and with "shift-" and "ctrl-" before that for the modifiers held
// ("shift-right-click R C"); and "key <key sequence>", such as "key Ctrl+Shift+End".
void MakeGestures(QTableWidget* grid, const QStringList& steps);

// Notches of the mouse wheel over the middle of under, delivered as the window system
// delivers them: to the widget under the pointer, from which Qt passes them on and gives the
// focus by policy. A positive count turns the wheel away from the user (up).
void TurnWheel(QWidget* under, int notches);

}  // namespace pocken::test_support
