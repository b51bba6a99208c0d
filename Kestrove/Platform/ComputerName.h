#pragma once

#include <string>
#include <utility>

namespace kestrove::app {

// What this computer is called, for naming things the user made on it.
class ComputerName {
public:
    virtual ~ComputerName() = default;
    virtual std::string name() const = 0;
};

// The host name.
class HostComputerName final : public ComputerName {
public:
    std::string name() const override;
};

class FixedComputerName final : public ComputerName {
public:
    explicit FixedComputerName(std::string name) : name_(std::move(name)) {}
    std::string name() const override { return name_; }

private:
    std::string name_;
};

} // namespace kestrove::app
