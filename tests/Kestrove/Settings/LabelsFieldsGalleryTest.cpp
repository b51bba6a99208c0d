/*
 * Walks the Board section through its states and saves a picture of each, once in light and once
 * in dark. Each round opens the sheet as a member for the read-only cards, closes it, and opens it
 * again as lead for the menus, the add row, the field editor and a refused change. The steps share
 * one open sheet, so each puts away its menu, row or editor before the next begins. The assertions
 * mostly guard the pointers the pictures need.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/ProjectSettings/FieldEditorSheet.h"
#include "Kestrove/ProjectSettings/FieldsCard.h"
#include "Kestrove/ProjectSettings/LabelsCard.h"
#include "tests/Kestrove/Settings/BoardCardsTestSupport.h"

#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The Board section of a Project's settings, as its lead and as a member sees it, with the cards
// of labels and fields, their menus, the field editor and a refusal.
class LabelsFieldsGallery : public BoardCardsTest {
protected:
    // Called before a picture is taken, so that queued work and motion have had time to finish.
    void settle(int milliseconds = 100) { settleGallery(*executor, milliseconds); }

    app::BoardSection* open(ProjectRole role, Appearance appearance)
    {
        std::vector<TaskLabel> labels{
            boardCardsLabel(1, "Bug", RouteColour::red, false, false),
            boardCardsLabel(2, "Feature", RouteColour::blue, true, false),
            boardCardsLabel(3, "Chore", RouteColour::shuttle, false, true),
            boardCardsLabel(4, "Research", RouteColour::purple, false, false)};
        // One field of each kind, so a single picture covers all four. Only Size has options, and
        // the editor steps further down change them.
        std::vector<TaskField> fields{
            boardCardsField(1, "Size", TaskFieldKind::select, {"S", "M", "L"}),
            boardCardsField(2, "Estimate", TaskFieldKind::number, {}),
            boardCardsField(3, "Due for review", TaskFieldKind::date, {}),
            boardCardsField(4, "Customer", TaskFieldKind::text, {})};
        auto* shown = openBoard(role, std::move(labels), std::move(fields), appearance);
        settle();
        return shown;
    }

    QImage cards(app::BoardSection& board)
    {
        // The view is framed in one step, as a drag of its scroll bar does, once what the change
        // set moving has played.
        settle();
        if (auto* scroll = sheet->findChild<QScrollArea*>(QStringLiteral("projectSettingsScroll"))) {
            // The labels card is scrolled to last, so it wins when both cards do not fit; the 24
            // keeps a little space above or below it.
            scroll->ensureWidgetVisible(board.fieldsCard(), 0, 0);
            scroll->ensureWidgetVisible(board.labelsCard(), 0, 24);
        }
        settle();
        return sheet->grab().toImage();
    }

    QImage menuShot(QMenu& menu, QWidget& at)
    {
        // popup() returns at once, where exec() would block until the menu closed, so the menu can
        // be grabbed while it is open. It is placed at the lower left corner of `at`, and hidden
        // again before the next one opens.
        menu.popup(at.mapToGlobal(QPoint(0, at.height())));
        settle(150);
        const QImage picture = menu.grab().toImage();
        menu.hide();
        return picture;
    }

    // Runs the deferred deletes right away, so a closed sheet that deletes itself is gone before
    // the next one is opened over the same window.
    void close()
    {
        if (sheet) sheet->reject();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(LabelsFieldsGallery, CardsMenusEditorAndARefusalInLightAndDark)
{
    const QString prefix = QStringLiteral("labels-fields-");
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        auto* board = open(ProjectRole::member, appearance);
        ASSERT_TRUE(board && board->labelsCard() && board->fieldsCard());
        saveGalleryShot(cards(*board), prefix, QStringLiteral("read-only"), appearance);
        close();

        board = open(ProjectRole::lead, appearance);
        ASSERT_TRUE(board && board->labelsCard());
        saveGalleryShot(cards(*board), prefix, QStringLiteral("editable"), appearance);

        // The second label, Feature, which is the default for people's Tasks.
        auto* row = board->labelsCard()->rows().at(1);
        hoverInGallery(*row);
        saveGalleryShot(menuShot(*row->rowMenu(), *row->menuButton()), prefix, QStringLiteral("label-menu"), appearance);
        saveGalleryShot(menuShot(*row->colourMenu(), *row->colourButton()), prefix, QStringLiteral("colour-menu"),
                        appearance);
        // The pointer moves on: the row is kept through the changes below and would stay hovered.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(row, &leave);
        auto* fieldRow = board->fieldsCard()->rows().at(0);
        hoverInGallery(*fieldRow);
        saveGalleryShot(menuShot(*fieldRow->rowMenu(), *fieldRow), prefix, QStringLiteral("field-menu"), appearance);

        // The row opens on its own motion, watched as it plays.
        board->labelsCard()->startAdding();
        settle();
        board->labelsCard()->newNameField()->setText(QStringLiteral("Polish"));
        saveGalleryShot(cards(*board), prefix, QStringLiteral("adding-label"), appearance);
        // Drops the typed name without sending it, so the cards are back to the four labels for
        // the editor steps.
        board->labelsCard()->cancelAdding();

        const std::vector<std::pair<TaskFieldKind, QString>> kinds{{TaskFieldKind::text, QStringLiteral("text")},
                                                                   {TaskFieldKind::number, QStringLiteral("number")},
                                                                   {TaskFieldKind::date, QStringLiteral("date")},
                                                                   {TaskFieldKind::select, QStringLiteral("select")}};
        for (const auto& [kind, name] : kinds) {
            // No field means the editor opens for a new one; further down it is given an existing
            // field.
            board->fieldsCard()->edit(std::nullopt);
            auto* editor = dynamic_cast<app::FieldEditorSheet*>(sheet->presented());
            ASSERT_TRUE(editor);
            QTest::keyClicks(editor->nameField()->lineEdit(), QStringLiteral("Effort"));
            editor->chooseKind(kind);
            // Options are addressed by id, so each id is read from the editor's current input just
            // before use. A new select field already has one option at index 0, and addOption()
            // provides index 1. The picture then shows two names that differ only in case.
            if (kind == TaskFieldKind::select) {
                editor->renameOption(editor->input().options.options.at(0).id, QStringLiteral("Low"));
                editor->addOption();
                editor->renameOption(editor->input().options.options.at(1).id, QStringLiteral("low"));
            }
            settle();
            saveGalleryShot(editor->grab().toImage(), prefix, QStringLiteral("field-editor-") + name, appearance);
            editor->reject();
            settle();
        }
        // Size starts with S, M and L. Renaming index 1 and removing index 2 leaves S and Medium,
        // and rejecting the editor discards both changes.
        board->fieldsCard()->edit(board->fieldsCard()->fields().at(0));
        auto* options = dynamic_cast<app::FieldEditorSheet*>(sheet->presented());
        ASSERT_TRUE(options);
        options->renameOption(options->input().options.options.at(1).id, QStringLiteral("Medium"));
        options->removeOption(options->input().options.options.at(2).id);
        settle();
        saveGalleryShot(options->grab().toImage(), prefix, QStringLiteral("field-editor-options"), appearance);
        options->reject();
        settle();

        // Moves Bug down. settle() has to come before the answer, because the PATCH must have
        // reached the transport before it can be refused.
        board->labelsCard()->rows().at(0)->rowMenu()->actions().at(1)->trigger();
        settle();
        transport->respond(HTTPMethod::patch, "projects/17/labels/1", 422,
                           R"({"error":{"code":"invalid","message":"Only a Project lead can move labels right now."}})");
        settle();
        EXPECT_TRUE(sheet->refusalLine()->isVisibleTo(sheet));
        // The section is taken from the sheet again, so the picture does not rest on the pointer
        // from before the change.
        saveGalleryShot(cards(*dynamic_cast<app::BoardSection*>(sheet->body())), prefix, QStringLiteral("refused"),
                        appearance);
        // Ends the round, so the next appearance starts with a new sheet and without the refusal.
        close();
    }
}

} // namespace
} // namespace kestrove::test
