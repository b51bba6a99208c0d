#pragma once

#include "KestroveKit/Async/Async.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrove::test {

// Coroutines under test take everything by value, so they share the log by pointer.
using Log = std::shared_ptr<std::vector<std::string>>;

inline Log makeLog()
{
    return std::make_shared<std::vector<std::string>>();
}

inline Task<int> valueNow(int value)
{
    co_return value;
}

inline Task<int> throwNow(std::string message)
{
    throw std::runtime_error(message);
    co_return 0;
}

inline Task<int> valueAfter(Duration delay, int value)
{
    co_await sleepFor(delay);
    co_return value;
}

// Logs "<name> cancelled" when its sleep ends with Cancelled, then rethrows.
inline Task<void> sleepLogging(Log log, std::string name, Duration delay)
{
    try {
        co_await sleepFor(delay);
        log->push_back(name + " woke");
    } catch (const Cancelled&) {
        log->push_back(name + " cancelled");
        throw;
    }
}

template<class T> std::exception_ptr failureOf(const TaskHandle<T>& handle)
{
    try {
        handle.result();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

template<class T> bool endedCancelled(const TaskHandle<T>& handle)
{
    try {
        handle.result();
    } catch (const Cancelled&) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace kestrove::test
