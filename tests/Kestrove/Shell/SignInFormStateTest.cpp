/*
 * Pins down the sign-in form's rules by calling its state object and free functions directly, with
 * no window or server involved. One SignInFormState holds the fields of all faces, and the current
 * SignInMode is passed in separately, so the same contents can be submittable on one face and not
 * on another. The first two tests walk tables of cases; the rest check address parsing, message
 * clearing and the displayed texts.
 */
#include "Kestrove/Shell/SignInFormState.h"

#include <gtest/gtest.h>

namespace kestrove::app {
namespace {

TEST(SignInFormState, SubmitIsEnabledByEachFacesOwnRule)
{
    struct Case {
        const char* name;
        SignInMode mode;
        SignInFormState form;
        bool enabled;
    };
    // Starts from a default state, so a row lists only the fields that matter to it. The
    // account-creation rows that leave choice alone rely on its default requiring a company name.
    auto form = [](auto&& fill) {
        SignInFormState state;
        fill(state);
        return state;
    };
    // What counts as blank differs by face: sign-in accepts two spaces as an address, account
    // creation ignores spaces and tabs but accepts "\n" as a name, and the forgotten-password face
    // ignores line breaks as well. A reset code needs more than punctuation, so "--" fails while
    // "abc-123" passes.
    const Case cases[] = {
        {"sign-in takes a blank address as typed", SignInMode::signIn,
         form([](auto& f) { f.email = "  "; f.password = "x"; }), true},
        {"sign-in needs a password", SignInMode::signIn, form([](auto& f) { f.email = "a@b.c"; }), false},
        {"a blank company name keeps account creation off", SignInMode::createAccount,
         form([](auto& f) { f.name = "Ana"; f.email = "a@b.c"; f.password = "p"; f.companyName = " \t"; }), false},
        {"a line break counts as content", SignInMode::createAccount,
         form([](auto& f) { f.name = "\n"; f.email = "a@b.c"; f.password = "p"; f.companyName = "Co"; }), true},
        {"joining by code looks at the code, not the company name", SignInMode::createAccount,
         form([](auto& f) {
             // Everything the company route needs is filled in, so only the absent invitation code
             // can keep the button off.
             f.name = "Ana"; f.email = "a@b.c"; f.password = "p"; f.companyName = "Co";
             f.choice = StartChoice::invitation;
         }),
         false},
        {"the forgotten-password address is trimmed of line breaks too", SignInMode::forgotPassword,
         form([](auto& f) { f.email = " \n "; }), false},
        {"a lower-case code with a hyphen is complete", SignInMode::resetPassword,
         form([](auto& f) { f.resetCode = "abc-123"; f.newPassword = "p"; }), true},
        {"a code of punctuation only is not", SignInMode::resetPassword,
         form([](auto& f) { f.resetCode = "--"; f.newPassword = "p"; }), false},
    };
    for (const auto& c : cases) EXPECT_EQ(canSubmit(c.mode, c.form), c.enabled) << c.name;
}

TEST(SignInFormState, TheForgotFaceOffersThePendingRequestsAddressOnlyInPlaceOfNothing)
{
    // The time stays at its default because these expectations concern only the address.
    const ResetRequest pending{"sample@kestrove.invalid", platform::Instant{}};
    struct Case {
        const char* name;
        SignInMode mode;
        std::optional<ResetRequest> request;
        std::string typed;
        std::string email;
    };
    const Case cases[] = {
        {"an empty field takes the address", SignInMode::forgotPassword, pending, "", "sample@kestrove.invalid"},
        {"white space counts as empty", SignInMode::forgotPassword, pending, " \n", "sample@kestrove.invalid"},
        {"a typed address stays", SignInMode::forgotPassword, pending, "ana@b.c", "ana@b.c"},
        {"no request, nothing to take", SignInMode::forgotPassword, std::nullopt, "", ""},
        {"signing in keeps its own field", SignInMode::signIn, pending, "", ""},
        {"the code face shows the address in its sentence", SignInMode::resetPassword, pending, "", ""},
    };
    for (const auto& c : cases) {
        SignInFormState form;
        form.email = c.typed;
        // The mode decides first: only the forgot face copies the address, and then only over a
        // blank field.
        form.takeResetAddress(c.mode, c.request);
        EXPECT_EQ(form.email, c.email) << c.name;
    }
}

TEST(SignInFormState, ServerAddressNeedsAScheme)
{
    constexpr auto fallback = "https://app.example.test";
    EXPECT_EQ(typedServerURL("  https://kestrove.example.com \t", fallback).url, "https://kestrove.example.com");
    // Surrounding spaces and tabs are trimmed, but a trailing line break makes the address
    // invalid. Empty input is an error too; the fallback is never substituted and serves only as
    // the example in the message.
    for (const auto* bad : {"kestrove.example.com", "https://example.com\n", "", "http://exa mple.com"}) {
        const auto typed = typedServerURL(bad, fallback);
        EXPECT_FALSE(typed.url) << bad;
        EXPECT_EQ(typed.error, "Enter a server address such as https://app.example.test.") << bad;
    }
}

TEST(SignInFormState, EditingAFieldDropsOnlyItsOwnMessage)
{
    SignInFormState form;
    form.error = "General";
    form.note = "Note";
    // Keys are plain strings, and several fields can map to one key.
    form.fieldErrors = {{"password", "Too short"}, {"name", "Missing"}, {"code", "Wrong"}};
    form.edit(SignInField::newPassword, "longer password");
    EXPECT_FALSE(form.fieldErrors.contains("password")) << "New password and Password share their key";
    form.edit(SignInField::companyName, "Co");
    form.edit(SignInField::server, "https://x.test");
    // Of three messages only "password" went; editing the company name leaves "name" alone, and
    // the server edit removes neither "name" nor "code".
    EXPECT_EQ(form.fieldErrors.size(), 2U);
    EXPECT_EQ(form.error, "General");
    EXPECT_EQ(form.note, "Note");
    form.clearMessages();
    EXPECT_FALSE(form.error || form.note);
    EXPECT_TRUE(form.fieldErrors.empty());
    EXPECT_EQ(form.companyName, "Co") << "typed text stays across faces";
}

TEST(SignInFormState, TextsOfEachFace)
{
    EXPECT_EQ(submitTitle(SignInMode::signIn, true), "Signing in");
    EXPECT_EQ(submitTitle(SignInMode::resetPassword, false), "Set new password");
    EXPECT_EQ(formTitle(SignInMode::resetPassword), "Enter your code");
    EXPECT_EQ(formSubtitle(SignInMode::resetPassword, "ana@example.com"),
              "If ana@example.com has a Kestrove account, a code is on its way to it. Codes work for 30 minutes.");
    // Without a request the typed address is used, trimmed of the line break too; with one, the
    // address the request was made for wins over later typing.
    EXPECT_EQ(resetEmailAddress(std::nullopt, " ana@example.com\n"), "ana@example.com");
    EXPECT_EQ(resetEmailAddress(ResetRequest{"sent@example.com", {}}, "typed@example.com"), "sent@example.com");
}

} // namespace
} // namespace kestrove::app
