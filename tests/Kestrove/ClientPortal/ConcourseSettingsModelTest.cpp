/*
 * Feeds plain values to the functions behind the settings page and compares what they return, with
 * no widget or server involved. The helpers company, project and concourse build settings with
 * fixed names, and the tests change the few fields a case is about. Many of the functions turn
 * stored settings, together with text being typed or a choice still being sent, into a face that
 * says what to show; others decide what a commit sends. The tests share no state, so they can run
 * in any order.
 */
#include "Kestrove/ClientPortal/AddressAndEmailsModel.h"
#include "Kestrove/ClientPortal/ClientProjectsModel.h"
#include "Kestrove/ClientPortal/ColourRowModel.h"
#include "Kestrove/ClientPortal/ConcoursePalette.h"
#include "Kestrove/ClientPortal/ConcoursePreviewModel.h"
#include "Kestrove/ClientPortal/ConcourseSettingsModel.h"
#include "Kestrove/ClientPortal/SignatureRow.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

namespace CP = app::ConcoursePalette;

CompanyRef company(CompanyRole role)
{
    CompanyRef company;
    company.id = 3;
    company.name = "Harbour Works";
    company.role = role;
    return company;
}

// The name is made from the id, and expected texts such as "Auk / Project 4" rely on it. A client
// of nullopt and one of "" are different inputs, and the tests use both.
ConcourseProject project(std::int64_t id, std::optional<std::string> client, bool open, std::int64_t people)
{
    ConcourseProject project;
    project.id = id;
    project.name = "Project " + std::to_string(id);
    project.clientCompanyName = std::move(client);
    project.open = open;
    project.clientPeopleCount = people;
    return project;
}

// The brand is "Harbour" while the company is "Harbour Works", so a test can tell which of the two
// names a text was built from.
CompanyConcourse concourse(bool on, bool ready = false)
{
    CompanyConcourse concourse;
    concourse.on = on;
    concourse.address = "harbour.concourse.example";
    concourse.brand.name = "Harbour";
    concourse.brand.ready = ready;
    return concourse;
}

TEST(ConcourseSettingsModel, OnlyAnAdminGetsThePageAndCausesALoad)
{
    // The role is judged before anything else: a guest on a server without Concourse is still told
    // that an admin sets it up. For an admin, missing settings mean loading unless the server is
    // known not to have them. The admin rows also show that a load stays allowed when settings are
    // already there or were unavailable.
    const struct {
        std::optional<CompanyRef> company;
        std::optional<CompanyConcourse> concourse;
        bool unavailable;
        app::ConcoursePaneState state;
        std::optional<std::string> notice;
        bool loads;
    } cases[] = {
        {std::nullopt, concourse(true), false, app::ConcoursePaneState::notForThisUser,
         "Concourse is set up by a company admin.", false},
        {company(CompanyRole::member), concourse(true), false, app::ConcoursePaneState::notForThisUser,
         "Concourse is set up by a company admin.", false},
        {company(CompanyRole::guest), std::nullopt, true, app::ConcoursePaneState::notForThisUser,
         "Concourse is set up by a company admin.", false},
        {company(CompanyRole::admin), std::nullopt, false, app::ConcoursePaneState::loading, "Loading the brief.",
         true},
        {company(CompanyRole::admin), std::nullopt, true, app::ConcoursePaneState::unavailable,
         "This server doesn't run Concourse yet.", true},
        {company(CompanyRole::admin), concourse(false), false, app::ConcoursePaneState::pageOff, std::nullopt, true},
        {company(CompanyRole::admin), concourse(true), false, app::ConcoursePaneState::pageOn, std::nullopt, true},
    };
    for (const auto& c : cases) {
        const auto state = app::concoursePaneState(c.company, c.concourse, c.unavailable);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(app::concourseNotice(state), c.notice);
        EXPECT_EQ(app::concourseCanLoad(app::AppPhase::workspace, c.company), c.loads);
        // The phase counts as well as the role: signed out, even an admin causes no load.
        EXPECT_FALSE(app::concourseCanLoad(app::AppPhase::signedOut, c.company));
    }
}

