#include "Kestrove/Controls/AppearanceMenuButton.h"
#include "Kestrove/Controls/InlineValueField.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/ProjectSettings/FieldEditorSheet.h"
#include "Kestrove/ProjectSettings/FieldsCard.h"
#include "Kestrove/ProjectSettings/LabelsCard.h"
#include "KestroveKit/Copy/CopyFields.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Settings/BoardCardsTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace kestrove::test {
namespace {

class FieldsCardTest : public BoardCardsTest {
protected:
    QtMessageGuard qtMessages;

    void TearDown() override
    {
        BoardCardsTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    app::FieldsCard* open(ProjectRole role)
    {
        openBoard(role, {boardCardsLabel(1, "Bug", RouteColour::red)},
                  {boardCardsField(1, "Size", TaskFieldKind::select, {"S", "M", "L"}),
                   boardCardsField(2, "Estimate", TaskFieldKind::number)});
        return card();
    }

    app::FieldsCard* card() const { return board() ? board()->fieldsCard() : nullptr; }

    // The editor of a new field, opened from the card's add button.
    app::FieldEditorSheet* openNewField(ProjectRole role)
    {
        auto* fields = open(role);
        if (!fields) return nullptr;
        fields->addButton()->click();
        // Drawn once, as a person sees it before they choose.
        QApplication::processEvents();
        return editor();
    }

    app::FieldEditorSheet* editor() const { return dynamic_cast<app::FieldEditorSheet*>(sheet->presented()); }

    // The options of the Size field, opened from its row's menu and drawn as a lead sees them.
    app::FieldEditorSheet* openSizeOptions()
    {
        auto* fields = open(ProjectRole::lead);
        if (!fields) return nullptr;
        fields->rows().at(0)->rowMenu()->actions().at(0)->trigger();
        for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
        return editor();
    }
};

TEST_F(FieldsCardTest, RowsOfferOptionsOnlyForSelectAndARenameToATakenNameIsNotSent)
{
    auto* fields = open(ProjectRole::lead);
    ASSERT_TRUE(fields);
    ASSERT_EQ(fields->rows().size(), 2U);
    EXPECT_TRUE(fields->addButton()->isEnabled());
    const auto sizeItems = fields->rows().at(0)->rowMenu()->actions();
    EXPECT_EQ(sizeItems.at(0)->text(), QStringLiteral("Edit options\u2026"));
    EXPECT_FALSE(sizeItems.at(2)->isEnabled()) << "Move up on the first row";
    const auto estimateItems = fields->rows().at(1)->rowMenu()->actions();
    EXPECT_EQ(estimateItems.at(0)->text(), QStringLiteral("Move up"));
    EXPECT_FALSE(estimateItems.at(1)->isEnabled()) << "Move down on the last row";

    auto* name = fields->rows().at(1)->nameField()->lineEdit();
    QApplication::setActiveWindow(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    name->setFocus();
    name->setText(QStringLiteral(" size "));
    QTest::keyClick(name, Qt::Key_Return);
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, "projects/17/fields/2"), 0U);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Another field has that name."});
    EXPECT_TRUE(sheet->isVisible()) << "Return stays in the field";
    EXPECT_EQ(name->text(), QStringLiteral("Estimate")) << "the field's name is back while still in the field";

    estimateItems.at(0)->trigger();
    run();
    const auto request = transport->heldRequest(HTTPMethod::patch, "projects/17/fields/2");
    ASSERT_TRUE(request);
    EXPECT_EQ(boardCardsSent(*request, "field").value("position", -1), 0);
    transport->respond(HTTPMethod::patch, "projects/17/fields/2", 500);
    run();

    card()->rows().at(0)->rowMenu()->actions().last()->trigger();
    auto* dialog = qobject_cast<QDialog*>(card()->confirmation());
    ASSERT_TRUE(dialog);
    const auto texts = dialog->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](QLabel* label) {
        return label->text() ==
               QStringLiteral("Every Task's value for it is removed too. The deletion is recorded in Work History.");
    })) << "before the Tasks are loaded";
    dialog->reject();
}

// A row says its kind once: its summary says it, so its symbol is not read too.
TEST_F(FieldsCardTest, ARowSaysItsKindOnce)
{
    auto* fields = open(ProjectRole::lead);
    ASSERT_TRUE(fields);
    ASSERT_EQ(fields->rows().size(), 2U);
    sheet->show();
    for (std::size_t index = 0; index < 2; ++index) {
        QWidget* row = fields->rows().at(index);
        QStringList heard;
        for (QWidget* view : row->findChildren<QWidget*>())
            if (view->isVisible() && !unheardIn(*view, *row))
                if (const QString name = accessibleRead(*view).name; name.startsWith(index == 0 ? "Select" : "Number"))
                    heard << name;
        EXPECT_EQ(heard.size(), 1) << heard.join(QStringLiteral(" | ")).toStdString();
    }
}

