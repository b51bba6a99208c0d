/*
 * Checks how key signs written the Mac way become this platform's words, for showing and for
 * reading aloud, and how a shown chord is parsed back into a key sequence. Most tests run tables
 * of input and expected text through one function. One compares the result with Qt's own native
 * spelling, and the last reads it from a KeyHint widget.
 */
#include "Kestrove/Controls/KeyNames.h"
#include "Kestrove/Controls/StatusPill.h"

#include <QKeySequence>

#include <gtest/gtest.h>

namespace kestrove::app {
namespace {

TEST(KeyNames, SpellsEveryMacChordWithThisPlatformsKeys)
{
    // Modifiers come out as Ctrl, Alt, Shift whatever order the signs stand in, and Control with
    // Command gives a single Ctrl. A sign for Return is spelled out only in a chord; alone it
    // stays as drawn.
    const struct {
        const char* mac;
        const char* here;
    } cases[] = {
        {"\u2318K", "Ctrl+K"},
        {"\u21E7\u2318N", "Ctrl+Shift+N"},
        {"\u2318\u21E7N", "Ctrl+Shift+N"},
        {"\u2325\u2318L", "Ctrl+Alt+L"},
        {"\u2303\u2325\u21E7\u2318P", "Ctrl+Alt+Shift+P"},
        {"\u2318,", "Ctrl+,"},
        {"\u2318k", "Ctrl+K"},
        {"\u2318\u21A9", "Ctrl+Enter"},
        {"\u2318\u232B", "Ctrl+Backspace"},
        {"\u21E7", "Shift"},
        {"Start one with New Project (\u21E7\u2318N).", "Start one with New Project (Ctrl+Shift+N)."},
        {"\u2318C then \u2318V", "Ctrl+C then Ctrl+V"},
        {"\u2191\u2193", "\u2191\u2193"},
        {"\u21A9", "\u21A9"},
        {"Esc", "Esc"},
        {"", ""},
    };
    for (const auto& entry : cases) EXPECT_EQ(platformKeyNames(entry.mac), entry.here) << entry.mac;
}

TEST(KeyNames, ReadKeysAloudByTheirNames)
{
    // Here a sign alone is worded too: the two arrows that platformKeyNames leaves as they are
    // become "Up Down".
    const struct {
        const char* shown;
        const char* said;
    } cases[] = {
        {"\u2318\u21A9", "Ctrl+Enter"},
        {"\u2318\u232B", "Ctrl+Backspace"},
        {"\u2318Z", "Ctrl+Z"},
        {"\u21A9", "Enter"},
        {"\u238B", "Esc"},
        {"Esc", "Esc"},
        {"\u2191\u2193", "Up Down"},
    };
    for (const auto& entry : cases) EXPECT_EQ(spokenKeyNames(entry.shown), entry.said) << entry.shown;
}

// The hints say what the menus say.
TEST(KeyNames, MatchTheMenusSpelling)
{
    for (const char* keys : {"Ctrl+K", "Ctrl+Shift+N", "Ctrl+Alt+L", "Ctrl+,"}) {
        // Works back from the expected text to the signs, so "Ctrl+Shift+N" becomes Command,
        // Shift, N before it is converted again.
        const auto mac = QString::fromStdString(keys)
                             .replace(QStringLiteral("Ctrl+"), QStringLiteral("\u2318"))
                             .replace(QStringLiteral("Alt+"), QStringLiteral("\u2325"))
                             .replace(QStringLiteral("Shift+"), QStringLiteral("\u21E7"));
        EXPECT_EQ(QString::fromStdString(platformKeyNames(mac.toStdString())),
                  QKeySequence(QString::fromLatin1(keys)).toString(QKeySequence::NativeText));
    }
}

// A text that shows a key and nothing else is told apart from one that only holds one, and a
// help's key in brackets from its words.
TEST(KeyNames, FindTheKeyATextShowsAndTheWordsOfAKeyedHelp)
{
    for (const char* shown : {"Ctrl+Shift+N", "Ctrl+R", "Ctrl+,", "Ctrl+Alt+I"})
        EXPECT_EQ(chordShownBy(QString::fromLatin1(shown)), QKeySequence(QString::fromLatin1(shown))) << shown;
    // Near misses: a modifier with no key, the key before its modifier, words after the chord, and
    // a key name that does not exist.
    for (const char* other : {"", "KV", "Ctrl", "Ctrl+", "N+Ctrl", "Ctrl+N to add", "In review", "Shift+Wobble", "Larkfield Software"})
        EXPECT_TRUE(chordShownBy(QString::fromLatin1(other)).isEmpty()) << other;
    // The space before the bracket goes with the key, and a help without a key comes back
    // unchanged.
    EXPECT_EQ(helpWithoutKey("Search what the Project knows (\u2318F)"), "Search what the Project knows");
    EXPECT_EQ(helpWithoutKey("Close search"), "Close search");
}

TEST(KeyNames, KeyHintsShowThisPlatformsKeys)
{
    KeyHint search("\u2318K");
    KeyHint wide("\u21E7\u2318R");
    EXPECT_EQ(search.keys(), "Ctrl+K");
    EXPECT_EQ(wide.keys(), "Ctrl+Shift+R");
    // The hint is sized by the converted text, twelve characters against six.
    EXPECT_GT(wide.sizeHint().width(), search.sizeHint().width());
}

} // namespace
} // namespace kestrove::app
