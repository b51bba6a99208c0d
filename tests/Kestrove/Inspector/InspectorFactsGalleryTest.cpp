/*
 * Draws the inspector's details, readiness and code sections, the revoke sheet and two menus, and
 * saves pictures of them in light and in dark. The sections are stacked in a column that paints
 * its own panel and hairlines; the column is shown, given the height its width needs, grabbed as
 * an image and saved under a name. showTask has to put the Task in the store before a section is
 * built from the stored copy. Besides saving, the tests check that a column drew something and
 * that the sheet and menus opened; how the pictures look is not asserted.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Inspector/ChevronMenuButton.h"
#include "Kestrove/Inspector/FieldValueEditor.h"
#include "Kestrove/Inspector/InspectorCode.h"
#include "Kestrove/Inspector/InspectorDetails.h"
#include "Kestrove/Inspector/InspectorLabelPicker.h"
#include "Kestrove/Inspector/InspectorReadiness.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Inspector/InspectorFactsTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using kestrove::Appearance;
using PR = ObservedPullRequest;

// A column of the inspector's width on its panel colour, with section titles and hairlines as
// the inspector frame draws them.
class InspectorGalleryColumn final : public QWidget {
public:
    explicit InspectorGalleryColumn(Appearance appearance, int width = 300)
    {
        // Set before a section is added: paintEvent resolves its colours against this widget, so
        // they follow the appearance forced here.
        app::forceAppearance(*this, appearance);
        setPalette(app::appPalette(appearance));
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(16, 12, 16, 20);
        // The layout adds no gaps of its own. addSection puts in spacers by hand, and these count
        // as layout items too.
        column_->setSpacing(0);
        setFixedWidth(width);
    }
    void addSection(const char* title, QWidget* content)
    {
        auto* header = new app::ThemedLabel(QString(), Tokens::Palette::text3, this);
        app::setCapitalsText(*header, title);
        header->setFont(app::spacedBrandFont(app::BrandFace::medium, 10, 2.2));
        header->setMinimumHeight(16);
        if (column_->count() > 0) column_->addSpacing(14);
        // Taken after the spacer and just before the header goes in, so it is the header's own
        // index. The first section fills items 0 to 2; the second puts its spacer at 3 and its
        // header at 4, which gives 0, 4, 8 for three sections.
        rules_.push_back(column_->count());
        column_->addWidget(header);
        column_->addSpacing(10);
        // The tests make the content without a parent; from here the column owns it and deletes it
        // with itself.
        content->setParent(this);
        column_->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), app::resolve(Tokens::Palette::canvas, *this));
        // A hairline above every section but the first.
        for (std::size_t i = 1; i < rules_.size(); ++i) {
            // A spacer item would give a null widget here, so the stored index has to point at a
            // header. The line stands 8 points above it, inside the 14-point gap and 6 points
            // clear of the content above.
            const QWidget* header = column_->itemAt(rules_[i])->widget();
            painter.fillRect(QRect(0, header->y() - 8, width(), 1), app::resolve(Tokens::Palette::line, *this));
        }
    }

private:
    QVBoxLayout* column_;
    std::vector<int> rules_;
};

// Builds a Task's code with one pull request in the given state. The number goes into the address
// as well, so 311 ends it with /pull/311, and a branch of nullopt leaves a Task with a pull
// request alone.
TaskCode galleryCode(std::optional<std::string> branch, PR::State state, bool draft, PR::Review review,
                     PR::Checks checks, std::int64_t number)
{
    ObservedPullRequest pullRequest;
    pullRequest.number = number;
    pullRequest.url = "https://github.com/tovra/kestrel-vista/pull/" + std::to_string(number);
    pullRequest.state = state;
    pullRequest.draft = draft;
    pullRequest.review = review;
    pullRequest.checks = checks;
    return TaskCode{std::move(branch), std::nullopt, pullRequest};
}

class InspectorFactsGalleryTest : public InspectorFactsTest {
protected:
    void SetUp() override
    {
        InspectorFactsTest::SetUp();
        // Times in the pictures then don't hang on the time zone of the machine. The check comes
        // first because a toggle on a model already at zulu would turn it away from it.
        if (model->timeReference() != TimeReference::zulu) model->toggleTimeReference();
    }

    void save(const QImage& picture, const char* name, Appearance appearance)
    {
        saveGalleryShot(picture, QStringLiteral("inspector-"), QLatin1String(name), appearance);
    }

    // A failed ASSERT here leaves take alone, not the test that called it, which goes on with its
    // next step.
    void take(QWidget& widget, const char* name, Appearance appearance)
    {
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        QTest::qWait(100);
        // At the height its width needs, as the inspector's scroll area gives it: adjustSize stops
        // at two thirds of the screen, where a tall column falls to its minimum and squeezes rows.
        widget.resize(widget.width(), widget.hasHeightForWidth() ? widget.heightForWidth(widget.width())
                                                                 : widget.sizeHint().height());
        QTest::qWait(150);
        const QImage picture = widget.grab().toImage();
        // Something besides the panel was drawn.
        const QRgb panel = app::resolve(Tokens::Palette::canvas, widget).rgb();
        bool drawn = false;
        // Looks at every second pixel both ways and stops at the first that differs from the panel
        // colour. EXPECT lets the picture be saved even when the check fails.
        for (int y = 0; y < picture.height() && !drawn; y += 2)
            for (int x = 0; x < picture.width() && !drawn; x += 2) drawn = picture.pixel(x, y) != panel;
        EXPECT_TRUE(drawn) << name;
        save(picture, name, appearance);
    }

    // A reader's view of a Task awaiting reassessment, with values of every kind, one for a field
    // the Project dropped.
    TaskDetail readerTask() const
    {
        auto task = sectionsTask();
        task.permissions.canEdit = false;
        task.permissions.canRevise = false;
        task.readinessStatus = ReadinessStatus::reassessmentNeeded;
        task.readiness.automatic = false;
        task.readiness.scope.reset();
        task.code = TaskCode{};
        task.capturedBy = task.primaryOwner;
        // Field 21 is not among the Project's 3, 4, 5 and 6, so it is the dropped one. Field 4
        // gets no value here, though the Project has it.
        task.fields = std::vector{
            inspectorValue(3, "Estimate", TaskFieldKind::number, JSONValue(13.5)),
            inspectorValue(5, "Size", TaskFieldKind::select, JSONValue("Large")),
            inspectorValue(6, "Launch", TaskFieldKind::date, JSONValue("2026-04-01")),
            inspectorValue(21, "Old budget", TaskFieldKind::number, JSONValue(1200.0)),
        };
        return task;
    }
};

TEST_F(InspectorFactsGalleryTest, ContentsDrawInBothAppearances)
{
    showTask(sectionsTask());
    const auto project = inspectorProject();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        {
            InspectorGalleryColumn column(appearance);
            const auto task = storedTask();
            column.addSection("Details", new app::InspectorDetails(*model, task, project));
            column.addSection("Readiness", new app::InspectorReadiness(*model, task, project));
            column.addSection("Code", new app::InspectorCode(*model, task, project));
            take(column, "facts-editor", appearance);
        }
        {
            InspectorGalleryColumn column(appearance);
            // Goes straight to the sections: the store still holds the editor's copy that showTask
            // put there.
            const auto task = readerTask();
            column.addSection("Details", new app::InspectorDetails(*model, task, project));
            column.addSection("Readiness", new app::InspectorReadiness(*model, task, project));
            column.addSection("Code", new app::InspectorCode(*model, task, project));
            take(column, "facts-reader", appearance);
        }
        {
            InspectorGalleryColumn column(appearance);
            auto task = sectionsTask();
            // Several cases stand where two signs meet: 312 is a draft with failed checks, 314 is
            // approved with failed checks, 315 is approved with checks still pending. The titles
            // are captions over what the section draws, and no assertion compares the two.
            const std::vector<std::pair<const char*, TaskCode>> codes{
                {"Open", galleryCode("kv-42-lobby-board", PR::State::open, false, PR::Review::none,
                                     PR::Checks::passed, 311)},
                {"Draft", galleryCode(std::nullopt, PR::State::open, true, PR::Review::none, PR::Checks::failed, 312)},
                {"Checks running",
                 galleryCode(std::nullopt, PR::State::open, false, PR::Review::none, PR::Checks::pending, 313)},
                {"Checks failing",
                 galleryCode(std::nullopt, PR::State::open, false, PR::Review::approved, PR::Checks::failed, 314)},
                {"Approved",
                 galleryCode(std::nullopt, PR::State::open, false, PR::Review::approved, PR::Checks::pending, 315)},
                {"Changes requested", galleryCode(std::nullopt, PR::State::open, false, PR::Review::changesRequested,
                                                  PR::Checks::passed, 316)},
                {"Merged", galleryCode("kv-42-a-much-longer-branch-name-for-the-lobby-departure-board",
                                       PR::State::merged, false, PR::Review::approved, PR::Checks::passed, 317)},
                {"Closed",
                 galleryCode(std::nullopt, PR::State::closed, false, PR::Review::none, PR::Checks::none, 318)},
            };
            for (const auto& [title, code] : codes) {
                task.code = code;
                column.addSection(title, new app::InspectorCode(*model, task, project));
            }
            take(column, "pull-requests", appearance);
        }
    }
}

TEST_F(InspectorFactsGalleryTest, TheRevokeQuestionAndTheMenusDrawInBothAppearances)
{
    showTask(sectionsTask());
    const auto project = inspectorProject();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        InspectorGalleryColumn column(appearance);
        auto* details = new app::InspectorDetails(*model, storedTask(), project);
        column.addSection("Details", details);
        auto* readiness = new app::InspectorReadiness(*model, storedTask(), project);
        column.addSection("Readiness", readiness);
        take(column, "facts-host", appearance);

        // The sheet is waited for and grabbed on its own, since the column's picture was taken
        // before it opened.
        readiness->askToRevoke();
        auto* sheet = readiness->revokeSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        QTest::qWait(150);
        save(sheet->grab().toImage(), "revoke", appearance);
        sheet->reject();

        auto* labels = details->labelPicker()->menuButton();
        labels->popUp();
        ASSERT_NE(labels->openMenu(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(labels->openMenu()));
        QTest::qWait(100);
        save(labels->openMenu()->grab().toImage(), "label-menu", appearance);
        labels->openMenu()->close();

        // The editor's key joins the Task's id, 4201, and the field's, 5, which is Size. The
        // static_cast checks nothing at run time: it holds as long as a select field's editor
        // makes a ChevronMenuButton.
        auto* size = static_cast<app::ChevronMenuButton*>(details->editor("4201-5")->menuButton());
        size->popUp();
        ASSERT_NE(size->openMenu(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(size->openMenu()));
        QTest::qWait(100);
        save(size->openMenu()->grab().toImage(), "option-menu", appearance);
        size->openMenu()->close();
        run();
    }
}

} // namespace
} // namespace kestrove::test
