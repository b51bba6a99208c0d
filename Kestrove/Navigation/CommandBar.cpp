/*
 * Paints a backdrop, a search panel and a ranked list of commands over the window, and runs the
 * chosen one. The session holds the query, the listing and the selection; typing and keys go to
 * it, and its change callback leads to render(), which ranks the index into visible_ and hands
 * that list to CommandBarRows. The rows are drawn rather than built as widgets, so separate
 * accessible items stand for them. One number, presence_, drives the fade of backdrop, shadow and
 * panel; once leaving_ is set, render() does nothing and the finished exit deletes the bar.
 */
#include "Kestrove/Navigation/CommandBar.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Controls/SoftShadow.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/KeyNames.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Navigation/CommandBarSearch.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Copy/CopyCommandBar.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEasingCurve>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace kestrove::app {
namespace {

namespace BarPalette = Tokens::Palette;
namespace BarText = Copy::CommandBar;

// The bar's colours (light / dark): panel #FFFFFF / #303136, rule #DCDCD8 / #3A3B40, ink #141414 /
// #F4F4F2, muted #5F6065 / #9A9CA1, icons #4A4B4F / #BDBEC2, accent #7A5A00 / #F2C43A, selection
// #F2C43A at 26 % / 14 %.
constexpr ThemedColor barPanel = BarPalette::raised;
constexpr ThemedColor barRule = BarPalette::line;
constexpr ThemedColor barInk = BarPalette::text1;
constexpr ThemedColor barMuted = BarPalette::text3;
constexpr ThemedColor barIcon = BarPalette::text2;
constexpr ThemedColor barAccent = BarPalette::accentInk;
constexpr ThemedColor barSelection = BarPalette::accentTint;
// Stands in for the platform's material under the panel's own colour.
constexpr ThemedColor barMaterial = BarPalette::surface;

constexpr double barBackdropOpacity = 0.28;
constexpr double barPanelRadius = 16;
constexpr double barShadowOpacity = 0.35;
constexpr double barShadowBlur = 40;
constexpr double barShadowDrop = 18;
// The list is as high as its rows up to this height and scrolls beyond it.
constexpr int barListMaximum = 400;
constexpr int barSearchHeight = 56;
constexpr int barFooterHeight = 34;
constexpr int barInset = 18;
constexpr double barRowHeight = 36;
constexpr double barRowMargin = 6;
constexpr double barRowPadding = 12;
constexpr double barRowSpacing = 12;
constexpr double barMarkWidth = 20;
constexpr double barIdentifierWidth = 54;
constexpr double barListBottom = 8;

QFont barHeaderFont()
{
    return spacedBrandFont(BrandFace::medium, 9, 1.98);
}

// A Task's row, in the list that draws every row itself.
struct CommandRow {
    // A reference into the caller's list: paintEvent makes the CommandRow as a temporary and
    // paints it at once, so it never outlives the element.
    const CommandBarCommand& command;
    bool selected = false;

    // Parts are placed from both ends inwards, with `left` and `right` as the edges of the room
    // still free, and the title takes what remains. In bounds 600 wide the mark lies from 18 to 38
    // and the next part starts at 50; an identifier fills 50 to 104 and moves that start to 116.
    // On the selected row the return mark lies from 571 to 582, which leaves 559 as the right edge
    // for the subtitle.
    void paint(QPainter& painter, const QRectF& bounds, const QWidget& on) const
    {
        const QRectF row = bounds.adjusted(barRowMargin, 0, -barRowMargin, 0);
        if (selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(resolve(barSelection, on));
            painter.drawRoundedRect(row, 8, 8);
        }
        double left = row.left() + barRowPadding;
        double right = row.right() - barRowPadding;
        const QRectF mark(left, row.top(), barMarkWidth, row.height());
        // The dot in the route's colour is for a command that has a route and no identifier. One
        // that has both shows its symbol here, like a command without a route.
        if (command.route && !command.identifier) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(Tokens::Route::color(*command.route)));
            painter.drawEllipse(mark.center(), 5.0, 5.0);
        } else {
            const QRectF glyph(mark.center().x() - 7, mark.center().y() - 7, 14, 14);
            drawSymbol(painter, command.symbol, glyph, resolve(selected ? barAccent : barIcon, on), 1.15);
        }
        left = mark.right() + barRowSpacing;

        if (command.identifier) {
            const QFont font = systemFont(11, QFont::Medium, FontDesign::monospaced);
            painter.setFont(font);
            painter.setPen(resolve(barMuted, on));
            const QRectF column(left, row.top(), barIdentifierWidth, row.height());
            painter.drawText(column, Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(font).elidedText(qt(*command.identifier), Qt::ElideRight, column.width()));
            left = column.right() + barRowSpacing;
        }

