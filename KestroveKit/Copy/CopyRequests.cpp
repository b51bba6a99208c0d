/*
 * Words the reading and answering of a client's requests: how many wait, one row for each, the
 * notes beside the choices and the confirmations afterwards. Sentences around a name or an
 * identifier are put together by concat, while those with counts are built from numbers turned
 * into text. The functions keep no state, so they can be called in any order.
 */
#include "KestroveKit/Copy/CopyRequests.h"

#include "KestroveKit/Copy/Copy.h"

namespace kestrove::Copy::Requests {

namespace {

// Copies the pieces before it returns, so the views need to last only until the call ends. An
// empty piece adds nothing, and spaces have to be part of the pieces.
std::string concat(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (std::string_view piece : pieces)
        text.append(piece);
    return text;
}

} // namespace

std::string signLine(std::string_view projectName)
{
    return concat({projectName, " \u00B7 Requests from the client"});
}

ToRead toRead(std::int64_t count)
{
    // With nothing to read there is nothing to say about the board, so the second text is absent,
    // not empty.
    if (count == 0)
        return {"No requests to read.", std::nullopt};
    if (count == 1)
        return {"One request to read.", "It is not on the board yet."};
    return {Copy::countWord(count, true) + " requests to read.", "None is on the board yet."};
}

std::string rowLine(std::string_view askedBy, std::string_view sent, std::optional<ConcourseRequestKind> kind,
                    const std::optional<std::string>& similarTaskTitle)
{
    std::optional<std::string> third;
    // A row has room for one third part, and a similar Task wins over the kind. Without one,
    // "Acme", "today" and a change give "Acme · today · Change".
    if (similarTaskTitle)
        third = "Looks like " + *similarTaskTitle;
    else if (kind)
        third = kindLabel(*kind);
    std::string text = concat({askedBy, " \u00B7 ", sent});
    // Still empty when the kind was given but is unknown, as kindLabel has no label for it; the
    // row then ends after the time.
    if (third)
        text += " \u00B7 " + *third;
    return text;
}

std::optional<std::string> kindLabel(ConcourseRequestKind kind)
{
    switch (kind) {
    case ConcourseRequestKind::idea:
        return "New idea";
    case ConcourseRequestKind::change:
        return "Change";
    case ConcourseRequestKind::broken:
        return "Something is broken";
    case ConcourseRequestKind::unknown:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> answeredThisMonth(std::int64_t accepted, std::int64_t joined, std::int64_t declined)
{
    // One count above zero is enough to show all three: 2, 0 and 1 give "2 accepted, 0 joined, 1
    // declined".
    if (accepted + joined + declined < 1)
        return std::nullopt;
    return "Answered this month: " + std::to_string(accepted) + " accepted, " + std::to_string(joined) +
           " joined, " + std::to_string(declined) + " declined";
}

// Adds 's whatever the name ends in, so "Atlas" gives "In Atlas's words".
std::string inTheirWords(std::string_view name) { return concat({"In ", name, "'s words"}); }

std::string looksLike(std::string_view identifier, std::string_view similarTaskTitle)
{
    return concat({"Looks like ", identifier, " \u00B7 ", similarTaskTitle});
}

std::string askQuestion(std::string_view client) { return concat({"Ask ", client, " a question"}); }

std::string choiceNote(std::string_view client)
{
    return concat({client, " sees which of these you chose. Accepting adds a Task to the Backlog with ", client,
                   " as the person who asked."});
}

std::string readsRequests(std::string_view client) { return concat({client, " reads this Project's requests."}); }

std::string titleReads(std::string_view client) { return concat({"Title ", client, " reads"}); }

std::string joinedNote(std::string_view client)
{
    // Quotes the words that joinedWith also starts with, as a separate literal.
    return concat({client, " reads \u201CJoined with\u201D and this title."});
}

std::string askNote(std::string_view person, std::string_view clientCompany)
{
    // The two names differ in role: one person is told of the question, but the whole company may
    // answer it.
    return concat({person, " gets an email and sees it in Concourse. Anyone from ", clientCompany, " can answer."});
}

std::string reasonNote(std::string_view client) { return concat({client, " reads this reason and can reply."}); }

std::string acceptedAs(std::string_view identifier)
{
    return concat({"Accepted into the Backlog as ", identifier, "."});
}

std::string joinedWith(std::string_view identifier) { return concat({"Joined with ", identifier, "."}); }

std::string asked(std::string_view name) { return concat({"Asked ", name, "."}); }

std::string declined(std::string_view name) { return concat({"Declined. ", name, " can see why."}); }

std::string names(const std::vector<std::string>& list) { return Copy::nameList(list); }

// "asked" fits one name or several, so the count needs no check.
std::string askedForThis(const std::vector<std::string>& list) { return names(list) + " asked for this"; }

// The second "On" begins the name "On the way", so the doubled word is no slip; showItTo has it
// too.
std::string seesItAs(std::string_view client) { return concat({client, " sees it on On the way as"}); }

std::string showItTo(std::string_view client) { return concat({"Show it to ", client, " on On the way\u2026"}); }

} // namespace kestrove::Copy::Requests
