#include "Kestrove/Settings/AIUsageSettings.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Views/SettingsBlocks.h"
#include "KestroveKit/Copy/CopyAI.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/CompanyAI.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "Platform/Calendar.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/FocusTold.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace kestrove::test {
namespace {

platform::Instant aiUsageTestAt(std::string_view iso) { return *platform::parseISO8601(iso); }

Person aiUsageTestPerson(std::string name)
{
    Person person;
    person.id = 4;
    person.name = std::move(name);
    return person;
}

AIProjectUsage aiUsageTestProject(std::int64_t id, bool on, std::int64_t jobs = 0, double spent = 0)
{
    AIProjectUsage usage;
    usage.project = ProjectReference{id, "Project " + std::to_string(id), "P" + std::to_string(id), RouteColour::blue};
    usage.lead = aiUsageTestPerson("Maya Okafor");
    usage.aiEnabled = on;
    usage.jobs = jobs;
    usage.spentUSD = spent;
    return usage;
}

CompanyAI aiUsageTestSettings(bool provider)
{
    CompanyAI ai;
    if (provider)
        ai.provider = AIProviderInfo{"Anthropic", "4f2a", "claude-sonnet-5-5", std::nullopt,
                                     aiUsageTestAt("2026-03-03T10:00:00Z")};
    ai.models = {{"claude-sonnet-5-5", "Claude Sonnet"}, {"claude-haiku-5-5", "Claude Haiku"}};
    ai.monthlyCapUSD = 50;
    ai.month.startsAt = aiUsageTestAt("2026-03-01T00:00:00Z");
    ai.month.resetsAt = aiUsageTestAt("2026-04-01T00:00:00Z");
    ai.month.spentUSD = 12.4;
    ai.projects = {aiUsageTestProject(1, true, 3, 1.2), aiUsageTestProject(2, false)};
    return ai;
}

std::string aiUsageTestBody(const CompanyAI& ai) { return "{\"ai\":" + encodeJSON(ai) + "}"; }

std::string aiUsageSentBody(const CompanyAIChange& change) { return writeJSON(change.body()); }

TEST(AIUsageRules, CapAmountReadsOnlyFiniteAmountsAboveZero)
{
    const struct {
        std::string_view typed;
        std::optional<double> amount;
    } cases[] = {
        {"$1,250.50", 1250.5}, {"  75\t", 75},    {"$50.00", 50},        {"1e2", 100},         {"$1,000", 1000},
        {"\u00A050\u2003", 50}, {"+8", 8},        {"", std::nullopt},    {"$0.00", std::nullopt}, {"-5", std::nullopt},
        {"50 dollars", std::nullopt}, {"\n5", std::nullopt}, {"5\n", std::nullopt}, {"nan", std::nullopt},
        {"inf", std::nullopt}, {"infinity", std::nullopt}, {"-inf", std::nullopt}, {"1e999", std::nullopt},
        {"$1e999", std::nullopt}, {"50,5", 505},
    };
    for (const auto& c : cases) EXPECT_EQ(app::capAmount(c.typed), c.amount) << c.typed;

    const struct {
        std::string_view typed;
        std::optional<double> stored;
        bool changed;
    } changes[] = {{"50", 50.0, false},  {"$50", 50.0, false},        {"50.00", 50.0, false},
                   {"50.5", 50.0, true}, {"", 50.0, true},            {"$0.00", std::nullopt, true},
                   {"inf", 50.0, true},  {"12", std::nullopt, true}};
    for (const auto& c : changes) EXPECT_EQ(app::capIsChanged(c.typed, c.stored), c.changed) << c.typed;
}

TEST(AIUsageRules, KeysAreTrimmedBeforeTheyCountOrGo)
{
    EXPECT_FALSE(app::aiKeyGiven(" \t "));
    EXPECT_TRUE(app::aiKeyGiven(" sk-ant-1 "));
    EXPECT_EQ(app::aiKeyToSend("  sk-ant-1\n"), "sk-ant-1");
    EXPECT_EQ(app::aiKeyToSend("\n \n"), std::nullopt);
}

TEST(AIUsageRules, PlaceholderAndLoadFollowTheRole)
{
    CompanyRef admin;
    admin.name = "Larkfield";
    admin.role = CompanyRole::admin;
    CompanyRef member = admin;
    member.role = CompanyRole::member;
    CompanyRef guest = admin;
    guest.role = CompanyRole::guest;
    const std::string adminsOnly(Copy::AI::adminsOnly);
    EXPECT_EQ(app::aiUsagePlaceholder(std::nullopt, true, false), adminsOnly);
    EXPECT_EQ(app::aiUsagePlaceholder(member, true, false), adminsOnly);
    EXPECT_EQ(app::aiUsagePlaceholder(guest, false, true), adminsOnly);
    EXPECT_EQ(app::aiUsagePlaceholder(admin, false, true), "This server doesn’t run AI jobs yet.");
    EXPECT_EQ(app::aiUsagePlaceholder(admin, false, false), "Loading the brief.");
    EXPECT_EQ(app::aiUsagePlaceholder(admin, true, false), std::nullopt);
    EXPECT_TRUE(app::aiUsageLoads(app::AppPhase::workspace, admin));
    EXPECT_FALSE(app::aiUsageLoads(app::AppPhase::workspace, member));
    EXPECT_FALSE(app::aiUsageLoads(app::AppPhase::launching, admin));
    EXPECT_FALSE(app::aiUsageLoads(app::AppPhase::workspace, std::nullopt));
}

TEST(AIUsageRules, TheSignTellsSpendProjectsAndMonthOrThatAIIsOff)
{
    CompanyRef company;
    company.name = "Larkfield";
    CompanyAI ai = aiUsageTestSettings(true);
    ai.month.spentUSD = 0.004;
    const auto setUp = app::aiUsageSignFace(company, ai);
    EXPECT_TRUE(setUp.setUp);
    EXPECT_EQ(setUp.label, "AI and usage \u00B7 Larkfield");
    EXPECT_EQ(setUp.title, "<$0.01 of $50 this month.");
    EXPECT_EQ(setUp.statement, "Claude works on 1 of 2 Projects.");
    EXPECT_EQ(setUp.note, "March 2026");

    const struct {
        std::vector<AIProjectUsage> projects;
        std::string statement;
    } statements[] = {{{aiUsageTestProject(1, true)}, "Claude works on your one Project."},
                      {{aiUsageTestProject(1, false)}, "AI is switched off for your Project."},
                      {{}, "AI is switched off for every Project."},
                      {{aiUsageTestProject(1, true), aiUsageTestProject(2, false)}, "Claude works on 1 of 2 Projects."}};
    for (const auto& c : statements) {
        ai.projects = c.projects;
        EXPECT_EQ(app::aiUsageSignFace(company, ai).statement, c.statement);
    }

    ai.monthlyCapUSD = std::nullopt;
    const auto noCap = app::aiUsageSignFace(company, ai);
    EXPECT_FALSE(noCap.setUp);
    EXPECT_EQ(noCap.title, "AI is off for Larkfield.");
    EXPECT_EQ(noCap.statement, "Add a key to let agents work.");
    EXPECT_EQ(noCap.note, "Not set");
}

TEST(AIUsageRules, TheMeterFillsToTheCapAndMarksTheWarning)
{
    const struct {
        double spent, cap;
        std::optional<double> warnAt;
        app::AIMeterGeometry geometry;
    } cases[] = {
        {25, 50, 40.0, {100, false, 159}},   {50, 50, std::nullopt, {200, true, std::nullopt}},
        {80, 50, 90.0, {200, true, 199}},    {49.99, 50, std::nullopt, {199.96, false, std::nullopt}},
        {0, 0, 10.0, {0, true, std::nullopt}},
    };
    for (const auto& c : cases) {
        const auto geometry = app::aiMeterGeometry(c.spent, c.cap, c.warnAt, 200);
        EXPECT_NEAR(geometry.fill, c.geometry.fill, 1e-9) << c.spent;
        EXPECT_EQ(geometry.atCap, c.geometry.atCap) << c.spent;
        EXPECT_EQ(geometry.mark, c.geometry.mark) << c.spent;
    }
}

TEST(AIUsageRules, ProjectAndJobRowsTellTheirMonthAndDay)
{
    const auto calendar = *platform::Calendar::zone("UTC");
    AIProjectUsage off = aiUsageTestProject(2, false, 4, 1);
    off.switchedAt = aiUsageTestAt("2026-03-03T10:00:00Z");
    off.lead = std::nullopt;
    const auto offRow = app::aiProjectRowFace(off, calendar);
    EXPECT_EQ(offRow.switchedOff, "Switched off 3 Mar");
    EXPECT_EQ(offRow.lead, "\u2014");
    EXPECT_EQ(offRow.switchLabel, "Let AI work on Project 2");
    const auto idle = app::aiProjectRowFace(aiUsageTestProject(3, true), calendar);
    EXPECT_EQ(std::tuple(idle.jobs, idle.spend, idle.spendStrong), std::tuple("No jobs yet", "\u2014", false));
    const auto one = app::aiProjectRowFace(aiUsageTestProject(4, false, 1, 0.42), calendar);
    EXPECT_EQ(std::tuple(one.switchedOff, one.jobs, one.spend, one.spendStrong),
              std::tuple(std::nullopt, "1 job", "$0.42", true));

    const auto now = aiUsageTestAt("2026-03-10T12:00:00Z");
    AIJob job;
    job.id = 1;
    job.requestedBy = aiUsageTestPerson("Ada");
    job.status = AIJobStatus::skipped;
    job.excludedSources = 2;
    job.spentUSD = 0.5;
    job.createdAt = aiUsageTestAt("2026-03-10T00:30:00Z");
    const auto skipped = app::aiJobRowFace(job, now);
    EXPECT_EQ(skipped.time, "00:30Z");
    EXPECT_EQ(skipped.cost, "\u2014");
    EXPECT_EQ(skipped.detail, "For Ada \u00B7 nothing was sent to the provider");
    EXPECT_EQ(skipped.title, "Waiting to run");
    job.status = AIJobStatus::succeeded;
    job.spentUSD = 0.004;
    job.createdAt = aiUsageTestAt("2026-03-09T23:30:00Z");
    const auto done = app::aiJobRowFace(job, now);
    EXPECT_EQ(std::tuple(done.time, done.cost, done.succeeded), std::tuple("Yesterday", "<$0.01", true));
    EXPECT_EQ(done.detail, "For Ada \u00B7 2 sources excluded from AI were left out");
    job.createdAt = aiUsageTestAt("2026-03-03T08:00:00Z");
    EXPECT_EQ(app::aiJobRowFace(job, now).time, "3 Mar");
}

class AIUsageSettingsTest : public AppModelTest {
protected:
    // An admin's pane with the settings answered.
    void openWith(const CompanyAI& ai, CompanyRole role = CompanyRole::admin)
    {
        enterWorkspace(9, 3, role);
        pane = std::make_unique<app::AIUsageSettings>(*model);
        pane->show();
        run();
        if (role != CompanyRole::admin) return;
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/ai", 200, aiUsageTestBody(ai)));
        run();
    }
    std::vector<std::string> patches(std::string_view path) const
    {
        std::vector<std::string> bodies;
        for (const auto& request : transport->requests(HTTPMethod::patch, path)) bodies.push_back(*request.body);
        return bodies;
    }

