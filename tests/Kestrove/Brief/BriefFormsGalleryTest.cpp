/*
 * Shows the brief settings pane, the sheets that edit a project brief and a column of Deliverable
 * rows in turn, and saves a picture of each state in light and in dark. One test signs in, then
 * repeats the same blocks per appearance: a block builds its widget, feeds it through the store or
 * through its fields, waits until it is exposed and hands it to save. The model and its store
 * outlive the blocks, so what one block sets there is still set for the next pass. A message guard
 * spans the run and has to be empty at the end.
 */
#include "Kestrove/Brief/DeliverableRow.h"
#include "Kestrove/Brief/ProjectBriefSheets.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Settings/SettingsView.h"
#include "KestroveKit/Copy/CopyProjectBrief.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Sends the press and the release straight to the widget, so the text has changed by the time this
// returns. The two UTF-8 bytes decode to one character, and a line edit inserts that text rather
// than the key code.
void typeGalleryAccentedKey(QWidget* input)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\xC3\xA9"));
    QApplication::sendEvent(input, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\xC3\xA9"));
    QApplication::sendEvent(input, &release);
}

using kestrove::Appearance;
namespace PB = Copy::ProjectBrief;

// Stands in for the save callback of the text sheets. The co_return makes the body a coroutine;
// without it there would be no Task to hand back.
Task<void> galleryNoSave(std::string)
{
    co_return;
}

// Gives the sheets a project whose letters A and B are already taken and whose stages cover five
// categories.
ProjectDetail briefFormsGalleryProject()
{
    ProjectDetail project;
    project.id = 17;
    project.name = "Northern Line Signage";
    project.routeColour = RouteColour::purple;
    // Keeps the membership id apart from the user id: user 5 gets membership 50, user 9 gets 90.
    const auto member = [](std::int64_t id, std::string name, ProjectRole role) {
        Membership membership;
        membership.id = id * 10;
        membership.user.id = id;
        membership.user.name = std::move(name);
        membership.role = role;
        return membership;
    };
    project.members = {member(5, "Mara Quist", ProjectRole::lead), member(9, "Ada Brennan", ProjectRole::member)};
    for (const auto* letter : {"A", "B"}) {
        Deliverable deliverable;
        deliverable.letter = letter;
        project.deliverables.push_back(deliverable);
    }
    // The third stage is Making; the stage names block retypes the third field of its sheet.
    project.stages = {{31, "Ideas", StageCategory::backlog, 0},   {32, "Ready", StageCategory::ready, 0},
                      {33, "Making", StageCategory::inProgress, 0}, {34, "Checking", StageCategory::review, 0},
                      {35, "Shipped", StageCategory::complete, 0}};
    return project;
}

// A column of Deliverable rows on the raised surface, as a list shows them.
class DeliverableRowsPanel final : public QWidget {
public:
    explicit DeliverableRowsPanel(QWidget* parent) : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 10, 24, 10);
        column->setSpacing(0);
        // The rows differ where layout can break: twelve tasks, one and none; a long description
        // and an empty one; a one-character letter and a two-character one beside a long title.
        const struct {
            const char* letter;
            const char* title;
            const char* description;
            const char* owner;
            std::int64_t tasks;
            RouteColour route;
        } rows[] = {
            {"A", "Platform signs", "Every platform gets a lit sign with the line colour and the next three trains.",
             "Mara Quist", 12, RouteColour::purple},
            {"B", "Station maps", "", "Ada Brennan", 1, RouteColour::purple},
            {"C2", "Interchange arrows and the long corridor at Bank",
             "Arrows painted on the floor of every corridor between the Northern and Central lines, tested with "
             "people who have never used the station.",
             "Mara Quist", 0, RouteColour::orange},
        };
        for (const auto& row : rows) {
            Deliverable deliverable;
            deliverable.letter = row.letter;
            deliverable.title = row.title;
            deliverable.description = std::string(row.description);
            deliverable.primaryOwner.name = row.owner;
            deliverable.taskCount = row.tasks;
            column->addWidget(new app::DeliverableRow(deliverable, row.route, this));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The colour is resolved at paint time against this widget, so an appearance forced after
        // construction still reaches the background.
        QPainter painter(this);
        painter.fillRect(rect(), app::resolve(Tokens::Palette::surface, *this));
    }
};

class BriefFormsGallery : public AppModelTest {
protected:
    void save(QWidget& widget, const char* name, Appearance appearance)
    {
        saveGalleryShot(widget.grab().toImage(), QStringLiteral("brief-"), QLatin1String(name), appearance);
    }
    // Takes a picture of a dialog without running it modally. The ASSERT returns from this helper
    // alone, so a sheet that is never exposed fails the test but the caller carries on with the
    // next block. The waits run the event loop, so focus has settled before the deselect and the
    // repaint is done before the grab.
    void takeSheet(QDialog& sheet, const char* name, Appearance appearance)
    {
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        QTest::qWait(300);
        // A focused field selects its words; the picture shows them plain.
        for (auto* line : sheet.findChildren<QLineEdit*>()) line->deselect();
        QTest::qWait(50);
        save(sheet, name, appearance);
        sheet.hide();
    }
};

