/*
 * Draws a card of a Project's agent apps, each row with a switch, and folds the dormant ones
 * behind one line. The card's own state is turned into a plain face by agentAppsCardFace, and the
 * widgets are only filled from that face. A change in which rows exist goes through rebuild, which
 * ends in refresh; any other change needs refresh alone. A pressed switch marks its key in
 * switching_, runs the owner's action as a task and clears the mark when that ends. The switch's
 * value comes from apps_, so it changes only once setApps brings a new list.
 */
#include "Kestrove/Knowledge/AgentAppsCard.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Controls/DisclosureChevron.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/Views/SettingsBlocks.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyAgentContext.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/DateFormatting.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <vector>

namespace kestrove::app {

namespace P = Tokens::Palette;

// ---- Glyph and tile ----------------------------------------------------------------------------

QPainterPath agentAppGlyph(AgentAppIcon icon, const QRectF& rect)
{
    // The path is made to be stroked, not filled, since some of its parts are open lines. The rect
    // is inset first to leave room for the pen's width.
    QPainterPath path;
    if (icon == AgentAppIcon::paper) {
        const QRectF page = rect.adjusted(1.5, 1, -1.5, -1);
        // The fold is 0.36 of the page's width. The tile's 14 by 14 rect leaves a page 11 wide, so
        // the fold is 3.96 on each side.
        const double f = 0.36 * page.width();
        path.moveTo(page.topLeft());
        path.lineTo(page.right() - f, page.top());
        path.lineTo(page.right(), page.top() + f);
        path.lineTo(page.bottomRight());
        path.lineTo(page.bottomLeft());
        path.closeSubpath();
        // A second, open subpath draws the turned-down corner; its ends meet the slanted edge
        // already drawn.
        path.moveTo(page.right() - f, page.top());
        path.lineTo(page.right() - f, page.top() + f);
        path.lineTo(page.right(), page.top() + f);
        return path;
    }
    const QRectF frame = rect.adjusted(1, 1, -1, -1);
    path.addRoundedRect(frame, 2.5, 2.5);
    if (icon == AgentAppIcon::claudeDesign) {
        // The bar stands a third of the way down: in a 14 by 14 rect the frame is 12 high, so it
        // lies 3.96 below the frame's top. Icons other than these two keep the bare frame.
        const double bar = frame.top() + 0.33 * frame.height();
        path.moveTo(frame.left(), bar);
        path.lineTo(frame.right(), bar);
    }
    return path;
}

AgentAppTile::AgentAppTile(AgentAppIcon icon, bool on, QWidget* parent) : QWidget(parent), icon_(icon), on_(on)
{
    setFixedSize(side, side);
    // The row's name and switch speak for the app.
    AccessibleActions::on(*this).hidden();
}

void AgentAppTile::setLook(AgentAppIcon icon, bool on)
{
    // Every refresh passes through here for every row, so an unchanged look returns before asking
    // for a repaint.
    if (icon == icon_ && on == on_) return;
    icon_ = icon;
    on_ = on;
    update();
}

QSize AgentAppTile::sizeHint() const
{
    return {side, side};
}

void AgentAppTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, side, side);
    QPainterPath body;
    // The half-unit inset keeps the 1-wide outline of an app that is off wholly inside the tile;
    // on the edge itself, half of it would be clipped.
    body.addRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    if (on_) {
        painter.fillPath(body, resolve(P::raised, *this));
    } else {
        painter.setPen(QPen(resolve(P::line, *this), 1));
        painter.drawPath(body);
    }
    constexpr double lineWidth = 1.8;
    QPen pen(resolve(on_ ? P::text2 : P::text3, *this), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    // Qt measures dashes in line widths.
    if (!on_) pen.setDashPattern({2.0 / lineWidth, 2.4 / lineWidth});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(agentAppGlyph(icon_, QRectF(5, 5, 14, 14)));
}

// ---- What the card shows -----------------------------------------------------------------------

namespace {

// Builds one row's face. While a key is in switching_ the row still shows the app's stored value,
// and its switch is disabled even for a lead.
AgentAppRowFace agentAppRowFace(const ProjectAgentApp& app, bool isLead, platform::Instant now,
                                const platform::Calendar& calendar, std::string_view locale,
                                const std::set<std::string>& switching)
{
    AgentAppRowFace row;
    row.key = app.key;
    row.name = app.name;
    row.icon = app.icon;
    row.on = app.enabled;
    row.nameColour = app.enabled ? P::text1 : P::text2;
    row.meta = Copy::AgentApps::meta(app, now, calendar, locale);
    row.metaColour = row.meta.kind == Copy::AgentApps::Meta::Kind::off ? P::text3 : P::text2;
    row.switching = switching.contains(app.key);
    row.switchEnabled = isLead && !row.switching;
    return row;
}

} // namespace