        if (selected) {
            const QRectF glyph(right - 11, row.center().y() - 5.5, 11, 11);
            drawSymbol(painter, "return", glyph, resolve(barMuted, on), 1.3);
            right = glyph.left() - barRowSpacing;
        }
        if (command.subtitle && !command.subtitle->empty()) {
            const QFont font = systemFont(11.5);
            const QFontMetricsF metrics(font);
            // The added 1 gives a subtitle that fits some slack, so rounding does not elide it.
            // The cap of 45 % keeps more than half of the free room for the title: with edges at
            // 116 and 559 the subtitle gets at most about 199. In a very narrow row the free room
            // turns negative, hence the floor of 0.
            const double room = std::max(0.0, std::min(metrics.horizontalAdvance(qt(*command.subtitle)) + 1,
                                                       (right - left) * 0.45));
            const QRectF text(right - room, row.top(), room, row.height());
            painter.setFont(font);
            painter.setPen(resolve(barMuted, on));
            painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter,
                             metrics.elidedText(qt(*command.subtitle), Qt::ElideRight, room));
            right = text.left() - barRowSpacing;
        }
        // The title is measured in the font it is drawn in, as the heavier weight of the selected
        // row can need eliding where the normal one fits.
        const QFont font = systemFont(13.5, selected ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(resolve(barInk, on));
        const QRectF title(left, row.top(), std::max(0.0, right - left), row.height());
        painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(font).elidedText(qt(command.title), Qt::ElideRight, title.width()));
    }
};

// The key a row shows as its subtitle ("Ctrl+Shift+N"), which runs its command from anywhere.
QKeySequence commandRowKey(const CommandBarCommand& command)
{
    // An empty sequence means that the subtitle is no key, and commandRowSpoken() relies on that
    // to decide whether the subtitle belongs to the row's name.
    return command.subtitle ? chordShownBy(qt(*command.subtitle)) : QKeySequence();
}

// What a row is named: the texts it shows, in their order, but for a key, told as its shortcut.
QString commandRowSpoken(const CommandBarCommand& command)
{
    QStringList parts;
    if (command.identifier) parts << qt(*command.identifier);
    parts << qt(command.title);
    if (command.subtitle && commandRowKey(command).isEmpty()) parts << qt(*command.subtitle);
    return joinSpoken(parts, QStringLiteral(", "));
}

// What is said as the highlight comes onto a row: the field keeps the focus, so the row's
// shortcut is said with it or not at all.
QString commandRowAnnounced(const CommandBarCommand& command)
{
    const QKeySequence key = commandRowKey(command);
    return joinSpoken({commandRowSpoken(command), key.toString(QKeySequence::NativeText)}, QStringLiteral(", "));
}

// The list's rows and section headers, drawn by one widget inside the scroll area. Assistive
// technologies read it as a list whose items are the rows it draws, the highlighted one selected.
class CommandBarRows final : public QWidget {
public:
    CommandBarRows(std::function<void(int)> choose, QWidget* parent)
        : QWidget(parent), choose_(std::move(choose))
    {
        // A function-local static runs this once for the process, with the first list made. Qt
        // offers an installed factory objects of other classes too, which is why the factory
        // answers only for a CommandBarRows.
        static const bool readable = [] {
            QAccessible::installFactory(commandRowsAccessibleFactory);
            return true;
        }();
        (void)readable;
        setObjectName(QStringLiteral("commandBarRows"));
        setAutoFillBackground(false);
    }
    // Registered items belong to Qt's accessibility cache and not to this widget, so they have to
    // be deleted by hand.
    ~CommandBarRows() override { forgetItems(); }

    // Keeps the pointer and copies nothing. The vector must outlive the widget's use of it, and
    // this must be called again after each change to it, because rowTops_ and headerTops_ have one
    // entry for each command and are built only here.
    void setCommands(const std::vector<CommandBarCommand>* commands, int selection)
    {
        // The rows may all be others: items made for the old ones are not kept.
        forgetItems();
        commands_ = commands;
        selection_ = selection;
        layOut();
        // The scroll area resizes its widget to the viewport but not below this minimum, and that
        // is what makes a long list scroll. Rounding up keeps the last fraction of a point inside.
        setMinimumHeight(static_cast<int>(std::ceil(height_)));
        update();
    }

    int count() const { return commands_ ? static_cast<int>(commands_->size()) : 0; }
    int selection() const noexcept { return selection_; }
    // Null for an index outside the list, -1 included. choose(), item() and the accessible rows
    // use this as their bounds check.
    const CommandBarCommand* command(int index) const
    {
        return index >= 0 && index < count() ? &(*commands_)[static_cast<std::size_t>(index)] : nullptr;
    }
    // The item of row `index`, made the first time it is asked for.
    QAccessibleInterface* item(int index);
    // Looks only among the items already made: a row nobody has asked for yet has no item to
    // compare with, and an item of an earlier list is not found.
    int indexOfItem(const QAccessibleInterface* item) const
    {
        for (std::size_t index = 0; index < items_.size(); ++index)
            if (items_[index] && QAccessible::accessibleInterface(items_[index]) == item) return static_cast<int>(index);
        return -1;
    }

    double contentHeight() const noexcept { return height_; }
    // Runs row `index`, as a click on it does.
    void choose(int index) const
    {
        if (command(index)) choose_(index);
    }