TEST_F(BriefFormsGallery, SettingsPaneSheetsAndRowsInBothAppearances)
{
    // Made before signing in, so messages from that step count too.
    QtMessageGuard guard;
    signIn();
    auto store = model->store();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        // Declared ahead of the sheets that take it as parent. They live on the stack and must be
        // destroyed first, which detaches them; a host that died earlier would try to delete them
        // itself.
        QWidget host;
        app::forceAppearance(host, appearance);
        host.resize(900, 900);
        host.show();

        {
            // The window opens on the brief's own pane, the one these pictures are of.
            model->setSettingsTab(app::SettingsTab::brief);
            app::SettingsView settings(*model);
            // Passing Qt::Window keeps the pane a top-level window although it has a parent.
            // setParent hides a widget, so show has to come after it.
            settings.setParent(&host, Qt::Window);
            app::forceAppearance(settings, appearance);
            settings.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));

            BriefSettings on;
            on.email = true;
            on.time = "07:30";
            on.quiet = BriefQuietDay::short_;
            on.timeZone = "Europe/London";
            // Agrees with the time and zone above: London is on UTC in December, so 07:30 there is
            // 07:30Z.
            on.nextAt = at("2025-12-16T07:30:00Z");
            on.shippedInReview = false;
            on.shippedCompleted = true;
            store->setBriefSettings(on);
            QTest::qWait(100);
            save(settings, "settings-email-on", appearance);

            // Starts from a copy, so the two pictures differ by the email switch and the quiet day
            // alone.
            auto off = on;
            off.email = false;
            off.quiet = BriefQuietDay::nothing;
            store->setBriefSettings(off);
            QTest::qWait(100);
            save(settings, "settings-email-off", appearance);

            // Dereferencing needs a current company, so this relies on the sign-in above. The copy
            // is changed and written back, and the user's own email setting is turned on again so
            // that the company's switch is the one that is off.
            CompanyRef company = *store->currentCompany();
            company.name = "Harbour Works";
            company.briefEmail = false;
            store->setCurrentCompany(company);
            store->setBriefSettings(on);
            QTest::qWait(100);
            save(settings, "settings-company-off", appearance);
            // Empties the optional rather than setting it to true, so the company again states no
            // choice when the dark pass begins.
            company.briefEmail.reset();
            store->setCurrentCompany(company);

            store->setBriefSettings(std::nullopt);
            store->setBriefSettingsUnavailable(true);
            QTest::qWait(100);
            save(settings, "settings-unavailable", appearance);
            // The store is shared by both passes, so the flag must not stay set for the dark one.
            store->setBriefSettingsUnavailable(false);
        }

        {
            app::BriefTextSheet sheet(*model, std::string(PB::whySheetTitle), std::string(PB::whySheetNote),
                                      std::string(PB::whyPrompt),
                                      "Passengers change lines at Bank without asking for directions.\n\nIn scope: "
                                      "signs, maps and floor arrows. Out of scope: the ticket halls.",
                                      galleryNoSave, &host);
            takeSheet(sheet, "text-sheet", appearance);
        }
        {
            app::BriefTextSheet sheet(*model, std::string(PB::completionSheetTitle),
                                      std::string(PB::completionSheetNote), std::string(PB::completionPrompt), "",
                                      galleryNoSave, &host);
            takeSheet(sheet, "text-sheet-empty", appearance);
        }
        {
            app::NewDeliverableSheet sheet(*model, briefFormsGalleryProject(), &host);
            // The title goes in as key events, the way a user types it, while the description is
            // set in one step.
            QTest::keyClicks(sheet.titleField()->lineEdit(), QStringLiteral("Launch site"));
            sheet.descriptionField()->textEdit()->setPlainText(QStringLiteral("The public site, live on launch day."));
            takeSheet(sheet, "new-deliverable", appearance);
        }
        {
            app::NewDeliverableSheet sheet(*model, briefFormsGalleryProject(), &host);
            // Emptied first so that the accented letter typed next is not added to text already in
            // the field.
            sheet.letterField()->lineEdit()->clear();
            // A key of a layout that has it: QTest types only Latin-1 keys it knows.
    typeGalleryAccentedKey(sheet.letterField()->lineEdit());
            takeSheet(sheet, "new-deliverable-invalid", appearance);
        }
        {
            app::StageNamesSheet sheet(*model, briefFormsGalleryProject(), &host);
            // Typed keys are inserted at the cursor, so without the clear the new name would join
            // the old one.
            sheet.fields()[2]->lineEdit()->clear();
            QTest::keyClicks(sheet.fields()[2]->lineEdit(), QStringLiteral("Building"));
            takeSheet(sheet, "stage-names", appearance);
        }
        {
            DeliverableRowsPanel rows(&host);
            // Turns the child into a window of its own. Changing window flags hides a widget, so
            // this comes before show.
            rows.setWindowFlag(Qt::Window);
            app::forceAppearance(rows, appearance);
            rows.setFixedWidth(560);
            rows.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&rows));
            // The height depends on how the text wraps at 560, so the layout is brought up to date
            // first and then asked for its height at that width.
            rows.layout()->activate();
            rows.setFixedHeight(rows.layout()->totalHeightForWidth(560));
            QTest::qWait(100);
            save(rows, "deliverable-rows", appearance);
        }
        // Objects given to deleteLater normally wait for control to return to the event loop.
        // Delivering those deletions here, for all receivers, keeps leftovers of one appearance
        // out of the next.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(guard.takeMessages().empty());
}

} // namespace
} // namespace kestrove::test
