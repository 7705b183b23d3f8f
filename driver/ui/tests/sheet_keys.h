#pragma once
// What a user does with held keys on a driver's property sheet that the driver library itself
// opened (from a program's dialog or the printers' tool): found and pressed through the toolkit at
// the sheet's own points, never through the library's objects.

#include <initializer_list>

#include <QPoint>
#include <QString>

class QWidget;

namespace sheet_keys {

// Shift and `keys` held while the tab `caption` is clicked at its point; whether the Version page's
// service lines (its Option button) show afterwards.
bool TabShowsServiceLines(QWidget* sheet, const QString& caption, std::initializer_list<Qt::Key> keys);

// `key` pressed and let go on the shown page's Print Density trackbar: its value afterwards less
// its value before.
int DensityStep(QWidget* sheet, Qt::Key key);

}  // namespace sheet_keys
