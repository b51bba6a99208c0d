/*
 * Turns the setup progress and the stop on screen into plain row values, and paints those as a
 * dark column of dots joined by one route line. A rebuild hands the values to a keyed list, which
 * makes a widget for a new stop and gives a kept widget its new value, so a row can fade from its
 * old look to its new one. Model signals, store signals and a new current stop all end in that
 * same rebuild, which finishes by placing the footer. The footer's account row and note are made
 * when first needed and dropped when their reason goes.
 */
#include "Kestrove/Setup/SetupRail.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

// The rail is dark in both appearances, so its painted colours are taken from the dark side once,
// here, rather than resolved against the widget at each paint.
const QColor railBlack = darkSide(P::signBoard);
const QColor accentYellow = darkSide(P::accent);
const QColor ruleDark = darkSide(P::line);
const QColor secondaryDark = darkSide(P::text2);
const QColor tertiaryDark = darkSide(P::text3);
const QColor faintDark = darkSide(P::lineStrong);
const QColor ringDark = darkSide(P::text4);
// Rows stand without spacing and paint their own piece of the route line from edge to edge, so the
// line stays whole only while each row is as tall as the painting expects.
constexpr int rowHeight = 68;
// As wide as the largest dot, the current stop's 22. The line runs down its centre at x = 11, and
// the text starts 14 further right, at 36.
constexpr int dotColumn = 22;

} // namespace

// The account's initials on their circle: a picture of the person the row names, drawn rather
// than set as a text, so that the letters are not read after the name.
class RailInitials final : public QWidget {
public:
    explicit RailInitials(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("railInitials"));
        setFixedSize(28, 28);
        setFont(systemFont(11, QFont::DemiBold));
        AccessibleActions::on(*this).hidden();
    }
    void setInitials(const QString& initials)
    {
        // The footer sets the initials on every rebuild, so equal ones must not cost a repaint.
        if (initials == initials_) return;
        initials_ = initials;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(darkSide(P::raised));
        painter.drawEllipse(QRectF(rect()));
        painter.setPen(darkSide(P::white));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, initials_);
    }

private:
    QString initials_;
};