    // The rectangle spans the widget's whole width, so the margin beside the highlight still
    // counts as part of the row for clicks. The section header above a row is not part of it. An
    // index without a row gives an empty rectangle.
    QRectF rowRect(int index) const
    {
        if (index < 0 || static_cast<std::size_t>(index) >= rowTops_.size()) return {};
        return {0, rowTops_[static_cast<std::size_t>(index)], static_cast<double>(width()), barRowHeight};
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!commands_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QRectF dirty(event->rect());
        const QFont headerFont = barHeaderFont();
        const double headerHeight = QFontMetricsF(headerFont).height();
        // Every command is visited, but only headers and rows that touch the exposed area are
        // drawn, so scrolling by a little does not measure and elide the text of the whole list.
        for (std::size_t i = 0; i < commands_->size(); ++i) {
            const auto& command = (*commands_)[i];
            if (const auto top = headerTops_[i]) {
                const QRectF header(barInset, *top, width() - 2.0 * barInset, headerHeight);
                if (header.intersects(dirty)) {
                    painter.setFont(headerFont);
                    painter.setPen(resolve(barMuted, *this));
                    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter,
                                     drawnInCapitals(command.section));
                }
            }
            const QRectF row = rowRect(static_cast<int>(i));
            if (row.intersects(dirty)) CommandRow{command, static_cast<int>(i) == selection_}.paint(painter, row, *this);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        pressed_ = rowAt(event->position());
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A row runs only when press and release fall on the same one, so dragging away cancels
        // the click. The pressed row is forgotten before choose_ is called, since that may change
        // the list or close the bar.
        const int released = rowAt(event->position());
        const int pressed = std::exchange(pressed_, -1);
        event->accept();
        if (released >= 0 && released == pressed) choose_(released);
    }

private:
    // Stacks headers and rows from the top. With a header height of 11, the first header is at 10
    // and its row at 25, and a second row is at 61. If the third command heads a section, its
    // header is at 97 + 14 = 111 and its row at 126. The content then ends at 162, plus 8 below,
    // so height_ is 170. An empty list has height 0, without that bottom space.
    void layOut()
    {
        rowTops_.clear();
        headerTops_.clear();
        const double headerHeight = QFontMetricsF(barHeaderFont()).height();
        double y = 0;
        const std::size_t count = commands_ ? commands_->size() : 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (headsCommandBarSection(*commands_, i)) {
                y += i == 0 ? 10 : 14;
                headerTops_.push_back(y);
                y += headerHeight + 4;
            } else {
                headerTops_.push_back(std::nullopt);
            }
            rowTops_.push_back(y);
            y += barRowHeight;
        }
        height_ = count == 0 ? 0 : y + barListBottom;
    }

    // A point on a header, in a gap or outside the widget gives -1. QRectF counts its edges as
    // inside, so a point exactly on the border of two touching rows goes to the upper one.
    int rowAt(QPointF point) const
    {
        for (std::size_t i = 0; i < rowTops_.size(); ++i)
            if (rowRect(static_cast<int>(i)).contains(point)) return static_cast<int>(i);
        return -1;
    }

    void forgetItems()
    {
        // Deleting by id removes the item from Qt's cache and destroys it. An id of 0 marks a row
        // whose item was never made.
        for (const QAccessible::Id id : items_)
            if (id) QAccessible::deleteAccessibleInterface(id);
        items_.clear();
    }
    static QAccessibleInterface* commandRowsAccessibleFactory(const QString&, QObject* object);

    std::function<void(int)> choose_;
    const std::vector<CommandBarCommand>* commands_ = nullptr;
    // Either empty, or one id for each command with 0 where no item exists yet. item() sizes it on
    // the first request after forgetItems().
    std::vector<QAccessible::Id> items_;
    std::vector<double> rowTops_;
    std::vector<std::optional<double>> headerTops_;
    double height_ = 0;
    int selection_ = 0;
    int pressed_ = -1;
};

// One drawn row, read as a list item by its texts, pressed to run it; its key is told as the
// press's key binding.
class CommandRowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CommandRowAccessible(CommandBarRows& rows, int index) : rows_(&rows), index_(index) {}

    // Qt can still hold an item when its list has gone, so the methods below test rows_, which
    // QPointer sets to null when the widget is destroyed.
    bool isValid() const override { return rows_ && rows_->command(index_); }
    // No QObject stands behind a drawn row. Qt therefore finds its interface by the id it was
    // registered under and not through an object.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return rows_ ? rows_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return rows_ ? QAccessible::queryAccessibleInterface(rows_) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        const CommandBarCommand* command = rows_ ? rows_->command(index_) : nullptr;
        if (!command) return {};
        if (kind == QAccessible::Name) return commandRowSpoken(*command);
        if (kind == QAccessible::Accelerator) return commandRowKey(*command).toString(QKeySequence::NativeText);
        return {};
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt asks for the action interface through this cast. Without it the press action would
        // not be offered, although the class implements it.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && rows_) rows_->choose(index_);
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        const QString key = text(QAccessible::Accelerator);
        return name == pressAction() && !key.isEmpty() ? QStringList{key} : QStringList{};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!rows_) return {};
        // Rounded outwards, so that the whole pixels cover the row, and then moved to screen
        // coordinates, which Qt expects of an accessible rectangle.
        const QRect row = rows_->rowRect(index_).toAlignedRect();
        return {rows_->mapToGlobal(row.topLeft()), row.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.selected = rows_ && rows_->selection() == index_;
        state.invisible = !rows_ || !rows_->isVisible();
        return state;
    }

