#include "Kestrove/ProjectPages/TimelineSmallFixes.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/KeyedRows.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/TabOrder.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Decisions/DecisionCard.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectPages/TimelineEntryModel.h"
#include "Kestrove/ProjectPages/TimelineShareControls.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <map>
#include <utility>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// A row of the list: a hairline across its top edge.
class SmallFixRow final : public QWidget {
public:
    explicit SmallFixRow(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 1), resolve(P::line, *this));
    }
};

// The line as a button: clicking anywhere on it opens the Task.
class SmallFixOpener final : public QAbstractButton {
public:
    explicit SmallFixOpener(QWidget* parent) : QAbstractButton(parent)
    {
        new FocusMarkOver(*this, 6);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};

constexpr double lineSpacing = 5;

// Named by all the line shows: the change, then the Task it was.
void tellOpener(QAbstractButton& opener, const SmallFixRowLook& look)
{
    opener.setToolTip(qt(look.help));
    opener.setAccessibleName(joinSpoken({qt(look.headline), qt(look.identifier)}, QStringLiteral(", ")));
    opener.setAccessibleDescription(qt(look.help));
}

QFont smallFixesHeadingFont()
{
    return spacedBrandFont(BrandFace::bold, 18, -0.18);
}

QFont identifierFont()
{
    QFont font = systemFont(11, QFont::Normal, FontDesign::monospaced);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    return font;
}

} // namespace

TimelineSmallFixes::TimelineSmallFixes(AppModel& model, TimelineSmallFixesInputs inputs, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(std::move(inputs))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    look_ = std::make_unique<SmallFixesLook>(smallFixesLook(inputs_.entries, inputs_.sharing, stopping_));
    auto* heading = new ThemedLabel(QString(), P::text1, this);
    heading->setFont(smallFixesHeadingFont());
    heading->setWordWrap(true);
    heading_ = heading;
    AccessibleActions::on(*heading_).heading();
    column->addWidget(heading_);
    rebuild();
}

TimelineSmallFixes::~TimelineSmallFixes() = default;

const SmallFixesLook& TimelineSmallFixes::look() const noexcept { return *look_; }

void TimelineSmallFixes::setInputs(TimelineSmallFixesInputs inputs)
{
    inputs_ = std::move(inputs);
    refresh();
}

void TimelineSmallFixes::refresh()
{
    auto next = smallFixesLook(inputs_.entries, inputs_.sharing, stopping_);
    const auto before = std::move(*look_);
    *look_ = std::move(next);
    rebuild(&before);
}

void TimelineSmallFixes::openTask(std::int64_t taskId) { model_.openTask(taskId); }

void TimelineSmallFixes::requestShare(std::int64_t taskId)
{
    if (inputs_.sharing) model_.requestShare(taskId, inputs_.sharing->projectId);
}

void TimelineSmallFixes::stopSharing(std::int64_t taskId)
{
    if (stopping_.contains(taskId) || !inputs_.sharing) return;
    stopping_.insert(taskId);
    refresh();
    QPointer<TimelineSmallFixes> view(this);
    spawn<void>(model_.executor(),
                stopTimelineSharing(QPointer<AppModel>(&model_), taskId, inputs_.sharing->projectId,
                                    inputs_.sharing->client.companyName, [view, taskId] {
                                        if (view) view->stopEnded(taskId);
                                    }));
}

void TimelineSmallFixes::stopEnded(std::int64_t taskId)
{
    stopping_.erase(taskId);
    refresh();
}

