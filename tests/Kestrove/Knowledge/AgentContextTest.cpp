/*
 * Checks what copying a context pack leaves on the clipboard and in the toasts, and how the budget
 * label writes its numbers. The copy cases run on the fixture's model and step its time by hand,
 * so the toast's end is pinned to the millisecond. The label cases need neither model nor
 * clipboard.
 */
#include "Kestrove/Knowledge/AgentContext.h"

#include "Kestrove/Views/Clipboard.h"
#include "KestroveKit/Records/ContextPack.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kestrove::test {
namespace {

using AgentContextTest = AppModelTest;

// The clipboard holds the pack's Markdown and nothing beside it; the toast gives the estimate in
// the locale's grouping and goes after 3.5 s.
TEST_F(AgentContextTest, CopiesTheMarkdownAloneAndConfirmsWithTheGroupedEstimate)
{
    const struct {
        const char* locale;
        std::int64_t tokens;
        const char* message;
    } cases[] = {
        {"en_US", 12345, "Context copied \u00B7 ~12,345 tokens"},
        {"de_DE", 1234567, "Context copied \u00B7 ~1.234.567 tokens"},
        {"en_US", 640, "Context copied \u00B7 ~640 tokens"},
    };
    // The cases share one model, so each has to end with its toast gone, or the next would count
    // two.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Two other formats are put there first, so one that survived the copy would show in the
        // format list. The clipboard takes ownership of the object, so it is not deleted here.
        auto* earlier = new QMimeData;
        earlier->setHtml(QStringLiteral("<p>earlier</p>"));
        earlier->setData(QStringLiteral("application/x-earlier"), "x");
        QGuiApplication::clipboard()->setMimeData(earlier);

        ContextPack pack;
        pack.markdown = "# KV-17\n\n- Let clients attach screenshots\n";
        pack.context.estimatedTokens = c.tokens;
        app::copyAgentContext(pack, *model, c.locale);

        EXPECT_EQ(app::Clipboard::plainText(), pack.markdown);
        EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
        ASSERT_EQ(model->toasts().size(), 1u);
        const auto& toast = model->toasts()[0];
        EXPECT_EQ(toast.message, c.message);
        EXPECT_EQ(toast.tone, app::Tone::positive);
        EXPECT_EQ(toast.symbol, "doc.on.clipboard");
        EXPECT_FALSE(toast.action);
        advance(std::chrono::milliseconds(3499));
        EXPECT_EQ(model->toasts().size(), 1u);
        advance(std::chrono::milliseconds(1));
        EXPECT_TRUE(model->toasts().empty());
    }
}

// The inspector's figure: none at all without a pack, both numbers grouped as the locale groups.
TEST(AgentContextBudgetLabel, GroupsBothNumbersAndIsAbsentWithoutAPack)
{
    EXPECT_EQ(app::contextBudgetLabel(nullptr, "en_US"), std::nullopt);
    ContextPack pack;
    pack.context.estimatedTokens = 9100;
    pack.context.budgetTokens = 12000;
    EXPECT_EQ(app::contextBudgetLabel(&pack, "en_US"), "~9,100 / 12,000");
    EXPECT_EQ(app::contextBudgetLabel(&pack, "de_DE"), "~9.100 / 12.000");
    // An estimate of zero is still a figure: the label goes missing for a null pack, not for a
    // count of 0.
    pack.context.estimatedTokens = 0;
    pack.context.budgetTokens = 800;
    EXPECT_EQ(app::contextBudgetLabel(&pack, "en_US"), "~0 / 800");
}

} // namespace
} // namespace kestrove::test