TEST_F(FieldsCardTest, ANewSelectFieldIsSentTrimmedAndAFailureKeepsTheSheetAsTyped)
{
    auto* sheetShown = openNewField(ProjectRole::admin);
    ASSERT_TRUE(sheetShown);
    // A screen reader announces the sheet by the title it shows.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sheetShown)->text(QAccessible::Name), "Add a field");
    EXPECT_FALSE(sheetShown->optionsSection()->isVisibleTo(sheetShown));
    EXPECT_FALSE(sheetShown->primaryButton()->isEnabled()) << "no name yet";
    QTest::keyClicks(sheetShown->nameField()->lineEdit(), QStringLiteral("  Effort "));
    EXPECT_TRUE(sheetShown->primaryButton()->isEnabled());
    sheetShown->chooseKind(TaskFieldKind::select);
    EXPECT_TRUE(sheetShown->optionsSection()->isVisibleTo(sheetShown));
    // The options rise in from 6 points below with the kind's quick motion.
    EXPECT_EQ(app::motionLookOf(*sheetShown->optionsSection()), (app::MotionLook{0, QPointF(0, 6)}));
    EXPECT_EQ(lookChangeDurations(*sheetShown->optionsSection()), std::vector<int>{160});
    stepLookChanges(*sheetShown->optionsSection(), 1);
    EXPECT_EQ(app::motionLookOf(*sheetShown->optionsSection()), app::MotionLook{});
    EXPECT_EQ(sheetShown->problemText()->text(), QStringLiteral("A select field needs at least one option."));
    EXPECT_FALSE(sheetShown->primaryButton()->isEnabled());
    QTest::keyClicks(sheetShown->optionFields().at(0), QStringLiteral("Low"));
    QTest::keyClick(sheetShown->optionFields().at(0), Qt::Key_Return);
    ASSERT_EQ(sheetShown->optionFields().size(), 2U) << "Return on the last option adds one";
    QTest::keyClick(sheetShown->optionFields().at(1), Qt::Key_Return);
    EXPECT_EQ(sheetShown->optionFields().size(), 2U) << "a blank last option adds nothing";
    QTest::keyClicks(sheetShown->optionFields().at(1), QStringLiteral("High"));

    sheetShown->primaryButton()->click();
    run();
    const auto request = transport->heldRequest(HTTPMethod::post, "projects/17/fields");
    ASSERT_TRUE(request);
    const auto body = boardCardsSent(*request, "field");
    EXPECT_EQ(body.value("name", ""), "Effort");
    EXPECT_EQ(body.value("kind", ""), "select");
    EXPECT_EQ(body.value("options", json::array()), (json{"Low", "High"}));
    EXPECT_FALSE(sheetShown->primaryButton()->isEnabled()) << "one request at a time";
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects/17/fields", 422,
                                   R"({"error":{"code":"invalid","message":"Fields are locked."}})"));
    run();
    ASSERT_EQ(editor(), sheetShown) << "the sheet stays open";
    EXPECT_TRUE(sheetShown->primaryButton()->isEnabled());
    EXPECT_EQ(sheetShown->input().name, "  Effort ");
}

TEST_F(FieldsCardTest, TheOptionsComeAndGoAsTheSheetTakesTheKindsHeightOnItsCurve)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion moving(false, QApplication::instance());
    AnimationClock animations{*executor};
    auto* shown = openNewField(ProjectRole::admin);
    ASSERT_TRUE(shown);
    const int textHeight = shown->height();
    for (const auto kind : {TaskFieldKind::select, TaskFieldKind::text}) {
        const bool comes = kind == TaskFieldKind::select;
        std::vector<double> heights;
        std::vector<double> saveTops;
        const auto look = [&] {
            heights.push_back(shown->height());
            // The line of buttons is what glides.
            const DrawnPart save = drawnPart(*shown->primaryButton()->parentWidget());
            saveTops.push_back(save.drawn.top());
            EXPECT_EQ(save.visible, save.drawn) << "the sheet never cuts off its buttons, frame " << heights.size();
        };
        const QRect stood = shown->optionsSection()->geometry();
        shown->chooseKind(kind);
        if (comes) {
            // It rises in from 6 points below while it fades in.
            const app::MotionLook from = app::motionLookOf(*shown->optionsSection());
            EXPECT_EQ(from.opacity, 0);
            EXPECT_EQ(from.offset, QPointF(0, 6));
        } else {
            // It goes at once, its picture fading where it stood as its room closes.
            EXPECT_FALSE(shown->optionsSection()->isVisibleTo(shown));
            QWidget* going = leavingPicture(*shown);
            ASSERT_NE(going, nullptr);
            EXPECT_EQ(going->geometry(), stood);
        }
        look();
        for (int frame = 0; frame < 30; ++frame) {
            playFrame(*executor, animations, 16ms);
            look();
        }
        EXPECT_TRUE(glidesAlong(heights)) << comes;
        EXPECT_TRUE(glidesAlong(saveTops)) << comes;
        EXPECT_EQ(app::motionLookOf(*shown->optionsSection()), app::MotionLook{});
        // As tall as the wrapped texts need at the sheet's width.
        EXPECT_EQ(shown->height(), shown->layout()->totalHeightForWidth(460)) << comes;
    }
    EXPECT_EQ(shown->height(), textHeight);
}