private:
    QPointer<CommandBarRows> rows_;
    int index_;
};

// Makes items on demand, so a list that no assistive technology reads creates none. Registering
// gives the item to Qt's cache, and the same id then answers later requests with the same item
// until setCommands() or the destructor forgets it.
QAccessibleInterface* CommandBarRows::item(int index)
{
    if (!command(index)) return nullptr;
    if (items_.size() != static_cast<std::size_t>(count())) {
        forgetItems();
        items_.assign(static_cast<std::size_t>(count()), 0);
    }
    QAccessible::Id& id = items_[static_cast<std::size_t>(index)];
    if (!id) id = QAccessible::registerAccessibleInterface(new CommandRowAccessible(*this, index));
    return QAccessible::accessibleInterface(id);
}

// The drawn rows as a list.
class CommandRowsAccessible final : public QAccessibleWidget {
public:
    explicit CommandRowsAccessible(CommandBarRows* rows) : QAccessibleWidget(rows, QAccessible::List) {}

    int childCount() const override { return rows().count(); }
    QAccessibleInterface* child(int index) const override { return rows().item(index); }
    int indexOfChild(const QAccessibleInterface* child) const override { return rows().indexOfItem(child); }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Qt passes screen coordinates, while the row rectangles are in the widget's own. A point
        // on a section header finds no row and gives null.
        const QPoint at = rows().mapFromGlobal(QPoint(x, y));
        for (int index = 0; index < rows().count(); ++index)
            if (rows().rowRect(index).contains(at)) return rows().item(index);
        return nullptr;
    }

private:
    CommandBarRows& rows() const { return *static_cast<CommandBarRows*>(widget()); }
};

QAccessibleInterface* CommandBarRows::commandRowsAccessibleFactory(const QString&, QObject* object)
{
    auto* rows = dynamic_cast<CommandBarRows*>(object);
    // Null lets Qt go on to its other factories for objects that are not this list.
    return rows ? new CommandRowsAccessible(rows) : nullptr;
}

// The panel: its two fills, its inner border, and the colours of the field and the scroll bar in
// the appearance shown. It keeps clicks from reaching the backdrop behind it.
class CommandBarPanel final : public QWidget {
public:
    explicit CommandBarPanel(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("commandPanel")); }

    // Neither part is owned here. followAppearance() skips a part that is null, so the panel can
    // exist before its field and scroll bar do.
    void setParts(QLineEdit* field, QScrollBar* scrollBar)
    {
        field_ = field;
        scrollBar_ = scrollBar;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        followAppearance();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(barMaterial, *this));
        painter.drawRoundedRect(shape, barPanelRadius, barPanelRadius);
        painter.setBrush(withOpacity(resolve(barPanel, *this), 0.75));
        painter.drawRoundedRect(shape, barPanelRadius, barPanelRadius);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(resolve(barRule, *this), 1));
        painter.drawRoundedRect(shape, barPanelRadius, barPanelRadius);
    }

    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