    // The set-up card's key checked from the keyboard and accepted: what is told as the answer lands
    // and the sections show.
    std::vector<QObject*> acceptAKeyFromTheKeyboard()
    {
        openWith(aiUsageTestSettings(false));
        QApplication::sendPostedEvents();
        app::SetUpCard* card = pane->setUp();
        if (!card) {
            ADD_FAILURE() << "the pane shows no set-up card";
            return {};
        }
        card->setKey("sk-ant-secret");
        EXPECT_TRUE(pressWithKeyboard(*card->submitButton()));
        run();
        EXPECT_EQ(patches("companies/3/ai").size(), 1U);
        return focusToldWhile([&] {
            EXPECT_TRUE(transport->respond(HTTPMethod::patch, "companies/3/ai", 200,
                                           aiUsageTestBody(aiUsageTestSettings(true))));
            run();
            QApplication::sendPostedEvents();
        });
    }
    // A new cap saved from the keyboard: what is told as the store's answer lands.
    std::vector<QObject*> saveACapFromTheKeyboard()
    {
        openWith(aiUsageTestSettings(true));
        QApplication::sendPostedEvents();
        pane->cap()->setCapText("$75");
        EXPECT_TRUE(pressWithKeyboard(*pane->cap()->saveButton()));
        run();
        EXPECT_EQ(patches("companies/3/ai").size(), 1U);
        CompanyAI answered = aiUsageTestSettings(true);
        answered.monthlyCapUSD = 75;
        return focusToldWhile([&] {
            EXPECT_TRUE(transport->respond(HTTPMethod::patch, "companies/3/ai", 200, aiUsageTestBody(answered)));
            run();
        });
    }
    QLineEdit* capField() const { return pane->cap()->findChild<QLineEdit*>(QStringLiteral("aiCapField")); }

