/*
 * Shows the settings pane in light and dark appearance, checks a few details and saves pictures of
 * it in several states. Tests go through showPane, which builds the pane on the base fixture's
 * model, answers its requests by hand and lets it settle, so that a picture shows a loaded page.
 * The pane is kept in the fixture and dropped after each picture or two states' work, so the next
 * showPane starts afresh. An action such as an upload or a drag comes after showPane and is
 * settled before the grab.
 */
#include "tests/Kestrove/ClientPortal/ConcourseSettingsTestSupport.h"

#include "Kestrove/ClientPortal/AddressAndEmails.h"
#include "Kestrove/ClientPortal/BrandCard.h"
#include "Kestrove/ClientPortal/ColourDraft.h"
#include "Kestrove/ClientPortal/ColourRow.h"
#include "Kestrove/ClientPortal/LogoRow.h"
#include "Kestrove/ClientPortal/NameRow.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QUrl>
#include <QTemporaryDir>

#include <fstream>

namespace kestrove::test {
namespace {

constexpr const char* logoSVG =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 64'><rect width='64' height='64' rx='14' "
    "fill='#1F6FEB'/><path d='M16 44 L32 16 L48 44 Z' fill='#FFFFFF'/></svg>";

class ConcourseSettingsGallery : public AppGalleryTest {
protected:
    std::unique_ptr<app::ConcourseSettings> pane;

    void TearDown() override
    {
        // The pane holds on to the base fixture's model, so it goes first. A test that stops at a
        // failed ASSERT leaves its pane to be dropped here.
        pane.reset();
        AppGalleryTest::TearDown();
    }

    void showPane(Appearance appearance, const nlohmann::json& settings)
    {
        // One test calls this several times, so a company already entered is kept. The role is
        // admin because concourseCanLoad turns down a member or a guest.
        if (!model->store()->currentCompany()) enterWorkspace(9, 3, CompanyRole::admin);
        pane = std::make_unique<app::ConcourseSettings>(*model);
        app::forceAppearance(*pane, appearance);
        pane->resize(800, 760);
        pane->show();
        run();
        transport->respond(HTTPMethod::get, concoursePath, 200, settings.dump());
        run();
        // Not all settings need lead to a logo request, so it is answered only if one is held. The
        // run() above gives the pane time to ask.
        if (transport->isHeld(HTTPMethod::get, "companies/3/concourse/logo"))
            transport->respond(HTTPMethod::get, "companies/3/concourse/logo", 200, logoSVG);
        settle();
    }

    // The whole page at the pane's width.
    QImage wholePage()
    {
        // Making the pane as tall as its body lays out the part that would otherwise be scrolled
        // away. Qt's heightForWidth gives -1 when height does not depend on width, and sizeHint
        // then stands in.
        QWidget* body = pane->page()->widget();
        pane->resize(800, body->heightForWidth(800) > 0 ? body->heightForWidth(800) : body->sizeHint().height());
        settle(100);
        return body->grab().toImage();
    }
};

TEST_F(ConcourseSettingsGallery, ThePortalOnAndOffInBothAppearances)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        auto on = concourseJSON(true);
        on["brand"]["logo_url"] = "https://cdn.example/logo.svg";
        on["brand"]["logo_filename"] = "harbour-mark.svg";
        on["projects"].push_back({{"id", 2},
                                  {"name", "Tern Booking"},
                                  {"client_company_name", "Tern Ferries"},
                                  {"open", false},
                                  {"client_people_count", 0}});
        showPane(appearance, on);
        // The saved sender is shown from its start, as a field not being edited is, however long.
        EXPECT_EQ(pane->addressAndEmails()->fromRow()->field()->cursorPosition(), 0);
        saveGalleryShot(wholePage(), QStringLiteral("concourse-settings-"), QStringLiteral("on"), appearance);
        // Dropped before the next showPane, since assigning a new pane there would build it while
        // this one still lived on the same model.
        pane.reset();

        showPane(appearance, concourseJSON(false, false, "#FFE066"));
        app::ColourRow& colour = *pane->brandCard()->colourRow();
        colour.commit();
        QTemporaryDir folder;
        const std::string big = folder.filePath(QStringLiteral("huge.png")).toStdString();
        // At 1,100,000 bytes the file is over the 1,048,576 allowed. The stream is a temporary,
        // closed at the end of this statement, so the bytes are written before upload() is called.
        std::ofstream(big, std::ios::binary) << std::string(1'100'000, 'x');
        app::LogoRow& logo = *pane->brandCard()->logoRow();
        // Both lines it shows are heard.
        const AccessibleRead zone = accessibleRead(*logo.dropZone());
        EXPECT_EQ(zone.name, QStringLiteral("Drop an SVG or PNG here, or choose a file"));
        EXPECT_EQ(zone.description, QStringLiteral("Up to 1 MB"));
        logo.upload(big);
        // The file is read off the GUI thread: its refusal comes in before the page's motions are
        // waited out, not at whatever time the read takes.
        ASSERT_TRUE(executor->runUntil([&logo] { return !logo.uploading(); }));
        settle();
        saveGalleryShot(wholePage(), QStringLiteral("concourse-settings-"), QStringLiteral("off"), appearance);
        pane.reset();

        // A file dragged over the drop zone, once it has lit up.
        showPane(appearance, concourseJSON(false));
        app::LogoRow& row = *pane->brandCard()->logoRow();
        QMimeData dragged;
        // No file is made at this path: the test sends a drag enter and no drop. The event keeps a
        // pointer to the mime data, which must outlive it.
        dragged.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/harbour-mark.png"))});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&row, &enter);
        settle();
        saveGalleryShot(pane->brandCard()->grab().toImage(), QStringLiteral("concourse-settings-"),
                        QStringLiteral("drop-targeted"), appearance);
        pane.reset();
    }
}

// The colour swatch the keyboard reaches shows the app's focus mark over its colour.
TEST_F(ConcourseSettingsGallery, TheSwatchShowsTheFocusMarkOnlyFromTheKeyboard)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        showPane(appearance, concourseJSON(false, false, "#FFE066"));
        // Qt gives keyboard focus only within the active window, so the focus check has to wait
        // for activation.
        pane->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
        auto* swatch = pane->findChild<QWidget*>(QStringLiteral("swatchButton"));
        ASSERT_TRUE(swatch);
        expectFocusMarkOnlyFromTheKeyboard(*swatch);
        saveGalleryShot(pane->brandCard()->grab().toImage(), QStringLiteral("concourse-settings-"),
                        QStringLiteral("swatch-focus"), appearance);
        pane.reset();
    }
}

} // namespace
} // namespace kestrove::test
