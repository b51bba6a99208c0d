#pragma once

#include <mutex>
#include <string>
#include <utility>

// A shared library opened the first time one of its functions is wanted. The programs stand in for
// a few libraries with functions of the same names that look the real ones up here: a run that
// never makes a request or asks the keyring then never maps libcurl or GLib's object and bus
// stack and the dozens of libraries they pull in, which is most of what starting a process costs.
// The stand-ins are hidden from the dynamic symbol table, so a library opened later never binds to
// them instead of to its own functions.
namespace kestrove::platform {

class LazyLibrary {
public:
    // A file name is looked for where the loader looks; a path is opened as it stands.
    explicit LazyLibrary(std::string soname) : soname_(std::move(soname)) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The named function of the library or of a library it depends on; nullptr when either is
    // missing.
    void* find(const char* name);
    // As find, but a missing function ends the process with a message: for entry points that
    // have no way to report a failure, reached only once an earlier call found the library.
    void* require(const char* name);
    // Why the library could not be opened (trying it first); empty once it is open.
    std::string failure();

private:
    void open();

    const std::string soname_;
    std::once_flag once_;
    void* handle_ = nullptr;
    std::string failure_;
};

// The library's function `name` as a pointer of the type `Function` has.
template <typename Function>
Function* lookUp(LazyLibrary& library, const char* name)
{
    return reinterpret_cast<Function*>(library.find(name));
}

template <typename Function>
Function* lookUpRequired(LazyLibrary& library, const char* name)
{
    return reinterpret_cast<Function*>(library.require(name));
}

} // namespace kestrove::platform

// Inside a stand-in, the real function of the same name, found once.
#define KESTROVE_REAL(library, name)                                                                   \
    static auto* const real = ::kestrove::platform::lookUpRequired<decltype(name)>(library, #name)
#define KESTROVE_REAL_OR_NULL(library, name)                                                           \
    static auto* const real = ::kestrove::platform::lookUp<decltype(name)>(library, #name)