    std::unique_ptr<app::AIUsageSettings> pane;

    void TearDown() override
    {
        pane.reset();
        AppModelTest::TearDown();
    }
};

TEST_F(AIUsageSettingsTest, AMemberSeesOnlyTheAdminsLineAndSendsNothing)
{
    openWith(aiUsageTestSettings(true), CompanyRole::member);
    EXPECT_EQ(pane->placeholderText(), "Only company admins see AI and usage.");
    EXPECT_EQ(sent(HTTPMethod::get, "companies/3/ai"), 0U);
}

TEST_F(AIUsageSettingsTest, AnAdminSeesLoadingThenNoAIThenTheSections)
{
    enterWorkspace(9, 3, CompanyRole::admin);
    pane = std::make_unique<app::AIUsageSettings>(*model);
    pane->show();
    run();
    EXPECT_EQ(pane->placeholderText(), "Loading the brief.");
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/3/ai", 404));
    run();
    EXPECT_EQ(pane->placeholderText(), "This server doesn’t run AI jobs yet.");
    model->store()->applyCompanyAI(aiUsageTestSettings(true));
    run();
    EXPECT_EQ(pane->body(), app::AIUsageSettings::Body::sections);
    EXPECT_EQ(pane->sign().title, "$12.40 of $50 this month.");
    ASSERT_NE(pane->provider(), nullptr);
    EXPECT_EQ(pane->provider()->maskedKey()->text().toStdString(), "sk-ant-…4f2a");
    EXPECT_EQ(pane->jobs()->rows().size(), 0U);
}

// The spend bar is heard as a bar, filled as far as it is drawn, beside the words of its spend,
// and as its spend changes.
TEST_F(AIUsageSettingsTest, TheSpendBarIsHeardFilledAsItIsDrawn)
{
    openWith(aiUsageTestSettings(true));
    auto* meter = pane->findChild<QWidget*>(QStringLiteral("aiMeter"));
    ASSERT_NE(meter, nullptr);
    const struct {
        double spent;
        std::optional<double> cap;
        double level;
        const char* name;
    } cases[] = {
        {12.4, 50.0, 24.8, "$12.40 of $50 this month."},
        {80, 50.0, 100, "$80.00 of $50 this month."},
        {3, std::nullopt, 0, "$3.00 of $0 this month."},
    };
    for (const auto& c : cases) {
        CompanyAI ai = aiUsageTestSettings(true);
        ai.month.spentUSD = c.spent;
        ai.monthlyCapUSD = c.cap;
        model->store()->applyCompanyAI(ai);
        run();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(meter);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::ProgressBar) << c.name;
        EXPECT_EQ(face->text(QAccessible::Name).toStdString(), c.name);
        QAccessibleValueInterface* value = face->valueInterface();
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_NEAR(value->currentValue().toDouble(), c.level, 1e-9) << c.name;
        EXPECT_EQ(value->minimumValue().toDouble(), 0) << c.name;
        EXPECT_EQ(value->maximumValue().toDouble(), 100) << c.name;
    }
}

