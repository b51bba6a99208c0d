/*
 * Lets assistive technologies read a tree of plain widgets as a table. A TableReading, owned by
 * the table widget and found through a process-wide map keyed by the widget's address, holds the
 * headings and the callback that gives the rows. The table and cell interfaces hold only a guarded
 * pointer to it and ask it anew at each query, so indexes follow the rows as they stand.
 * tableAccessible picks the interface for a widget, which works only once readAsTable has
 * registered the table; tableRowsChanged then drops interfaces of the wrong kind and sends a model
 * reset.
 */
#include "Kestrove/Platform/AccessibleTable.h"

#include "Kestrove/Platform/AccessibleActions.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QTextDocumentFragment>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>

namespace kestrove::app {

namespace {

class TableReading final : public QObject {
public:
    TableReading(QWidget& table, std::vector<QWidget*> headings, TableCells rows);
    ~TableReading() override;

    QWidget& table() const noexcept { return table_; }
    int columnCount() const noexcept { return int(headings_.size()); }
    // A column's heading, none where it has none or it is not shown.
    QWidget* heading(int column) const
    {
        // Visibility is asked relative to the table, so a heading counts as shown while the table
        // itself is still hidden.
        if (column < 0 || column >= columnCount()) return nullptr;
        QWidget* shown = headings_[std::size_t(column)].data();
        return shown && shown->isVisibleTo(&table_) ? shown : nullptr;
    }
    std::vector<std::vector<QWidget*>> rows() const { return rows_ ? rows_() : std::vector<std::vector<QWidget*>>{}; }
    // The headings shown, then every row's cells: the table's children as they are read.
    std::vector<QWidget*> children() const
    {
        // The order here sets the child indexes of the table: with three columns, one without a
        // heading, and two rows of three cells there are 2 + 6 = 8 children, and index 2 is the
        // first cell of the first row.
        std::vector<QWidget*> views;
        for (int column = 0; column < columnCount(); ++column)
            if (QWidget* shown = heading(column)) views.push_back(shown);
        for (const auto& row : rows())
            for (QWidget* cell : row)
                if (cell) views.push_back(cell);
        return views;
    }
    // Where `view` stands, as {row, column}: row -1 for a heading; none where it is neither.
    std::optional<std::pair<int, int>> place(const QWidget& view) const
    {
        // Compared with the stored headings, not through heading(), so a hidden heading still has
        // its place.
        for (int column = 0; column < columnCount(); ++column)
            if (headings_[std::size_t(column)] == &view) return std::pair{-1, column};
        // Asked once and kept for both loops, so that the bounds and the cells come from the same
        // answer of the callback.
        const auto all = rows();
        for (std::size_t row = 0; row < all.size(); ++row)
            for (std::size_t column = 0; column < all[row].size(); ++column)
                if (all[row][column] == &view) return std::pair{int(row), int(column)};
        return std::nullopt;
    }

private:
    QWidget& table_;
    // Guarded pointers: a heading that is deleted turns null but keeps its slot, so the columns
    // after it keep their numbers.
    std::vector<QPointer<QWidget>> headings_;
    TableCells rows_;
};

QHash<const QObject*, TableReading*>& readingsByTable()
{
    // Left to the end of the process, as views may outlive static storage.
    static auto* const byTable = new QHash<const QObject*, TableReading*>;
    return *byTable;
}

TableReading::TableReading(QWidget& table, std::vector<QWidget*> headings, TableCells rows)
    : QObject(&table), table_(table), rows_(std::move(rows))
{
    for (QWidget* heading : headings) headings_.emplace_back(heading);
    readingsByTable().insert(&table, this);
}

TableReading::~TableReading()
{
    // Runs while the table is being destroyed too, as its child; only the table's address is used
    // here, as the key.
    readingsByTable().remove(&table_);
}

QString labelText(const QLabel& label)
{
    return Qt::mightBeRichText(label.text()) ? QTextDocumentFragment::fromHtml(label.text()).toPlainText() : label.text();
}

class TableAccessible;

class CellAccessible final : public QAccessibleWidget, public QAccessibleTableCellInterface {
public:
    // The role is fixed here from `heading`, while the row and column are looked up each time they
    // are asked for.
    CellAccessible(QWidget* cell, TableReading& table, bool heading)
        : QAccessibleWidget(cell, heading ? QAccessible::ColumnHeader : QAccessible::Cell), table_(&table)
    {
    }