private:
    // Each change is made only when the colour differs, so this may run while painting.
    void followAppearance()
    {
        if (field_) {
            QPalette palette = field_->palette();
            const QColor ink = resolve(barInk, *this);
            const QColor placeholder = resolve(barMuted, *this);
            if (palette.color(QPalette::Text) != ink || palette.color(QPalette::PlaceholderText) != placeholder) {
                palette.setColor(QPalette::Text, ink);
                palette.setColor(QPalette::PlaceholderText, placeholder);
                palette.setColor(QPalette::Base, Qt::transparent);
                field_->setPalette(palette);
            }
        }
        // The colour carries its opacity as alpha, so it is written into the style sheet as
        // #AARRGGBB below; the usual six digits would lose the 0.6.
        const QColor handle = withOpacity(resolve(BarPalette::lineStrong, *this), 0.6);
        if (scrollBar_ && handle != scrollHandle_) {
            scrollHandle_ = handle;
            scrollBar_->setStyleSheet(
                // The handle keeps its distance from the bar's edges with margins of its own: a bar
                // with a box of its own could not lie over the rows.
                QStringLiteral("QScrollBar:vertical { background: transparent; width: 10px; }"
                               "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 28px; "
                               "margin: 4px 3px 4px 1px; }"
                               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
                               "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                    .arg(handle.name(QColor::HexArgb)));
        }
    }

    QLineEdit* field_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    // The colour last written into the style sheet. It starts invalid and so differs from any real
    // colour, which makes the first paint set the sheet; later paints set it only when the
    // appearance has changed the colour.
    QColor scrollHandle_;
};

// The panel's entrance and exit: its opacity, and its scale anchored at its top edge.
class CommandPanelFade final : public QGraphicsEffect {
public:
    explicit CommandPanelFade(QObject* parent) : QGraphicsEffect(parent) {}

    void setLook(double opacity, double scale)
    {
        opacity_ = opacity;
        scale_ = scale;
        update();
    }

protected:
    void draw(QPainter* painter) override
    {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (pixmap.isNull()) return;
        const QSizeF size = pixmap.deviceIndependentSize();
        // The middle of the top edge. Moving this point to the origin, scaling and moving back
        // leaves it in place: a panel 600 wide at scale 0.97 is drawn 582 wide, 9 in from either
        // side, with its top where it was.
        const QPointF anchor(offset.x() + size.width() / 2, offset.y());
        painter->save();
        // Multiplied rather than set, so an opacity the painter already carries still counts.
        painter->setOpacity(painter->opacity() * opacity_);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(anchor);
        painter->scale(scale_, scale_);
        painter->translate(-anchor);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    // A new effect draws its widget fully transparent until setLook() is called, so whoever
    // installs one must give it a look at once.
    double opacity_ = 0;
    double scale_ = 1;
};

// How far around the panel shadowArea() reaches, twice the blur of 40. It has to cover all that
// drawSoftShadow() paints, or remains of the old shadow would stay when the panel changes its
// height.
constexpr int barShadowMargin = 80;

QLabel* commandBarFooterWord(std::string_view text, QWidget* parent)
{
    auto* word = new ThemedLabel(qt(text), barMuted, parent);
    word->setFont(systemFont(11));
    return word;
}

QWidget* commandBarFooterHint(std::string_view keys, std::string_view word, QWidget* parent)
{
    return keyLegendItem(keys, *commandBarFooterWord(word, parent), 5, parent);
}

} // namespace

// Builds the panel from top to bottom, then connects the session, the model and the store, and
// renders last, since render() uses the field, the rows, the empty text and the scroll area
// without testing for them.
CommandBar::CommandBar(AppModel& model, QWidget* parent)
    : CoveringOverlay(parent), model_(model), session_(CommandBarSession::make(model))
{
    setObjectName(QStringLiteral("commandBar"));

    auto* panel = new CommandBarPanel(this);
    panel_ = panel;
    auto* stack = new QVBoxLayout(panel_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The layout would otherwise force a minimum size onto the panel. placePanel() alone decides
    // its geometry.
    stack->setSizeConstraint(QLayout::SetNoConstraint);

    auto* search = new QWidget(panel_);
    search->setFixedHeight(barSearchHeight);
    auto* searchRow = new QHBoxLayout(search);
    searchRow->setContentsMargins(barInset, 0, barInset, 0);
    searchRow->setSpacing(12);
    auto* glass = new SymbolView("magnifyingglass", 15, barMuted, search);
    glass->setWeight(1.15);
    searchRow->addWidget(glass, 0, Qt::AlignVCenter);
    field_ = new QLineEdit(search);
    field_->setObjectName(QStringLiteral("commandField"));
    field_->setFrame(false);
    field_->setFont(systemFont(17));
    field_->setAttribute(Qt::WA_MacShowFocusRect, false);
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0px; }"));
    field_->installEventFilter(this);
    searchRow->addWidget(field_, 1, Qt::AlignVCenter);
    searchRow->addWidget(new KeyHint(BarText::escapeKey, search), 0, Qt::AlignVCenter);
    // The field keeps the focus: the key shown beside it is told as the key of its closing.
    tellFieldKey(*field_, qt(BarText::closeAction), keySequenceOf(BarText::escapeKey), [this] { session_->close(); });
    stack->addWidget(search);
    stack->addWidget(new Hairline(barRule, panel_));

    scroll_ = new QScrollArea(panel_);
    scroll_->setObjectName(QStringLiteral("commandList"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setWidgetResizable(true);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    rows_ = new CommandBarRows([this](int index) { runRow(index); }, scroll_);
    scroll_->setWidget(rows_);
    // The rows keep the list's whole width whether the bar shows or not: the slim bar lies over the
    // end of a row, past the words and the return mark the highlighted one shows.
    layScrollBarOverContent(*scroll_);
    // setWidget turns the fill on; the panel's own fill shows through.
    rows_->setAutoFillBackground(false);
    stack->addWidget(scroll_);
    emptyBox_ = new QWidget(panel_);
    auto* emptyColumn = new QVBoxLayout(emptyBox_);
    emptyColumn->setContentsMargins(barInset, barInset, barInset, barInset);
    empty_ = new ThemedLabel(QString(), barMuted, emptyBox_);
    empty_->setObjectName(QStringLiteral("commandEmptyState"));
    empty_->setFont(systemFont(13));
    empty_->setWordWrap(true);
    // The text contains the query, so characters such as "<b>" must appear as typed and not be
    // read as markup.
    empty_->setTextFormat(Qt::PlainText);
    emptyColumn->addWidget(empty_);
    stack->addWidget(emptyBox_);
    stack->addWidget(new Hairline(barRule, panel_));

    auto* footer = new QWidget(panel_);
    footer->setFixedHeight(barFooterHeight);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(barInset, 0, barInset, 0);
    footerRow->setSpacing(14);
    auto* legend = new QWidget(footer);
    legend->setObjectName(QStringLiteral("commandBarKeys"));
    auto* legendRow = new QHBoxLayout(legend);
    legendRow->setContentsMargins(0, 0, 0, 0);
    legendRow->setSpacing(14);
    legendRow->addWidget(commandBarFooterHint(BarText::arrowKeys, BarText::moveHint, legend));
    legendRow->addWidget(commandBarFooterHint(BarText::returnKey, BarText::openHint, legend));
    legendRow->addWidget(commandBarFooterHint(BarText::escapeKey, BarText::closeHint, legend));
    readAsKeyLegend(*legend);
    footerRow->addWidget(legend);
    footerRow->addStretch(1);
    footerRow->addWidget(new KBullet(14, std::nullopt, footer), 0, Qt::AlignVCenter);
    stack->addWidget(footer);
    panel->setParts(field_, scroll_->verticalScrollBar());
    panel_->installEventFilter(this);

    // textEdited is emitted for the user's edits only. The setText() in render() does not emit it,
    // so writing the session's query into the field does not come back here as a new query.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { session_->setQuery(text.toStdString()); });
    session_->setChanged([this] { render(); });
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        switch (property) {
        case AppProperty::store:
        case AppProperty::phase:
        case AppProperty::isSample:
        case AppProperty::path:
        case AppProperty::appearance:
            // render() rebuilds the index by itself only when the listing changes. Any other
            // change that can alter the catalogue has to drop it first, or the old entries would
            // be ranked again.
            index_.reset();
            render();
            break;
        default: break;
        }
    });
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        // The reverse of the switch above: only the four named properties are ignored, so one
        // added to StoreProperty later rebuilds the index by default, while a new AppProperty does
        // nothing until it is named there.
        switch (property) {
        case StoreProperty::activeRequests:
        case StoreProperty::lastError:
        case StoreProperty::client:
        case StoreProperty::cache: break;
        default:
            index_.reset();
            render();
            break;
        }
    });
    render();
}

