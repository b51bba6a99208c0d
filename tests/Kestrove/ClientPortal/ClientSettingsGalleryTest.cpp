/*
 * Renders the client settings pane and the invite sheet to images, in light and in dark, one for
 * each state to be looked at. shoot() stores the record, builds a new canvas and pane for each
 * appearance, lets the caller stage a state, fits the height and saves the picture. The tests
 * state no expectations of their own; what they yield is the images. The store lasts from one shot
 * to the next within a test, so a shot given no record shows what was last put there.
 */
#include "Kestrove/ClientPortal/ClientForm.h"
#include "Kestrove/ClientPortal/ClientSettingsPane.h"
#include "Kestrove/ClientPortal/InviteClientSheet.h"
#include "tests/Kestrove/ClientPortal/ClientFormTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"
#include "tests/support/TestTime.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace kestrove::test {
namespace {

class ClientSettingsGallery : public AppGalleryTest {
protected:
    // One client person in each of three states: seen, seen with the weekly mail stopped, and
    // invited but still waiting, who therefore has no time of a last visit.
    static ProjectConcourse openWithPeople()
    {
        auto record = clientTestConcourse(true);
        record.clientFacingName = "Harbour guest app";
        record.testSiteUrl = "https://staging.larkfield.example";
        auto seen = clientTestPersonOf(41, "Elena Marsh");
        seen.lastSeenAt = at("2026-03-05T08:00:00Z");
        auto stopped = clientTestPersonOf(42, "Oskar Brandt");
        stopped.lastSeenAt = at("2026-02-20T08:00:00Z");
        stopped.weeklyStopped = true;
        auto waiting = clientTestPersonOf(43, "Ines Duarte");
        waiting.inviteWaiting = true;
        record.clientPeople = {seen, stopped, waiting};
        return record;
    }

    // The pane of Project 12 on the canvas, as the sheet shows it.
    void shoot(const QString& name, ProjectRole role, std::optional<ProjectConcourse> record,
               const std::function<void(app::ClientSettingsPane&)>& prepare = {})
    {
        // With no record the store is left alone, which the not-loaded shot needs to keep the mark
        // it has just set.
        if (record) model->store()->applyProjectConcourse(*record, 12);
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            QWidget canvas;
            paintGalleryCanvas(canvas, appearance);
            // The app's palette of the appearance, as the running app sets it.
            QPalette palette = app::appPalette(appearance);
            palette.setColor(QPalette::Window, app::resolve(Tokens::Palette::canvas, canvas));
            canvas.setPalette(palette);
            auto* column = new QVBoxLayout(&canvas);
            column->setContentsMargins(28, 20, 28, 28);
            // The canvas owns the pane as its parent, and is itself a local, so both go at the end
            // of each round.
            auto* pane = new app::ClientSettingsPane(*model, clientTestProject(role), true, &canvas);
            column->addWidget(pane);
            // As tall as the pane takes, as the sheet's scroll area lets it be, before and after
            // the change is staged: a shorter canvas would squeeze its wrapped lines.
            const auto fit = [&canvas] {
                // Wrapped lines make the height depend on the width, so it is asked for at 640,
                // the width of the shot. A layout without that dependence gives its size hint
                // instead.
                canvas.resize(640, canvas.hasHeightForWidth() ? canvas.heightForWidth(640) : canvas.sizeHint().height());
            };
            // The 400 is only a height to start from; fit() replaces it once the pane has settled.
            canvas.resize(640, 400);
            canvas.show();
            settle(50);
            fit();
            settle(50);
            if (prepare) prepare(*pane);
            settle(50);
            fit();
            settle();
            saveGalleryShot(canvas.grab().toImage(), QStringLiteral("client-settings-"), name, appearance);
        }
    }
};

TEST_F(ClientSettingsGallery, Pane)
{
    enterWorkspace(9, 3, CompanyRole::admin);
    auto closed = clientTestConcourse();
    closed.clientPeople = {clientTestPersonOf(43, "Ines Duarte")};
    closed.clientPeople[0].inviteWaiting = true;
    shoot(QStringLiteral("not-open"), ProjectRole::lead, closed);

    auto unnamed = clientTestConcourse();
    unnamed.clientCompanyName.reset();
    shoot(QStringLiteral("unnamed"), ProjectRole::lead, unnamed);

    shoot(QStringLiteral("open"), ProjectRole::lead, openWithPeople(), [](app::ClientSettingsPane& pane) {
        // The refused edit is written into the edit state, with no request made, and refresh()
        // then brings the form in line with it.
        pane.form()->editState().testSiteText = "staging";
        pane.form()->editState().testSiteRefusal = "Use a web address that starts with https://.";
        pane.form()->refresh();
    });
    shoot(QStringLiteral("open-member"), ProjectRole::member, openWithPeople());
    shoot(QStringLiteral("refused"), ProjectRole::lead, clientTestConcourse(), [](app::ClientSettingsPane& pane) {
        pane.form()->editState().refusal =
            ConcourseRefusal::of(ConcourseRefusal::Field::concourseOff, "Concourse is off for this company.");
        pane.form()->refresh();
    });

    auto off = clientTestConcourse();
    off.concourseOn = false;
    shoot(QStringLiteral("concourse-off"), ProjectRole::lead, off);
    // Has to come before the shot: shoot() applies nothing when given no record, and would
    // otherwise show the concourse-off record again.
    model->store()->markProjectConcourseUnavailable(12);
    shoot(QStringLiteral("not-loaded"), ProjectRole::lead, std::nullopt);
}

TEST_F(ClientSettingsGallery, InviteSheet)
{
    enterWorkspace(9, 3, CompanyRole::admin);
    model->store()->applyProjectConcourse(clientTestConcourse(), 12);
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        // A sheet with no parent, so the pointer owns it and each appearance gets a new one, with
        // no text or refusal left from the last.
        auto sheet = std::make_unique<app::InviteClientSheet>(*model, 12);
        app::forceAppearance(*sheet, appearance);
        sheet->setPalette(app::appPalette(appearance));
        sheet->show();
        sheet->nameField()->setText(QStringLiteral("Cy Moss"));
        sheet->emailField()->setText(QStringLiteral("cy@larkfield"));
        // Hands the sheet the refusal directly, after the fields are filled, so it stands beside
        // the address it is about.
        sheet->failed(ConcourseRefusal::of(ConcourseRefusal::Field::email, "Use a whole email address."));
        // Sizes the sheet again with the refusal in place, before the picture is taken.
        sheet->adjustSize();
        settle();
        saveGalleryShot(sheet->grab().toImage(), QStringLiteral("client-settings-"), QStringLiteral("invite"), appearance);
    }
}

} // namespace
} // namespace kestrove::test