// In the shown sheet an option that comes fades in, whole inside the box's growing edge, and one that
// goes fades out where it stood, the warning of a removed option comes with it, and the sheet's edge
// and its buttons glide to its new height.
TEST_F(FieldsCardTest, AnOptionThatComesOrGoesFadesAsTheSheetsHeightGlides)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    auto* options = openSizeOptions();
    ASSERT_TRUE(options);
    const auto rowOf = [&](std::size_t index) { return options->optionFields().at(index)->parentWidget(); };
    const auto idOf = [&](std::size_t index) { return options->input().options.options.at(index).id; };
    struct Case {
        const char* what;
        // The row that comes; none for one that goes.
        std::function<QWidget*()> change;
        bool comes;
    };
    const std::vector<Case> cases{
        {"an option comes", [&] {
             options->addOption();
             return rowOf(3);
         }, true},
        {"the new option goes", [&] {
             options->removeOption(idOf(3));
             return nullptr;
         }, false},
        {"a kept option goes, and the warning comes", [&] {
             options->removeOption(idOf(1));
             return nullptr;
         }, false},
    };
    ASSERT_EQ(options->optionFields().size(), 3U);
    for (const Case& played : cases) {
        const char* const what = played.what;
        const bool comes = played.comes;
        const int was = options->height();
        QPointer<QWidget> row;
        std::vector<double> heights;
        std::vector<double> saveTops;
        std::vector<double> opacities;
        // The sheet's height on the frames where what comes is seen fading.
        std::vector<int> fadesAt;
        const auto findings = watchChange(*options, *executor, [&] { row = played.change(); }, [&] {
            heights.push_back(options->height());
            // The line of buttons is what glides.
            const DrawnPart save = drawnPart(*options->primaryButton()->parentWidget());
            saveTops.push_back(save.drawn.top());
            EXPECT_EQ(save.visible, save.drawn) << what << ": the sheet never cuts off its buttons";
            // One that goes leaves its picture fading where it stood.
            QWidget* fading = comes ? row.data() : leavingPicture(*options);
            if (!fading || !fading->isVisible()) return;
            opacities.push_back(drawnOpacity(*fading));
            // One that comes is seen only where the box's edge has passed what it shows.
            if (!comes || opacities.back() <= 0) return;
            const auto drawnAt = [](const QWidget& widget) {
                return QRect(app::LayoutMotion::drawnAt(widget).toPoint(), widget.size());
            };
            for (const QWidget* part : fading->findChildren<QWidget*>())
                if (part->isVisible())
                    EXPECT_TRUE(drawnAt(*fading->parentWidget()).contains(drawnAt(*part)))
                        << what << ": cut at the box's edge, frame " << heights.size();
            if (opacities.back() < 1) fadesAt.push_back(options->height());
        });
        EXPECT_EQ(findings, std::vector<std::string>{}) << what;
        EXPECT_TRUE(glidesAlong(heights)) << what << ::testing::PrintToString(heights);
        EXPECT_TRUE(glidesAlong(saveTops)) << what << ::testing::PrintToString(saveTops);
        EXPECT_EQ(options->height(), options->layout()->totalHeightForWidth(460)) << what;
        EXPECT_EQ(options->height() > was, comes) << what;
        ASSERT_GE(opacities.size(), 3U) << what;
        if (comes) {
            // Faded in while the sheet still grows.
            EXPECT_TRUE(std::any_of(fadesAt.begin(), fadesAt.end(), [&](int height) { return height < options->height(); }))
                << what << ::testing::PrintToString(fadesAt);
            EXPECT_EQ(opacities.back(), 1) << what;
        } else {
            // Seen from the frame of the change on; what goes leaves nothing at the end.
            EXPECT_GT(opacities.at(1), 0) << what;
            EXPECT_LT(opacities.at(1), 1) << what << ": it fades";
        }
        EXPECT_FALSE(leavingPicture(*options)) << what;
    }
    EXPECT_TRUE(options->losingText()->isVisibleTo(options));
}