CommandBar::~CommandBar() = default;

int CommandBar::selection() const
{
    return session_->selection();
}

CommandBar::Listing CommandBar::listing() const
{
    return session_->listing();
}

QRect CommandBar::rowRect(int index) const
{
    const QRectF row = static_cast<const CommandBarRows*>(rows_)->rowRect(index);
    if (row.isEmpty()) return {};
    // mapTo() takes the scroll position into account, so the result is where the row lies in the
    // bar now, which for a row scrolled away can be outside the visible list.
    return QRect(rows_->mapTo(this, row.topLeft().toPoint()), row.size().toSize());
}

void CommandBar::showEvent(QShowEvent* event)
{
    CoveringOverlay::showEvent(event);
    placePanel(true);
    // A widget can be shown more than once; the focus, the entrance and the preloading belong to
    // the first time only.
    if (prepared_) return;
    prepared_ = true;
    prepareSearch();
}

void CommandBar::prepareSearch()
{
    field_->setFocus(Qt::OtherFocusReason);
    // The field is heard as it takes the focus (in a window not yet active, once it is); then what
    // Return would run, which no key has highlighted yet.
    highlightUntold_ = true;
    // If setFocus() has already brought a FocusIn through eventFilter(), the highlight is told and
    // this call does nothing. It is needed when the field had the focus before, as no event comes
    // then. In an inactive window neither applies, and the later FocusIn tells it.
    if (field_->hasFocus()) tellOpeningHighlight();
    appeared_ = true;
    const bool reduce = reducesMotion();
    // Under Reduce Motion nothing grows: the panel only fades in where it stands.
    grows_ = !dropsShifts(Animation::brisk(), reduce);
    const Animation& animation = motion(Animation::brisk(), reduce);
    auto* entrance = new QVariantAnimation(this);
    entrance->setDuration(std::max(1, durationMs(animation)));
    entrance->setEasingCurve(easingCurve(animation));
    entrance->setStartValue(0.0);
    entrance->setEndValue(1.0);
    connect(entrance, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // An entrance still running when the bar is dismissed goes on ticking. Without this test
        // it and the exit would both write presence_.
        if (!leaving_) setPresence(value.toDouble());
    });
    connect(entrance, &QAbstractAnimation::finished, this, [this] {
        if (!leaving_) setPresence(1);
    });
    // The effect has to be in place before setPresence(0), which passes the look on only to an
    // existing effect.
    panel_->setGraphicsEffect(new CommandPanelFade(panel_));
    setPresence(0);
    entrance->start(QAbstractAnimation::DeleteWhenStopped);
    // Not cancelled when the bar closes: what it loads lands in the store.
    spawn(model_.executor(), preloadCommandBarTasks(model_.store()));
}

// Takes 0 for gone to 1 for fully in. While entering, the panel grows from 0.97 of its size, so at
// 0.5 its scale is 0.985; when leaving or under Reduce Motion it stays at 1. At 1 the effect is
// removed, which also deletes it, so `fade` must not be used after that. The update repaints the
// backdrop and the shadow, which depend on presence_ as well.
void CommandBar::setPresence(double presence)
{
    presence_ = presence;
    if (auto* fade = dynamic_cast<CommandPanelFade*>(panel_->graphicsEffect())) {
        if (!leaving_ && presence >= 1) {
            // Drawn plainly once it is in.
            panel_->setGraphicsEffect(nullptr);
        } else {
            panelScale_ = leaving_ || !grows_ ? 1.0 : 0.97 + 0.03 * presence;
            fade->setLook(presence, panelScale_);
        }
    }
    if (!panel_->graphicsEffect()) panelScale_ = 1;
    update();
}