// Each value holds all that a row needs to paint and to speak, so that two of them can be compared
// to tell whether the row has to change.
std::vector<RailKestrove> railRows(const std::optional<SetupProgress>& progress, SetupStop current)
{
    std::vector<RailKestrove> rows;
    if (!progress) return rows;
    const auto stops = progress->stops();
    const auto next = progress->nextStop();
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const SetupStop stop = stops[i];
        RailKestrove row;
        row.stop = stop;
        row.state = progress->state(stop);
        // Only an answered stop carries its answer as a note; a skipped or open one shows its
        // title alone.
        if (progress->isAnswered(stop)) row.note = row.state.answer;
        row.isCurrent = stop == current;
        row.isFirst = i == 0;
        row.isLast = i + 1 == stops.size();
        // The same test as the previous row's lineOut, so the two pieces that meet between two
        // dots share a colour. With the first stop answered and the second open, the first row's
        // lineOut and the second's lineIn are both true, while the second's lineOut is false.
        row.lineIn = i > 0 && progress->isAnswered(stops[i - 1]);
        row.lineOut = progress->isAnswered(stop);
        // Answered and skipped stops can be gone back to, and of the open ones only the next. With
        // stops answered, skipped, open, open and the third as next, the first three can be opened
        // and the fourth cannot, less whichever is on screen.
        row.canOpen = stop != current &&
                      (row.state.kind != SetupStopState::Kind::open || (next && *next == stop));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string railRowValue(const RailKestrove& row)
{
    // Being on screen wins over the state: an answered stop that is opened again is read as
    // current, not as answered.
    if (row.isCurrent) return "Current stop";
    switch (row.state.kind) {
    case SetupStopState::Kind::answered: return "Answered";
    case SetupStopState::Kind::skipped: return "Skipped";
    case SetupStopState::Kind::open: break;
    }
    return "Not answered yet";
}

std::string railRowLabel(const RailKestrove& row)
{
    std::string label = Copy::Setup::railLabel(row.stop);
    if (row.note) label += ", " + *row.note;
    return label;
}

std::string railCompanyLine(const std::string& companyName, bool isAdmin)
{
    return companyName + " \u00B7 " + (isAdmin ? "Company admin" : "Member");
}

RailRow::RailRow(RailKestrove row, QWidget* parent) : QAbstractButton(parent), row_(std::move(row))
{
    new FocusMarkOver(*this, 8);
    setObjectName(QStringLiteral("railRow"));
    setAttribute(Qt::WA_Hover);
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    showRow();
}

void RailRow::setRow(RailKestrove row, const Animation* animation)
{
    // A rebuild passes through every kept row, so an unchanged value has to end here, or each
    // model signal would start a fade on rows that look the same.
    if (row == row_) return;
    // A change while one still runs (the stop put on screen after an answer) joins it: the
    // cross-fade goes on, to the newest look.
    if (change_) {
        row_ = std::move(row);
        // The pointer may rest on the row while it stops being openable, and no leave event comes
        // then, so the highlight is dropped by hand.
        if (!row_.canOpen) hovered_ = false;
        showRow();
        return;
    }
    delete change_;
    change_ = nullptr;
    // The state at rest: nothing leaving and the new look fully there. Without an animation the
    // row simply stays like this.
    leaving_.reset();
    arrival_ = 1;
    if (animation) {
        // The old look is copied before row_ is overwritten below; afterwards there would be
        // nothing left to fade from.
        leaving_ = row_;
        arrival_ = 0;
        change_ = new QObject(this);
        // The row can be deleted while its change still runs, so the callback checks a guarded
        // pointer before it touches a member.
        QPointer<RailRow> self(this);
        animate(change_, *animation, 0, 0, 1, [self](double arrival) {
            if (!self) return;
            self->arrival_ = arrival;
            if (arrival >= 1) {
                self->leaving_.reset();
                // The callback belongs to the change it ends, so the object is deleted later, from
                // the event loop, and not under the running call. Clearing the pointer lets the
                // next setRow() start a fade of its own.
                self->change_->deleteLater();
                self->change_ = nullptr;
            }
            self->update();
        });
    }
    row_ = std::move(row);
    if (!row_.canOpen) hovered_ = false;
    showRow();
}

// Derives everything but the painting from row_: enabled state, focus, cursor and what a screen
// reader hears. It has to follow every assignment of row_, or these would go on describing the
// former stop.
void RailRow::showRow()
{
    // The stop on screen cannot be opened again, yet it is no unavailable choice: a screen reader
    // hears it as the one chosen. Only the keyboard passes it by, as it passes the rows it cannot open.
    setEnabled(row_.canOpen || row_.isCurrent);
    setFocusPolicy(row_.isCurrent ? Qt::NoFocus : Qt::StrongFocus);
    // On to what follows, as the app hands the keyboard on: Qt's own move would pass for a Tab.
    if (row_.isCurrent) handOnFocus(*this);
    setCursor(row_.canOpen ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(qt(railRowLabel(row_)));
    // The spoken value is fixed at this call, whereas the selected state is read from row_ each
    // time it is asked for.
    AccessibleActions::on(*this)
        .oneElement(QAccessible::Button, qt(railRowValue(row_)))
        .selectable([this] { return row_.isCurrent; });
    // Told after name and value are set, so that a listener who asks back hears the new ones.
    AccessibleActions::selectionChanged(*this);
    update();
}

QSize RailRow::sizeHint() const
{
    return {260, rowHeight};
}

void RailRow::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // The current row is enabled too, so the highlight depends on canOpen and not on the enabled
    // state.
    hovered_ = row_.canOpen;
    update();
}

void RailRow::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    update();
}

void RailRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The old look fades out as the new one fades in over it, the note with it.
    if (leaving_) {
        // With arrival_ at 0.25 the old look is painted at 0.75 and the new one at 0.25. At rest
        // leaving_ is empty and the painter keeps its full opacity.
        painter.setOpacity(1 - arrival_);
        paintRow(painter, *leaving_);
        painter.setOpacity(arrival_);
    }
    paintRow(painter, row_);
}

// Takes the row as an argument, and not from row_, because a cross-fade paints two of them in one
// event. Both share the present hover state.
void RailRow::paintRow(QPainter& painter, const RailKestrove& row) const
{
    painter.setPen(Qt::NoPen);
    const double centre = dotColumn / 2.0;
    double y = 0;
    if (!row.isFirst) {
        // The small dot hangs 4 below the row's top and the current one touches it. Both centres
        // then lie at 11, as 4 + 14 / 2 and 0 + 22 / 2, so the dot grows in place when its stop
        // becomes current.
        const double stub = row.isCurrent ? 0 : 4;
        painter.fillRect(QRectF(centre - 2, 0, 4, stub), row.lineIn ? accentYellow : ruleDark);
        y = stub;
    } else if (!row.isCurrent) {
        // The first row has no line coming in, yet its small dot keeps the 4 of room so that it
        // stands at the same height as the others.
        y = 4;
    }
    double dot = 14;
    if (row.isCurrent) {
        dot = 22;
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(0, y, dot, dot));
        painter.setPen(QPen(accentYellow, 5));
        painter.setBrush(Qt::NoBrush);
        // A pen paints half its width to either side of the path. Set in by 2.5, the 5 wide ring
        // fills the radii from 6 to 11: it stays inside the 22 of the dot and leaves a white core
        // 12 across.
        painter.drawEllipse(QRectF(2.5, y + 2.5, dot - 5, dot - 5));
        painter.setPen(Qt::NoPen);
    } else if (row.state.kind == SetupStopState::Kind::answered) {
        const double scaled = hovered_ ? dot * 1.15 : dot;
        painter.setBrush(accentYellow);
        // The hovered dot grows from 14 to 16.1 about its own centre, so neither the line nor the
        // text moves with it.
        painter.drawEllipse(QRectF(centre - scaled / 2, y + dot / 2 - scaled / 2, scaled, scaled));
    } else {
        const QRectF disc(centre - dot / 2, y, dot, dot);
        // The middle is filled with the rail's colour before the ring goes over it. The ring's
        // path is set in by half its pen of 3, which keeps the whole within 14 and leaves a hole
        // of 8.
        painter.setBrush(railBlack);
        painter.drawEllipse(disc);
        painter.setPen(QPen(hovered_ ? tertiaryDark : ringDark, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(disc.adjusted(1.5, 1.5, -1.5, -1.5));
        painter.setPen(Qt::NoPen);
    }
    // The connector below the dot joins the next row's stub into one route line.
    const double below = y + (row.isCurrent ? 22 : 14);
    // Runs from the dot to the row's bottom edge, where the next row begins: from 22 to 68 under
    // the current dot, from 18 to 68 under a small one. The last row ends the route at its dot.
    if (!row.isLast)
        painter.fillRect(QRectF(centre - 2, below, 4, height() - below), row.lineOut ? accentYellow : ruleDark);

    const double textLeft = dotColumn + 14;
    QFont title = systemFont(15, row.isCurrent ? QFont::DemiBold : QFont::Medium);
    painter.setFont(title);
    const bool answered = row.state.kind == SetupStopState::Kind::answered;
    // Skipped and open stops share the dimmer colour, as only an answer brightens a row at rest.
    painter.setPen(row.isCurrent || hovered_ ? QColor(Qt::white) : (answered ? secondaryDark : tertiaryDark));
    const QFontMetricsF titleMetrics(title);
    // Centres the title on 11, the height at which every dot has its centre, whatever the font's
    // own height is.
    const double titleTop = 11 - titleMetrics.height() / 2;
    painter.drawText(QRectF(textLeft, titleTop, width() - textLeft, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, qt(Copy::Setup::railLabel(row.stop)));
    if (row.note) {
        const QFont noteFont = systemFont(12);
        painter.setFont(noteFont);
        painter.setPen(row.isCurrent ? secondaryDark : faintDark);
        const QFontMetricsF metrics(noteFont);
        const double width = this->width() - textLeft;
        // The row cannot grow, so a long note is cut with an ellipsis and kept to one line, 2
        // below the title.
        painter.drawText(QRectF(textLeft, titleTop + titleMetrics.height() + 2, width, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(qt(*row.note), Qt::ElideRight, width));
    }
}

SetupRail::SetupRail(AppModel& model, SetupStop current, QWidget* parent)
    : QWidget(parent), model_(model), current_(current)
{
    setObjectName(QStringLiteral("setupRail"));
    setFixedWidth(340);
    // Makes the themed labels inside resolve to their dark side as well, to match the colours that
    // the rail paints itself.
    forceAppearance(*this, Appearance::dark);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 36, 28, 28);
    column->setSpacing(0);
    column->addWidget(new Wordmark(26, P::white, false, this), 0, Qt::AlignLeft);
    column->addSpacing(36);
    rowColumn_ = new QVBoxLayout;
    rowColumn_->setSpacing(0);
    column->addLayout(rowColumn_);
    // A stop that joins or leaves the journey fades in its place while the others glide.
    keyed_ = new KeyedRows(*rowColumn_, 0, KeyedRows::Motion{ShiftFade{}, Animation::standard()});
    // Takes up all spare height, which holds the rows at the top and the footer at the bottom.
    column->addStretch(1);
    footer_ = new QWidget(this);
    footer_->setObjectName(QStringLiteral("railFooter"));
    auto* footer = new QVBoxLayout(footer_);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(16);
    column->addWidget(footer_);
    // The footer stands at the bottom: the note that comes or goes fades while the account row
    // glides and the footer's height follows.
    footerMotion_ = new LayoutMotion(*footer_, {2});
    // Uses keyed_, footer_ and footerMotion_, so it can only run once all three are made.
    rebuild();
    // Only a change of the progress cross-fades the rows; when the store itself is exchanged, they
    // take their values at once.
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::setup || property == AppProperty::store) rebuild(property == AppProperty::setup);
    });
    // The model tells of another store, the watch of changes within the present one. Row values do
    // not come from the store, so here it is the footer that follows.
    auto* watch = new StoreWatch(model, this);
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::account || property == StoreProperty::currentCompany ||
            property == StoreProperty::connection)
            rebuild();
    });
}

