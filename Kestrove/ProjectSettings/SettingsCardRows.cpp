/*
 * Builds the controls the settings cards share and runs their changes through the Project settings
 * sheet. A row's menu button owns a named HoverFade; setCardRowHovered finds it again by that
 * name, so the row holds nothing but the button. sendFromCard starts a coroutine that awaits the
 * sheet's perform and passes its result to `done`.
 */
#include "Kestrove/ProjectSettings/SettingsCardRows.h"

#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/AppearanceMenuButton.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Design/Tokens.h"

#include <QLineEdit>
#include <QPointer>

#include <memory>
#include <optional>

namespace kestrove::app {

namespace {

// Parameters are taken by value because the coroutine frame must own them while it waits. If the
// sheet has gone before the start, neither the operation nor `done` runs.
Task<void> sendFromCardTask(QPointer<ProjectSettingsSheet> sheet, std::function<Task<void>()> operation,
                            std::function<void(bool)> done)
{
    if (!sheet) co_return;
    const bool ok = co_await sheet->perform(std::nullopt, std::move(operation));
    // The sheet is not checked again after the wait, so `done` must not assume it is still there.
    if (done) done(ok);
}

// Its text colours follow the appearance, checked as it paints.
class CardLineEdit final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The palette is written before the base class paints, so this same paint already uses the
        // new colours.
        QPalette shown = palette();
        const QColor text = resolve(Tokens::Palette::text1, *this);
        const QColor placeholder = resolve(Tokens::Palette::text3, *this);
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
    auto* button = new AppearanceMenuButton(qt(tooltip), qt(accessibleName), parent);
    button->setInkOpacity(0.55);
    // The opacity follows the row's hover over the hover motion.
    auto fade = std::make_shared<HoverFade*>(nullptr);
    // The callback needs the HoverFade it belongs to, which does not exist yet; the shared slot is
    // filled once the constructor returns, and the null check covers a call before that. Level 0
    // gives 0.55, level 0.5 gives 0.775 and level 1 gives full ink.
    QPointer<AppearanceMenuButton> faded(button);
    *fade = new HoverFade(button, [faded, fade] {
        if (faded && *fade) faded->setInkOpacity(0.55 + 0.45 * (*fade)->level());
    });
    (*fade)->setObjectName(QStringLiteral("cardRowHover"));
    return button;
}

// Does nothing for a null button or one without the named fade.
void setCardRowHovered(QToolButton* menuButton, bool hovered)
{
    if (!menuButton) return;
    for (auto* child : menuButton->children())
        if (auto* hover = dynamic_cast<HoverFade*>(child); hover && hover->objectName() == QLatin1String("cardRowHover")) {
            // A button not on screen takes the state at once.
            if (menuButton->isVisible())
                hover->setOn(hovered);
            else
                hover->jump(hovered);
            return;
        }
}

QLineEdit* cardLineEdit(double points, bool medium, QWidget* parent)
{
    auto* edit = new CardLineEdit(parent);
    showsStartWhileIdle(*edit);
    edit->setFrame(false);
    edit->setFont(systemFont(points, medium ? QFont::Medium : QFont::Normal));
    // Starts from the field's own palette, so Base alone changes; CardLineEdit later edits a copy
    // of it and keeps the clear ground.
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