// A pure function of its arguments, the time and locale included. It splits the apps into awake
// and dormant rows, each group keeping the list's order.
AgentAppsCardFace agentAppsCardFace(const std::vector<ProjectAgentApp>& apps, bool isLead, platform::Instant now,
                                    const platform::Calendar& calendar, std::string_view locale,
                                    const std::set<std::string>& switching, bool showsDormant)
{
    namespace A = Copy::AgentApps;
    AgentAppsCardFace face;
    face.title = std::string(Copy::ProjectSettings::agentsRecordDesignIn);
    face.footnote = std::string(Copy::ProjectSettings::designNote);
    if (!isLead) face.footnote += " " + std::string(A::leadsChangeSwitches);
    std::vector<std::string> dormantNames;
    for (const auto& app : apps) {
        auto row = agentAppRowFace(app, isLead, now, calendar, locale, switching);
        if (app.dormant) {
            dormantNames.push_back(app.name);
            face.dormantRows.push_back(std::move(row));
        } else {
            face.rows.push_back(std::move(row));
        }
    }
    // No dormant app leaves foldLine unset, and rebuild reads that as no fold row at all.
    if (!dormantNames.empty()) face.foldLine = A::notUsedLately(dormantNames);
    face.foldHint = std::string(showsDormant ? A::hidesTheseApps : A::showsTheseApps);
    // showsDormant is the wish and dormantShown the outcome: with no dormant rows it is false,
    // though the card goes on remembering the wish.
    face.dormantShown = showsDormant && !face.dormantRows.empty();
    return face;
}

// ---- The card ----------------------------------------------------------------------------------

