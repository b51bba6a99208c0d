// The OpenSSL functions the platform's web socket calls (through Boost.Asio), opening libssl (and
// with it libcrypto, which libcurl shares) on the first call. Linked in, OpenSSL's tables were most
// of what the loader had to relocate at every start. An SSL context comes first in every secure
// connection: without the library the methods and the context come back empty and the connection
// fails; every later call finds the library there.
#include "Platform/LazyLibrary.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace {

kestrove::platform::LazyLibrary& ssl()
{
    // The handle is libssl's, yet the ERR_, BIO_, X509_ and CRYPTO_ functions are found through it
    // too, because dlsym also searches the libraries a handle depends on.
    static kestrove::platform::LazyLibrary library("libssl.so.3");
    return library;
}

} // namespace

#pragma GCC visibility push(hidden)
extern "C" {

const SSL_METHOD* TLS_method()
{
    // The macro takes both the type and the looked-up name from this function's own declaration,
    // so the signature must match OpenSSL's header exactly. The result is kept in a static, null
    // included.
    KESTROVE_REAL_OR_NULL(ssl(), TLS_method);
    return real ? real() : nullptr;
}

const SSL_METHOD* TLS_client_method()
{
    KESTROVE_REAL_OR_NULL(ssl(), TLS_client_method);
    return real ? real() : nullptr;
}

const SSL_METHOD* TLS_server_method()
{
    KESTROVE_REAL_OR_NULL(ssl(), TLS_server_method);
    return real ? real() : nullptr;
}

// Without the library, `method` is the null that the functions above returned; it is then not
// looked at.
SSL_CTX* SSL_CTX_new(const SSL_METHOD* method)
{
    KESTROVE_REAL_OR_NULL(ssl(), SSL_CTX_new);
    return real ? real(method) : nullptr;
}

// Zero is how OpenSSL says that its error queue is empty, so a missing library reads as no queued
// error. This must not abort, since a caller may ask for the error right after a context came back
// null.
unsigned long ERR_get_error()
{
    KESTROVE_REAL_OR_NULL(ssl(), ERR_get_error);
    return real ? real() : 0;
}

void ERR_clear_error()
{
    KESTROVE_REAL_OR_NULL(ssl(), ERR_clear_error);
    if (real) real();
}

// OpenSSL also answers null for a code it has no text for, so callers need to handle null even
// when the library is there.
const char* ERR_lib_error_string(unsigned long error)
{
    KESTROVE_REAL_OR_NULL(ssl(), ERR_lib_error_string);
    return real ? real(error) : nullptr;
}

const char* ERR_reason_error_string(unsigned long error)
{
    KESTROVE_REAL_OR_NULL(ssl(), ERR_reason_error_string);
    return real ? real(error) : nullptr;
}

// OpenSSL's OPENSSL_free macro ends up here. From this function down, a failed lookup ends the
// process, except in X509_STORE_new: the arguments are mostly objects that only an opened library
// can have made.
void CRYPTO_free(void* pointer, const char* file, int line)
{
    KESTROVE_REAL(ssl(), CRYPTO_free);
    real(pointer, file, line);
}

void SSL_CTX_free(SSL_CTX* context)
{
    KESTROVE_REAL(ssl(), SSL_CTX_free);
    real(context);
}

long SSL_CTX_ctrl(SSL_CTX* context, int command, long number, void* pointer)
{
    KESTROVE_REAL(ssl(), SSL_CTX_ctrl);
    return real(context, command, number, pointer);
}

// The 64-bit options are the signature of the OpenSSL generation named in ssl(). The headers
// compiled against and the library opened must therefore stay on the same major version.
uint64_t SSL_CTX_set_options(SSL_CTX* context, uint64_t options)
{
    KESTROVE_REAL(ssl(), SSL_CTX_set_options);
    return real(context, options);
}

void SSL_CTX_set_verify(SSL_CTX* context, int mode, SSL_verify_cb callback)
{
    KESTROVE_REAL(ssl(), SSL_CTX_set_verify);
    real(context, mode, callback);
}

SSL_verify_cb SSL_CTX_get_verify_callback(const SSL_CTX* context)
{
    KESTROVE_REAL(ssl(), SSL_CTX_get_verify_callback);
    return real(context);
}

// This needs no earlier object, so it can be the first call to reach the library, and it answers
// null instead of aborting.
X509_STORE* X509_STORE_new()
{
    KESTROVE_REAL_OR_NULL(ssl(), X509_STORE_new);
    return real ? real() : nullptr;
}

int X509_STORE_set_default_paths(X509_STORE* store)
{
    KESTROVE_REAL(ssl(), X509_STORE_set_default_paths);
    return real(store);
}

// The set1 form takes a reference of its own, so the caller still holds the one it had.
void SSL_CTX_set1_cert_store(SSL_CTX* context, X509_STORE* store)
{
    KESTROVE_REAL(ssl(), SSL_CTX_set1_cert_store);
    real(context, store);
}

void* SSL_CTX_get_default_passwd_cb_userdata(SSL_CTX* context)
{
    KESTROVE_REAL(ssl(), SSL_CTX_get_default_passwd_cb_userdata);
    return real(context);
}

void SSL_CTX_set_default_passwd_cb_userdata(SSL_CTX* context, void* data)
{
    KESTROVE_REAL(ssl(), SSL_CTX_set_default_passwd_cb_userdata);
    real(context, data);
}

void* SSL_CTX_get_ex_data(const SSL_CTX* context, int index)
{
    KESTROVE_REAL(ssl(), SSL_CTX_get_ex_data);
    return real(context, index);
}

// The SSL_CTX_set_app_data macro is this call with index 0, so that slot is shared with anyone who
// uses the macro.
int SSL_CTX_set_ex_data(SSL_CTX* context, int index, void* data)
{
    KESTROVE_REAL(ssl(), SSL_CTX_set_ex_data);
    return real(context, index, data);
}

// Null here means that libssl itself refused, for a missing library would have ended the process
// in the lookup.
SSL* SSL_new(SSL_CTX* context)
{
    KESTROVE_REAL(ssl(), SSL_new);
    return real(context);
}

void SSL_free(SSL* connection)
{
    KESTROVE_REAL(ssl(), SSL_free);
    real(connection);
}

// As with SSL_CTX_ctrl, macros such as SSL_set_tlsext_host_name arrive here.
long SSL_ctrl(SSL* connection, int command, long number, void* pointer)
{
    KESTROVE_REAL(ssl(), SSL_ctrl);
    return real(connection, command, number, pointer);
}

// The connection takes over both BIOs and frees them with itself, so the caller must not free them
// afterwards.
void SSL_set_bio(SSL* connection, BIO* in, BIO* out)
{
    KESTROVE_REAL(ssl(), SSL_set_bio);
    real(connection, in, out);
}

void SSL_set_verify(SSL* connection, int mode, SSL_verify_cb callback)
{
    KESTROVE_REAL(ssl(), SSL_set_verify);
    real(connection, mode, callback);
}

int SSL_get_verify_mode(const SSL* connection)
{
    KESTROVE_REAL(ssl(), SSL_get_verify_mode);
    return real(connection);
}

void* SSL_get_ex_data(const SSL* connection, int index)
{
    KESTROVE_REAL(ssl(), SSL_get_ex_data);
    return real(connection, index);
}

int SSL_set_ex_data(SSL* connection, int index, void* data)
{
    KESTROVE_REAL(ssl(), SSL_set_ex_data);
    return real(connection, index, data);
}

// Inside a verify callback, this index given to X509_STORE_CTX_get_ex_data yields the SSL
// connection being checked.
int SSL_get_ex_data_X509_STORE_CTX_idx()
{
    KESTROVE_REAL(ssl(), SSL_get_ex_data_X509_STORE_CTX_idx);
    return real();
}

int SSL_connect(SSL* connection)
{
    KESTROVE_REAL(ssl(), SSL_connect);
    return real(connection);
}

int SSL_accept(SSL* connection)
{
    KESTROVE_REAL(ssl(), SSL_accept);
    return real(connection);
}

int SSL_read(SSL* connection, void* buffer, int size)
{
    KESTROVE_REAL(ssl(), SSL_read);
    return real(connection, buffer, size);
}

int SSL_write(SSL* connection, const void* buffer, int size)
{
    KESTROVE_REAL(ssl(), SSL_write);
    return real(connection, buffer, size);
}

int SSL_shutdown(SSL* connection)
{
    KESTROVE_REAL(ssl(), SSL_shutdown);
    return real(connection);
}

int SSL_get_shutdown(const SSL* connection)
{
    KESTROVE_REAL(ssl(), SSL_get_shutdown);
    return real(connection);
}

// The real function also reads the calling thread's error queue. Clear the queue before the read,
// write or handshake, and ask here on the same thread, before any other OpenSSL call.
int SSL_get_error(const SSL* connection, int result)
{
    KESTROVE_REAL(ssl(), SSL_get_error);
    return real(connection, result);
}

// A buffer size of 0 picks OpenSSL's default. What is written to one BIO of the pair is read from
// the other.
int BIO_new_bio_pair(BIO** first, size_t firstBuffer, BIO** second, size_t secondBuffer)
{
    KESTROVE_REAL(ssl(), BIO_new_bio_pair);
    return real(first, firstBuffer, second, secondBuffer);
}

int BIO_free(BIO* bio)
{
    KESTROVE_REAL(ssl(), BIO_free);
    return real(bio);
}

long BIO_ctrl(BIO* bio, int command, long number, void* pointer)
{
    KESTROVE_REAL(ssl(), BIO_ctrl);
    return real(bio, command, number, pointer);
}

size_t BIO_ctrl_pending(BIO* bio)
{
    KESTROVE_REAL(ssl(), BIO_ctrl_pending);
    return real(bio);
}

int BIO_read(BIO* bio, void* buffer, int size)
{
    KESTROVE_REAL(ssl(), BIO_read);
    return real(bio, buffer, size);
}

int BIO_write(BIO* bio, const void* buffer, int size)
{
    KESTROVE_REAL(ssl(), BIO_write);
    return real(bio, buffer, size);
}

X509* X509_STORE_CTX_get_current_cert(const X509_STORE_CTX* context)
{
    KESTROVE_REAL(ssl(), X509_STORE_CTX_get_current_cert);
    return real(context);
}

int X509_STORE_CTX_get_error_depth(const X509_STORE_CTX* context)
{
    KESTROVE_REAL(ssl(), X509_STORE_CTX_get_error_depth);
    return real(context);
}

void* X509_STORE_CTX_get_ex_data(const X509_STORE_CTX* context, int index)
{
    KESTROVE_REAL(ssl(), X509_STORE_CTX_get_ex_data);
    return real(context, index);
}

// Only 1 means a match. Errors come back negative, so testing for non-zero would accept them. A
// name stored through `peer` belongs to the caller, who frees it through CRYPTO_free.
int X509_check_host(X509* certificate, const char* name, size_t length, unsigned int flags, char** peer)
{
    KESTROVE_REAL(ssl(), X509_check_host);
    return real(certificate, name, length, flags, peer);
}

int X509_check_ip_asc(X509* certificate, const char* address, unsigned int flags)
{
    KESTROVE_REAL(ssl(), X509_check_ip_asc);
    return real(certificate, address, flags);
}

} // extern "C"
#pragma GCC visibility pop