// The warning a removal brings stands under "Add option", which glides up through its room as the
// row's room closes: it is not seen until that line has left it, then fades in whole to its place.
TEST_F(FieldsCardTest, TheWarningOfARemovalFadesInOnceAddOptionHasLeftItsRoom)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    const struct {
        const char* what;
        std::size_t index;
    } cases[] = {{"the middle option goes", 1}, {"the last option goes", 2}};
    for (const auto& played : cases) {
        SCOPED_TRACE(played.what);
        auto* options = openSizeOptions();
        ASSERT_TRUE(options);
        QWidget* add = options->findChild<QWidget*>(QStringLiteral("addOption"));
        QWidget* warning = options->losingText()->parentWidget();
        ASSERT_TRUE(add && warning);
        const auto drawnAt = [](const QWidget& widget) {
            return QRectF(app::LayoutMotion::drawnAt(widget), QSizeF(widget.size())).toAlignedRect();
        };
        int crossed = 0;
        std::vector<double> opacities;
        const auto findings = watchChange(
            *options, *executor, [&] { options->removeOption(options->input().options.options.at(played.index).id); },
            [&] {
                if (!warning->isVisible()) return;
                const double opacity = drawnOpacity(*warning);
                opacities.push_back(opacity);
                if (!drawnAt(*add).intersects(drawnAt(*warning))) return;
                ++crossed;
                EXPECT_EQ(opacity, 0) << "seen while Add option glides across it, frame " << opacities.size();
            });
        EXPECT_EQ(findings, std::vector<std::string>{});
        EXPECT_GT(crossed, 1) << "Add option glides through its room";
        ASSERT_FALSE(opacities.empty());
        EXPECT_TRUE(std::any_of(opacities.begin(), opacities.end(), [](double at) { return at > 0 && at < 1; }))
            << "it fades in";
        EXPECT_EQ(opacities.back(), 1);
        sheet->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// What goes is seen whole where it stood for as long as it is seen: the well does not close over the
// last option's row, nor over the only one, and the sheet's edge not over the options as the kind
// leaves Select; the room closes, the buttons gliding up, once it has faded.
TEST_F(FieldsCardTest, WhatGoesFadesWholeBeforeTheWellOrTheSheetClosesOverIt)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    struct Case {
        const char* what;
        std::function<app::FieldEditorSheet*()> open;
        // Makes the change; the box that framed what goes.
        std::function<QWidget*(app::FieldEditorSheet&)> change;
    };
    const auto removesLast = [](app::FieldEditorSheet& options) {
        QWidget* well = options.optionFields().back()->parentWidget()->parentWidget();
        options.removeOption(options.input().options.options.back().id);
        return well;
    };
    const std::vector<Case> cases{
        {"the last option goes", [&] { return openSizeOptions(); }, removesLast},
        {"the only option goes", [&] {
             auto* options = openSizeOptions();
             for (int going = 0; going < 2; ++going) {
                 options->removeOption(options->input().options.options.at(0).id);
                 stepMotions(*options, 1);
             }
             return options;
         }, removesLast},
        {"the kind leaves Select", [&] {
             auto* adding = openNewField(ProjectRole::lead);
             adding->chooseKind(TaskFieldKind::select);
             stepMotions(*adding, 1);
             return adding;
         }, [](app::FieldEditorSheet& adding) -> QWidget* {
             adding.chooseKind(TaskFieldKind::number);
             return &adding;
         }},
    };
    for (const Case& played : cases) {
        SCOPED_TRACE(played.what);
        app::FieldEditorSheet* shown = played.open();
        ASSERT_TRUE(shown);
        QWidget* frame = nullptr;
        int seen = 0;
        std::vector<double> saveTops;
        const auto findings = watchChange(*shown, *executor, [&] { frame = played.change(*shown); }, [&] {
            saveTops.push_back(drawnPart(*shown->primaryButton()->parentWidget()).drawn.top());
            QWidget* going = seenLeavingPicture(*shown);
            if (!going || !frame || drawnOpacity(*going) <= 0.05) return;
            ++seen;
            const QRect whole = drawnPart(*going).drawn;
            EXPECT_EQ(drawnRegion(*going), QRegion(whole)) << "cut while seen, frame " << saveTops.size();
            EXPECT_TRUE(drawnPart(*frame).visible.contains(whole))
                << "drawn down to " << whole.bottom() << " past the edge at " << drawnPart(*frame).visible.bottom()
                << ", frame " << saveTops.size();
        });
        EXPECT_EQ(findings, std::vector<std::string>{});
        EXPECT_GT(seen, 1) << "it is seen fading";
        EXPECT_TRUE(glidesAlong(saveTops)) << ::testing::PrintToString(saveTops);
        EXPECT_EQ(shown->height(), shown->layout()->totalHeightForWidth(460));
        EXPECT_FALSE(leavingPicture(*shown));
        sheet->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An option's former name comes as its field gives it room and goes as the field takes the room back,
// fading on the change's curve while the field's edge glides, whatever else the sheet shows.
TEST_F(FieldsCardTest, AnOptionsFormerNameFadesAsItsFieldMakesRoom)
{
    auto* options = openSizeOptions();
    ASSERT_TRUE(options);
    QLineEdit* medium = options->optionFields().at(1);
    auto* former = medium->parentWidget()->findChild<QLabel*>(QStringLiteral("formerOption"));
    ASSERT_TRUE(former);
    ASSERT_FALSE(former->isVisibleTo(options));
    const std::int64_t id = options->input().options.options.at(1).id;
    const int wide = medium->width();
    const struct {
        const char* what;
        QString name;
        bool noted;
    } cases[] = {{"renamed", QStringLiteral("Medium"), true}, {"named as it was again", QStringLiteral("M"), false}};
    for (const bool reduced : {false, true}) {
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        for (const auto& played : cases) {
            SCOPED_TRACE(played.what);
            SCOPED_TRACE(reduced);
            std::vector<double> widths;
            std::vector<double> opacities;
            const auto findings = watchChange(
                *options, *executor, [&] { options->renameOption(id, played.name); },
                [&] {
                    widths.push_back(medium->width());
                    QWidget* fading = played.noted ? static_cast<QWidget*>(former) : leavingPicture(*options);
                    if (fading && fading->isVisible()) opacities.push_back(drawnOpacity(*fading));
                },
                reduced);
            EXPECT_EQ(findings, std::vector<std::string>{});
            EXPECT_EQ(former->isVisibleTo(options), played.noted);
            if (played.noted) {
                EXPECT_EQ(former->text(), QStringLiteral("was M"));
                EXPECT_EQ(medium->width(), wide - 8 - former->width());
            } else {
                EXPECT_EQ(medium->width(), wide);
            }
            ASSERT_GE(opacities.size(), 3U);
            EXPECT_GT(opacities.at(1), 0);
            EXPECT_LT(opacities.at(1), 1) << "it fades";
            if (!reduced) EXPECT_TRUE(glidesAlong(widths)) << ::testing::PrintToString(widths);
            EXPECT_FALSE(leavingPicture(*options));
        }
    }
}

// An option row that glides to its new place draws its menu button on the way, as it does at rest.
TEST_F(FieldsCardTest, AnOptionMovingToItsNewPlaceKeepsItsMenuButtonDrawn)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    auto* options = openSizeOptions();
    ASSERT_TRUE(options);
    ASSERT_EQ(options->optionFields().size(), 3U);
    // Pixels of the button's ellipsis: unlike the row's ground at the button's corner.
    const auto inkIn = [](const QImage& picture, const QRect& area) {
        const QRect inside = area & picture.rect();
        if (inside.isEmpty()) return 0;
        const QColor ground = picture.pixelColor(inside.topLeft());
        int ink = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QColor at = picture.pixelColor(x, y);
                if (std::abs(at.red() - ground.red()) + std::abs(at.green() - ground.green()) +
                        std::abs(at.blue() - ground.blue()) > 60)
                    ++ink;
            }
        return ink;
    };
    const auto buttonOf = [](QWidget* row) { return row->findChild<app::AppearanceMenuButton*>(); };
    const auto drawnButton = [&](QWidget* row) {
        QWidget* button = buttonOf(row);
        return QRect(drawnPart(*row).drawn.topLeft() + button->pos(), button->size());
    };
    QWidget* first = options->optionFields().at(0)->parentWidget();
    ASSERT_TRUE(buttonOf(first));
    const int atRest = inkIn(options->window()->grab().toImage(), drawnButton(first));
    ASSERT_GT(atRest, 0);
    const auto id = options->input().options.options.at(0).id;
    int shifted = 0;
    const auto findings = watchChange(*options, *executor, [&] { options->moveOption(id, 1); }, [&] {
        const QImage picture = options->window()->grab().toImage();
        for (QLineEdit* field : options->optionFields()) {
            QWidget* row = field->parentWidget();
            if (app::motionLookOf(*row).offset.isNull()) continue;
            ++shifted;
            EXPECT_GT(inkIn(picture, drawnButton(row)), atRest / 2) << field->text().toStdString();
        }
    });
    EXPECT_EQ(findings, std::vector<std::string>{});
    EXPECT_GT(shifted, 0) << "the rows glide";
}

