#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::gitx {

// What the pre-push hook asks git about the repository it runs in, as git answers it: the top
// folder (rev-parse --show-toplevel), the remote's address (remote get-url), and the remote's
// branches with the local tips (Repo::RemoteRefsAndLocalTips).
struct PushView {
    std::filesystem::path Top;
    std::string RemoteURL;
    std::map<std::string, std::string> Refs;
    std::vector<std::string> Tips;
};

// The view read from git's own files, without starting git: each git process costs more than
// the rest of the hook. Only for the plain layout (a ".git" folder in `folder`, refs in files,
// SHA-1 objects, no includes, URL rewriting, alternates or overriding variables); nullopt
// whenever git could answer otherwise, and the caller asks git. `getenv` is the environment
// the git commands would inherit.
std::optional<PushView> ReadPushView(const std::filesystem::path& folder, const std::string& remote,
                                     const std::function<std::string(std::string_view)>& getenv);

} // namespace kestrove::gitx
