#pragma once

// The Project settings sheet opened on its Board section over Project 17, whose server the test
// answers: what the labels and fields cards' tests and gallery build on.

#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectSettings/BoardSection.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/Kestrove/Recording/RecordingTestSupport.h"
#include "tests/Kestrove/Settings/BoardCardsRecords.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QPointer>

namespace kestrove::test {

// The body of a label or field request, inside its envelope.
inline json boardCardsSent(const HTTPRequest& request, const char* envelope)
{
    return json::parse(request.body.value_or("{}")).value(envelope, json::object());
}

class BoardCardsTest : public RecordingFlowTest {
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

    app::BoardSection* openBoard(ProjectRole role, std::vector<TaskLabel> labels, std::vector<TaskField> fields,
                                 std::optional<Appearance> appearance = std::nullopt)
    {
        auto project = kestrelProject(WorkAnswer::notAsked, std::nullopt, role);
        project.labels = std::move(labels);
        project.fields = std::move(fields);
        model->store()->storeProjectDetail(project);
        window.show();
        sheet = app::showProjectSettingsSheet(*model, 17, app::ProjectSettingsSection::board, 1, &window);
        if (appearance) app::forceAppearance(*sheet, *appearance);
        run();
        if (transport->heldRequest(HTTPMethod::get, "projects/17/concourse"))
            transport->respond(HTTPMethod::get, "projects/17/concourse", 500);
        run();
        return board();
    }

    app::BoardSection* board() const { return sheet ? dynamic_cast<app::BoardSection*>(sheet->body()) : nullptr; }
};

} // namespace kestrove::test