void SetupRail::setCurrent(SetupStop current)
{
    if (current == current_) return;
    current_ = current;
    // The page fades to the new stop on the journey's motion; the rows take it on the same.
    rebuild(true);
}

void SetupRail::rebuild(bool animated)
{
    // The two callbacks below borrow this list by reference and look rows up by index, so keys and
    // values must stay in the same order.
    const auto wanted = railRows(model_.setup(), current_);
    std::vector<RowKey> stops;
    for (const auto& data : wanted) stops.emplace_back(static_cast<std::int64_t>(data.stop));
    // Each stop keeps its row and cross-fades to its new look.
    const Animation* animation = animated ? &motion(Animation::standard(), reducesMotion()) : nullptr;
    keyed_->setRows(
        stops,
        [this, &wanted](const RowKey&, std::size_t index) -> QWidget* {
            auto* row = new RailRow(wanted[index], this);
            const SetupStop stop = wanted[index].stop;
            // The handler keeps only the stop, which is the row's key and does not change. Whether
            // it may be opened is asked at the click, since the value the row was made with may be
            // long replaced.
            connect(row, &QAbstractButton::clicked, this, [this, stop, row] {
                // The current row stays enabled and can still be clicked; this test makes such a
                // click do nothing.
                if (row->row().canOpen) model_.openSetup(stop);
            });
            return row;
        },
        [&wanted, animation](const RowKey&, QWidget& row, std::size_t index) {
            // The cast holds because the callback above makes nothing but RailRow for this list.
            static_cast<RailRow&>(row).setRow(wanted[index], animation);
            return true;
        });
    // Plain pointers that own nothing, taken afresh after each change so that no row the list has
    // let go stays among them.
    rows_.clear();
    for (QWidget* row : keyed_->rows()) rows_.push_back(static_cast<RailRow*>(row));
    footerMotion_->play(Animation::standard(), [this] { placeFooter(); });
}

