#include "Platform/LazyLibrary.h"

#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

namespace kestrove::platform {

void LazyLibrary::open()
{
    std::call_once(once_, [this] {
        // Lazy, as the loader binds a program's own libraries: only the functions used are bound.
        // Local: the library's names never stand in for the program's own ones, nor the other way.
        handle_ = ::dlopen(soname_.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle_) {
            const char* why = ::dlerror();
            failure_ = why ? why : soname_;
        }
    });
}

void* LazyLibrary::find(const char* name)
{
    open();
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

std::string LazyLibrary::failure()
{
    open();
    return failure_;
}

void* LazyLibrary::require(const char* name)
{
    if (void* found = find(name)) return found;
    std::fprintf(stderr, "kestrove: cannot use %s from %s: %s\n", name, soname_.c_str(),
                 failure_.empty() ? "the library has no such function" : failure_.c_str());
    std::abort();
}

} // namespace kestrove::platform
