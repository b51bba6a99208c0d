#pragma once

// What the screen galleries share: the sample workspace in screenshot mode, pictures saved for
// scripts/screenshots, and a canvas to lay a view on.

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibilityAudit.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEnterEvent>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrove::test {

// Saves `picture` as <folder>/<fileName> when screenshots are asked for. Whatever is shown then is
// audited for what it tells assistive technologies.
inline void saveGalleryPicture(const QImage& picture, const QString& fileName)
{
    EXPECT_FALSE(picture.isNull()) << fileName.toStdString();
    auditShownScreens(fileName);
    const QString folder = qEnvironmentVariable("KESTROVE_SCREENSHOTS_DIR");
    if (folder.isEmpty()) return;
    const QString file = folder + QStringLiteral("/") + fileName;
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
}

// Stages what `view` shows, once its motions have played for `settle` ms, as the screen
// `fileName`: audited in every run, its picture saved when asked for, so that what the audit finds
// does not depend on whether pictures are wanted.
inline void stageGalleryScreen(QWidget& view, const QString& fileName, int settle)
{
    QTest::qWait(settle);
    saveGalleryPicture(view.grab().toImage(), fileName);
}

// Saves `picture` as <prefix><name>-<appearance>.png.
inline void saveGalleryShot(const QImage& picture, const QString& prefix, const QString& name, Appearance appearance)
{
    saveGalleryPicture(picture, prefix + name + QStringLiteral("-") + QString::fromUtf8(rawValue(appearance).data()) +
                                    QStringLiteral(".png"));
}

// Whether a shown window still plays a motion that ends: a fade, a glide, a leaving picture.
inline bool galleryMotionRuns()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        for (const auto* animation : window->findChildren<QAbstractAnimation*>())
            if (animation->state() == QAbstractAnimation::Running && !animation->group() &&
                animation->totalDuration() >= 0)
                return true;
    }
    return false;
}

// Runs the executor, lets the event loop play the views' real-time fades, and runs it again. On a
// loaded machine the animations' frames come late, so it waits on to the end of the motions the
// views started (a looping one never ends and is not waited on).
inline void settleGallery(ManualExecutor& executor, int milliseconds = 400)
{
    executor.runUntilIdle();
    QTest::qWait(milliseconds);
    const QDeadlineTimer patience(5000);
    while (galleryMotionRuns() && !patience.hasExpired()) QTest::qWait(16);
    executor.runUntilIdle();
}

// Lets the shown view settle, then gives it the whole height it asks for at its width, which may be
// more than a window is given at first.
inline void fitGalleryHeight(QWidget& shown, ManualExecutor& executor)
{
    settleGallery(executor, 50);
    const int width = shown.width();
    shown.resize(width, shown.hasHeightForWidth() ? shown.heightForWidth(width) : shown.sizeHint().height());
    // Laid out and drawn at that height before anything is staged on it: the new height is no
    // frame of a motion staged next.
    settleGallery(executor, 0);
}

// The pointer enters `widget`, as for its hovered look.
inline void hoverInGallery(QWidget& widget)
{
    QEnterEvent enter(QPointF(6, 6), QPointF(6, 6), widget.mapToGlobal(QPointF(6, 6)));
    QApplication::sendEvent(&widget, &enter);
}

// A small muted caption naming what a gallery shows below it.
inline app::ThemedLabel* galleryCaption(const char* text, QWidget* parent)
{
    auto* label = new app::ThemedLabel(QString::fromUtf8(text), Tokens::Palette::text3, parent);
    label->setFont(app::systemFont(11, QFont::DemiBold));
    // It names the sample for the picture, not for a screen reader: the audit hears the views alone.
    app::AccessibleActions::on(*label).hidden();
    return label;
}

// Shows `widget` in `appearance` on the page's canvas colour. The appearance is the app's while the
// widget stands, as the app applies its own: a palette set on the widget reaches none of the views
// made under it later (Qt gives a new child only the application's), and a view that fills itself
// from its palette would show the light canvas in a dark picture.
inline void paintGalleryCanvas(QWidget& widget, Appearance appearance)
{
    app::forceAppearance(widget, appearance);
    const QPalette before = QApplication::palette();
    app::applyAppearance(appearance == Appearance::dark ? app::AppearancePreference::dark
                                                        : app::AppearancePreference::light);
    QObject::connect(&widget, &QObject::destroyed, [before] { QApplication::setPalette(before); });
    widget.setAutoFillBackground(true);
    QPalette shown = widget.palette();
    shown.setColor(QPalette::Window, app::resolve(Tokens::Palette::canvas, widget));
    widget.setPalette(shown);
}

// A frame laid out as the workspace's detail column: the page's toolbar over the page, on the
// canvas of `appearance`. Add the page to `column` with stretch 1.
struct GalleryColumn {
    QVBoxLayout* column = nullptr;
    QToolBar* toolbar = nullptr;
};
inline GalleryColumn galleryColumnWithToolbar(QWidget& frame, Appearance appearance)
{
    paintGalleryCanvas(frame, appearance);
    auto* column = new QVBoxLayout(&frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* toolbar = new QToolBar(&frame);
    toolbar->setIconSize(QSize(16, 16));
    toolbar->setContentsMargins(12, 6, 16, 0);
    toolbar->setStyleSheet(QStringLiteral("QToolBar { border: 0; background: transparent; spacing: 6px; }"));
    column->addWidget(toolbar);
    return {column, toolbar};
}

// Views on a virtual clock, without a workspace; a Qt warning fails the test.
class ManualClockViewTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    QtMessageGuard qtMessages;

    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }
};

// An app model for a gallery; a Qt warning fails the test.
class AppGalleryTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;

    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }
    void settle(int milliseconds = 400) { settleGallery(*executor, milliseconds); }
};

// The sample workspace in screenshot mode with Project 1 loaded.
class SampleGalleryTest : public AppGalleryTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        // Screenshot mode: views show their arrivals at once.
        defaults->setText(app::AppModel::screenshotsKey, "/tmp/kestrove-shots");
        start(model->enterSampleData(false));
        run();
        ASSERT_TRUE(model->store());
        start(model->store()->loadProject(1));
        run();
    }
};

} // namespace kestrove::test