    void* interface_cast(QAccessible::InterfaceType kind) override
    {
        // The caller gets a void pointer and casts it back to this very base; with two bases, a
        // bare `this` could be the address of the other one.
        if (kind == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        return QAccessibleWidget::interface_cast(kind);
    }

    // A cell says its parts as a run, without the dots drawn between them ("Acme · 2 people").
    QString text(QAccessible::Text kind) const override
    {
        // A name set on the widget wins; only a label without one is heard by the text it shows.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (const auto* label = qobject_cast<const QLabel*>(widget())) return withoutDrawnDots(labelText(*label));
        const QString told = QAccessibleWidget::text(kind);
        return kind == QAccessible::Name || kind == QAccessible::Description ? withoutDrawnDots(told) : told;
    }

    QAccessibleInterface* parent() const override
    {
        // Skips the row views between the cell and the table, to agree with the table, which lists
        // its cells as direct children. Once the reading is gone, the widget's ordinary parent
        // answers.
        return table_ ? QAccessible::queryAccessibleInterface(&table_->table()) : QAccessibleWidget::parent();
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        const auto at = where();
        // A heading stands in row -1 and so names no header for itself. A place is found only
        // while table_ lives, which makes the call on it sound.
        QWidget* heading = at && at->first >= 0 ? table_->heading(at->second) : nullptr;
        if (!heading) return {};
        return {QAccessible::queryAccessibleInterface(heading)};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override
    {
        const auto at = where();
        return at ? at->second : -1;
    }
    int rowIndex() const override
    {
        const auto at = where();
        // -1 both for a heading and for a view no longer in the table; a heading still tells its
        // column, so the one over column 2 answers row -1, column 2.
        return at ? at->first : -1;
    }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    std::optional<std::pair<int, int>> where() const
    {
        return table_ ? table_->place(*widget()) : std::nullopt;
    }

    QPointer<TableReading> table_;
};

class TableAccessible final : public QAccessibleWidget, public CellTableInterface {
public:
    TableAccessible(QWidget* view, TableReading& table) : QAccessibleWidget(view, QAccessible::Table), table_(&table)
    {
    }

    void* interface_cast(QAccessible::InterfaceType kind) override
    {
        if (kind == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(kind);
    }

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const auto views = children();
        return index >= 0 && std::size_t(index) < views.size() ? QAccessible::queryAccessibleInterface(views[std::size_t(index)])
                                                               : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto views = children();
        const auto found = child ? std::find(views.begin(), views.end(), child->object()) : views.end();
        return found == views.end() ? -1 : int(found - views.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (QWidget* view : children())
            if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view); face && face->rect().contains(x, y))
                return face;
        return nullptr;
    }

    // No caption or summary of its own: the section's title stands above it.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (!table_ || row < 0 || column < 0) return nullptr;
        const auto rows = table_->rows();
        // Measured against the row's own length, as rows may be shorter than the headings: column
        // 2 of a row with two cells gives none, even in a table of three columns.
        if (std::size_t(row) >= rows.size() || std::size_t(column) >= rows[std::size_t(row)].size()) return nullptr;
        QWidget* cell = rows[std::size_t(row)][std::size_t(column)];
        return cell ? QAccessible::queryAccessibleInterface(cell) : nullptr;
    }
    QString columnDescription(int column) const override
    {
        QWidget* heading = table_ ? table_->heading(column) : nullptr;
        QAccessibleInterface* face = heading ? QAccessible::queryAccessibleInterface(heading) : nullptr;
        // Taken from the heading's interface rather than its widget, so the description is the
        // same words the heading is heard by.
        return face ? face->text(QAccessible::Name) : QString();
    }
    int columnCount() const override { return table_ ? table_->columnCount() : 0; }
    // The headings are not counted as a row, though they are among the children: row 0 is the
    // first row of cells.
    int rowCount() const override { return table_ ? int(table_->rows().size()) : 0; }

    // Nothing in it is chosen: its rows hold controls of their own.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }

private:
    std::vector<QWidget*> children() const { return table_ ? table_->children() : std::vector<QWidget*>{}; }

    QPointer<TableReading> table_;
};

// Qt keeps the first interface it made for a view: one made before the view joined a table would
// hide that it is a cell.
template <typename Face>
void readAgain(QWidget& view)
{
    // The query makes an interface if there was none. One already of the right kind stays, and
    // with it the id it is known by; another is deleted, so that the next query makes it afresh.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&view); made && !dynamic_cast<Face*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void readAsTable(QWidget& table, std::vector<QWidget*> headings, TableCells rows)
{
    // Must come before the new reading is made: the old one's destructor removes the map entry by
    // the table's address, and would otherwise take out the new entry.
    delete readingsByTable().value(&table);
    new TableReading(table, std::move(headings), std::move(rows));
    readAgain<TableAccessible>(table);
    tableRowsChanged(table);
}

void tableRowsChanged(QWidget& table)
{
    const TableReading* reading = readingsByTable().value(&table);
    if (!reading) return;
    for (int column = 0; column < reading->columnCount(); ++column)
        if (QWidget* heading = reading->heading(column)) readAgain<CellAccessible>(*heading);
    for (const auto& row : reading->rows())
        for (QWidget* cell : row)
            if (cell) readAgain<CellAccessible>(*cell);
    // Only the event depends on this; the interfaces above are renewed either way, since one made
    // earlier would be kept.
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent reset(&table, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
    }
}

QAccessibleInterface* tableAccessible(QObject* object)
{
    auto& readings = readingsByTable();
    if (readings.isEmpty() || !object || !object->isWidgetType()) return nullptr;
    auto* view = static_cast<QWidget*>(object);
    // Asked before the walk upwards, so a table standing inside another is read as a table itself.
    if (TableReading* table = readings.value(view)) return new TableAccessible(view, *table);
    // Headings and cells are found only as descendants of their table. A view inside a cell has no
    // place of its own, so the walk goes on past that table, up to and including the window, and
    // ends with none.
    for (QWidget* up = view->parentWidget(); up; up = up->isWindow() ? nullptr : up->parentWidget())
        if (TableReading* table = readings.value(up))
            if (const auto at = table->place(*view)) return new CellAccessible(view, *table, at->first < 0);
    return nullptr;
}

} // namespace kestrove::app
