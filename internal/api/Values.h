#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrove::api {

// Query parameters, as Go's url.Values: several values a key, written with the keys sorted.
class Values {
public:
    Values() = default;
    // Each pair is added in order: {{"limit", "50"}, {"label", "a"}, {"label", "b"}}.
    Values(std::initializer_list<std::pair<std::string, std::string>> pairs);

    void Set(const std::string& key, std::string value);
    void Add(const std::string& key, std::string value);
    // The first value, or "".
    std::string Get(std::string_view key) const;
    bool Has(std::string_view key) const;
    void Del(std::string_view key);
    bool empty() const { return values_.empty(); }

    // "key=value&key=value" with the keys sorted and both sides QueryEscape'd; "" when empty.
    std::string Encode() const;

    const std::map<std::string, std::vector<std::string>, std::less<>>& All() const { return values_; }
    bool operator==(const Values&) const = default;

private:
    std::map<std::string, std::vector<std::string>, std::less<>> values_;
};

// Go's url.QueryEscape: A-Z a-z 0-9 - _ . ~ stay, a blank becomes "+", every other byte "%XX".
std::string QueryEscape(std::string_view text);
// Go's url.PathEscape, for one path segment: as QueryEscape, but "$&+:=@" stay and a blank is "%20".
std::string PathEscape(std::string_view text);

} // namespace kestrove::api