TEST(ConcourseSettingsModel, TheHeadFollowsOnReadyAndTheProjectCounts)
{
    struct Case {
        bool on;
        bool ready;
        std::vector<ConcourseProject> projects;
        std::string title;
        std::string statement;
        std::string pill;
    };
    // Readiness changes the statement and the pill while Concourse is off. Once it is on, the
    // projects decide the statement: with 1 and 3 open out of three it reads "2 of 3". The verb
    // follows the total and not the open count, hence "0 of 1 client Project is open".
    const Case cases[] = {
        {false, false, {}, "Show clients their work, in your name.", "Add a logo and a colour, then turn it on.",
         "Not set up"},
        {false, true, {}, "Show clients their work, in your name.", "Your brand is ready. Turn it on when you are.",
         "Off"},
        {true, true, {}, "Clients see Harbour, not Kestrove.", "No Project has a client yet.", "On"},
        {true, true, {project(1, "Gull", false, 0)}, "Clients see Harbour, not Kestrove.",
         "0 of 1 client Project is open.", "On"},
        {true, true, {project(1, "Gull", true, 1), project(2, "Tern", false, 0), project(3, "Auk", true, 2)},
         "Clients see Harbour, not Kestrove.", "2 of 3 client Projects are open.", "On"},
    };
    for (const auto& c : cases) {
        auto settings = concourse(c.on, c.ready);
        settings.projects = c.projects;
        const auto face = app::concourseHeaderFace("Harbour Works", settings);
        EXPECT_EQ(face.label, "Concourse · Harbour Works");
        EXPECT_EQ(face.title, c.title);
        EXPECT_EQ(face.statement, c.statement);
        EXPECT_EQ(face.pill, c.pill);
        EXPECT_EQ(face.dot, c.on);
        EXPECT_EQ(face.intro, !c.on);
    }
    EXPECT_EQ(app::brandCaption(false), (app::CaptionFace{"1 · Your brand", std::nullopt}));
    EXPECT_EQ(app::brandCaption(true),
              (app::CaptionFace{"Your brand", std::string("Used in Concourse and in the emails clients get")}));
}

TEST(ConcourseSettingsModel, TurningOnNeedsALogoAndAUsableColourUnlessTheServerSaysReady)
{
    struct Case {
        bool logo;
        std::optional<std::string> saved;
        std::string typed;
        bool ready;
        bool canTurnOn;
        std::optional<std::string> note;
        std::optional<std::string> sent;
    };
    // Typed text stands before the saved colour, and an empty field falls back to it: the last row
    // has #2D66B8 saved, so only the logo is missing. A colour is sent when it is usable and
    // differs from the saved one, as " 2d66b8 " becomes "#2D66B8" over "#F2C43A". In the row where
    // the server says ready, turning on is allowed although the note still names what is missing.
    const Case cases[] = {
        {true, "#F2C43A", "#F2C43A", false, false, "Needs a colour.", std::nullopt},
        {true, "#F2C43A", "#2D66B8", false, true, std::nullopt, "#2D66B8"},
        {true, "#F2C43A", " 2d66b8 ", false, true, std::nullopt, "#2D66B8"},
        {true, "#2D66B8", "#2D66B8", false, true, std::nullopt, std::nullopt},
        {true, std::nullopt, "#76787E", false, false, "Needs a colour.", std::nullopt},
        {true, std::nullopt, "#3D76B9", false, true, std::nullopt, "#3D76B9"},
        {false, std::nullopt, "", true, true, "Needs a logo and a colour.", std::nullopt},
        {false, "#2D66B8", "", false, false, "Needs a logo.", std::nullopt},
    };
    for (const auto& c : cases) {
        ConcourseBrand brand;
        brand.colour = c.saved;
        brand.ready = c.ready;
        if (c.logo) brand.logoURL = URL{"https://cdn.example/logo.png"};
        const auto face = app::turnOnFace(brand, c.typed);
        EXPECT_EQ(face.canTurnOn, c.canTurnOn) << c.typed;
        EXPECT_EQ(face.note, c.note) << c.typed;
        EXPECT_EQ(face.colourToSend, c.sent) << c.typed;
        // The colour travels in the same change as the switch, so a colour typed but not yet saved
        // is not left behind. It stays nullopt when there is nothing new to send.
        const auto change = app::turnOnChange(face);
        EXPECT_EQ(change.on, true);
        EXPECT_EQ(change.colour, c.sent);
    }
}