namespace {

// A dormant row drops 4 points into place as it comes and rises as it goes.
const ShiftFade dormantMotion{{0, -4}, {0, -4}};

// The row that folds the dormant apps away and brings them back; the chevron turns down while
// they show.
class FoldRow final : public QAbstractButton {
public:
    explicit FoldRow(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("agentAppsFold"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        new FocusMarkOver(*this, 8);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(12);
        // Centred where the tiles stand above.
        chevron_ = new DisclosureChevron(12, P::text3, 1.3, this);
        chevron_->setFixedSize(AgentAppTile::side, AgentAppTile::side);
        row->addWidget(chevron_, 0, Qt::AlignVCenter);
        label_ = new ThemedLabel({}, P::text3, this);
        label_->setFont(systemFont(12));
        label_->setWordWrap(true);
        // Presses on the text must land on the button beneath it, as the whole row is the target.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label_, 1, Qt::AlignVCenter);
        // Heard once, as the button its line names, expanded while the apps it folds show.
        AccessibleActions::on(*this).oneElement(QAccessible::Button).folds([this] { return turned_; });
    }

    // This name hides QWidget::show() for calls through FoldRow, so the card changes the row's
    // visibility with setVisible.
    void show(const std::string& line, const std::string& hint, bool turned)
    {
        label_->setText(qt(line));
        setAccessibleName(qt(line));
        setAccessibleDescription(qt(hint));
        chevron_->setUnfolded(turned, Animation::brisk());
        // The fold is announced only when it really changes, not on each refresh. turned_ is set
        // first, so that the lambda given to folds already answers with the new state.
        if (turned == turned_) return;
        turned_ = turned;
        AccessibleActions::foldChanged(*this);
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    // The line wraps, so the row's height depends on its width; the layout that holds the label
    // answers for both.
    bool hasHeightForWidth() const override { return layout()->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

protected:
    // Its chevron and line draw themselves.
    void paintEvent(QPaintEvent*) override {}

private:
    ThemedLabel* label_ = nullptr;
    DisclosureChevron* chevron_ = nullptr;
    bool turned_ = false;
};

// One app's tile, name, note and switch. The constructor builds the parts once and ends in show,
// which the card's refresh calls again with later faces. The row keeps no face of its own, so
// whatever can change must be set in show. Its key is not shown there: it is fixed in the object
// name, and the card never gives a row to another app.
class AppRow final : public QWidget {
public:
    AppRow(const AgentAppRowFace& face, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("agentAppRow-%1").arg(qt(face.key)));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(12);
        tile_ = new AgentAppTile(face.icon, face.on, this);
        row->addWidget(tile_, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(0);
        name_ = new ThemedLabel(qt(face.name), face.nameColour, this);
        name_->setObjectName(QStringLiteral("agentAppName"));
        name_->setFont(systemFont(13, QFont::Medium));
        name_->setMinimumHeight(18);
        texts->addWidget(name_);
        meta_ = new ThemedLabel({}, face.metaColour, this);
        meta_->setObjectName(QStringLiteral("agentAppMeta"));
        meta_->setFont(systemFont(12));
        meta_->setMinimumHeight(16);
        meta_->setWordWrap(true);
        texts->addWidget(meta_);
        row->addLayout(texts, 1);
        toggle_ = new KestroveSwitch(qt(face.name), this);
        toggle_->setObjectName(QStringLiteral("agentAppSwitch"));
        toggle_->setShowsOwnerValue(true);
        nameByTitle(*name_, *toggle_);
        row->addWidget(toggle_, 0, Qt::AlignVCenter);
        show(face);
    }

    void show(const AgentAppRowFace& face)
    {
        tile_->setLook(face.icon, face.on);
        name_->setText(qt(face.name));
        name_->setColour(face.nameColour);
        // The switch's text and accessible name follow the label only when the name differs, so a
        // refresh that changes nothing else leaves them alone.
        if (toggle_->accessibleName() != name_->text()) {
            setLiteralText(*toggle_, name_->text());
            toggle_->setAccessibleName(name_->text());
        }
        meta_->setColour(face.metaColour);
        if (face.meta.kind == Copy::AgentApps::Meta::Kind::recorded) {
            // Both parts go into rich text, so they are escaped first: a name such as "a<b"
            // becomes "a&lt;b" and is shown, not read as a tag.
            QString lead = qt(face.meta.lead()).toHtmlEscaped();
            QString identifier = qt(face.meta.identifier).toHtmlEscaped();
            meta_->setTextFormat(Qt::RichText);
            // The three values are filled in by one arg call, in one pass. Chained calls would
            // also replace a "%2" that happened to stand in the lead.
            meta_->setText(QStringLiteral("%1<span style=\"font-family:'%2'; font-size:11px; font-weight:500\">%3</span>")
                               .arg(lead, appFamily(true), identifier));
        } else {
            // The same label may have held rich text for an earlier face, so the format is set
            // back; the note is then shown letter for letter.
            meta_->setTextFormat(Qt::PlainText);
            meta_->setText(qt(face.meta.text));
        }
        // The app's note is heard with its switch, after its name, not alone before it.
        toggle_->setAccessibleDescription(QString());
        describeByLine(*meta_, *toggle_);
        toggle_->setChecked(face.on);
        // Sending its own change: the keyboard that pressed it stays on it.
        setBusy(*toggle_, face.switching, face.switchEnabled);
    }

    KestroveSwitch* toggle() const noexcept { return toggle_; }

private:
    AgentAppTile* tile_ = nullptr;
    ThemedLabel* name_ = nullptr;
    ThemedLabel* meta_ = nullptr;
    KestroveSwitch* toggle_ = nullptr;
};

} // namespace

// The instant and the calendar are taken once, and every later face is worked out against them, so
// notes about time do not move on while the card stands.
AgentAppsCard::AgentAppsCard(std::vector<ProjectAgentApp> apps, bool isLead, SetEnabled setEnabled,
                             platform::Instant now, std::shared_ptr<Executor> executor, QWidget* parent)
    : QWidget(parent),
      apps_(std::move(apps)),
      isLead_(isLead),
      setEnabled_(std::move(setEnabled)),
      now_(now),
      calendar_(platform::Calendar::current()),
      executor_(std::move(executor))
{
    setObjectName(QStringLiteral("agentAppsCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // face() reads the members set in the initializer list, and this first one supplies the title,
    // which refresh does not touch again.
    const AgentAppsCardFace start = face();
    auto* title = groupedFormHeader(qt(start.title), this);
    title->setObjectName(QStringLiteral("agentAppsTitle"));
    column->addWidget(title);
    box_ = settingsBox(this);
    box_->setObjectName(QStringLiteral("agentAppsBox"));
    column->addWidget(box_);
    footnote_ = groupedFormFooter(qt(start.footnote), this);
    footnote_->setObjectName(QStringLiteral("agentAppsFootnote"));
    column->addWidget(footnote_);
    // The dormant rows open and close their room on the fold's curve: the rows, the box, the
    // footnote and whatever follows the card glide with them.
    motion_ = new LayoutMotion(*this, {2});
    // Comes last because rebuild needs box_ to place rows in, footnote_ to fill and motion_ to
    // play through.
    rebuild();
}

AgentAppsCard::~AgentAppsCard() = default;

AgentAppsCardFace AgentAppsCard::face() const
{
    return agentAppsCardFace(apps_, isLead_, now_, calendar_, platform::userLocale(), switching_, showsDormant_);
}

// Rows are the same when keys and dormant flags match in the same order. An app that was only
// switched on takes refresh; one that fell asleep, moved, came or went takes rebuild. Keys in
// switching_ stay, so a list that arrives during a change does not free its switch.
void AgentAppsCard::setApps(std::vector<ProjectAgentApp> apps)
{
    if (apps == apps_) return;
    const auto keysOf = [](const std::vector<ProjectAgentApp>& list) {
        std::vector<std::pair<std::string, bool>> keys;
        for (const auto& app : list) keys.emplace_back(app.key, app.dormant);
        return keys;
    };
    // Compared before the move below, which replaces the old list.
    const bool sameRows = keysOf(apps) == keysOf(apps_);
    apps_ = std::move(apps);
    if (sameRows)
        refresh();
    else
        rebuild();
}

void AgentAppsCard::setLead(bool isLead)
{
    if (isLead == isLead_) return;
    isLead_ = isLead;
    // Leadership changes only the footnote and which switches are enabled, never which rows exist.
    refresh();
}

void AgentAppsCard::rebuild()
{
    // A row is kept by its app's key and the fold row while apps sleep, so that a newer list moves
    // them instead of making them again: their switches keep the keyboard, and what comes or goes
    // fades as the rest glide on the list's curve.
    const AgentAppsCardFace now = face();
    // The old rows move into was, and each one that is reused is taken out again. From A, B, C to
    // C, A, the new rows_ gets C and A, and B is left in was to be retired.
    std::map<std::string, QWidget*> was;
    was.swap(rows_);
    switches_.clear();
    // Guarded pointers, so a row destroyed before the final loop reads as null, and deleting null
    // does nothing.
    std::vector<QPointer<QWidget>> going;
    auto* column = static_cast<QVBoxLayout*>(box_->layout());
    // Holds this method's locals by reference, and the loop after play reads what it put in going,
    // so play has to run it before returning.
    const auto arrange = [&] {
        // Taking a row out of the layout neither hides nor deletes it. All of them leave first, so
        // that adding them again gives the new order.
        for (auto& [key, row] : was) column->removeWidget(row);
        if (fold_) column->removeWidget(fold_);
        // Keys must be unique within a list, as rows_ and switches_ hold one entry per key.
        const auto place = [&](const AgentAppRowFace& rowFace) {
            QWidget* row = nullptr;
            if (const auto found = was.find(rowFace.key); found != was.end()) {
                row = found->second;
                was.erase(found);
            } else {
                auto* made = new AppRow(rowFace, box_);
                // The handler outlives this call, while rowFace belongs to a local face, so it
                // captures its own copy of the key.
                const std::string key = rowFace.key;
                // The request is the opposite of what the switch holds when clicked fires: an app
                // shown as on asks for off. This relies on the click itself leaving the value that
                // show last set.
                connect(made->toggle(), &QAbstractButton::clicked, this, [this, key, toggle = made->toggle()] {
                    flip(key, !toggle->isChecked());
                });
                row = made;
            }
            box_->addRow(row);
            rows_[rowFace.key] = row;
            switches_[rowFace.key] = static_cast<AppRow*>(row)->toggle();
            return row;
        };
        for (const auto& row : now.rows) {
            QWidget* view = place(row);
            // Set on each pass, because a reused row may have been dormant before and would
            // otherwise keep that motion.
            LayoutMotion::setTransition(*view, ShiftFade{});
            view->setVisible(true);
        }
        if (now.foldLine) {
            if (!fold_) {
                auto* fold = new FoldRow(box_);
                connect(fold, &QAbstractButton::clicked, this, [this] { toggleDormant(); });
                fold_ = fold;
            }
            box_->addRow(fold_);
            fold_->setVisible(true);
            for (const auto& row : now.dormantRows) {
                QWidget* view = place(row);
                LayoutMotion::setTransition(*view, dormantMotion);
                // Dormant rows are built even while folded away, only hidden, so unfolding needs
                // no rebuild.
                view->setVisible(now.dormantShown);
            }
        } else if (fold_) {
            // fold_ is cleared before refresh runs below, so refresh does not fill a row that is
            // on its way out.
            going.emplace_back(fold_);
            fold_ = nullptr;
        }
        for (auto& [key, row] : was) going.emplace_back(row);
        for (auto& row : going) {
            // The keyboard is handed on before the row hides, since Qt moves focus by itself when
            // a focused widget is hidden.
            handOnFocus(*row);
            row->hide();
        }
        // With no apps at all the box hides, rather than standing as an empty frame.
        box_->setVisible(!rows_.empty() || fold_);
        // Filled within the same motion, so that a note that now wraps to another height glides
        // with the rest.
        refresh();
    };
    motion_->play(Animation::standard(), arrange);
    // The rows that left were only hidden during the motion's arrangement; they are deleted once
    // play has returned.
    for (auto& row : going) delete row.data();
}

// Fills the existing widgets from a fresh face and never adds or removes a row. Hidden dormant
// rows are filled too, so they are current when the fold opens. The casts hold because rebuild
// puts only AppRow objects in rows_ and only a FoldRow in fold_.
void AgentAppsCard::refresh()
{
    const AgentAppsCardFace now = face();
    footnote_->setText(qt(now.footnote));
    for (const auto* rows : {&now.rows, &now.dormantRows})
        for (const auto& row : *rows)
            if (auto* view = static_cast<AppRow*>(rowFor(row.key))) view->show(row);
    if (auto* fold = static_cast<FoldRow*>(fold_)) fold->show(now.foldLine.value_or(std::string()), now.foldHint, now.dormantShown);
}

KestroveSwitch* AgentAppsCard::switchFor(const std::string& key) const
{
    const auto found = switches_.find(key);
    return found == switches_.end() ? nullptr : found->second;
}

QWidget* AgentAppsCard::rowFor(const std::string& key) const
{
    const auto found = rows_.find(key);
    return found == rows_.end() ? nullptr : found->second;
}

// The rows already exist, so only their visibility changes; awake apps are passed over. refresh
// then turns the chevron and swaps the hint in the same motion.
void AgentAppsCard::toggleDormant()
{
    showsDormant_ = !showsDormant_;
    motion_->play(Animation::brisk(), [this] {
        for (const auto& app : apps_)
            if (QWidget* row = app.dormant ? rowFor(app.key) : nullptr) row->setVisible(showsDormant_);
        refresh();
    });
}

void AgentAppsCard::flip(const std::string& key, bool on)
{
    // A press does nothing without an action to run, or while the same app's change is under way.
    // Other apps can still be switched meanwhile.
    if (!setEnabled_ || switching_.contains(key)) return;
    const auto app = std::find_if(apps_.begin(), apps_.end(), [&](const ProjectAgentApp& a) { return a.key == key; });
    if (app == apps_.end()) return;
    // Marked before the task starts: if the action ended at once, a mark set afterwards would come
    // after its release and leave the switch busy for good.
    switching_.insert(key);
    refresh();
    spawn(executor_, runSwitch(QPointer<AgentAppsCard>(this), setEnabled_, *app, on));
}

// Everything is passed by value, so the coroutine owns it while suspended: setApps may replace the
// list, or the card may go, and the callable and app stay valid. Whatever resumes it must be on
// the card's thread, because the release at its end touches widgets.
Task<void> AgentAppsCard::runSwitch(QPointer<AgentAppsCard> card, SetEnabled setEnabled, ProjectAgentApp app, bool on)
{
    // However the action ends, a card still shown frees the switch; one that went is not touched.
    struct Release {
        QPointer<AgentAppsCard> card;
        std::string key;
        // Runs on a normal end, on an exception and when a suspended coroutine is destroyed. The
        // pointer is null once the card is gone.
        ~Release()
        {
            if (card) card->switchEnded(key);
        }
    } release{card, app.key};
    try {
        co_await setEnabled(app, on);
    } catch (const Cancelled&) {
        // Passed on so that the task itself ends as cancelled; the switch is still freed as the
        // exception leaves.
        throw;
    } catch (...) {
        // The action reports its own failures.
    }
}

// Frees the switch without setting a value. After a failed change apps_ still holds the old state,
// so the row shows that and can be pressed again.
void AgentAppsCard::switchEnded(const std::string& key)
{
    switching_.erase(key);
    refresh();
}

} // namespace kestrove::app