TEST_F(AIUsageSettingsTest, EndlessOrInvalidCapsAreNeverSentAValidOneGoesOnce)
{
    openWith(aiUsageTestSettings(true));
    app::CapSection* cap = pane->cap();
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->capText(), "$50.00");
    EXPECT_TRUE(cap->saveButton()->isHidden());
    for (const char* typed : {"inf", "infinity", "1e999", "-inf", "nan", "0", "", "50 dollars"}) {
        cap->setCapText(typed);
        EXPECT_FALSE(cap->saveButton()->isHidden()) << typed;
        EXPECT_FALSE(cap->saveButton()->isEnabled()) << typed;
        cap->save();
        run();
        EXPECT_FALSE(cap->saving()) << typed;
    }
    EXPECT_TRUE(patches("companies/3/ai").empty());

    cap->setCapText("$75");
    ASSERT_TRUE(cap->saveButton()->isEnabled());
    cap->save();
    cap->save();
    run();
    CompanyAIChange change;
    change.monthlyCapUSD = 75;
    EXPECT_EQ(patches("companies/3/ai"), std::vector{aiUsageSentBody(change)});
    EXPECT_EQ(cap->saveButton()->text().toStdString(), "Saving");
    CompanyAI answered = aiUsageTestSettings(true);
    answered.monthlyCapUSD = 75;
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/3/ai", 200, aiUsageTestBody(answered)));
    run();
    EXPECT_EQ(cap->capText(), "$75.00");
    EXPECT_TRUE(cap->saveButton()->isHidden());
}

TEST_F(AIUsageSettingsTest, TheSetUpCardSendsKeyModelAndCapOnceAndKeepsThemOnFailure)
{
    CompanyAI bare = aiUsageTestSettings(false);
    openWith(bare);
    ASSERT_EQ(pane->body(), app::AIUsageSettings::Body::setUp);
    EXPECT_EQ(pane->sign().title, "AI is off for " + model->store()->currentCompany()->name + ".");
    app::SetUpCard* card = pane->setUp();
    EXPECT_EQ(card->chosenModel(), "claude-sonnet-5-5");
    EXPECT_EQ(card->description()->text().toStdString(), "Balanced cost and quality.");
    EXPECT_EQ(card->capText(), "$50.00");
    card->setKey("   ");
    EXPECT_FALSE(card->canSubmit());
    card->setKey("  sk-ant-secret ");
    for (const char* cap : {"inf", "1e999", "$0.00"}) {
        card->setCapText(cap);
        EXPECT_FALSE(card->submitButton()->isEnabled()) << cap;
        card->submit();
    }
    EXPECT_TRUE(patches("companies/3/ai").empty());
    card->setCapText("$1,000");
    card->submit();
    card->submit();
    run();
    CompanyAIChange change;
    change.apiKey = "sk-ant-secret";
    change.model = "claude-sonnet-5-5";
    change.monthlyCapUSD = 1000;
    EXPECT_EQ(patches("companies/3/ai"), std::vector{aiUsageSentBody(change)});
    EXPECT_EQ(card->submitButton()->text().toStdString(), "Checking");
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/3/ai", 422,
                                   R"({"error":{"code":"invalid_key","message":"That key did not work."}})"));
    run();
    EXPECT_FALSE(card->saving());
    EXPECT_EQ(card->key(), "  sk-ant-secret ");
    EXPECT_FALSE(toastTexts().empty());

    card->submit();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/3/ai", 200, aiUsageTestBody(aiUsageTestSettings(true))));
    run();
    EXPECT_EQ(pane->body(), app::AIUsageSettings::Body::sections);
}