TEST_F(FieldsCardTest, ARowsMenuComesToFullOpacityOverTheHoverMotion)
{
    auto* fields = open(ProjectRole::lead);
    ASSERT_TRUE(fields);
    auto* row = fields->rows().at(0);
    auto* menu = dynamic_cast<app::AppearanceMenuButton*>(row->rowMenu()->parentWidget());
    ASSERT_TRUE(menu);
    const auto* opacity = menu;
    EXPECT_DOUBLE_EQ(opacity->inkOpacity(), 0.55);
    EXPECT_FALSE(row->nameField()->showsHoverOutline());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(row, &enter);
    EXPECT_EQ(runningDurations(*menu), std::vector<int>{120});
    EXPECT_TRUE(row->nameField()->showsHoverOutline()) << "the pointer anywhere on the row outlines its name";
    stepMotions(*menu, 0.5);
    EXPECT_GT(opacity->inkOpacity(), 0.55);
    EXPECT_LT(opacity->inkOpacity(), 1);
    stepMotions(*menu, 1);
    EXPECT_DOUBLE_EQ(opacity->inkOpacity(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    stepMotions(*menu, 1);
    EXPECT_DOUBLE_EQ(opacity->inkOpacity(), 0.55);
    EXPECT_FALSE(row->nameField()->showsHoverOutline());
}

TEST_F(FieldsCardTest, ReturnOnATakenNewNameRefusesItOnce)
{
    auto* sheetShown = openNewField(ProjectRole::lead);
    ASSERT_TRUE(sheetShown);
    QTest::keyClicks(sheetShown->nameField()->lineEdit(), QStringLiteral("size"));
    QTest::keyClick(sheetShown->nameField()->lineEdit(), Qt::Key_Return);
    run();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Another field has that name."});
    EXPECT_EQ(sent(HTTPMethod::post, "projects/17/fields"), 0U);
    EXPECT_EQ(editor(), sheetShown);
}

TEST_F(FieldsCardTest, EditingOptionsSendsTheListWithItsRenames)
{
    auto* fields = open(ProjectRole::lead);
    ASSERT_TRUE(fields);
    fields->rows().at(0)->rowMenu()->actions().at(0)->trigger();
    auto* options = editor();
    ASSERT_TRUE(options);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(options)->text(QAccessible::Name), "Options for Size");
    EXPECT_FALSE(options->nameField()) << "a field's name is changed in the card";
    options->primaryButton()->click();
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, "projects/17/fields/1"), 0U) << "nothing changed, nothing sent";
    EXPECT_FALSE(editor() && editor()->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    card()->rows().at(0)->rowMenu()->actions().at(0)->trigger();
    options = editor();
    ASSERT_TRUE(options);
    auto* medium = options->optionFields().at(1);
    medium->selectAll();
    QTest::keyClicks(medium, QStringLiteral("Medium"));
    options->removeOption(options->input().options.options.at(2).id);
    EXPECT_EQ(options->losingText()->text(), QStringLiteral("Tasks with L lose their value."));
    ASSERT_TRUE(options->losingSymbol());
    EXPECT_EQ(options->losingSymbol()->name(), "exclamationmark.circle");
    EXPECT_TRUE(options->losingSymbol()->isVisibleTo(options));
    options->save();
    run();
    const auto request = transport->heldRequest(HTTPMethod::patch, "projects/17/fields/1");
    ASSERT_TRUE(request);
    const auto body = boardCardsSent(*request, "field");
    EXPECT_EQ(body.value("options", json::array()), (json{"S", "Medium"}));
    EXPECT_EQ(body.value("renamed_options", json::object()), (json{{"M", "Medium"}}));
}

// The lines under the options come and change while the keyboard stays in a field or the menu it
// came from: each new thing they say is told once, and a line that goes says nothing.
TEST_F(FieldsCardTest, WhatTheOptionsLackOrCostIsToldAsItComes)
{
    std::vector<std::string> heard;
    app::ScopedAnnouncer announcer([&heard](QWidget*, const QString& text) { heard.push_back(text.toStdString()); });
    auto* adding = openNewField(ProjectRole::admin);
    ASSERT_TRUE(adding);
    adding->chooseKind(TaskFieldKind::select);
    EXPECT_EQ(heard, std::vector<std::string>{"A select field needs at least one option."});
    QTest::keyClicks(adding->optionFields().at(0), QStringLiteral("Low"));
    QTest::keyClick(adding->optionFields().at(0), Qt::Key_Return);
    QTest::keyClicks(adding->optionFields().at(1), QStringLiteral("low"));
    QTest::keyClicks(adding->optionFields().at(1), QStringLiteral("e"));
    QTest::keyClick(adding->optionFields().at(1), Qt::Key_Backspace);
    EXPECT_EQ(heard, (std::vector<std::string>{"A select field needs at least one option.",
                                               "Two options have the same name.", "Two options have the same name."}))
        << "told as it comes back, not on each key while it stands";
    adding->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    heard.clear();
    card()->rows().at(0)->rowMenu()->actions().at(0)->trigger();
    auto* options = editor();
    ASSERT_TRUE(options);
    QApplication::processEvents();
    EXPECT_EQ(heard, std::vector<std::string>{}) << "a sheet that opens with nothing lacking says nothing more";
    options->removeOption(options->input().options.options.at(2).id);
    options->removeOption(options->input().options.options.at(1).id);
    EXPECT_EQ(heard, (std::vector<std::string>{"Tasks with L lose their value.", "Tasks with M or L lose their value."}));
}