// The same top-centred scaling as CommandPanelFade applies, worked out as a rectangle, because the
// bar paints the shadow itself and the effect does not change the panel's geometry.
QRectF CommandBar::panelDrawn() const
{
    const QRectF placed(panel_->geometry());
    const double width = placed.width() * panelScale_;
    return {placed.center().x() - width / 2, placed.top(), width, placed.height() * panelScale_};
}

void CommandBar::dismiss()
{
    if (leaving_) return;
    // Set before the effect is installed and setPresence() is called: with leaving_ still false, a
    // presence of 1 would take the new effect straight off again.
    leaving_ = true;
    stopCovering();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!panel_->graphicsEffect()) panel_->setGraphicsEffect(new CommandPanelFade(panel_));
    const Animation& animation = motion(Animation::standard(), reducesMotion());
    auto* exit = new QVariantAnimation(this);
    exit->setDuration(std::max(1, durationMs(animation)));
    exit->setEasingCurve(easingCurve(animation));
    // Starts from the presence reached so far, so a bar dismissed halfway through its entrance
    // fades from there and does not first jump to full strength.
    exit->setStartValue(presence_);
    exit->setEndValue(0.0);
    connect(exit, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { setPresence(value.toDouble()); });
    connect(exit, &QAbstractAnimation::finished, this, [this] {
        hide();
        // Deferred, because this runs inside a signal of the animation, which is a child of the
        // bar and would be destroyed in the middle of its own call.
        deleteLater();
    });
    // Gives the effect its look now. A newly installed one is at opacity 0, so without this the
    // panel could vanish for a frame before the first animation value.
    setPresence(presence_);
    exit->start(QAbstractAnimation::DeleteWhenStopped);
}

void CommandBar::render()
{
    if (leaving_) return;
    // Building the index is kept apart from ranking it: typing only ranks again, while a dropped
    // index or a change of listing builds a new one.
    if (!index_ || indexedListing_ != session_->listing()) {
        index_ = std::make_unique<CommandBarIndex>(commandBarIndex(session_->catalogue()));
        indexedListing_ = session_->listing();
    }
    visible_ = rankCommandBarEntries(*index_, session_->query());
    const int selection = session_->selection();
    const bool companies = session_->listing() == Listing::companies;
    setFieldPrompt(*field_, qt(companies ? BarText::companiesPlaceholder : BarText::searchPlaceholder));
    const QString query = qt(session_->query());
    // setText() moves the cursor to the end and clears the selection, so it is left out when the
    // field already shows the query, as after every keystroke.
    if (field_->text() != query) field_->setText(query);

    auto* rows = static_cast<CommandBarRows*>(rows_);
    // Must follow the ranking directly, as the rows point at visible_ and their tops still
    // describe the list it held before.
    rows->setCommands(&visible_, selection);
    const bool nothing = visible_.empty();
    empty_->setText(nothing ? qt(BarText::nothingMatches(session_->query())) : QString());
    emptyBox_->setVisible(nothing);
    scroll_->setVisible(!nothing);
    scroll_->setFixedHeight(std::min(barListMaximum, static_cast<int>(std::ceil(rows->contentHeight()))));
    placePanel(true);
    // The content's height now, so that the scroll range below is already the new one.
    rows_->resize(scroll_->viewport()->width(), std::max(rows_->minimumHeight(), scroll_->viewport()->height()));

    // A new highlight, and a new query or listing (which puts the first row back), bring the row into view;
    // the field keeps the focus, so the highlighted row, or that nothing matches, is told aloud. So
    // is another entry that the store's changes bring under a highlight that keeps its index.
    const auto* row = rows->command(selection);
    const QString shown = QString::number(selection) + QLatin1Char('\n') + query + QLatin1Char('\n') +
                          QString::number(static_cast<int>(session_->listing())) + QLatin1Char('\n') +
                          (row ? qt(row->id) : QString());
    const bool told = resultsTelling_.show(this, shown, [&] { return highlightTold(); });
    // highlightTold() compares the new row's section with the one kept from before, so this is set
    // only after show() has had its chance to tell.
    toldSection_ = row ? std::optional<std::string>(row->section) : std::nullopt;
    // A render that show() takes as nothing new leaves the list where the user has scrolled it.
    if (told) scrollToSelection();
}

void CommandBar::tellOpeningHighlight()
{
    // The exchange makes this happen once, whether prepareSearch() or the FocusIn event comes
    // first.
    if (!std::exchange(highlightUntold_, false) || leaving_) return;
    // With no section told yet, the opening highlight is announced with its section in front.
    // Keeping that section afterwards stops the next move within it from repeating the name.
    toldSection_.reset();
    announce(this, highlightTold());
    if (const auto* row = static_cast<const CommandBarRows*>(rows_)->command(session_->selection()))
        toldSection_ = row->section;
}

QString CommandBar::highlightTold() const
{
    if (visible_.empty()) return empty_->text();
    const auto* row = static_cast<const CommandBarRows*>(rows_)->command(session_->selection());
    if (!row) return QString();
    // The section headers are only drawn: a highlight that crosses into another section says it
    // first, so "Take as Execution Owner" is heard with the Task it acts on.
    if (row->section.empty() || toldSection_ == row->section) return commandRowAnnounced(*row);
    return qt(row->section) + QStringLiteral(", ") + commandRowAnnounced(*row);
}

