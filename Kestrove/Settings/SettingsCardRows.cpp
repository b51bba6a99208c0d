/*
 * Supplies the working parts of a card's rows: a faint ellipsis button for a menu, a frameless
 * text field and a way to run an operation through the project sheet. Both controls are handed out
 * as plain Qt pointers, while their hidden subclasses check their colours at each paint. The row
 * reports hovering through setCardRowHovered, which adjusts the opacity effect that
 * cardRowMenuButton installed. sendFromCard gives a coroutine to the model's executor, and the
 * outcome comes back through the `done` callback.
 */
#include "Kestrove/Settings/SettingsCardRows.h"

#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Design/Tokens.h"

#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include <optional>

namespace kestrove::app {

namespace {

// The parameters are taken by value so that the coroutine owns them across its suspension. The
// sheet is held weakly: if it is gone before the body starts, nothing runs and `done` is not
// called.
Task<void> sendFromCardTask(QPointer<ProjectSettingsSheet> sheet, std::function<Task<void>()> operation,
                            std::function<void(bool)> done)
{
    if (!sheet) co_return;
    // The sheet is not touched after this await, so it may close while the operation is under way.
    const bool ok = co_await sheet->perform(std::nullopt, std::move(operation));
    if (done) done(ok);
}

// Its ellipsis is drawn in the appearance's ink, checked as it paints: its style sheet pins its
// palette, so no change of palette reaches it.
class CardRowMenuButton final : public QToolButton {
public:
    explicit CardRowMenuButton(QWidget* parent) : QToolButton(parent) { followAppearance(); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        followAppearance();
        QToolButton::paintEvent(event);
    }

private:
    void followAppearance()
    {
        const Appearance shown = appearanceOf(*this);
        // setIcon asks for a repaint, so setting it on every paint would keep the button
        // repainting. The empty optional lets the first call through, from the constructor.
        if (shown == inkDrawnIn_) return;
        inkDrawnIn_ = shown;
        setIcon(symbolMenuIcon("ellipsis", *this, Tokens::Palette::text2));
    }

    std::optional<Appearance> inkDrawnIn_;
};

// Its text colours follow the appearance, checked as it paints.
class CardLineEdit final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPalette shown = palette();
        const QColor text = resolve(Tokens::Palette::text1, *this);
        const QColor placeholder = resolve(Tokens::Palette::text3, *this);
        // Changing the palette schedules another paint, so it is set only when one of the two
        // colours differs. The copy keeps the other roles, such as the transparent base from
        // cardLineEdit.
        if (shown.color(QPalette::Text) != text || shown.color(QPalette::PlaceholderText) != placeholder) {
            shown.setColor(QPalette::Text, text);
            shown.setColor(QPalette::PlaceholderText, placeholder);
            setPalette(shown);
        }
        QLineEdit::paintEvent(event);
    }
};

} // namespace

QToolButton* cardRowMenuButton(const std::string& tooltip, const std::string& accessibleName, QWidget* parent)
{
    auto* button = new CardRowMenuButton(parent);
    button->setAutoRaise(true);
    button->setFixedSize(22, 22);
    button->setToolTip(qt(tooltip));
    button->setAccessibleName(qt(accessibleName));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    auto* opacity = new QGraphicsOpacityEffect(button);
    opacity->setOpacity(0.55);
    button->setGraphicsEffect(opacity);
    return button;
}

void setCardRowHovered(QToolButton* menuButton, bool hovered)
{
    if (!menuButton) return;
    // The cast gives null when the button has no opacity effect, and the call then does nothing.
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(menuButton->graphicsEffect()))
        effect->setOpacity(hovered ? 1.0 : 0.55);
}

QLineEdit* cardLineEdit(double points, bool medium, QWidget* parent)
{
    auto* edit = new CardLineEdit(parent);
    edit->setFrame(false);
    edit->setFont(systemFont(points, medium ? QFont::Medium : QFont::Normal));
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    edit->setPalette(palette);
    return edit;
}

void sendFromCard(ProjectSettingsSheet& sheet, std::function<Task<void>()> operation, std::function<void(bool)> done)
{
    spawn<void>(sheet.model().executor(),
                sendFromCardTask(QPointer<ProjectSettingsSheet>(&sheet), std::move(operation), std::move(done)));
}

} // namespace kestrove::app
