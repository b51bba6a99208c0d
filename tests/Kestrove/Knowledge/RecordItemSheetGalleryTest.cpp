/*
 * Takes pictures of the sheet for recording a knowledge item, in light and dark, for the gallery.
 * Each shot opens a new sheet over the sample project, fills it through its own setters and by
 * typed keys, saves the image and deletes the sheet. A last shot in each appearance catches the
 * sheet while it is sending. With six rows and that one, a run saves fourteen pictures.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Knowledge/RecordItemSheet.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace kestrove::test {
namespace {

using app::RecordItemSheet;

// The sheet over the sample Project, for each kind, for the whole Project and for one Task, as
// its lead and as a member.
class RecordItemSheetGallery : public SampleGalleryTest {
protected:
    QPointer<RecordItemSheet> open(ProjectRole role, std::optional<std::int64_t> taskId, Appearance appearance)
    {
        // A copy, so that giving it another role leaves the project in the store as it was for the
        // next shot.
        ProjectDetail project = model->store()->projectDetails().at(1);
        project.role = role;
        QPointer<RecordItemSheet> sheet = new RecordItemSheet(*model, project, taskId);
        app::forceAppearance(*sheet, appearance);
        sheet->show();
        run();
        return sheet;
    }
    // Nullopt when project 1 has no task list or an empty one.
    std::optional<std::int64_t> firstTask() const
    {
        const auto& lists = model->store()->taskLists();
        const auto found = lists.find(1);
        if (found == lists.end() || found->second.empty()) return std::nullopt;
        return app::recordItemTasks(&found->second).front().id;
    }
    // Pass false for a state that is still under way: the picture is then taken after a fixed wait
    // of 400 ms, during which Qt goes on handling events, and settle() is not called.
    void shoot(RecordItemSheet& sheet, const std::string& name, Appearance appearance, bool settled = true)
    {
        if (settled)
            settle();
        else
            QTest::qWait(400);
        saveGalleryShot(sheet.grab().toImage(), QStringLiteral("record-item-"), QString::fromStdString(name), appearance);
    }
};

TEST_F(RecordItemSheetGallery, EveryKindAndScope)
{
    // Without a task, the rows marked forTask would open for the whole project and save misleading
    // pictures under their names.
    ASSERT_TRUE(firstTask());
    const struct {
        const char* name;
        KnowledgeItemKind kind;
        ProjectRole role;
        bool forTask;
        bool agreed;
        const char* statement;
        const char* rationale;
    } shots[] = {
        {"decision-empty", KnowledgeItemKind::decision, ProjectRole::lead, false, false, "", ""},
        {"decision-agreed", KnowledgeItemKind::decision, ProjectRole::lead, false, true,
         "Boards refresh every twenty seconds", "The arrivals feed updates that often; faster only flickers."},
        {"requirement-task", KnowledgeItemKind::requirement, ProjectRole::lead, true, false,
         "Gate screens follow the same feed as the lobby board", ""},
        {"constraint-member", KnowledgeItemKind::constraint, ProjectRole::member, false, false,
         "Departures stay yellow on black", "Brand rules, section 3."},
        {"assumption-task", KnowledgeItemKind::assumption, ProjectRole::member, true, false,
         "Every gate has a screen by May", ""},
        {"open-question", KnowledgeItemKind::openQuestion, ProjectRole::lead, true, true,
         "Which feed do the gate screens read at night?", "Agents change the feed next week."},
    };
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        for (const auto& shot : shots) {
            SCOPED_TRACE(shot.name);
            auto sheet = open(shot.role, shot.forTask ? firstTask() : std::nullopt, appearance);
            sheet->setKind(shot.kind);
            // Called only to switch it on; the other rows show the sheet with the state it opens
            // in.
            if (shot.agreed) sheet->setAgreed(true);
            // Typed key by key into the inner editor, so the field reacts as it does to a user. An
            // empty text is skipped and leaves the field untouched.
            if (*shot.statement) QTest::keyClicks(sheet->statementField()->textEdit(), QString::fromUtf8(shot.statement));
            if (*shot.rationale) QTest::keyClicks(sheet->rationaleField()->textEdit(), QString::fromUtf8(shot.rationale));
            shoot(*sheet, shot.name, appearance);
            // QPointer does not own the sheet, so it is deleted by hand before the next one opens.
            delete sheet.data();
        }

        // Sending: the button says so until the store answers.
        auto sheet = open(ProjectRole::lead, std::nullopt, appearance);
        QTest::keyClicks(sheet->statementField()->textEdit(), QStringLiteral("Boards refresh every twenty seconds"));
        // The button text and the picture have to come before run(), which lets the pending work
        // go on and may end the sending state. The sheet is deleted only after that.
        sheet->record();
        EXPECT_EQ(sheet->actionButton()->text(), QStringLiteral("Recording"));
        shoot(*sheet, "saving", appearance, false);
        run();
        delete sheet.data();
    }
}

} // namespace
} // namespace kestrove::test
