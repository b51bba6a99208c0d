#include "Kestrove/Look/ControlText.h"

#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Design/Tokens.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace kestrove::app {
namespace {

void setLeastWidth(QLabel& label, int width)
{
    const QString text = label.text();
    label.setMinimumWidth(width);
    label.setText(QString());
    label.setText(text);
}

// A kept measure must be QLabel's own for the label as it is now: each change below alters one
// thing a label's size depends on, and a key that left it out answers with the size before.
TEST(MeasuredLabel, KeptSizesAreQLabelsOwnAfterEveryChangeOfWhatTheyDependOn)
{
    const QString sentence = QStringLiteral("Pushes from this computer don't reach Kestrove yet: "
                                            "record them once and the board follows every push.");
    const struct Step {
        const char* change;
        std::function<void(QLabel&)> apply;
    } steps[] = {
        {"a plain line", [](QLabel&) {}},
        // QLabel measures again only for a new text: the same one is set again.
        {"a least width", [](QLabel& label) { setLeastWidth(label, 900); }},
        {"no least width again", [](QLabel& label) { setLeastWidth(label, 0); }},
        {"word wrap", [](QLabel& label) { label.setWordWrap(true); }},
        {"another text", [&](QLabel& label) { label.setText(sentence + QStringLiteral(" Once more.")); }},
        {"a larger face", [](QLabel& label) { label.setFont(systemFont(20)); }},
        {"a bold face", [](QLabel& label) { label.setFont(systemFont(20, QFont::Bold)); }},
        {"letter spacing", [](QLabel& label) { label.setFont(spacedBrandFont(BrandFace::medium, 20, 2.4)); }},
        {"margins", [](QLabel& label) { label.setContentsMargins(6, 3, 18, 9); }},
        {"indent", [](QLabel& label) { label.setIndent(14); }},
        {"margin", [](QLabel& label) { label.setMargin(5); }},
        {"selectable", [](QLabel& label) { label.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
        {"rich text", [&](QLabel& label) {
             label.setTextFormat(Qt::RichText);
             label.setText(QStringLiteral("Sketch 1&nbsp;&nbsp;<span style=\"color:#888\">%1</span>").arg(sentence));
         }},
        {"no wrap again", [](QLabel& label) { label.setWordWrap(false); }},
        {"right to left", [](QLabel& label) { label.setLayoutDirection(Qt::RightToLeft); }},
        {"empty", [](QLabel& label) { label.setText(QString()); }},
    };
    // Twice over: the second round answers from what the first kept, for new labels too.
    for (int round = 0; round < 2; ++round) {
        MeasuredLabel measured(sentence);
        QLabel plain(sentence);
        for (QLabel* label : {static_cast<QLabel*>(&measured), &plain}) {
            label->setTextFormat(Qt::PlainText);
            label->setFont(systemFont(13));
        }
        for (const auto& step : steps) {
            step.apply(measured);
            step.apply(plain);
            SCOPED_TRACE(std::string(step.change) + ", round " + std::to_string(round));
            EXPECT_EQ(measured.sizeHint(), plain.sizeHint());
            EXPECT_EQ(measured.minimumSizeHint(), plain.minimumSizeHint());
            for (const int width : {0, 90, 240, 620})
                EXPECT_EQ(measured.heightForWidth(width), plain.heightForWidth(width)) << width;
        }
    }
}

// A kept cut text must be the font metrics' own for the text, face, width and side cut now.
TEST(ElidedText, KeptCutsAreTheFontMetricsOwnForEachTextFaceWidthAndSide)
{
    QWidget widget;
    const QString name = QStringLiteral("Quarterly planning for the northern warehouse move");
    const struct Case {
        const char* what;
        QFont font;
        QString text;
        Qt::TextElideMode mode;
        int width;
    } cases[] = {
        {"wide enough", systemFont(13), name, Qt::ElideRight, 2000},
        {"narrow", systemFont(13), name, Qt::ElideRight, 120},
        {"narrower", systemFont(13), name, Qt::ElideRight, 60},
        {"cut in the middle", systemFont(13), name, Qt::ElideMiddle, 120},
        {"cut at the start", systemFont(13), name, Qt::ElideLeft, 120},
        {"a bold face", systemFont(13, QFont::Bold), name, Qt::ElideRight, 120},
        {"a larger face", systemFont(20), name, Qt::ElideRight, 120},
        {"another text", systemFont(13), name + QStringLiteral(" and back"), Qt::ElideRight, 120},
        {"no room", systemFont(13), name, Qt::ElideRight, 0},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", round " << round);
            widget.setFont(c.font);
            EXPECT_EQ(elidedText(widget, c.text, c.mode, c.width), widget.fontMetrics().elidedText(c.text, c.mode, c.width));
            // A fractional width is cut at itself, not at a width near it kept before.
            for (double width = c.width; width < c.width + 2; width += 0.25)
                EXPECT_EQ(elidedText(c.font, c.text, c.mode, width), QFontMetricsF(c.font).elidedText(c.text, c.mode, width))
                    << width;
        }
}

// A measure's key names the font it was measured in: fonts that differ in one thing each, more of
// them than the keys kept for fonts, each keyed by its own key, the second time round as the first.
TEST(TextMeasureKey, EachFontIsKeyedByItsOwnKeyWhateverWasKeyedBefore)
{
    std::vector<QFont> fonts;
    const QFont base = systemFont(13);
    const std::vector<std::function<void(QFont&)>> changes = {
        [](QFont&) {},
        [](QFont& font) { font.setPointSizeF(font.pointSizeF() + 0.01); },
        [](QFont& font) { font.setPointSizeF(font.pointSizeF() * 2); },
        [](QFont& font) { font.setWeight(QFont::Bold); },
        [](QFont& font) { font.setItalic(true); },
        [](QFont& font) { font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5); },
        [](QFont& font) { font.setStretch(QFont::Condensed); },
        [](QFont& font) { font.setCapitalization(QFont::AllUppercase); },
        [](QFont& font) { font.setUnderline(true); },
        [](QFont& font) { font.setFamily(appFamily(true)); },
    };
    for (const auto& change : changes) {
        QFont font = base;
        change(font);
        fonts.push_back(font);
    }
    const QString text = QStringLiteral("Ship the release");
    for (int round = 0; round < 2; ++round)
        for (std::size_t index = 0; index < fonts.size(); ++index) {
            SCOPED_TRACE(testing::Message() << "font " << index << ", round " << round);
            EXPECT_EQ(textMeasureKey(fonts[index], text, {7}),
                      fonts[index].key() + QChar(0) + QStringLiteral("7") + QChar(0) + text);
        }
    // The same font changed in place is keyed as it is now.
    QFont changed = base;
    EXPECT_EQ(textMeasureKey(changed, text), base.key() + QChar(0) + text);
    changed.setPointSizeF(base.pointSizeF() + 3);
    EXPECT_EQ(textMeasureKey(changed, text), changed.key() + QChar(0) + text);
    EXPECT_NE(changed.key(), base.key());
}

// Pixels of `colour` in what the label draws.
int cutLabelPixelsOf(ThemedLabel& label, QColor colour)
{
    const QImage picture = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y).rgb() == colour.rgb();
    return count;
}