// A line that goes takes its words back from the window's announcement, the keyboard still in the
// option: what the draft lacked is no longer heard once the screen no longer says it.
TEST_F(FieldsCardTest, WhatTheOptionsNoLongerLackIsNoLongerTold)
{
    auto* adding = openNewField(ProjectRole::admin);
    ASSERT_TRUE(adding);
    adding->chooseKind(TaskFieldKind::select);
    QTest::keyClicks(adding->optionFields().at(0), QStringLiteral("Low"));
    QTest::keyClick(adding->optionFields().at(0), Qt::Key_Return);
    QTest::keyClicks(adding->optionFields().at(1), QStringLiteral("low"));
    auto* told = adding->window()->findChild<QLabel*>("kestroveAnnouncements");
    ASSERT_NE(told, nullptr);
    ASSERT_TRUE(told->isVisible());
    EXPECT_EQ(told->accessibleName(), QStringLiteral("Two options have the same name."));

    QTest::keyClicks(adding->optionFields().at(1), QStringLiteral("er"));
    EXPECT_FALSE(adding->problemText() && adding->problemText()->isVisibleTo(adding));
    EXPECT_FALSE(told->isVisible()) << "the window still tells a problem the options no longer have";
}

// A problem the options no longer have fades out with its words where it stood, with Reduce Motion
// or without, instead of going at once.
TEST_F(FieldsCardTest, AProblemTheOptionsNoLongerHaveFadesWithItsWords)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "full motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto* adding = openNewField(ProjectRole::admin);
        ASSERT_TRUE(adding);
        adding->chooseKind(TaskFieldKind::select);
        stepMotions(*adding, 1);
        ASSERT_TRUE(adding->problemText()->isVisibleTo(adding));
        int seen = 0;
        int blank = 0;
        const auto findings = watchChange(
            *adding, *executor, [&] { adding->renameOption(adding->input().options.options.at(0).id, QStringLiteral("Low")); },
            [&] {
                auto* going = qobject_cast<QLabel*>(seenLeavingPicture(*adding));
                if (!going || drawnOpacity(*going) <= 0.05) return;
                ++seen;
                const QImage drawn = going->pixmap().toImage();
                bool ink = false;
                for (int y = 0; y < drawn.height() && !ink; ++y)
                    for (int x = 0; x < drawn.width() && !ink; ++x) ink = qAlpha(drawn.pixel(x, y)) > 0;
                if (!ink) ++blank;
            },
            reduced);
        EXPECT_EQ(findings, std::vector<std::string>{});
        EXPECT_GT(seen, 1) << "the problem is seen fading";
        EXPECT_EQ(blank, 0) << "frames its picture was drawn without its words";
        EXPECT_FALSE(adding->problemText()->isVisibleTo(adding));
        sheet->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Add field pressed from the keyboard waits with the keyboard on it; a failed save leaves it there.
TEST_F(FieldsCardTest, SavePressedFromTheKeyboardKeepsTheKeyboardWhileItGoes)
{
    auto* adding = openNewField(ProjectRole::admin);
    ASSERT_TRUE(adding);
    QTest::keyClicks(adding->nameField()->lineEdit(), QStringLiteral("Effort"));
    ASSERT_TRUE(pressWithKeyboard(*adding->primaryButton()));
    run();
    EXPECT_EQ(QApplication::focusWidget(), adding->primaryButton());
    EXPECT_FALSE(app::looksEnabled(*adding->primaryButton()));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects/17/fields", 422,
                                   R"({"error":{"code":"invalid","message":"Fields are locked."}})"));
    run();
    ASSERT_EQ(editor(), adding);
    EXPECT_EQ(QApplication::focusWidget(), adding->primaryButton());
    EXPECT_TRUE(app::looksEnabled(*adding->primaryButton()));
}

// The counts come once the Project's Tasks are loaded: each row's count fades in as its summary
// glides aside to make room, and nothing else in the row jumps; under Reduce Motion the count fades
// in and the summary takes its place at once.
class FieldsCardCountsTest : public FieldsCardTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FieldsCardCountsTest, ACountThatArrivesFadesInAsTheSummaryMakesRoom)
{
    const bool reduced = GetParam();
    app::ManualReduceMotion reduce(reduced, QApplication::instance());
    auto* fields = open(ProjectRole::lead);
    ASSERT_TRUE(fields);
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    app::FieldRow* row = fields->rows().at(1);
    ASSERT_FALSE(row->countText()->isVisibleTo(row));
    const QLabel* summary = nullptr;
    for (const auto* label : row->findChildren<QLabel*>())
        if (label->text() == app::qt(Copy::Fields::kindSummary(row->field()))) summary = label;
    ASSERT_TRUE(summary);
    std::vector<double> places, opacities;
    const auto found = watchChange(
        *sheet, *executor,
        [&] {
            while (transport->respond(HTTPMethod::get, "projects/17/tasks", 200, R"({"tasks":[]})")) run();
            run();
        },
        [&] {
            places.push_back(app::LayoutMotion::drawnAt(*summary).x());
            opacities.push_back(row->countText()->isVisible() ? drawnOpacity(*row->countText()) : 0);
        },
        reduced);
    EXPECT_EQ(found, std::vector<std::string>{});
    EXPECT_LT(places.back(), places.front() - 10) << "the summary makes room for the count";
    EXPECT_EQ(glidesAlong(places), !reduced);
    EXPECT_TRUE(std::any_of(opacities.begin(), opacities.end(), [](double at) { return at > 0 && at < 1; }))
        << "the count is seen whole at once";
    EXPECT_EQ(opacities.back(), 1);
}