// "Check and save" is the pane's default button: Return presses it wherever the keyboard is, in the
// key's field as on the model's picker, and sends nothing while it is off.
TEST_F(AIUsageSettingsTest, ReturnAnywhereInTheSetUpCardChecksAndSaves)
{
    openWith(aiUsageTestSettings(false));
    // A turn of the event loop shows the card that came in with the answer.
    QApplication::sendPostedEvents();
    QApplication::setActiveWindow(pane.get());
    app::SetUpCard* card = pane->setUp();
    ASSERT_NE(card->modelPicker(), nullptr);
    QWidget* keyField = card->findChild<QLineEdit*>(QStringLiteral("aiSetUpKey"));
    ASSERT_NE(keyField, nullptr);
    std::size_t sent = 0;
    for (QWidget* at : {static_cast<QWidget*>(card->modelPicker()), keyField}) {
        SCOPED_TRACE(at->metaObject()->className());
        at->setFocus();
        card->setKey("");
        QTest::keyClick(at, Qt::Key_Return);
        run();
        EXPECT_EQ(patches("companies/3/ai").size(), sent) << "the button is off without a key";
        card->setKey("sk-ant-secret");
        QTest::keyClick(at, Qt::Key_Return);
        run();
        ASSERT_EQ(patches("companies/3/ai").size(), ++sent);
        ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/3/ai", 422,
                                       R"({"error":{"code":"invalid_key","message":"That key did not work."}})"));
        run();
    }
}

// Pressed from the keyboard, "Check and save" keeps it while the key is checked, heard busy, and
// neither it nor Return sends again; refused, the keyboard is still on it, available for another try.
TEST_F(AIUsageSettingsTest, CheckAndSaveKeepsTheKeyboardWhileTheKeyIsChecked)
{
    openWith(aiUsageTestSettings(false));
    QApplication::sendPostedEvents();
    app::SetUpCard* card = pane->setUp();
    ASSERT_NE(card, nullptr);
    card->setKey("sk-ant-secret");
    QAbstractButton& submit = *card->submitButton();
    ASSERT_TRUE(pressWithKeyboard(submit));
    run();
    ASSERT_EQ(patches("companies/3/ai").size(), 1U);
    EXPECT_TRUE(keyboardKeptOn(submit, true));
    QTest::keyClick(&submit, Qt::Key_Space);
    QTest::keyClick(&submit, Qt::Key_Return);
    run();
    EXPECT_EQ(patches("companies/3/ai").size(), 1U) << "sent again";
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/3/ai", 422,
                                   R"({"error":{"code":"invalid_key","message":"That key did not work."}})"));
    run();
    EXPECT_TRUE(keyboardKeptOn(submit, false));
}

// Accepted, the key swaps the card for the sections: the keyboard that pressed "Check and save" goes
// on to the first control of the Provider section.
TEST_F(AIUsageSettingsTest, AnAcceptedKeyHandsTheKeyboardToTheProviderSection)
{
    acceptAKeyFromTheKeyboard();
    ASSERT_EQ(pane->body(), app::AIUsageSettings::Body::sections);
    EXPECT_TRUE(keyboardKeptOn(*pane->provider()->replaceButton(), false));
}

// Saved, the cap is written back as stored and "Save" goes: the keyboard that pressed it stays in
// the cap's field rather than thrown on down the pane.
TEST_F(AIUsageSettingsTest, ASavedCapLeavesTheKeyboardInItsField)
{
    saveACapFromTheKeyboard();
    ASSERT_TRUE(pane->cap()->saveButton()->isHidden());
    QLineEdit* field = capField();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(keyboardKeptOn(*field, false));
}

// Over a real AT-SPI bus: where the keyboard was handed is all a screen reader is told.
using ScreenshotBusAIUsageSettings = OverScreenReaderBus<AIUsageSettingsTest>;

TEST_F(ScreenshotBusAIUsageSettings, AnAcceptedKeyIsToldOnTheProviderSection)
{
    EXPECT_EQ(acceptAKeyFromTheKeyboard(), std::vector<QObject*>{pane->provider()->replaceButton()});
}

TEST_F(ScreenshotBusAIUsageSettings, ASavedCapIsToldInItsField)
{
    EXPECT_EQ(saveACapFromTheKeyboard(), std::vector<QObject*>{capField()});
}

TEST_F(AIUsageSettingsTest, TheFoldedCardCountsTheProjectsAsTheSettingsChange)
{
    CompanyAI bare = aiUsageTestSettings(false);
    openWith(bare);
    ASSERT_NE(pane->folded(), nullptr);
    EXPECT_EQ(pane->folded()->projectsLine()->text().toStdString(),
              "All 2 Projects start with AI on. You can switch any of them off.");
    bare.projects.push_back(aiUsageTestProject(3, true));
    model->store()->applyCompanyAI(bare);
    run();
    ASSERT_NE(pane->folded(), nullptr);
    EXPECT_EQ(pane->folded()->projectsLine()->text().toStdString(),
              "All 3 Projects start with AI on. You can switch any of them off.");
    bare.projects.resize(1);
    model->store()->applyCompanyAI(bare);
    run();
    EXPECT_EQ(pane->folded()->projectsLine()->text().toStdString(),
              "Your Project starts with AI on. You can switch it off.");
}