// Can be run any number of times: it compares what should stand in the footer with what does, then
// makes, fills or removes only the difference.
void SetupRail::placeFooter()
{
    auto* footer = static_cast<QVBoxLayout*>(footer_->layout());
    const auto& store = model_.store();
    const auto account = store ? store->account() : std::nullopt;
    const auto company = store ? store->currentCompany() : std::nullopt;
    if (account && !account_) {
        account_ = new QWidget(footer_);
        account_->setObjectName(QStringLiteral("railAccount"));
        auto* line = new QHBoxLayout(account_);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        initials_ = new RailInitials(account_);
        line->addWidget(initials_, 0, Qt::AlignVCenter);
        auto* names = new QVBoxLayout;
        names->setSpacing(1);
        name_ = new ThemedLabel(QString(), P::white, account_);
        name_->setFont(systemFont(13, QFont::DemiBold));
        names->addWidget(name_);
        company_ = new ThemedLabel(QString(), P::text2, account_);
        company_->setObjectName(QStringLiteral("railCompany"));
        company_->setFont(systemFont(12));
        names->addWidget(company_);
        line->addLayout(names, 1);
        AccessibleActions::on(*account_).oneElement(QAccessible::StaticText);
        // At index 0, so that the account stays above the note even when the note was there first.
        footer->insertWidget(0, account_);
        // Qt leaves a child hidden when it is added to a parent already on screen. Before the
        // first showing the parent brings it along.
        if (footer_->isVisible()) account_->show();
    } else if (!account && account_) {
        // Hidden at once, deleted from the event loop. The labels and the initials go with it as
        // its children, so their pointers may be used only while account_ is set.
        account_->hide();
        account_->deleteLater();
        account_ = nullptr;
    }
    // After the branches above, account_ is set exactly when there is an account, so account can
    // be read here without another test.
    if (account_) {
        initials_->setInitials(qt(account->initials));
        name_->setText(qt(account->name));
        // The row is one element to a screen reader, so its texts are joined into one name: the
        // person alone, or the person, a comma and the company line.
        std::string accessible = account->name;
        if (company) {
            const auto text = railCompanyLine(company->name, company->role == CompanyRole::admin);
            company_->setText(qt(text));
            accessible += ", " + text;
        }
        // Shown before its room is measured, so that it comes with its own line's motion.
        company_->setVisible(company.has_value());
        account_->setAccessibleName(qt(accessible));
    }
    const auto setup = model_.setup();
    // The note belongs to the journey's first stop only. The test for an empty list must come
    // before front(), which has no meaning on one.
    const bool notes = setup && !setup->stops().empty() && setup->stops().front() == current_;
    if (notes && !note_) {
        auto* note = new ThemedLabel(qt(Copy::Setup::accountReady), P::text3, footer_);
        note->setObjectName(QStringLiteral("railNote"));
        note->setFont(systemFont(12));
        note->setWordWrap(true);
        footer->addWidget(note);
        if (footer_->isVisible()) note->show();
        note_ = note;
    } else if (!notes && note_) {
        // The account row glides down into the note's room only once the note has faded: drawn
        // across its words, the two would be read as one muddle.
        LayoutMotion::setKeepsRoomUntilFaded(*note_);
        note_->hide();
        note_->deleteLater();
        note_ = nullptr;
    }
}

void SetupRail::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), railBlack);
}

} // namespace kestrove::app
