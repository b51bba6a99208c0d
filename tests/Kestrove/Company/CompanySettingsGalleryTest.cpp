/*
 * Renders the company settings page, its sheets, the setup stop and the open switcher to pictures
 * in light and dark. A stage builds its widget, forces the appearance, shows it, lets it settle
 * and then grabs it, since a grab taken earlier could catch an unfinished layout. The stages share
 * the model's store, so the current company is swapped for the member's view and put back before
 * the sheets are staged. The pictures are saved, not compared here.
 */
#include "Kestrove/Setup/AboutYouStop.h"
#include "Kestrove/Company/AddPeopleSheet.h"
#include "Kestrove/Company/AddTranscriptSheet.h"
#include "Kestrove/Company/CompanyMenu.h"
#include "Kestrove/Company/CompanySettings.h"
#include "Kestrove/Company/CompanySwitcher.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QMenu>
#include <QPainter>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

class CompanySettingsGallery : public SampleGalleryTest {
protected:
    // Staged while the page is shown, so that the audit walks it.
    void stageSettingsPage(Appearance appearance, const QString& prefix, const QString& name)
    {
        app::CompanySettings pane(*model);
        app::forceAppearance(pane, appearance);
        pane.resize(620, 680);
        pane.show();
        settle();
        QWidget* body = pane.scroll()->widget();
        // Measures the whole page so that the shot needs no scrolling: wrapped text makes the
        // height depend on the width, hence heightForWidth at the same 620 the pane has. A body
        // 1200 high gives a pane of 1240.
        const int height = body->hasHeightForWidth() ? body->heightForWidth(620) : body->sizeHint().height();
        pane.resize(620, height + 40);
        settle(100);
        saveGalleryShot(pane.grab().toImage(), prefix, name, appearance);
    }

    // Leaves the sheet open, so the caller can change it, grab further states and then close it.
    QImage sheetPicture(QDialog& sheet, Appearance appearance)
    {
        app::forceAppearance(sheet, appearance);
        sheet.show();
        settle();
        return sheet.grab().toImage();
    }
};

TEST_F(CompanySettingsGallery, ThePageSheetsStopAndSwitcherInBothAppearances)
{
    const QString prefix = QStringLiteral("company-");
    // A copy, since the store's current company is replaced inside the loop.
    const CompanyRef admin = *model->store()->currentCompany();
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        model->store()->setCurrentCompany(admin);
        run();
        stageSettingsPage(appearance, prefix, QStringLiteral("settings-admin"));
        // Only the role differs, so the two settings shots show the same company as an admin and
        // as a member see it.
        CompanyRef member = admin;
        member.role = CompanyRole::member;
        model->store()->setCurrentCompany(member);
        run();
        stageSettingsPage(appearance, prefix, QStringLiteral("settings-member"));
        model->store()->setCurrentCompany(admin);
        run();

        {
            QWidget host;
            host.resize(900, 700);
            host.show();
            // The host owns the sheet and deletes it at the end of this block, so the next
            // appearance starts with a fresh one. The first shot is taken before the store is
            // given people to add.
            auto* sheet = new app::AddPeopleSheet(*model, 1, &host);
            saveGalleryShot(sheetPicture(*sheet, appearance), prefix, QStringLiteral("add-people-everyone"), appearance);
            IdTable<std::vector<Person>> addable;
            // Keyed by 1, the id the sheet was opened with.
            addable[1] = {Person{21, "Sol Amari", "SA", ActorKind::human}, Person{22, "Noor Haddad", "NH", ActorKind::human}};
            model->store()->setPeopleToAdd(addable);
            settle();
            saveGalleryShot(sheet->grab().toImage(), prefix, QStringLiteral("add-people"), appearance);
            const auto rows = sheet->findChildren<QWidget*>(QStringLiteral("candidateRow"));
            // Stops here if no row was built, as front() on an empty list is undefined.
            ASSERT_FALSE(rows.empty());
            hoverInGallery(*rows.front());
            settle();
            saveGalleryShot(sheet->grab().toImage(), prefix, QStringLiteral("add-people-hovered"), appearance);
            sheet->close();
        }
        {
            QWidget host;
            host.resize(900, 700);
            host.show();
            auto* sheet = new app::AddTranscriptSheet(*model, &host);
            // Filled before it is shown, so the one shot has the name and a small WebVTT
            // transcript in it.
            sheet->setName("Harbour Hotels weekly");
            sheet->setContent("WEBVTT\n\n00:00:01.000 --> 00:00:04.000\nMaya: Let's start with the arrivals board.\n");
            saveGalleryShot(sheetPicture(*sheet, appearance), prefix, QStringLiteral("add-transcript"), appearance);
            sheet->close();
        }
        {
            QWidget frame;
            paintGalleryCanvas(frame, appearance);
            auto* stop = new app::AboutYouStop(*model, SetupRole::software, &frame);
            frame.resize(1000, 780);
            stop->resize(1000, 780);
            frame.show();
            settle();
            saveGalleryShot(frame.grab().toImage(), prefix, QStringLiteral("about-you"), appearance);
            // The stop was opened with the software role; choosing another card gives the second
            // picture.
            stop->chooseCard(SetupRole::design);
            settle();
            saveGalleryShot(frame.grab().toImage(), prefix, QStringLiteral("about-you-chosen"), appearance);
        }
        {
            QWidget frame;
            paintGalleryCanvas(frame, appearance);
            auto* switcher = new app::CompanySwitcher(*model, &frame);
            switcher->setGeometry(12, 12, 240, 40);
            // Declared after its parent, so it is destroyed first and leaves the frame's children;
            // the other way round the frame would delete an object on the stack.
            QMenu menu(&frame);
            app::forceAppearance(menu, appearance);
            app::fillCompanyMenu(menu, *model, frame);
            const QSize menuSize = menu.sizeHint();
            // Room for the switcher (12 + 240 + 12 = 264) or the menu with 12 on both sides,
            // whichever is wider. The menu starts at 12 + 40 + 4 = 56, so one of 260 by 200 gives
            // a frame of 284 by 268.
            frame.resize(std::max(264, menuSize.width() + 24), 12 + 40 + 4 + menuSize.height() + 12);
            frame.show();
            // popup() returns at once, where exec() would block the test, and it takes global
            // coordinates.
            menu.popup(frame.mapToGlobal(QPoint(12, 56)));
            settle();
            QImage picture = frame.grab().toImage();
            QPainter painter(&picture);
            // The menu is a window of its own and so is not in the frame's grab; it is drawn in at
            // the place where it popped up.
            painter.drawImage(QPoint(12, 56), menu.grab().toImage());
            painter.end();
            menu.close();
            saveGalleryShot(picture, prefix, QStringLiteral("switcher-open"), appearance);
        }
    }
}

} // namespace
} // namespace kestrove::test
