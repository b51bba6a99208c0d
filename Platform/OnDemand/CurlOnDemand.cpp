// libcurl's entry points as the platform layer calls them, opening libcurl on the first call.
// curl_global_init comes first in every exchange, so it alone reports a library that cannot be
// opened; every later call then finds the library there.
#include "Platform/OnDemand/CurlOnDemand.h"

#include "Platform/LazyLibrary.h"

#include <cstdarg>

// The type-checking macros would turn curl_easy_setopt into something that cannot be defined.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

namespace {

kestrove::platform::LazyLibrary& curl()
{
    static kestrove::platform::LazyLibrary library("libcurl.so.4");
    return library;
}

} // namespace

std::jthread kestrove::platform::openCurlAhead()
{
    return std::jthread([] { curl().failure(); });
}

#pragma GCC visibility push(hidden)
extern "C" {

CURLcode curl_global_init(long flags)
{
    KESTROVE_REAL_OR_NULL(curl(), curl_global_init);
    return real ? real(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init()
{
    KESTROVE_REAL(curl(), curl_easy_init);
    return real();
}

void curl_easy_cleanup(CURL* handle)
{
    KESTROVE_REAL(curl(), curl_easy_cleanup);
    real(handle);
}

// libcurl's header fixes these signatures, an enum before the `...`, which clang flags.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

// An option's number says the type of its one value, as libcurl itself reads it.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    KESTROVE_REAL(curl(), curl_easy_setopt);
    va_list values;
    va_start(values, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = real(handle, option, va_arg(values, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = real(handle, option, va_arg(values, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        using AnyFunction = void (*)();
        result = real(handle, option, va_arg(values, AnyFunction));
    } else if (option < CURLOPTTYPE_BLOB) {
        result = real(handle, option, va_arg(values, curl_off_t));
    } else {
        result = real(handle, option, va_arg(values, void*));
    }
    va_end(values);
    return result;
}

// Every piece of information is written through one pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...)
{
    KESTROVE_REAL(curl(), curl_easy_getinfo);
    va_list values;
    va_start(values, info);
    void* destination = va_arg(values, void*);
    va_end(values);
    return real(handle, info, destination);
}

const char* curl_easy_strerror(CURLcode code)
{
    KESTROVE_REAL(curl(), curl_easy_strerror);
    return real(code);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text)
{
    KESTROVE_REAL(curl(), curl_slist_append);
    return real(list, text);
}

void curl_slist_free_all(curl_slist* list)
{
    KESTROVE_REAL(curl(), curl_slist_free_all);
    real(list);
}

curl_mime* curl_mime_init(CURL* handle)
{
    KESTROVE_REAL(curl(), curl_mime_init);
    return real(handle);
}

void curl_mime_free(curl_mime* mime)
{
    KESTROVE_REAL(curl(), curl_mime_free);
    real(mime);
}

curl_mimepart* curl_mime_addpart(curl_mime* mime)
{
    KESTROVE_REAL(curl(), curl_mime_addpart);
    return real(mime);
}

CURLcode curl_mime_name(curl_mimepart* part, const char* name)
{
    KESTROVE_REAL(curl(), curl_mime_name);
    return real(part, name);
}

CURLcode curl_mime_filename(curl_mimepart* part, const char* name)
{
    KESTROVE_REAL(curl(), curl_mime_filename);
    return real(part, name);
}

CURLcode curl_mime_type(curl_mimepart* part, const char* type)
{
    KESTROVE_REAL(curl(), curl_mime_type);
    return real(part, type);
}

CURLcode curl_mime_data(curl_mimepart* part, const char* data, size_t size)
{
    KESTROVE_REAL(curl(), curl_mime_data);
    return real(part, data, size);
}

CURLM* curl_multi_init()
{
    KESTROVE_REAL(curl(), curl_multi_init);
    return real();
}

CURLMcode curl_multi_cleanup(CURLM* multi)
{
    KESTROVE_REAL(curl(), curl_multi_cleanup);
    return real(multi);
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle)
{
    KESTROVE_REAL(curl(), curl_multi_add_handle);
    return real(multi, handle);
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle)
{
    KESTROVE_REAL(curl(), curl_multi_remove_handle);
    return real(multi, handle);
}

CURLMcode curl_multi_perform(CURLM* multi, int* running)
{
    KESTROVE_REAL(curl(), curl_multi_perform);
    return real(multi, running);
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeout, int* ready)
{
    KESTROVE_REAL(curl(), curl_multi_poll);
    return real(multi, extra, count, timeout, ready);
}

CURLMcode curl_multi_wakeup(CURLM* multi)
{
    KESTROVE_REAL(curl(), curl_multi_wakeup);
    return real(multi);
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left)
{
    KESTROVE_REAL(curl(), curl_multi_info_read);
    return real(multi, left);
}

const char* curl_multi_strerror(CURLMcode code)
{
    KESTROVE_REAL(curl(), curl_multi_strerror);
    return real(code);
}

} // extern "C"
#pragma GCC visibility pop
