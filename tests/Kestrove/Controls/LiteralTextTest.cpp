/*
 * Runs markup-laden text through several ways of building a label and through the tooltip path,
 * and checks that the result reads as the very characters put in. A table pairs each label kind
 * with a factory, so one test crosses all kinds with all texts and judges the labels by the
 * support header's helpers. For tooltips, the converted string is checked on its own first; then a
 * help event sent to a shown widget must bring up that same string.
 */
#include "Kestrove/Controls/LiteralText.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Decisions/DecisionCard.h"
#include "Kestrove/Knowledge/MarkdownBlocks.h"
#include "Kestrove/Knowledge/ReadingText.h"
#include "Kestrove/Knowledge/SnippetText.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Controls/LiteralTextSupport.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

namespace P = Tokens::Palette;

// A label of each of the app's kinds, given a text from outside.
struct LabelKind {
    // Shown in failure traces, and compared with "snippet" to choose the expected text, so
    // renaming that entry means changing the test too.
    const char* name;
    std::function<std::unique_ptr<QLabel>(const QString&)> make;
};

// The table holds factories only: no widget exists until `make` is called, and each call hands the
// caller a fresh label to own.
const std::vector<LabelKind>& labelKinds()
{
    static const std::vector<LabelKind> kinds{
        {"themed label", [](const QString& text) { return std::make_unique<app::ThemedLabel>(text, P::text1); }},
        {"themed label, text set later",
         [](const QString& text) {
             // Built empty and filled afterwards, so `setText` is tested apart from the
             // constructor.
             auto label = std::make_unique<app::ThemedLabel>(QString(), P::text1);
             label->setText(text);
             return label;
         }},
        {"sheet label",
         [](const QString& text) {
             return std::unique_ptr<QLabel>(
                 app::sheetLabel(text.toStdString(), "sheet", app::systemFont(13), P::text1, nullptr, true));
         }},
        {"reading text",
         [](const QString& text) {
             return std::make_unique<app::ReadingText>(text.toStdString(), app::systemFont(13), P::text1, 4);
         }},
        {"line-spaced text",
         [](const QString& text) {
             auto label = std::make_unique<QLabel>();
             app::setLineSpacedText(*label, text.toStdString(), 3);
             return label;
         }},
        {"snippet",
         [](const QString& text) {
             auto label = std::make_unique<QLabel>();
             // With the format fixed, `shownCharacters` always parses the label as HTML. The text
             // `&lt;` therefore has to be stored as `&amp;lt;` to read back as itself.
             label->setTextFormat(Qt::RichText);
             // The text goes in once with each flag value, so both sorts of run are covered and
             // the expected text is doubled.
             label->setText(app::snippetRichText({{text.toStdString(), false}, {text.toStdString(), true}},
                                                 QColor(Qt::black), QColor(Qt::red)));
             return label;
         }},
        {"markdown line",
         [](const QString& text) {
             auto label = std::make_unique<QLabel>();
             label->setTextFormat(Qt::RichText);
             label->setText(QString::fromStdString(app::markdownInlineHTML(text.toStdString(), "Mono")));
             return label;
         }},
    };
    return kinds;
}

TEST(LiteralText, EveryLabelKindShowsMarkupLadenTextAsItsCharacters)
{
    for (const auto& kind : labelKinds()) {
        for (const QString& text : markupLadenTexts()) {
            SCOPED_TRACE(std::string(kind.name) + " / " + text.toStdString());
            const auto label = kind.make(text);
            const QString shown = shownCharacters(*label);
            // A snippet shows its runs one after another.
            const QString expected = QString(kind.name) == QLatin1String("snippet") ? text + text : text;
            EXPECT_EQ(shown, expected);
            if (readsAsRichText(*label)) {
                EXPECT_FALSE(drawsImage(label->text()));
            }
        }
    }
}

TEST(LiteralText, ATooltipReadsAsRichTextThatShowsExactlyItsCharacters)
{
    // HTML folds repeated blanks and line breaks into one space, so a tip that only escaped its
    // markup would fail on the added text.
    for (const QString& text : markupLadenTexts() + QStringList{QStringLiteral("two  blanks\nand a line"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        const QString tip = app::literalToolTip(text);
        if (text.isEmpty()) {
            EXPECT_TRUE(tip.isEmpty()) << "no tooltip shows";
            continue;
        }
        // Qt takes the tip as rich text, so nothing in it is guessed at.
        EXPECT_TRUE(Qt::mightBeRichText(tip));
        QTextDocument document;
        document.setHtml(tip);
        // `toPlainText` gives non-breaking spaces back as ordinary ones and line separators as
        // `\n`, so either way of keeping the blanks passes.
        EXPECT_EQ(document.toPlainText(), text);
        EXPECT_FALSE(drawsImage(tip));
    }
}

TEST(LiteralText, AWidgetsTooltipIsShownLiterallyAndAWidgetWithoutOneIsLeftAlone)
{
    app::showToolTipsLiterally(*QCoreApplication::instance());
    app::showToolTipsLiterally(*QCoreApplication::instance());
    EXPECT_EQ(QCoreApplication::instance()->findChildren<QObject*>(QStringLiteral("literalToolTips")).size(), 1)
        << "installed once";

    QWidget window;
    window.resize(200, 100);
    auto* named = new QWidget(&window);
    named->setGeometry(0, 0, 100, 100);
    const QString name = QStringLiteral("<img src=\"file:///etc/hostname\"> Ana");
    named->setToolTip(name);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Sent by hand, so the test needs neither the real pointer nor the hover delay.
    QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), named->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(named, &help);
    EXPECT_EQ(QToolTip::text(), app::literalToolTip(name));
    EXPECT_EQ(named->toolTip(), name) << "the widget keeps its plain text";
    // The tooltip is shared by the whole application, so it is not left up for the next test.
    QToolTip::hideText();
}

} // namespace
} // namespace kestrove::test