TEST_F(AIUsageSettingsTest, TheSetUpCardLeavesOutAModelWhenNoneIsOffered)
{
    CompanyAI bare = aiUsageTestSettings(false);
    bare.models.clear();
    openWith(bare);
    app::SetUpCard* card = pane->setUp();
    EXPECT_EQ(card->chosenModel(), "");
    EXPECT_EQ(card->description()->text().toStdString(), "");
    card->setKey("sk-ant-2");
    card->submit();
    run();
    CompanyAIChange change;
    change.apiKey = "sk-ant-2";
    change.monthlyCapUSD = 50;
    EXPECT_EQ(patches("companies/3/ai"), std::vector{aiUsageSentBody(change)});
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/3/ai", 200, aiUsageTestBody(bare)));
    run();
    EXPECT_EQ(card->key(), "") << "a successful save empties the key even when the card stays";
}

TEST_F(AIUsageSettingsTest, ReplacingTheKeyTrimsItAndARefusalKeepsTheFieldOpen)
{
    openWith(aiUsageTestSettings(true));
    app::ProviderSection* provider = pane->provider();
    provider->replaceKey();
    ASSERT_TRUE(provider->replacing());
    provider->setNewKey(" \t ");
    EXPECT_FALSE(provider->checkButton()->isEnabled());
    provider->checkAndSave();
    provider->setNewKey(" sk-ant-new ");
    provider->checkAndSave();
    provider->checkAndSave();
    run();
    CompanyAIChange change;
    change.apiKey = "sk-ant-new";
    EXPECT_EQ(patches("companies/3/ai"), std::vector{aiUsageSentBody(change)});
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/3/ai", 422,
                                   R"({"error":{"code":"invalid_key","message":"That key did not work."}})"));
    run();
    EXPECT_TRUE(provider->replacing());
    EXPECT_EQ(provider->newKey(), " sk-ant-new ");

    provider->checkAndSave();
    run();
    CompanyAI answered = aiUsageTestSettings(true);
    answered.provider->keyHint = "9z9z";
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/3/ai", 200, aiUsageTestBody(answered)));
    run();
    EXPECT_FALSE(provider->replacing());
    EXPECT_EQ(provider->newKey(), "");
    EXPECT_EQ(provider->maskedKey()->text().toStdString(), "sk-ant-…9z9z");

    provider->modelPicker()->pick(1);
    EXPECT_FALSE(provider->modelPicker()->isEnabled());
    run();
    change = {};
    change.model = "claude-haiku-5-5";
    EXPECT_EQ(patches("companies/3/ai").back(), aiUsageSentBody(change));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/3/ai", 503));
    run();
    EXPECT_TRUE(provider->modelPicker()->isEnabled());
    EXPECT_EQ(provider->modelPicker()->chosen(), 0) << "the stored model shows again";
}

// The key row closing under the keyboard leaves it on "Replace key", the button that opened it.
TEST_F(AIUsageSettingsTest, TheKeyRowClosingLeavesTheKeyboardOnReplaceKey)
{
    openWith(aiUsageTestSettings(true));
    app::ProviderSection* provider = pane->provider();
    ASSERT_TRUE(pressWithKeyboard(*provider->replaceButton()));
    ASSERT_TRUE(provider->replacing());
    provider->setNewKey("sk-ant-typed");
    ASSERT_TRUE(pressWithKeyboard(*provider->cancelButton()));
    EXPECT_FALSE(provider->replacing());
    EXPECT_EQ(QApplication::focusWidget(), provider->replaceButton()) << "after Cancel";

    ASSERT_TRUE(pressWithKeyboard(*provider->replaceButton()));
    provider->setNewKey("sk-ant-new");
    ASSERT_TRUE(pressWithKeyboard(*provider->checkButton()));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/3/ai", 200, aiUsageTestBody(aiUsageTestSettings(true))));
    run();
    EXPECT_FALSE(provider->replacing());
    EXPECT_EQ(QApplication::focusWidget(), provider->replaceButton()) << "after the key is accepted";
}

TEST_F(AIUsageSettingsTest, SwitchingAProjectDisablesOnlyItsSwitchUntilTheReload)
{
    openWith(aiUsageTestSettings(true));
    app::ProjectsSection* projects = pane->projects();
    projects->switchProject(2, true);
    projects->switchProject(2, true);
    EXPECT_FALSE(projects->projectSwitch(2)->isEnabled());
    EXPECT_TRUE(projects->projectSwitch(1)->isEnabled());
    run();
    ASSERT_EQ(patches("projects/2"), std::vector<std::string>{R"({"project":{"ai_enabled":true}})"});
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/2", 503));
    run();
    EXPECT_TRUE(projects->switching().empty());
    EXPECT_FALSE(projects->projectSwitch(2)->isChecked());

    projects->switchNewProjects(true);
    projects->switchNewProjects(false);
    run();
    EXPECT_EQ(patches("companies/3/ai").size(), 2U);
}

