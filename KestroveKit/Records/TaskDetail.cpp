/*
 * Cuts a TaskSummary out of a TaskDetail and answers questions about the Task's lists. The cut
 * pairs the two records' described members by index, so it is right only while the leading fields
 * line up, which the static_asserts check at build time. The list methods return copies and leave
 * the Task unchanged.
 */
#include "KestroveKit/Records/TaskDetail.h"

#include <boost/mp11/algorithm.hpp>
#include <boost/mp11/list.hpp>

#include <algorithm>
#include <string_view>
#include <type_traits>

namespace kestrove {

TaskDetail::TaskDetail() = default;
TaskDetail::TaskDetail(const TaskDetail&) = default;
TaskDetail::TaskDetail(TaskDetail&&) noexcept = default;
TaskDetail& TaskDetail::operator=(const TaskDetail&) = default;
TaskDetail& TaskDetail::operator=(TaskDetail&&) noexcept = default;
TaskDetail::~TaskDetail() = default;

namespace {

using SummaryMembers = coding::MembersOf<TaskSummary>;
using DetailMembers = coding::MembersOf<TaskDetail>;
constexpr std::size_t summaryFieldCount = boost::mp11::mp_size<SummaryMembers>::value;

// The bare type of the member that `pointer` names, without reference or const, so that is_same_v
// compares declared types.
template <class Record, auto pointer>
using FieldType = std::remove_cvref_t<decltype(std::declval<Record&>().*pointer)>;

// The whole Task begins with the list record's fields: same names, same types, same order.
constexpr bool detailBeginsWithSummary()
{
    bool same = summaryFieldCount <= boost::mp11::mp_size<DetailMembers>::value;
    boost::mp11::mp_for_each<boost::mp11::mp_iota_c<summaryFieldCount>>([&](auto index) {
        using S = boost::mp11::mp_at_c<SummaryMembers, decltype(index)::value>;
        using D = boost::mp11::mp_at_c<DetailMembers, decltype(index)::value>;
        // Both name and type must match: two neighbouring fields of one type that were swapped
        // would still copy without an error, but into the wrong places.
        same = same && std::string_view(S::name) == std::string_view(D::name)
            && std::is_same_v<FieldType<TaskSummary, S::pointer>, FieldType<TaskDetail, D::pointer>>;
    });
    return same;
}
// Pins both field counts, so adding a field to either record stops the build until the numbers,
// and with them the layout, are looked at again.
static_assert(summaryFieldCount == 31 && boost::mp11::mp_size<DetailMembers>::value == 51);
static_assert(detailBeginsWithSummary(), "TaskDetail must begin with TaskSummary's fields");

} // namespace

TaskSummary TaskDetail::summary() const
{
    TaskSummary row;
    boost::mp11::mp_for_each<boost::mp11::mp_iota_c<summaryFieldCount>>([&](auto index) {
        using S = boost::mp11::mp_at_c<SummaryMembers, decltype(index)::value>;
        using D = boost::mp11::mp_at_c<DetailMembers, decltype(index)::value>;
        row.*S::pointer = this->*D::pointer;
    });
    return row;
}

// An absent list and an empty one look the same here; read `images` itself to tell them apart.
std::vector<TaskImage> TaskDetail::imageList() const { return images.value_or(std::vector<TaskImage>{}); }

std::vector<TaskFieldValue> TaskDetail::fieldList() const { return fields.value_or(std::vector<TaskFieldValue>{}); }

std::optional<TaskFieldValue> TaskDetail::fieldValue(std::int64_t fieldId) const
{
    if (!fields)
        return std::nullopt;
    // The first value with this id is the answer if the list holds several.
    const auto found = std::find_if(fields->begin(), fields->end(),
                                    [&](const TaskFieldValue& value) { return value.fieldId == fieldId; });
    return found != fields->end() ? std::optional<TaskFieldValue>(*found) : std::nullopt;
}

std::vector<Blocker> TaskDetail::openBlockers() const
{
    std::vector<Blocker> open;
    std::copy_if(blockers.begin(), blockers.end(), std::back_inserter(open),
                 [](const Blocker& blocker) { return blocker.isOpen(); });
    return open;
}

std::vector<Dependency> TaskDetail::unmetDependencies() const
{
    std::vector<Dependency> unmet;
    std::copy_if(dependencies.begin(), dependencies.end(), std::back_inserter(unmet),
                 [](const Dependency& dependency) { return !dependency.satisfied; });
    return unmet;
}

std::optional<AIAdjustment> TaskDetail::shownAIAdjustment() const
{
    if (!aiAdjustment || aiAdjustment->restored)
        return std::nullopt;
    return aiAdjustment;
}

} // namespace kestrove