void CommandBar::scrollToSelection()
{
    const QRectF row = static_cast<CommandBarRows*>(rows_)->rowRect(session_->selection());
    if (row.isEmpty()) return;
    auto* bar = scroll_->verticalScrollBar();
    // Puts the middle of the row in the middle of the viewport. A row at 700 has its middle at
    // 718, so a viewport 400 high scrolls to 518. A row at 25 would give -157, which the clamp
    // turns into the top of the list.
    const int target = static_cast<int>(std::lround(row.center().y() - scroll_->viewport()->height() / 2.0));
    bar->setValue(std::clamp(target, bar->minimum(), bar->maximum()));
}

void CommandBar::runRow(int index)
{
    // The selection moves first because runSelected() is given no index and runs what the session
    // has selected.
    session_->select(index);
    session_->runSelected(visible_);
}

// Centres the panel horizontally under a fixed top, so a change of height moves only its lower
// edge. `relayout` must be false when called for a LayoutRequest: invalidating the layout posts
// another such request, and the two would go on calling each other.
void CommandBar::placePanel(bool relayout)
{
    // Rows shown or hidden a moment ago count at once (this posts the panel a layout request).
    if (relayout) panel_->layout()->invalidate();
    // The empty text wraps, so the height can depend on the width; the plain size hint serves only
    // when nothing in the panel does.
    const int height = panel_->hasHeightForWidth() ? panel_->heightForWidth(panelWidth) : panel_->sizeHint().height();
    const QRect before = panel_->geometry();
    panel_->setGeometry((width() - panelWidth) / 2, panelTop, panelWidth, height);
    // The backdrop is see-through: repainting all of it repaints the whole window beneath, on
    // every keystroke. Away from the panel's shadow it stays as it was.
    if (panel_->geometry() != before)
        update(shadowArea(before).toAlignedRect().united(shadowArea(panel_->geometry()).toAlignedRect()));
}

QRectF CommandBar::shadowArea(const QRect& panel)
{
    // Shifted down with the shadow: for a panel whose top is at 100 the area starts at 100 - 80 +
    // 18 = 38, and it ends 98 below the panel's lower edge.
    return {double(panel.left() - barShadowMargin), double(panel.top() - barShadowMargin + barShadowDrop),
            double(panel.width() + 2 * barShadowMargin), double(panel.height() + 2 * barShadowMargin)};
}

void CommandBar::resizeEvent(QResizeEvent* event)
{
    CoveringOverlay::resizeEvent(event);
    placePanel();
}

void CommandBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The black's alpha follows the presence: fully in, 255 * 0.28 gives 71, and halfway 36.
    painter.fillRect(rect(), QColor(0, 0, 0, static_cast<int>(std::lround(255 * barBackdropOpacity * presence_))));
    if (presence_ <= 0) return;
    painter.setOpacity(presence_);
    // Cast by the panel as it is drawn, so that none of it shows beside a panel still growing.
    drawSoftShadow(painter, panelDrawn(), barPanelRadius,
                   {barShadowOpacity, barShadowBlur, QPointF(0, barShadowDrop)});
}

void CommandBar::mousePressEvent(QMouseEvent* event)
{
    // The bar closes only when both press and release are outside the panel, so selecting text in
    // the field and letting go over the backdrop leaves it open.
    backdropPressed_ = !panel_->geometry().contains(event->position().toPoint());
    event->accept();
}

void CommandBar::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (std::exchange(backdropPressed_, false) && !panel_->geometry().contains(event->position().toPoint()))
        session_->close();
}

bool CommandBar::eventFilter(QObject* watched, QEvent* event)
{
    // The panel's content asks for another height: it grows or shrinks from its top edge.
    if (watched == panel_ && event->type() == QEvent::LayoutRequest) {
        placePanel(false);
        // False lets the panel handle the request itself as well; the filter only adds the new
        // placement.
        return false;
    }
    if (watched != field_) return CoveringOverlay::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        tellOpeningHighlight();
        return false;
    }
    const auto isBarKey = [](int key) {
        return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Escape || key == Qt::Key_Return ||
               key == Qt::Key_Enter;
    };
    if (event->type() == QEvent::ShortcutOverride) {
        // The bar's keys are the field's while it has focus, not a menu's.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt send the key on as a KeyPress, which the code below
        // handles, and not trigger a shortcut bound to it. With a modifier held the key stays free
        // for shortcuts.
        if (isBarKey(key->key()) && key->modifiers() == Qt::NoModifier) key->accept();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    // The session's answer decides whether the key stops here or goes on to the field. The count
    // of ranked rows is passed along because the session does not hold visible_.
    case Qt::Key_Down: return session_->moveSelection(1, visible_.size());
    case Qt::Key_Up: return session_->moveSelection(-1, visible_.size());
    case Qt::Key_Escape: session_->close(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: session_->runSelected(visible_); return true;
    default: return false;
    }
}

} // namespace kestrove::app