void TimelineSmallFixes::rebuild(const SmallFixesLook* before)
{
    heading_->setText(qt(look_->heading));
    heading_->setAccessibleName(qt(look_->heading));
    if (!list_) {
        list_ = new QWidget(this);
        auto* column = new QVBoxLayout(list_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        rowsList_ = new KeyedRows(*column);
        static_cast<QVBoxLayout*>(layout())->addWidget(list_);
    }
    QWidget* list = list_;
    // The identifier and the sharing controls sit on the headline's first baseline, which its line
    // spacing lowers by the extra space.
    const double headlineBaseline = QFontMetricsF(systemFont(14)).ascent() + lineSpacing;
    const double drop = std::max(0.0, headlineBaseline - QFontMetricsF(identifierFont()).ascent());
    const double shareDrop = std::max(0.0, headlineBaseline - QFontMetricsF(systemFont(13)).ascent());
    std::map<std::int64_t, SmallFixRowParts> kept;
    for (const auto& parts : rows_) kept.emplace(parts.taskId, parts);
    std::map<std::int64_t, const SmallFixRowLook*> shown;
    if (before)
        for (const auto& rowLook : before->rows) shown.emplace(rowLook.taskId, &rowLook);
    std::vector<std::int64_t> ids;
    for (const auto& rowLook : look_->rows) ids.push_back(rowLook.taskId);
    std::vector<SmallFixRowParts> rows;
    // The line: a button that opens the Task where the entry is credited, else a plain box; its
    // headline and identifier are moved into it when it changes form, so that they stand.
    const auto makeLine = [this](const SmallFixRowLook& rowLook, SmallFixRowParts& parts) -> QWidget* {
        QWidget* line = nullptr;
        parts.opener = nullptr;
        if (rowLook.opensTask) {
            auto* opener = new SmallFixOpener(parts.row);
            tellOpener(*opener, rowLook);
            const std::int64_t taskId = rowLook.taskId;
            connect(opener, &QAbstractButton::clicked, this, [this, taskId] { openTask(taskId); });
            parts.opener = opener;
            line = opener;
        } else {
            line = new QWidget(parts.row);
            line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        }
        auto* lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(0, 12, 0, 12);
        lineLayout->setSpacing(16);
        return line;
    };
    // Clicks reach the opener through the words.
    const auto placeWords = [](QWidget& line, SmallFixRowParts& parts, bool opensTask) {
        for (QLabel* words : {parts.headline, parts.identifier}) {
            if (words->parentWidget() != &line) words->setParent(&line);
            words->setAttribute(Qt::WA_TransparentForMouseEvents, opensTask);
        }
        auto* lineLayout = static_cast<QHBoxLayout*>(line.layout());
        lineLayout->addWidget(parts.headline, 1, Qt::AlignTop);
        lineLayout->addWidget(parts.identifier, 0, Qt::AlignTop);
        parts.headline->show();
        parts.identifier->show();
    };
    const auto addShare = [this, shareDrop](const SmallFixRowLook& rowLook, SmallFixRowParts& parts) {
        const std::int64_t taskId = rowLook.taskId;
        parts.share = new TimelineShareControls(
            *rowLook.share, inputs_.now, inputs_.calendar,
            {[this, taskId] { requestShare(taskId); }, [this, taskId] { stopSharing(taskId); }}, parts.row);
        auto* shareColumn = new QVBoxLayout;
        shareColumn->setContentsMargins(0, 12 + static_cast<int>(std::round(shareDrop)), 0, 12);
        shareColumn->addWidget(parts.share, 0, Qt::AlignTop);
        static_cast<QHBoxLayout*>(parts.row->layout())->addLayout(shareColumn);
    };
    rowsList_->setRows(
        distinctRowKeys(rowKeys(ids)),
        [&](const RowKey&, std::size_t index) -> QWidget* {
            const SmallFixRowLook& rowLook = look_->rows[index];
            SmallFixRowParts parts;
            parts.taskId = rowLook.taskId;
            auto* row = new SmallFixRow(list);
            parts.row = row;
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            rowLayout->setSpacing(16);

            QWidget* line = makeLine(rowLook, parts);
            auto* headline = new ThemedLabel(QString(), P::text2, line);
            headline->setFont(systemFont(14));
            setLineSpacedText(*headline, rowLook.headline, lineSpacing);
            headline->setWordWrap(true);
            headline->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            QSizePolicy wraps(QSizePolicy::Expanding, QSizePolicy::Preferred);
            wraps.setHeightForWidth(true);
            headline->setSizePolicy(wraps);
            parts.headline = headline;
            auto* identifier = new ThemedLabel(qt(rowLook.identifier), P::text3, line);
            identifier->setFont(identifierFont());
            identifier->setAlignment(Qt::AlignRight | Qt::AlignTop);
            identifier->setMinimumWidth(56);
            identifier->setContentsMargins(0, static_cast<int>(std::round(drop)), 0, 0);
            parts.identifier = identifier;
            placeWords(*line, parts, rowLook.opensTask);
            rowLayout->addWidget(line, 1);

            if (rowLook.share) addShare(rowLook, parts);
            rows.push_back(parts);
            return row;
        },
        [&](const RowKey&, QWidget&, std::size_t index) {
            // A row takes its new words, its line becoming or ceasing to be a button and its sharing
            // controls coming, going or taking a new form in place, so that what has the keyboard
            // keeps it, or hands it on within the row when it goes.
            const SmallFixRowLook& rowLook = look_->rows[index];
            const auto keptParts = kept.find(rowLook.taskId);
            const auto was = shown.find(rowLook.taskId);
            if (keptParts == kept.end() || was == shown.end()) return false;
            SmallFixRowParts row = keptParts->second;
            auto* rowLayout = static_cast<QHBoxLayout*>(row.row->layout());
            bool moved = false;
            if (rowLook.opensTask != (row.opener != nullptr)) {
                QWidget* oldLine = row.headline->parentWidget();
                // The button that goes hands the keyboard to the sharing controls beside it.
                const bool hadKeyboard = row.opener && letGoOfFocus(*row.opener);
                QWidget* line = makeLine(rowLook, row);
                placeWords(*line, row, rowLook.opensTask);
                delete rowLayout->replaceWidget(oldLine, line);
                oldLine->hide();
                oldLine->deleteLater();
                line->show();
                if (hadKeyboard) passFocusOn(*oldLine, row.share ? std::vector<QWidget*>{row.share} : std::vector<QWidget*>{});
                moved = true;
            }
            if (rowLook.share.has_value() != (row.share != nullptr)) {
                if (row.share) {
                    // The controls that go hand the keyboard to the line, where it is a button.
                    QWidget* share = std::exchange(row.share, nullptr);
                    const bool hadKeyboard = letGoOfFocus(*share);
                    for (int at = 0; at < rowLayout->count(); ++at)
                        if (QLayout* column = rowLayout->itemAt(at)->layout(); column && column->indexOf(share) >= 0) {
                            delete rowLayout->takeAt(at);
                            break;
                        }
                    share->hide();
                    share->deleteLater();
                    if (hadKeyboard)
                        passFocusOn(*share, row.opener ? std::vector<QWidget*>{row.opener} : std::vector<QWidget*>{});
                } else {
                    addShare(rowLook, row);
                    row.share->show();
                }
                moved = true;
            }
            if (rowLook.headline != was->second->headline) setLineSpacedText(*row.headline, rowLook.headline, lineSpacing);
            if (rowLook.identifier != was->second->identifier) row.identifier->setText(qt(rowLook.identifier));
            if (row.opener) tellOpener(*row.opener, rowLook);
            if (row.share && was->second->share && rowLook.share)
                row.share->setLook(*rowLook.share, inputs_.now, inputs_.calendar);
            if (moved) tabOrderMayHaveChanged(*row.row);
            rows.push_back(row);
            return true;
        },
        before != nullptr);
    // In the list's order, the rows made and kept alike.
    rows_.clear();
    for (QWidget* row : rowsList_->rows())
        for (const auto& parts : rows)
            if (parts.row == row) rows_.push_back(parts);
    updateGeometry();
}

} // namespace kestrove::app
