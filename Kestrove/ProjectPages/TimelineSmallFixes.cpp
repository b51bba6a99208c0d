#include "Kestrove/ProjectPages/TimelineSmallFixes.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/KeyedRows.h"

#include "Kestrove/Platform/AccessibleActions.h"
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

            QWidget* line = nullptr;
            if (rowLook.opensTask) {
                auto* opener = new SmallFixOpener(row);
                tellOpener(*opener, rowLook);
                const std::int64_t taskId = rowLook.taskId;
                connect(opener, &QAbstractButton::clicked, this, [this, taskId] { openTask(taskId); });
                parts.opener = opener;
                line = opener;
            } else {
                line = new QWidget(row);
                line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            }
            auto* lineLayout = new QHBoxLayout(line);
            lineLayout->setContentsMargins(0, 12, 0, 12);
            lineLayout->setSpacing(16);
            auto* headline = new ThemedLabel(QString(), P::text2, line);
            headline->setFont(systemFont(14));
            setLineSpacedText(*headline, rowLook.headline, lineSpacing);
            headline->setWordWrap(true);
            headline->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            QSizePolicy wraps(QSizePolicy::Expanding, QSizePolicy::Preferred);
            wraps.setHeightForWidth(true);
            headline->setSizePolicy(wraps);
            // Clicks reach the opener through the words.
            headline->setAttribute(Qt::WA_TransparentForMouseEvents, rowLook.opensTask);
            parts.headline = headline;
            lineLayout->addWidget(headline, 1, Qt::AlignTop);
            auto* identifier = new ThemedLabel(qt(rowLook.identifier), P::text3, line);
            identifier->setFont(identifierFont());
            identifier->setAlignment(Qt::AlignRight | Qt::AlignTop);
            identifier->setMinimumWidth(56);
            identifier->setContentsMargins(0, static_cast<int>(std::round(drop)), 0, 0);
            identifier->setAttribute(Qt::WA_TransparentForMouseEvents, rowLook.opensTask);
            parts.identifier = identifier;
            lineLayout->addWidget(identifier, 0, Qt::AlignTop);
            rowLayout->addWidget(line, 1);

            if (rowLook.share) {
                const std::int64_t taskId = rowLook.taskId;
                parts.share = new TimelineShareControls(
                    *rowLook.share, inputs_.now, inputs_.calendar,
                    {[this, taskId] { requestShare(taskId); }, [this, taskId] { stopSharing(taskId); }}, row);
                auto* shareColumn = new QVBoxLayout;
                shareColumn->setContentsMargins(0, 12 + static_cast<int>(std::round(shareDrop)), 0, 12);
                shareColumn->addWidget(parts.share, 0, Qt::AlignTop);
                rowLayout->addLayout(shareColumn);
            }
            rows.push_back(parts);
            return row;
        },
        [&](const RowKey&, QWidget&, std::size_t index) {
            // A row takes its new words and its sharing controls' new form in place, so the line
            // that has the keyboard keeps it; only a line that becomes or stops being a button, or
            // sharing controls that come or go, make it again in its place.
            const SmallFixRowLook& rowLook = look_->rows[index];
            const auto parts = kept.find(rowLook.taskId);
            const auto was = shown.find(rowLook.taskId);
            if (parts == kept.end() || was == shown.end()) return false;
            const SmallFixRowParts& row = parts->second;
            if (rowLook.opensTask != (row.opener != nullptr) || rowLook.share.has_value() != (row.share != nullptr))
                return false;
            if (rowLook.headline != was->second->headline) setLineSpacedText(*row.headline, rowLook.headline, lineSpacing);
            if (rowLook.identifier != was->second->identifier) row.identifier->setText(qt(rowLook.identifier));
            if (row.opener) tellOpener(*row.opener, rowLook);
            if (row.share) row.share->setLook(*rowLook.share, inputs_.now, inputs_.calendar);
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
