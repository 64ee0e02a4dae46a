#pragma once

// What the window asks of its controls, in the terms of the form it was designed with:
// string grids addressed by column and row with row 0 the fixed header row, labels that
// take the size of their text, the healer box's text, the window's outer geometry and
// the colour and font of the form, and button clicks that run a command.

#include <functional>

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QAbstractButton;
class QComboBox;
class QLabel;
class QObject;
class QTableWidget;
class QWidget;

namespace pocken::platform {

// A string grid: rowCount counts the one fixed header row, which is the grid's
// horizontal header; there is no fixed column. The grid is for display only: no
// editing, fixed column widths and row heights that cannot be resized or moved, a scroll
// bar only where the cells do not fit, no sorting, no row header; clicking the header
// selects nothing, and typing does nothing. A click and the movement keys move the
// current cell; a drag, a Shift+click and Shift with a movement key mark a block from the
// current cell and leave the current cell where it is; Ctrl+click acts as a plain click, and a
// click that hits no cell changes nothing. Tab leaves the grid for the next control. Data cells lie
// on the window colour (the palette's Base), the header on the button face.
struct StringGridSettings {
  int colCount = 5;
  int rowCount = 5;
  int defaultColWidth = 64;
  int defaultRowHeight = 24;
};

QTableWidget* CreateStringGrid(QWidget* parent, const QString& name, const QRect& geometry,
                               const StringGridSettings& settings);

// Cells by column and row; row 0 is the fixed header row, rows 1 and on are data rows.
void SetCell(QTableWidget& grid, int col, int row, const QString& text);
QString Cell(const QTableWidget& grid, int col, int row);

// Row counts include the fixed header row; a grid keeps it whatever count is asked for.
int RowCount(const QTableWidget& grid);
void SetRowCount(QTableWidget& grid, int rowCount);

// The row of the current cell, 1 or more: the header row can never be current. A grid
// whose data rows have no current cell yet reports row 1, where it starts.
int CurrentRow(const QTableWidget& grid);

// Sets the text and lets the label take the size of it.
void SetLabelText(QLabel& label, const QString& text);

// Makes an editable combo box complete what is typed as the form's box does: to the first
// list entry (in list order) that begins with the typed characters, ignoring case; the
// typed characters keep their case, the rest of the entry is appended and selected, so
// that typing on overwrites it. Typed text is never added to the list, and nothing
// changes the case of what was typed afterwards: neither Enter (it accepts the completion
// as shown) nor leaving the box (Qt would otherwise pick the entry that matches ignoring
// case).
void SetUpAutoComplete(QComboBox& box);

// The text of an editable combo box, typed or picked from its list.
QString ComboText(const QComboBox& box);

// Places a top-level window so that its outer frame, title bar and borders included,
// covers outer. Where the window system tells the frame only once the window is shown,
// the size is corrected then.
void SetOuterGeometry(QWidget& window, const QRect& outer);

// The system's three-dimensional light colour (cl3DLight).
QColor Color3DLight();

// The font of the form's design, "MS Sans Serif" 8 points (11 pixels), with sans-serif
// fallbacks where that font is missing.
QFont MsSansSerif8();

// Runs command on every click of button, for as long as context lives. This is the one
// place where a command's failure is caught: an exception ends the command where it was
// raised (what it changed stays, the rest of it is skipped) and is shown by the default
// error report (ShowException in platform/dialogs.h).
void ConnectClick(QAbstractButton& button, QObject& context, std::function<void()> command);

// Runs command with the same failure handling as a click.
void RunCommand(const std::function<void()>& command);

}  // namespace pocken::platform
