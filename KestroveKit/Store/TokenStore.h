#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace kestrove {

// Keeps the session token between runs. Implementations are shared and safe to call from any
// thread. Only save may fail (its error goes to the caller); a token is never logged or shown.
class TokenStore {
public:
    virtual ~TokenStore() = default;
    virtual std::optional<std::string> load() const = 0;
    virtual void save(std::string token) = 0;
    virtual void remove() noexcept = 0; // forgets the token ("delete" is a keyword)
};

// Memory only, for the sample data and tests; save never fails.
class InMemoryTokenStore final : public TokenStore {
public:
    explicit InMemoryTokenStore(std::optional<std::string> token = std::nullopt) : token_(std::move(token)) {}
    std::optional<std::string> load() const override;
    void save(std::string token) override;
    void remove() noexcept override;

private:
    mutable std::mutex lock_;
    std::optional<std::string> token_;
};

} // namespace kestrove
