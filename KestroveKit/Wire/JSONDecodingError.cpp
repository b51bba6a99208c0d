#include "KestroveKit/Wire/JSONDecodingError.h"

#include <vector>

namespace kestrove {

std::string CodingPath::text() const
{
    std::vector<const CodingPath*> chain;
    for (const CodingPath* node = this; node && node->parent_; node = node->parent_)
        chain.push_back(node);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const CodingPath& node = **it;
        if (node.isIndex_) {
            out += '[';
            out += std::to_string(node.index_);
            out += ']';
        } else {
            if (!out.empty())
                out += '.';
            out += node.key_;
        }
    }
    return out;
}

namespace {

std::string message(const std::string& path, const std::string& description)
{
    return path.empty() ? description : description + " (at " + path + ")";
}

} // namespace

JSONDecodingError::JSONDecodingError(Kind kind, std::string path, std::string description)
    : std::runtime_error(message(path, description))
    , kind_(kind)
    , path_(std::move(path))
    , description_(std::move(description))
{
}

} // namespace kestrove