void dragOnCutLabel(ThemedLabel& label, QPointF from, QPointF to)
{
    QMouseEvent press(QEvent::MouseButtonPress, from, label.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&label, &press);
    QMouseEvent move(QEvent::MouseMove, to, label.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&label, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, label.mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(&label, &release);
}

// A selectable label cut short: a drag selects in its whole text (over the ellipsis it takes what
// the ellipsis hides) and the selection is drawn on what is shown.
TEST(ThemedLabel, ADragOnACutTextSelectsInTheWholeTextAndTheSelectionShows)
{
    const QString address = QStringLiteral("ana.lima@harbour-studio.example.com");
    for (const auto mode : {Qt::ElideMiddle, Qt::ElideRight}) {
        SCOPED_TRACE(mode == Qt::ElideMiddle ? "cut in the middle" : "cut at the end");
        ThemedLabel label(address, Tokens::Palette::text1);
        label.setFont(systemFont(13));
        label.setTextInteractionFlags(Qt::TextSelectableByMouse);
        label.setElided(true, mode);
        label.setFixedSize(150, 22);
        label.show();
        const QString shown = elidedText(label, address, mode, label.contentsRect().width());
        const qsizetype cut = shown.indexOf(QChar(0x2026));
        ASSERT_GT(cut, 2);
        const QFontMetricsF metrics(label.font());
        const auto at = [&](qsizetype shownIndex) {
            return QPointF(metrics.horizontalAdvance(shown.left(shownIndex)), label.height() / 2.0);
        };
        // What follows the ellipsis stands at the same distance from the end of the whole text.
        const auto whole = [&](qsizetype shownIndex) {
            return shownIndex <= cut ? shownIndex : address.size() - (shown.size() - shownIndex);
        };
        const QColor highlight = label.palette().color(QPalette::Highlight);
        EXPECT_EQ(cutLabelPixelsOf(label, highlight), 0);

        struct Drag {
            const char* what;
            qsizetype from;
            qsizetype to;
        };
        std::vector<Drag> drags = {{"inside what is kept before the cut", 1, cut - 1}, {"to the end", 0, shown.size()}};
        if (mode == Qt::ElideMiddle) drags.push_back({"over the cut", 2, cut + 3});
        for (const auto& drag : drags) {
            SCOPED_TRACE(drag.what);
            dragOnCutLabel(label, at(drag.from), at(drag.to));
            EXPECT_EQ(label.selectedText(), address.mid(whole(drag.from), whole(drag.to) - whole(drag.from)));
            EXPECT_GT(cutLabelPixelsOf(label, highlight), 20) << "the selection is drawn";
        }
    }
}

// A rich or selectable label keeps the glyphs its document drew with; drawn after each change of
// what it shows (its words, face, width, colours or selection) it shows what QLabel itself shows.
TEST(ThemedLabel, ADocumentsKeptGlyphsDrawWhatQLabelDrawsAfterEveryChange)
{
    const QString sentence = QStringLiteral("Sketch the kept review flow for the hotel lobby screen before Friday");
    const auto rich = [](const QString& title, const QString& colour) {
        return QStringLiteral("%1&nbsp;&nbsp;<span style=\"color:%2\">a statement that wraps</span>").arg(title, colour);
    };
    const struct Step {
        const char* change;
        std::function<void(QLabel&)> apply;
    } steps[] = {
        {"rich text", [](QLabel&) {}},
        {"another text", [&](QLabel& label) { label.setText(rich(QStringLiteral("Kept title changed"), QStringLiteral("#CC2200"))); }},
        {"another colour in the text", [&](QLabel& label) { label.setText(rich(QStringLiteral("Kept title changed"), QStringLiteral("#0044CC"))); }},
        {"a larger face", [](QLabel& label) { label.setFont(systemFont(18)); }},
        {"a bold face", [](QLabel& label) { label.setFont(systemFont(18, QFont::Bold)); }},
        {"narrower", [](QLabel& label) { label.setFixedWidth(150); }},
        {"selectable plain text", [&](QLabel& label) {
             label.setTextFormat(Qt::PlainText);
             label.setTextInteractionFlags(Qt::TextSelectableByMouse);
             label.setText(sentence);
         }},
        {"selected", [](QLabel& label) { label.setSelection(6, 12); }},
        {"another ink", [](QLabel& label) {
             QPalette palette = label.palette();
             palette.setColor(QPalette::WindowText, QColor(20, 120, 60));
             palette.setColor(QPalette::Text, QColor(20, 120, 60));
             label.setPalette(palette);
         }},
        {"wider", [](QLabel& label) { label.setFixedWidth(260); }},
    };
    ThemedLabel themed(QString(), ThemedColor("#202020", 1));
    QLabel plain;
    for (QLabel* label : {static_cast<QLabel*>(&themed), &plain}) {
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setFont(systemFont(13));
        label->setText(rich(QStringLiteral("Kept title"), QStringLiteral("#888888")));
        label->setFixedWidth(220);
    }
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply(themed);
        step.apply(plain);
        // The themed label sets its ink as it paints; the plain one is given the same.
        for (int round = 0; round < 2; ++round) {
            for (QLabel* label : {static_cast<QLabel*>(&themed), &plain})
                label->setFixedHeight(label->heightForWidth(label->width()));
            const QImage drawn = themed.grab().toImage();
            plain.setPalette(themed.palette());
            EXPECT_EQ(drawn, plain.grab().toImage()) << "round " << round;
        }
    }
}

} // namespace
} // namespace kestrove::app
