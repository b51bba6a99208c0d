#pragma once

// A view drawn as a table, a row of column headings over rows of cells and controls, read as one:
// a screen reader moves from cell to cell and says the heading of the column it lands in, where it
// heard the rows as groups and the headings as texts of their own, or not at all.

#include <QAccessible>
#include <QList>

#include <functional>
#include <vector>

class QObject;
class QWidget;

namespace kestrove::app {

// The views that are the cells of a table's rows, a row's cells in the order of its columns.
using TableCells = std::function<std::vector<std::vector<QWidget*>>()>;

// Reads `table` as a table whose columns `headings` head, one per column (none where a column
// has no heading), its rows those `rows` gives each time it is asked. The views inside `table`
// that are neither a heading nor a cell (a row's own view) are not read; the views inside a cell
// are read inside it. A label that is a cell is heard as its text.
void readAsTable(QWidget& table, std::vector<QWidget*> headings, TableCells rows);

// Tells assistive technologies that `table`'s rows have changed: a cell read before it joined the
// table is read again as one.
void tableRowsChanged(QWidget& table);

// A table whose rows and columns are never chosen as wholes, and whose cells stand for places that
// a change of its model keeps: what is left to say is its cells.
class CellTableInterface : public QAccessibleTableInterface {
public:
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}
};

// What `object` is read as, a table or a heading or cell of one; none for any other view.
QAccessibleInterface* tableAccessible(QObject* object);

} // namespace kestrove::app
