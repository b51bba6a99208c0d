/*
 * Lays out a fixed-width column from four texts that are worked out before any widget exists. The
 * face is computed once in the constructor from the server and the sample flag, and the labels and
 * the command box are filled from it there. Nothing here fills them again, so a different server
 * needs a new popover.
 */
#include "Kestrove/Knowledge/ConnectAgentPopover.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Views/CommandBox.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Copy/CopyAgentContext.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

ConnectAgentPopoverFace connectAgentPopoverFace(std::string_view server, bool isSample)
{
    namespace C = Copy::AgentContext;
    // The fields are filled by position and are all strings, so a swapped pair would still
    // compile. Only the note depends on isSample.
    return {std::string(C::connectAgent), C::connectExplanation(), Copy::mcpAddCommand(server),
            std::string(isSample ? C::sampleHasNoServer : Copy::Agents::thenApprove)};
}

ConnectAgentPopover::ConnectAgentPopover(std::string server, bool isSample, std::shared_ptr<Executor> executor,
                                         QWidget* parent)
    : QWidget(parent), face_(connectAgentPopoverFace(server, isSample))
{
    setObjectName(QStringLiteral("connectAgentPopover"));
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(12);

    auto* title = new ThemedLabel(qt(face_.title), P::text1, this);
    title->setObjectName(QStringLiteral("connectTitle"));
    title->setFont(brandFont(BrandFace::bold, 16));
    column->addWidget(title);
    // A dialog named by its title, heard once as it opens.
    AccessibleActions::on(*this).readAs(QAccessible::Dialog);
    nameByTitle(*title, *this);

    auto* explanation = new ThemedLabel(qt(face_.explanation), P::text2, this);
    explanation->setObjectName(QStringLiteral("connectExplanation"));
    explanation->setFont(systemFont(12));
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(explanation);

    // The executor is moved into the box, so the constructor must not use it after this line.
    box_ = new CommandBox(face_.command, true, std::move(executor), this);
    column->addWidget(box_);

    auto* noteRow = new QHBoxLayout;
    noteRow->setContentsMargins(0, 0, 0, 0);
    noteRow->setSpacing(6);
    auto* shield = new SymbolView("checkmark.shield", 12, P::text3, this);
    noteRow->addWidget(shield, 0, Qt::AlignTop);
    auto* note = new ThemedLabel(qt(face_.note), P::text3, this);
    note->setObjectName(QStringLiteral("connectNote"));
    note->setFont(systemFont(11.5));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note_ = note;
    // The stretch gives the note all the width the symbol leaves, and top alignment keeps the
    // symbol beside the first line when the note wraps.
    noteRow->addWidget(note, 1, Qt::AlignTop);
    column->addLayout(noteRow);
}

QSize ConnectAgentPopover::sizeHint() const
{
    // The labels wrap, so the height depends on the width and is asked for at exactly the fixed
    // one. Of the 440, two paddings of 18 leave 404 for the content.
    return {width, layout()->totalHeightForWidth(width)};
}

void ConnectAgentPopover::paintEvent(QPaintEvent*)
{
    paintPopoverBody(*this);
}

} // namespace kestrove::app