TEST_F(AIUsageSettingsTest, AReloadKeepsEachProjectsSwitchAndJobRowAndAddsOnlyTheNewOnes)
{
    CompanyAI ai = aiUsageTestSettings(true);
    AIJob job;
    job.id = 7;
    job.requestedBy = aiUsageTestPerson("Ada");
    job.status = AIJobStatus::succeeded;
    job.createdAt = aiUsageTestAt("2026-03-09T23:30:00Z");
    ai.recentJobs = {job};
    openWith(ai);
    app::ProjectsSection* projects = pane->projects();
    const QPointer<app::KestroveSwitch> first(projects->projectSwitch(1));
    const QPointer<app::KestroveSwitch> second(projects->projectSwitch(2));
    ASSERT_TRUE(first && second);
    QApplication::setActiveWindow(pane.get());
    first->setFocus();
    const QPointer<QWidget> jobRow(pane->jobs()->findChild<QWidget*>(QStringLiteral("aiJobTime"))->parentWidget());

    // Project 2 is switched on elsewhere, Project 3 and a newer job arrive.
    ai.projects[1].aiEnabled = true;
    ai.projects.push_back(aiUsageTestProject(3, true));
    AIJob newer = job;
    newer.id = 8;
    newer.createdAt = aiUsageTestAt("2026-03-10T09:00:00Z");
    ai.recentJobs.insert(ai.recentJobs.begin(), newer);
    model->store()->applyCompanyAI(ai);
    run();
    EXPECT_EQ(projects->projectSwitch(1), first.data());
    EXPECT_EQ(projects->projectSwitch(2), second.data());
    EXPECT_TRUE(second->isChecked());
    EXPECT_TRUE(first->hasFocus()) << "the switch under the user's hands is kept";
    ASSERT_TRUE(projects->projectSwitch(3));
    EXPECT_TRUE(jobRow) << "the older job's row is kept";
    EXPECT_EQ(pane->jobs()->rows().size(), 2U);
    EXPECT_FALSE(static_cast<app::PanelRow*>(jobRow.data())->first()) << "it is no longer the card's first row";
}

// A Project switched off or on again takes its month's other words and the count its new number
// fading over the old ones where they stood, as its switch glides, where they changed in one frame;
// its name takes its other ink on the same change, where it changed colour in one frame.
TEST_F(AIUsageSettingsTest, AProjectSwitchedElsewhereFadesItsMonthAndTheCountToTheirNewWords)
{
    CompanyAI ai = aiUsageTestSettings(true);
    openWith(ai);
    app::ProjectsSection* projects = pane->projects();
    QWidget* row = projects->findChild<QWidget*>(QStringLiteral("aiProjectRow1"));
    ASSERT_NE(row, nullptr);
    QWidget* month = row->findChild<QWidget*>(QStringLiteral("aiProjectMonth"));
    QWidget* count = projects->findChild<QWidget*>(QStringLiteral("aiProjectsCount"));
    auto* name = row->findChild<app::ThemedLabel*>(QStringLiteral("aiProjectName"));
    ASSERT_TRUE(month && count && name);
    const auto shown = [](const QWidget& view) {
        QStringList words;
        for (auto* label : view.findChildren<QLabel*>())
            if (label->isVisibleTo(&view) && !label->text().isEmpty()) words << label->text();
        if (const auto* label = qobject_cast<const QLabel*>(&view)) words << label->text();
        return words.join(QLatin1Char(' ')).toStdString();
    };
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on again" : "switched off");
        ai.projects[0].aiEnabled = on;
        ai.projects[0].switchedAt = on ? std::nullopt : std::optional(aiUsageTestAt("2026-03-02T10:00:00Z"));
        const std::string monthWas = shown(*month);
        const std::string countWas = shown(*count);
        bool monthFaded = false;
        bool countFaded = false;
        bool nameFaded = false;
        const auto found = watchChange(
            *pane, *executor, [&] { model->store()->applyCompanyAI(ai); run(); },
            [&] {
                monthFaded = monthFaded || (app::fadingTextOf(*month) && app::fadingTextOf(*month)->isVisible());
                countFaded = countFaded || (app::fadingTextOf(*count) && app::fadingTextOf(*count)->isVisible());
                nameFaded = nameFaded || (app::fadingTextOf(*name) && app::fadingTextOf(*name)->isVisible() &&
                                          drawnOpacity(*name) > 0.05 && drawnOpacity(*name) < 0.95);
            });
        EXPECT_EQ(found, std::vector<std::string>{});
        EXPECT_NE(shown(*month), monthWas);
        EXPECT_NE(shown(*count), countWas);
        EXPECT_TRUE(monthFaded) << "the month's old words fade where they stood";
        EXPECT_TRUE(countFaded) << "so does the count's old number";
        EXPECT_TRUE(nameFaded) << "the name's old ink fades as its new one comes in";
        EXPECT_EQ(name->colour(), on ? Tokens::Palette::text1 : Tokens::Palette::text2);
    }
}