TEST(ConcourseSettingsModel, ThePreviewFollowsWhatIsTypedAndTheFirstNamedClient)
{
    EXPECT_EQ(app::previewBrandName("  Gull & Co \n", "Harbour Works"), "Gull & Co");
    EXPECT_EQ(app::previewBrandName(" \t", "Harbour Works"), "Harbour Works");
    // Six hex digits are enough, with or without the sign, and come back in capitals. Half-typed
    // text such as "#12345" keeps the preview on the saved colour, and with none saved there is no
    // colour at all.
    EXPECT_EQ(app::previewColour("1a2b3c", std::string("#FFFFFF")), "#1A2B3C");
    EXPECT_EQ(app::previewColour("#12345", std::string("#FFFFFF")), "#FFFFFF");
    EXPECT_EQ(app::previewColour("", std::nullopt), std::nullopt);

    // Projects 1 and 2 are passed over because their client is nullopt or empty, so project 3 is
    // the first with a named client. Its client-facing name then replaces "Project 3"; project 4
    // further down has none and shows its own name. With no named client a sample place is
    // returned.
    auto facing = project(3, "Tern Ltd", true, 1);
    facing.clientFacingName = "Tern app";
    EXPECT_EQ(app::previewPlace({project(1, std::nullopt, true, 1), project(2, "", true, 1), facing,
                                 project(4, "Auk", true, 1)}),
              "Tern Ltd / Tern app");
    EXPECT_EQ(app::previewPlace({project(4, "Auk", true, 1)}), "Auk / Project 4");
    EXPECT_EQ(app::previewPlace({project(1, std::nullopt, true, 1)}), "Larkfield Ltd / New website");

    auto settings = concourse(true);
    // The project to preview must be open and have at least one client person. Project 1 is closed
    // and project 2 has nobody, so 3 is chosen; 4 would do as well but comes later.
    settings.projects = {project(1, "Gull", false, 3), project(2, "Tern", true, 0), project(3, "Auk", true, 2),
                         project(4, "Puffin", true, 5)};
    EXPECT_EQ(app::previewProject(settings), 3);
    // With Concourse off there is no project to preview, though the same list still holds two that
    // would qualify.
    settings.on = false;
    EXPECT_EQ(app::previewProject(settings), std::nullopt);
    settings.on = true;
    settings.projects = {project(2, "Tern", true, 0)};
    EXPECT_EQ(app::previewProject(settings), std::nullopt);
}

TEST(ConcourseSettingsModel, ANameRowSendsOnlyATrimmedChange)
{
    // Trimming comes before comparing, so stray spaces around the saved name send nothing. The
    // comparison minds case: "harbour" over "Harbour" is a change.
    EXPECT_EQ(app::nameRowCommit("  Harbour \n", "Harbour"), std::nullopt);
    EXPECT_EQ(app::nameRowCommit(" Gull ", "Harbour"), "Gull");
    EXPECT_EQ(app::nameRowCommit("harbour", "Harbour"), "harbour");
    EXPECT_EQ(app::nameRowCommit("  ", "Harbour"), "") << "an empty name is the server's to judge";
    EXPECT_EQ(app::nameRowCommit("", ""), std::nullopt);
    EXPECT_EQ(app::nameRowPadding(false), (app::RowPadding{10, 12}));
    EXPECT_EQ(app::nameRowPadding(true), (app::RowPadding{8, 8}));
}