INSTANTIATE_TEST_SUITE_P(ReduceMotion, FieldsCardCountsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Reduced") : std::string("Full");
                         });

TEST_F(FieldsCardTest, ANameBeingTypedStaysInItsRowWhenTheCountsArrive)
{
    auto* fields = open(ProjectRole::lead);
    ASSERT_TRUE(fields);
    app::FieldRow* row = fields->rows().at(1);
    EXPECT_FALSE(row->countText() && row->countText()->isVisibleTo(row)) << "no count before the Tasks are loaded";
    auto* name = row->nameField()->lineEdit();
    QApplication::setActiveWindow(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    name->setFocus();
    name->setText(QStringLiteral("Effo"));
    // The card's own reload of the complete Tasks answers while the name is being typed.
    while (transport->respond(HTTPMethod::get, "projects/17/tasks", 200, R"({"tasks":[]})")) run();
    run();
    ASSERT_EQ(card()->rows().at(1), row) << "the row is kept";
    ASSERT_TRUE(row->countText());
    EXPECT_TRUE(row->countText()->isVisibleTo(row));
    EXPECT_EQ(row->countText()->text(), QStringLiteral("0"));
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(name->text(), QStringLiteral("Effo"));
    EXPECT_EQ(sent(HTTPMethod::patch, "projects/17/fields/2"), 0U) << "nothing is sent half-typed";
}

// The first field's box comes in as the empty row fades, and the last field's goes the same way:
// the card's room follows on the list's curve rather than jumping.
TEST_F(FieldsCardTest, TheFirstFieldAndTheLastOneSwapTheEmptyRowOnTheCurve)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    openBoard(ProjectRole::lead, {boardCardsLabel(1, "Bug", RouteColour::red)}, {});
    auto* fields = card();
    ASSERT_TRUE(fields);
    app::setMotionExecutor(*sheet, executor);
    const auto size = boardCardsField(1, "Size", TaskFieldKind::number);
    const std::vector<std::pair<const char*, std::vector<TaskField>>> cases{{"the first comes", {size}},
                                                                            {"the last goes", {}}};
    for (const auto& [what, list] : cases) {
        std::vector<double> heights;
        const auto findings = watchChange(*sheet, *executor, [&, &list = list] { fields->setFields(list, {}, true); },
                                          [&] { heights.push_back(fields->height()); });
        EXPECT_EQ(findings, std::vector<std::string>{}) << what;
        EXPECT_TRUE(glidesAlong(heights)) << what << ::testing::PrintToString(heights);
        EXPECT_EQ(fields->rows().size(), list.size()) << what;
    }
}

// A field that goes fades inside its well, cut at the well's edge as it closes, never over what
// glides up below the card.
TEST_F(FieldsCardTest, AFieldThatGoesFadesInsideItsWell)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "full motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        openBoard(ProjectRole::lead, {boardCardsLabel(1, "Bug", RouteColour::red)},
                  {boardCardsField(1, "Size", TaskFieldKind::select, {"S", "M", "L"}),
                   boardCardsField(2, "Estimate", TaskFieldKind::number), boardCardsField(3, "Due", TaskFieldKind::date)});
        auto* fields = card();
        ASSERT_TRUE(fields);
        app::setMotionExecutor(*sheet, executor);
        QWidget* well = fields->rows().front()->parentWidget();
        const auto size = boardCardsField(1, "Size", TaskFieldKind::select, {"S", "M", "L"});
        const auto estimate = boardCardsField(2, "Estimate", TaskFieldKind::number);
        int pictured = 0;
        int outside = 0;
        const auto seen = [&] {
            const QRect inWell(well->mapTo(well->window(), QPoint(0, 0)), well->size());
            // What goes: the row itself, fading, or its picture.
            QList<QWidget*> going = sheet->findChildren<QWidget*>(QStringLiteral("leavingPicture"));
            for (QWidget* row : sheet->findChildren<QWidget*>(QStringLiteral("fieldRow")))
                if (!std::ranges::count(fields->rows(), row)) going.push_back(row);
            for (QWidget* picture : going) {
                if (!picture->isVisible() || app::motionLookOf(*picture).opacity <= 0) continue;
                ++pictured;
                if (!drawnRegion(*picture).subtracted(QRegion(inWell)).isEmpty()) ++outside;
            }
        };
        EXPECT_EQ(watchChange(*sheet, *executor, [&] { fields->setFields({size, estimate}, {}, true); }, seen, reduced),
                  std::vector<std::string>{});
        EXPECT_GT(pictured, 0);
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(fields->rows().size(), 2u);
        sheet->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FieldsCardTest, AMemberSeesNamesWithoutControls)
{
    auto* fields = open(ProjectRole::member);
    ASSERT_TRUE(fields);
    EXPECT_FALSE(fields->addButton()->isVisibleTo(sheet));
    for (auto* row : fields->rows()) {
        EXPECT_FALSE(row->nameField());
        EXPECT_FALSE(row->rowMenu());
    }
}

