#include "Kestrove/ClientPortal/RefusalLine.h"
#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectSettings/BoardSection.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "Kestrove/Settings/FieldEditorSheet.h"
#include "Kestrove/Settings/FieldsCard.h"
#include "Kestrove/Settings/LabelsCard.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/Kestrove/Recording/RecordingTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TaskLabel labelsGalleryLabel(std::int64_t id, std::string name, RouteColour colour, bool forPeople, bool forAgents)
{
    TaskLabel label;
    label.id = id;
    label.name = std::move(name);
    label.colour = colour;
    label.position = id;
    label.defaultForPeople = forPeople;
    label.defaultForAgents = forAgents;
    return label;
}

TaskField labelsGalleryField(std::int64_t id, std::string name, TaskFieldKind kind, std::vector<std::string> options)
{
    TaskField field;
    field.id = id;
    field.name = std::move(name);
    field.kind = kind;
    field.options = std::move(options);
    field.position = id;
    return field;
}

// The Board section of a Project's settings, as its lead and as a member sees it, with the cards
// of labels and fields, their menus, the field editor and a refusal.
class LabelsFieldsGallery : public RecordingFlowTest {
protected:
    QWidget window;
    QPointer<app::ProjectSettingsSheet> sheet;

    void TearDown() override
    {
        if (sheet) sheet->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RecordingFlowTest::TearDown();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void settle(int milliseconds = 100) { settleGallery(*executor, milliseconds); }

    app::BoardSection* open(ProjectRole role, Appearance appearance)
    {
        auto project = kestrelProject(WorkAnswer::notAsked, std::nullopt, role);
        project.labels = std::vector<TaskLabel>{
            labelsGalleryLabel(1, "Bug", RouteColour::red, false, false),
            labelsGalleryLabel(2, "Feature", RouteColour::blue, true, false),
            labelsGalleryLabel(3, "Chore", RouteColour::shuttle, false, true),
            labelsGalleryLabel(4, "Research", RouteColour::purple, false, false)};
        project.fields = std::vector<TaskField>{
            labelsGalleryField(1, "Size", TaskFieldKind::select, {"S", "M", "L"}),
            labelsGalleryField(2, "Estimate", TaskFieldKind::number, {}),
            labelsGalleryField(3, "Due for review", TaskFieldKind::date, {}),
            labelsGalleryField(4, "Customer", TaskFieldKind::text, {})};
        model->store()->storeProjectDetail(project);
        window.show();
        sheet = app::showProjectSettingsSheet(*model, 17, app::ProjectSettingsSection::board, 1, &window);
        app::forceAppearance(*sheet, appearance);
        settle();
        if (transport->heldRequest(HTTPMethod::get, "projects/17/concourse"))
            transport->respond(HTTPMethod::get, "projects/17/concourse", 500);
        settle();
        return dynamic_cast<app::BoardSection*>(sheet->body());
    }

    QImage cards(app::BoardSection& board)
    {
        if (auto* scroll = sheet->findChild<QScrollArea*>(QStringLiteral("projectSettingsScroll"))) {
            scroll->ensureWidgetVisible(board.fieldsCard(), 0, 0);
            scroll->ensureWidgetVisible(board.labelsCard(), 0, 24);
        }
        settle();
        return sheet->grab().toImage();
    }

    QImage menuShot(QMenu& menu, QWidget& at)
    {
        menu.popup(at.mapToGlobal(QPoint(0, at.height())));
        settle(150);
        const QImage picture = menu.grab().toImage();
        menu.hide();
        return picture;
    }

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

        auto* row = board->labelsCard()->rows().at(1);
        hoverInGallery(*row);
        saveGalleryShot(menuShot(*row->rowMenu(), *row->menuButton()), prefix, QStringLiteral("label-menu"), appearance);
        saveGalleryShot(menuShot(*row->colourMenu(), *row->colourButton()), prefix, QStringLiteral("colour-menu"),
                        appearance);
        auto* fieldRow = board->fieldsCard()->rows().at(0);
        hoverInGallery(*fieldRow);
        saveGalleryShot(menuShot(*fieldRow->rowMenu(), *fieldRow), prefix, QStringLiteral("field-menu"), appearance);

        board->labelsCard()->startAdding();
        board->labelsCard()->newNameField()->setText(QStringLiteral("Polish"));
        saveGalleryShot(cards(*board), prefix, QStringLiteral("adding-label"), appearance);
        board->labelsCard()->cancelAdding();

        const std::vector<std::pair<TaskFieldKind, QString>> kinds{{TaskFieldKind::text, QStringLiteral("text")},
                                                                   {TaskFieldKind::number, QStringLiteral("number")},
                                                                   {TaskFieldKind::date, QStringLiteral("date")},
                                                                   {TaskFieldKind::select, QStringLiteral("select")}};
        for (const auto& [kind, name] : kinds) {
            board->fieldsCard()->edit(std::nullopt);
            auto* editor = dynamic_cast<app::FieldEditorSheet*>(sheet->presented());
            ASSERT_TRUE(editor);
            QTest::keyClicks(editor->nameField()->lineEdit(), QStringLiteral("Effort"));
            editor->chooseKind(kind);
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
        board->fieldsCard()->edit(board->fieldsCard()->fields().at(0));
        auto* options = dynamic_cast<app::FieldEditorSheet*>(sheet->presented());
        ASSERT_TRUE(options);
        options->renameOption(options->input().options.options.at(1).id, QStringLiteral("Medium"));
        options->removeOption(options->input().options.options.at(2).id);
        settle();
        saveGalleryShot(options->grab().toImage(), prefix, QStringLiteral("field-editor-options"), appearance);
        options->reject();
        settle();

        board->labelsCard()->rows().at(0)->rowMenu()->actions().at(1)->trigger();
        settle();
        transport->respond(HTTPMethod::patch, "projects/17/labels/1", 422,
                           R"({"error":{"code":"invalid","message":"Only a Project lead can move labels right now."}})");
        settle();
        EXPECT_TRUE(sheet->refusalLine()->isVisibleTo(sheet));
        saveGalleryShot(cards(*dynamic_cast<app::BoardSection*>(sheet->body())), prefix, QStringLiteral("refused"),
                        appearance);
        close();
    }
}

} // namespace
} // namespace kestrove::test