TEST(ConcourseSettingsModel, ALogoOverOneMebibyteIsRefusedBeforeItIsRead)
{
    // The limit is inclusive: 1024 x 1024 = 1,048,576 bytes pass and one more is refused. An
    // unknown size is let through here, as is an empty file, so this check alone does not settle
    // whether a logo is acceptable.
    const struct {
        std::optional<std::uint64_t> size;
        bool refused;
    } cases[] = {
        {1'048'576, false}, {1'048'577, true}, {2 * 1'048'576, true}, {0, false}, {std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto refusal = app::logoSizeRefusal(c.size);
        EXPECT_EQ(refusal.has_value(), c.refused) << c.size.value_or(0);
        if (refusal) {
            EXPECT_EQ(*refusal, "Use an SVG or PNG logo up to 1 MB.");
        }
    }
    EXPECT_EQ(app::logoRowPadding(false, true), (app::RowPadding{12, 12}));
    EXPECT_EQ(app::logoRowPadding(true, false), (app::RowPadding{10, 10}));
    EXPECT_EQ(app::logoRowPadding(true, true), (app::RowPadding{10, 12}));
    EXPECT_EQ(app::logoLetter("harbour"), "H");
    // Capitalising can lengthen the text: the one letter "ß" becomes "SS". Whoever lays out the
    // result must allow for two characters, or for none when the name is empty.
    EXPECT_EQ(app::logoLetter("ßeta"), "SS");
    EXPECT_EQ(app::logoLetter(""), "");
}

TEST(ColourRowModel, WhiteTextMustReadOnTheColour)
{
    struct Case {
        std::string text;
        std::optional<std::string> swatch;
        bool refused;
        std::optional<std::string> darker;
        bool readsClearly;
    };
    // White on #76787E has a WCAG contrast of about 4.41 to 1 and on #3D76B9 about 4.68, so these
    // rows stand close on either side of the usual 4.5. Text that is not a colour, such as
    // "#12345", gets no swatch and no refusal either, so nobody is scolded halfway through typing.
    const Case cases[] = {
        {"#FFFFFF", "#FFFFFF", true, "#757575", false},
        {"#000000", "#000000", false, std::nullopt, true},
        {" 3d76b9 ", "#3D76B9", false, std::nullopt, true},
        {"#76787E", "#76787E", true, std::nullopt, false},
        {"#12345", std::nullopt, false, std::nullopt, false},
        {"##123456", std::nullopt, false, std::nullopt, false},
        {"", std::nullopt, false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto face = app::colourRowFace(c.text, std::nullopt, true);
        EXPECT_EQ(face.swatch, c.swatch) << c.text;
        EXPECT_EQ(face.refusal.has_value(), c.refused) << c.text;
        // A darker shade is compared only where the row names one. For #76787E, nullopt means that
        // the suggestion is left unchecked, not that none is expected.
        if (c.darker) {
            EXPECT_EQ(face.darker, c.darker) << c.text;
        }
        EXPECT_EQ(face.readsClearly, c.readsClearly) << c.text;
        if (face.refusal) {
            EXPECT_EQ(face.refusal->message, "White text is hard to read on this colour. Try a darker shade.");
        }
        // The second padding number is 10 when a line stands under the field, be it the refusal or
        // the word that white reads clearly, and 8 when there is none.
        const bool line = c.refused || c.readsClearly;
        EXPECT_EQ(face.padding, (app::RowPadding{8, line ? 10.0 : 8.0})) << c.text;
    }
    // The server's refusal shows until the text changes; another kind of refusal is not this row's.
    const auto server = ConcourseRefusal::colour("That is not a colour.", std::nullopt);
    EXPECT_EQ(app::colourRowFace("blue", server, false).refusal, server);
    EXPECT_EQ(app::colourRowFace("blue", server, false).padding, (app::RowPadding{10, 12}));
    EXPECT_FALSE(app::colourRowFace("blue", ConcourseRefusal::of(ConcourseRefusal::Field::turnOn, "No."), false)
                     .refusal.has_value());
}

TEST(ColourRowModel, ACommitSendsOnlyANewReadableColourOrTextForTheServer)
{
    using Step = app::ColourCommit::Step;
    struct Case {
        std::string text;
        std::optional<std::string> saved;
        bool saving;
        std::optional<std::string> refused;
        app::ColourCommit commit;
    };
    // An empty commit means that nothing is done: the colour is already saved, a save is under
    // way, or white would not read on it. Text that is no colour goes to the server exactly as
    // typed, trailing space included, but not again once that same text was refused. A blank field
    // is put back to the saved colour, or to "" when none is saved.
    const Case cases[] = {
        {" 3d76b9 ", std::string("#000000"), false, std::nullopt, {Step::send, "#3D76B9"}},
        {"#3D76B9", std::string("#3D76B9"), false, std::nullopt, {}},
        {"#3D76B9", std::nullopt, true, std::nullopt, {}},
        {"#FFFFFF", std::nullopt, false, std::nullopt, {}},
        {"blue ", std::nullopt, false, std::nullopt, {Step::send, "blue "}},
        {"blue ", std::nullopt, false, std::string("blue "), {}},
        {"  ", std::string("#3D76B9"), false, std::nullopt, {Step::restoreSaved, "#3D76B9"}},
        {"", std::nullopt, false, std::nullopt, {Step::restoreSaved, ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::colourCommit(c.text, c.saved, c.saving, c.refused), c.commit) << c.text;

    // The arguments are the text now in the field, what was sent and what is saved. The field
    // takes the saved spelling only while it still names the colour that was sent, so "#3d76b9"
    // becomes "#3D76B9". A nullopt leaves newer typing alone.
    EXPECT_EQ(app::colourAfterSave("#3d76b9", "#3D76B9", std::string("#3D76B9")), "#3D76B9");
    EXPECT_EQ(app::colourAfterSave("#112233", "#3D76B9", std::string("#3D76B9")), std::nullopt)
        << "typed on meanwhile";
    EXPECT_EQ(app::colourAfterSave("blue", "blue", std::nullopt), "blue");
    // The panel opens on the typed colour if it is one, else on the saved one, else on #3D76B9.
    EXPECT_EQ(app::colourPanelStart("", std::nullopt), "#3D76B9");
    EXPECT_EQ(app::colourPanelStart("", std::string("#112233")), "#112233");
    EXPECT_EQ(app::colourPanelStart("aabbcc", std::string("#112233")), "#AABBCC");
}

TEST(ConcoursePreviewModel, TheBrandColourGoesWhereItReadsAndStandsInElsewhere)
{
    const ThemedColor lightBrand("#FFE066", 1);
    const ThemedColor darkBrand("#1E3A8A", 1);
    struct Case {
        std::optional<std::string> colour;
        app::ConcoursePreviewColours colours;
    };
    const app::ConcoursePreviewColours unbranded{CP::ink, CP::rule, CP::inkMuted, CP::unbrandedTint, CP::unbranded};
    // Missing or malformed colours give the unbranded set. The light #FFE066 leaves the first two
    // colours as they are without a brand, while the dark #1E3A8A takes over the first and changes
    // the second. Both tints match one tenth of the brand over white: for 1E, 255 - (255 - 30) x
    // 0.1 = 232.5, rounded to E9.
    const Case cases[] = {
        {std::nullopt, unbranded},
        {std::string(""), unbranded},
        {std::string("#12345"), unbranded},
        {std::string("#GGGGGG"), unbranded},
        {std::string("#FFE066"), {CP::ink, CP::rule, lightBrand, ThemedColor("#FFFCF0", 1), lightBrand}},
        {std::string(" 1e3a8a "), {darkBrand, CP::headerCircle, darkBrand, ThemedColor("#E9EBF3", 1), darkBrand}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::concoursePreviewColours(c.colour), c.colours) << c.colour.value_or("none");

    // The width is scaled to a height of 16: 400 / 100 x 16 = 64. At 1000 by 100 that would be
    // 160, so it is capped at 80. A height of 0 cannot be divided by and gives 16.
    EXPECT_DOUBLE_EQ(app::previewLogoWidth(400, 100), 64);
    EXPECT_DOUBLE_EQ(app::previewLogoWidth(1000, 100), 80);
    EXPECT_DOUBLE_EQ(app::previewLogoWidth(100, 0), 16);
}

TEST(AddressAndEmailsModel, TheWeeklyUpdateShowsWhatIsStoredOrOnItsWay)
{
    ConcourseEmails emails;
    emails.weeklyDay = 1;
    emails.weeklyTime = "09:00";
    emails.timeZone = "Europe/London";
    struct Case {
        std::optional<bool> stored;
        std::optional<bool> sending;
        app::WeeklyFace face;
    };
    const std::string onNote = "Skipped in a week with nothing to tell";
    const std::string offNote = "Off. Clients get no weekly email until you turn it on.";
    // The value being sent wins over the stored one, and with neither the update shows as on. The
    // face's first flag is false only in the row with nothing stored, and the third is true while
    // a value is on its way. The note follows the value shown, not the stored one.
    const Case cases[] = {
        {std::nullopt, std::nullopt, {false, true, false, onNote}},
        {true, std::nullopt, {true, true, false, onNote}},
        {false, std::nullopt, {true, false, false, offNote}},
        {false, true, {true, true, true, onNote}},
        {true, false, {true, false, true, offNote}},
    };
    for (const auto& c : cases) {
        emails.weeklyOn = c.stored;
        EXPECT_EQ(app::weeklyFace(emails, c.sending), c.face);
    }
    // Days count from 0 for Sunday, so 7 is out of range and gives an empty text. Times lose the
    // leading zero of the hour.
    EXPECT_EQ(app::dayPickerText(0), "Sunday");
    EXPECT_EQ(app::dayPickerText(7), "");
    EXPECT_EQ(app::timePickerText("00:00"), "0:00");
    EXPECT_EQ(app::timePickerText("09:45"), "9:45");
    EXPECT_EQ(app::timePickerText("12:15"), "12:15");
    EXPECT_EQ(app::timePickerText("09:10"), "") << "no quarter hour";
}

TEST(AddressAndEmailsModel, TheStoredZoneStandsFirstAndOnlyOnce)
{
    const std::vector<std::string> known{"Europe/London", "America/New_York", "Asia/Tokyo", "Europe/London"};
    EXPECT_EQ(app::zoneChoices("Europe/London", known),
              (std::vector<std::string>{"Europe/London", "America/New_York", "Asia/Tokyo"}));
    // Choices after the first are sorted and free of duplicates: London stands first in the known
    // list and appears there twice, yet comes once and last here. A stored zone that is not known
    // is kept at the front, and so is an empty one.
    EXPECT_EQ(app::zoneChoices("Mars/Olympus", known),
              (std::vector<std::string>{"Mars/Olympus", "America/New_York", "Asia/Tokyo", "Europe/London"}));
    EXPECT_EQ(app::zoneChoices("", {"UTC"}), (std::vector<std::string>{"", "UTC"}));

    // The zone list of the system varies, so the checks ask for one well-known zone and for the
    // order, not for an exact list.
    const auto system = app::knownTimeZones();
    EXPECT_NE(std::find(system.begin(), system.end(), "America/New_York"), system.end());
    const auto choices = app::zoneChoices("Europe/Paris", system);
    EXPECT_EQ(choices.front(), "Europe/Paris");
    EXPECT_EQ(std::count(choices.begin(), choices.end(), "Europe/Paris"), 1);
    // Sorting is checked from the second entry, because the stored zone stands first wherever its
    // name would fall.
    EXPECT_TRUE(std::is_sorted(choices.begin() + 1, choices.end()));
}

TEST(ClientProjectsModel, ARowTellsTheClientThePeopleAndWhatWaits)
{
    ProjectSummary summary;
    // The only summary has id 2, so project 2 gets a route and project 5, which matches no
    // summary, gets none.
    summary.id = 2;
    summary.routeColour = RouteColour::blue;
    struct Case {
        ConcourseProject project;
        std::optional<bool> sending;
        std::string client;
        bool dimmed;
        std::string waiting;
        bool highlighted;
        bool open;
        std::string label;
    };
    auto waiting = [](ConcourseProject p, std::optional<std::int64_t> n) {
        p.requestsToRead = n;
        return p;
    };
    // A switch on its way changes the switch but not the client text: the third row is stored open
    // and being closed, so it shows as closed and still says "2 people". A project that is not
    // open says so instead of counting its 4 people. A blank client stays as typed in the client
    // text, while the label treats it as no client. Zero requests read "Nothing", the same as no
    // count.
    const Case cases[] = {
        {project(2, "Gull", true, 0), std::nullopt, "Gull · no one yet", false, "Nothing", false, true,
         "Open Project 2 to Gull"},
        {waiting(project(2, "Gull", true, 1), 1), std::nullopt, "Gull · 1 person", false, "1 request to read", true,
         true, "Open Project 2 to Gull"},
        {waiting(project(2, "Gull", true, 2), 3), false, "Gull · 2 people", false, "3 requests to read", true, false,
         "Open Project 2 to Gull"},
        {waiting(project(5, " ", false, 4), 0), std::nullopt, "  · not open", true, "Nothing", false, false,
         "Open Project 5 to a client"},
        {project(5, std::nullopt, true, 0), true, " · no one yet", false, "Nothing", false, true,
         "Open Project 5 to a client"},
    };
    for (const auto& c : cases) {
        const auto face = app::clientProjectFace(c.project, {summary}, c.sending);
        EXPECT_EQ(face.client, c.client);
        EXPECT_EQ(face.clientDimmed, c.dimmed);
        EXPECT_EQ(face.waiting, c.waiting);
        EXPECT_EQ(face.waitingHighlighted, c.highlighted);
        EXPECT_EQ(face.open, c.open);
        // Busy depends on whether a value is being sent, not on which: sending false counts too.
        EXPECT_EQ(face.switchBusy, c.sending.has_value());
        EXPECT_EQ(face.switchLabel, c.label);
        EXPECT_EQ(face.route.has_value(), c.project.id == 2);
    }
}

TEST(SignatureRowModel, TheChoiceOnItsWayShowsUntilTheAnswer)
{
    ConcourseBrand brand;
    brand.signsAs = ConcourseSignature::people;
    EXPECT_EQ(app::shownSignature(brand, std::nullopt), ConcourseSignature::people);
    // The choice being sent is shown in place of the stored one, so the row does not jump back
    // while it waits.
    EXPECT_EQ(app::shownSignature(brand, ConcourseSignature::team), ConcourseSignature::team);
    EXPECT_EQ(app::signatureRowPadding(true), (app::RowPadding{8, 10}));
    EXPECT_EQ(app::signatureRowPadding(false), (app::RowPadding{10, 12}));
}

} // namespace
} // namespace kestrove::test
