/*
 * Shows a dashed prompt in one of two forms: recording has stopped, or there are Projects still to
 * set up. finishLineFace() turns the line and the model's recorded folders into three strings, and
 * the constructor and setLine() both have showFace() put them on the labels and button. The held
 * face_ is what setLine() compares with, so a line that reads the same changes nothing.
 */
#include "Kestrove/Dashboard/FinishSettingUpLine.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Copy/CopyRecording.h"
#include "KestroveKit/Design/Tokens.h"

#include <QBoxLayout>
#include <QPainter>

namespace kestrove::app {

FinishLineFace finishLineFace(const FinishLine<ProjectSummary>& line, bool recordsSomeFolder)
{
    namespace R = Copy::Recording;
    // A stopped line reads the same whatever Projects it carries and whether or not a folder is
    // recorded.
    if (line.kind == FinishLine<ProjectSummary>::Kind::stopped)
        return {std::string(R::stoppedRecording), std::string(R::keyTurnedOff), std::string(R::setUpAgain)};
    std::vector<std::string> names;
    for (const auto& project : line.projects) names.push_back(project.name);
    return {std::string(R::finishSettingUp), R::finishLineDetail(names, recordsSomeFolder), std::string(R::setUp)};
}

FinishLineFace finishLineFace(const FinishLine<ProjectSummary>& line, const AppModel& model)
{
    // Read at the time of the call: a folder added later changes the words only at the next
    // setLine().
    return finishLineFace(line, !model.macRecording().folders.empty());
}

FinishSettingUpLine::FinishSettingUpLine(AppModel& model, const FinishLine<ProjectSummary>& line, QWidget* parent)
    : QWidget(parent), model_(model), face_(finishLineFace(line, model))
{
    setObjectName(QStringLiteral("finishSettingUpLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(14);
    auto* symbol = new SymbolView("circle.dashed", 16, Tokens::Palette::text3, this);
    symbol->setFixedSize(18, 18);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    heading_ = new ThemedLabel(QString(), Tokens::Palette::text1, this);
    heading_->setObjectName(QStringLiteral("finishLineHeading"));
    heading_->setFont(systemFont(14, QFont::Medium));
    detail_ = new ThemedLabel(QString(), Tokens::Palette::text3, this);
    detail_->setObjectName(QStringLiteral("finishLineDetail"));
    detail_->setFont(systemFont(13));
    detail_->setWordWrap(true);
    texts->addWidget(heading_);
    texts->addWidget(detail_);
    row->addLayout(texts, 1);
    button_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, this);
    button_->setObjectName(QStringLiteral("finishSetUp"));
    row->addWidget(button_, 0, Qt::AlignVCenter);
    // Needs the labels and the button to exist, as it writes to all three. They were made empty,
    // so there is nothing to fade from.
    showFace(nullptr);
    // Another form's words cross-fade in place while the page glides the line's room to its
    // height: what shows them takes their size on that curve.
    LayoutMotion::setSizeFollows(*heading_);
    LayoutMotion::setSizeFollows(*detail_);
    LayoutMotion::setSizeFollows(*button_);
    // One element holding its words and its button, named by its heading.
    AccessibleActions::on(*this).group({heading_});
    // Both forms open the same sheet, so the button needs no new connection when its words change.
    connect(button_, &QAbstractButton::clicked, this,
            [&model] { model.setSheet(WorkspaceSheet{WorkspaceSheet::RecordThisMac{}}); });
}

void FinishSettingUpLine::setLine(const FinishLine<ProjectSummary>& line)
{
    auto face = finishLineFace(line, model_);
    // Compares words, not records: a Project that changes in something the face does not show
    // starts no fade.
    if (face == face_) return;
    face_ = std::move(face);
    const Animation words = motion(Animation::standard(), reducesMotion());
    showFace(&words);
}

void FinishSettingUpLine::showFace(const Animation* words)
{
    const QString heading = qt(face_.heading);
    const QString detail = qt(face_.detail);
    const QString button = qt(face_.button);
    if (words) {
        crossFadeText(*heading_, heading, *words);
        crossFadeText(*detail_, detail, *words);
        // Two faces often share the button's words, as when only the list of Projects differs.
        // Without the check the button would fade to what it already says.
        if (button_->text() != button) crossFadeWords(*button_, [&] { button_->setText(button); }, *words);
    } else {
        heading_->setText(heading);
        detail_->setText(detail);
        button_->setText(button);
    }
    // Set at once on both paths, so the name read aloud does not wait for the fade.
    setAccessibleName(heading);
}

void FinishSettingUpLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(resolve(Tokens::Palette::line, *this), 1);
    // Counted in pen widths: with a pen of 1, dashes of 4 and gaps of 3.
    pen.setDashPattern({4, 3});
    painter.setPen(pen);
    // Half the pen's width on every side keeps the outline inside the widget: at 100 wide the path
    // runs from 0.5 to 99.5 and its stroke from 0 to 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace kestrove::app