// Who may edit changing keeps every row, which takes its name field and menu, or its plain name, in
// place; the keyboard on a control that goes moves on past the rows, where the box was made again.
TEST_F(FieldsCardTest, AChangeOfWhoMayEditKeepsTheRowsAndTheKeyboardInTheSheet)
{
    auto* fields = open(ProjectRole::lead);
    ASSERT_TRUE(fields);
    QCoreApplication::processEvents();
    const auto listed = fields->fields();
    const auto before = fields->rows();
    const std::vector<QPointer<app::FieldRow>> rows(before.begin(), before.end());
    for (const bool mayEdit : {false, true}) {
        SCOPED_TRACE(mayEdit ? "may edit again" : "may no longer edit");
        if (!mayEdit) {
            fields->rows()[0]->nameField()->lineEdit()->setFocus();
            ASSERT_TRUE(fields->rows()[0]->nameField()->lineEdit()->hasFocus());
        }
        EXPECT_EQ(watchChange(*sheet, *executor, [&] { fields->setFields(listed, {}, mayEdit); }),
                  std::vector<std::string>{});
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(fields->rows().size(), rows.size());
        for (std::size_t at = 0; at < rows.size(); ++at) {
            EXPECT_EQ(fields->rows()[at], rows[at].data()) << "row " << at << " is kept";
            EXPECT_EQ(fields->rows()[at]->nameField() != nullptr, mayEdit);
            EXPECT_EQ(fields->rows()[at]->rowMenu() != nullptr, mayEdit);
            const auto* name = fields->rows()[at]->findChild<QWidget*>(QStringLiteral("fieldName"));
            ASSERT_NE(name, nullptr);
            EXPECT_TRUE(name->isVisible()) << "the name shows, as a field or as text";
        }
        EXPECT_EQ(fields->addButton()->isVisibleTo(sheet), mayEdit);
        if (!mayEdit) {
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr) << "the keyboard stays in the sheet";
            EXPECT_TRUE(focused->isVisible());
            EXPECT_FALSE(std::ranges::any_of(fields->rows(), [&](QWidget* row) { return row->isAncestorOf(focused); }));
        }
    }
}

// The first change of kind after the sheet opens fades the caption's old words out as they were
// drawn, both their lines, while the options come in below (under Reduce Motion too).
TEST_F(FieldsCardTest, TheCaptionsOldWordsFadeAsTheyWereDrawn)
{
    using namespace std::chrono_literals;
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "moving");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        AnimationClock animations{*executor};
        auto* shown = openNewField(ProjectRole::admin);
        ASSERT_TRUE(shown);
        QLabel* caption = shown->kindCaption();
        const QRect drawn(caption->mapTo(shown, QPoint()), caption->size());
        const QImage wasDrawn = shown->grab(drawn).toImage();
        shown->chooseKind(TaskFieldKind::select);
        const QWidget* words = app::fadingTextOf(*caption);
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(words->height(), drawn.height()) << "the picture holds both lines";
        playFrame(*executor, animations, 16ms);
        // The second line, "once it exists.", in the first frame: the old words nearly whole.
        const QImage first = shown->grab(drawn).toImage();
        int darker = 0;
        int inked = 0;
        for (int y = drawn.height() / 2; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const int was = qGray(wasDrawn.pixel(x, y));
                inked += was < 160;
                darker += was < 160 && qGray(first.pixel(x, y)) < 200;
            }
        EXPECT_GT(inked, 0);
        EXPECT_GT(darker, inked / 2);
        for (int frame = 0; frame < 30; ++frame) playFrame(*executor, animations, 16ms);
        shown->reject();
        sheet->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A label, the new-label row or a field that comes at the bottom of its card's box is never seen cut
// in strips at the box's growing edge: it waits unseen until the edge has passed what it shows, then
// fades in whole (under Reduce Motion the box takes its room at once and it only fades).
TEST_F(FieldsCardTest, ALabelOrFieldThatComesIsSeenWholeInsideItsBoxsGrowingEdge)
{
    const auto size = boardCardsField(1, "Size", TaskFieldKind::select, {"S", "M", "L"});
    const auto estimate = boardCardsField(2, "Estimate", TaskFieldKind::number);
    const auto bug = boardCardsLabel(1, "Bug", RouteColour::red);
    const auto chore = boardCardsLabel(2, "Chore", RouteColour::blue);
    const struct {
        const char* what;
        std::function<void()> change;
        std::function<std::vector<QWidget*>()> rows;
    } cases[] = {
        {"a label comes",
         [&] { board()->labelsCard()->setLabels({bug, chore, boardCardsLabel(3, "Idea", RouteColour::purple)}, {}, true); },
         [&] {
             const auto rows = board()->labelsCard()->rows();
             return std::vector<QWidget*>(rows.begin(), rows.end());
         }},
        {"the new-label row opens", [&] { board()->labelsCard()->startAdding(); },
         [&] {
             QWidget* row = board()->labelsCard()->newLabelRow();
             return row->isVisibleTo(row->parentWidget()) ? std::vector<QWidget*>{row} : std::vector<QWidget*>{};
         }},
        {"a field comes",
         [&] { card()->setFields({size, estimate, boardCardsField(3, "Due", TaskFieldKind::date)}, {}, true); },
         [&] {
             const auto rows = card()->rows();
             return std::vector<QWidget*>(rows.begin(), rows.end());
         }},
    };
    for (const bool reduced : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (reduced ? ", reduce motion" : ", full motion"));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            openBoard(ProjectRole::lead, {bug, chore}, {size, estimate});
            ASSERT_TRUE(board());
            app::setMotionExecutor(*sheet, executor);
            const auto before = c.rows();
            QPointer<QWidget> coming;
            int seen = 0;
            const auto findings = watchChange(*sheet, *executor, c.change, [&] {
                const auto rows = c.rows();
                if (!coming && rows.size() > before.size()) coming = rows.back();
                if (!coming || drawnOpacity(*coming) <= 0) return;
                ++seen;
                EXPECT_EQ(partsCutAtEdge(*coming, *coming->parentWidget()), std::vector<std::string>{})
                    << "frame " << seen;
            }, reduced);
            EXPECT_EQ(findings, std::vector<std::string>{});
            ASSERT_TRUE(coming);
            EXPECT_GT(seen, 1) << "it is seen fading in";
            EXPECT_EQ(drawnOpacity(*coming), 1);
            sheet->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

} // namespace
} // namespace kestrove::test