// A reload that changes a Project's month, its colour or its AI shows them in the row it keeps:
// the switch under the keyboard stays, and the month's words change in the texts that showed the
// old ones, which a screen reader reading them keeps its place on.
TEST_F(AIUsageSettingsTest, AReloadShowsAProjectsNewMonthAndColourInTheRowItKeeps)
{
    CompanyAI ai = aiUsageTestSettings(true);
    openWith(ai);
    app::ProjectsSection* projects = pane->projects();
    const QPointer<app::KestroveSwitch> control(projects->projectSwitch(1));
    ASSERT_TRUE(control);
    QApplication::setActiveWindow(pane.get());
    control->setFocus();
    QWidget* row = projects->findChild<QWidget*>(QStringLiteral("aiProjectRow1"));
    ASSERT_NE(row, nullptr);
    const auto shownText = [row](const QString& words) -> QPointer<QLabel> {
        for (auto* label : row->findChildren<QLabel*>())
            if (label->isVisibleTo(row) && label->text() == words) return label;
        return nullptr;
    };
    const auto dotRoute = [row] {
        for (auto* view : row->findChildren<QWidget*>())
            if (auto* dot = dynamic_cast<app::RouteDot*>(view)) return std::optional(dot->route());
        return std::optional<RouteColour>();
    };
    const QPointer<QLabel> jobs = shownText(QStringLiteral("3 jobs"));
    const QPointer<QLabel> spend = shownText(QStringLiteral("$1.20"));
    ASSERT_TRUE(jobs && spend);

    struct Reload {
        const char* what;
        bool on;
        std::optional<platform::Instant> switchedAt;
        std::int64_t jobs;
        RouteColour route;
        std::vector<QString> shows;
    };
    const std::vector<Reload> reloads = {
        {"more jobs in another colour", true, std::nullopt, 4, RouteColour::green, {"4 jobs", "$2.40"}},
        {"switched off", false, aiUsageTestAt("2026-03-02T10:00:00Z"), 4, RouteColour::green, {"Switched off 2 Mar"}},
        {"on again", true, std::nullopt, 5, RouteColour::green, {"5 jobs", "$3.00"}},
    };
    for (const Reload& reload : reloads) {
        ai.projects[0].aiEnabled = reload.on;
        ai.projects[0].switchedAt = reload.switchedAt;
        ai.projects[0].jobs = reload.jobs;
        ai.projects[0].spentUSD = 0.6 * static_cast<double>(reload.jobs);
        ai.projects[0].project.routeColour = reload.route;
        model->store()->applyCompanyAI(ai);
        run();
        EXPECT_EQ(projects->projectSwitch(1), control.data()) << reload.what;
        ASSERT_TRUE(control) << reload.what;
        EXPECT_TRUE(control->hasFocus()) << reload.what;
        EXPECT_EQ(control->isChecked(), reload.on) << reload.what;
        EXPECT_EQ(dotRoute(), std::optional(reload.route)) << reload.what;
        for (const QString& words : reload.shows) EXPECT_TRUE(shownText(words)) << reload.what << ": " << words.toStdString();
        if (reload.on) {
            EXPECT_EQ(shownText(reload.shows[0]), jobs) << reload.what << ": the same text, with new words";
            EXPECT_EQ(shownText(reload.shows[1]), spend) << reload.what;
        } else {
            EXPECT_FALSE(shownText(QStringLiteral("4 jobs"))) << reload.what;
        }
    }
}

// The "—" of a Project without a lead or without spend this month is drawn, not said: a row is
// heard by its words alone, whether it was made so or a reload took its lead and jobs away.
TEST_F(AIUsageSettingsTest, AProjectsEmptyLeadAndSpendAreNotHeard)
{
    CompanyAI ai = aiUsageTestSettings(true);
    ai.projects.push_back(aiUsageTestProject(3, true));
    ai.projects.back().lead = std::nullopt;
    openWith(ai);
    app::ProjectsSection* projects = pane->projects();
    const auto heard = [projects](int id) {
        QApplication::processEvents();
        QWidget* row = projects->findChild<QWidget*>(QStringLiteral("aiProjectRow%1").arg(id));
        return row ? heardInOrder(*row).join(QStringLiteral(" | ")).toStdString() : std::string("no row");
    };
    EXPECT_EQ(heard(3), "Project 3 | P3 | No jobs yet | Let AI work on Project 3");
    EXPECT_EQ(heard(1), "Project 1 | P1 | Maya Okafor | 3 jobs | $1.20 | Let AI work on Project 1");
    ai.projects[0].lead = std::nullopt;
    ai.projects[0].jobs = 0;
    ai.projects[0].spentUSD = 0;
    model->store()->applyCompanyAI(ai);
    run();
    EXPECT_EQ(heard(1), "Project 1 | P1 | No jobs yet | Let AI work on Project 1");
}

// A server may list one Project twice: it has one row, and each Project's switch is its own.
TEST_F(AIUsageSettingsTest, AProjectListedTwiceHasOneRowAndEachProjectItsSwitch)
{
    CompanyAI ai = aiUsageTestSettings(true);
    ai.projects.insert(ai.projects.begin() + 1, ai.projects.front());
    openWith(ai);
    app::ProjectsSection* projects = pane->projects();
    ASSERT_TRUE(projects->projectSwitch(1) && projects->projectSwitch(2));
    EXPECT_NE(projects->projectSwitch(1), projects->projectSwitch(2));
}

} // namespace
} // namespace kestrove::test
