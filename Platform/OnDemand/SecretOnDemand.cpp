// The libsecret and GLib functions the platform's keyring calls, opening libsecret (and with it
// GIO, GObject and GLib) on the first call. The keyring's first step is a cancellable and a bus
// connection: when the library cannot be opened those come back empty, so the keyring counts as
// unavailable; everything after a connection finds the library there.
#include "Platform/LazyLibrary.h"

#include <cstdarg>

#include <libsecret/secret.h>

namespace {

// One object serves the libsecret, GIO, GObject and GLib functions alike: the g_ names are found
// through libsecret's handle because it depends on those libraries.
kestrove::platform::LazyLibrary& secret()
{
    static kestrove::platform::LazyLibrary library("libsecret-1.so.0");
    return library;
}

} // namespace

#pragma GCC visibility push(hidden)
extern "C" {

GCancellable* g_cancellable_new()
{
    KESTROVE_REAL_OR_NULL(secret(), g_cancellable_new);
    return real ? real() : nullptr;
}

void g_cancellable_cancel(GCancellable* cancellable)
{
    // The check has to stand before the lookup. Without the library g_cancellable_new gave null,
    // and the required lookup would end the process over a cancellable that never existed.
    if (!cancellable) return;
    KESTROVE_REAL(secret(), g_cancellable_cancel);
    real(cancellable);
}

gboolean g_cancellable_is_cancelled(GCancellable* cancellable)
{
    // GLib gives the same answer for a null cancellable, so callers see no difference.
    if (!cancellable) return FALSE;
    KESTROVE_REAL(secret(), g_cancellable_is_cancelled);
    return real(cancellable);
}

void g_object_unref(gpointer object)
{
    // Lets cleanup code release what it never got, even when the library could not be opened.
    if (!object) return;
    KESTROVE_REAL(secret(), g_object_unref);
    real(object);
}

// There is no null check here: pass only an error that GLib has set.
void g_error_free(GError* error)
{
    KESTROVE_REAL(secret(), g_error_free);
    real(error);
}

void g_clear_error(GError** error)
{
    // Covers both a caller that passed no place for an error and a place still holding null, which
    // is how a failed opening leaves it.
    if (!error || !*error) return;
    KESTROVE_REAL(secret(), g_clear_error);
    real(error);
}

GDBusConnection* g_dbus_connection_new_for_address_sync(const gchar* address, GDBusConnectionFlags flags,
                                                        GDBusAuthObserver* observer, GCancellable* cancellable,
                                                        GError** error)
{
    KESTROVE_REAL_OR_NULL(secret(), g_dbus_connection_new_for_address_sync);
    // When the library is missing, null comes back with `error` untouched, so a caller must not
    // read a message from it without checking it first.
    return real ? real(address, flags, observer, cancellable, error) : nullptr;
}

GVariant* g_dbus_connection_call_sync(GDBusConnection* connection, const gchar* busName, const gchar* objectPath,
                                      const gchar* interfaceName, const gchar* methodName, GVariant* parameters,
                                      const GVariantType* replyType, GDBusCallFlags flags, gint timeout,
                                      GCancellable* cancellable, GError** error)
{
    KESTROVE_REAL(secret(), g_dbus_connection_call_sync);
    return real(connection, busName, objectPath, interfaceName, methodName, parameters, replyType, flags, timeout,
                cancellable, error);
}

gboolean g_dbus_connection_close_sync(GDBusConnection* connection, GCancellable* cancellable, GError** error)
{
    KESTROVE_REAL(secret(), g_dbus_connection_close_sync);
    return real(connection, cancellable, error);
}

// GLib's G_VARIANT_TYPE macro calls this, so even naming a reply type needs the library. Use the
// macro only once a connection exists.
const GVariantType* g_variant_type_checked_(const gchar* type)
{
    KESTROVE_REAL(secret(), g_variant_type_checked_);
    return real(type);
}

// The variadic GVariant functions go through GLib's own va_list forms, which they wrap.
GVariant* g_variant_new(const gchar* format, ...)
{
    KESTROVE_REAL(secret(), g_variant_new_va);
    va_list values;
    va_start(values, format);
    // The null second argument says that the format string ends where the one value does. The
    // result is floating, as from g_variant_new itself.
    GVariant* made = real(format, nullptr, &values);
    va_end(values);
    return made;
}

void g_variant_get(GVariant* value, const gchar* format, ...)
{
    KESTROVE_REAL(secret(), g_variant_get_va);
    va_list places;
    va_start(places, format);
    real(value, format, nullptr, &places);
    va_end(places);
}

// What GLib's own g_variant_iter_next does: "&s" answers point into the container, which outlives
// the child value.
gboolean g_variant_iter_next(GVariantIter* iterator, const gchar* format, ...)
{
    // The three lookups are written out because the macro declares a variable called `real`, which
    // can exist just once in a scope.
    static auto* const next = kestrove::platform::lookUpRequired<decltype(g_variant_iter_next_value)>(
        secret(), "g_variant_iter_next_value");
    static auto* const get = kestrove::platform::lookUpRequired<decltype(g_variant_get_va)>(secret(), "g_variant_get_va");
    static auto* const unref = kestrove::platform::lookUpRequired<decltype(g_variant_unref)>(secret(), "g_variant_unref");
    GVariant* value = next(iterator);
    // At the end the caller's places are left as they were. With three children, three calls
    // return TRUE and the fourth returns FALSE without writing anything.
    if (!value) return FALSE;
    va_list places;
    va_start(places, format);
    get(value, format, nullptr, &places);
    va_end(places);
    // Gives back the reference that g_variant_iter_next_value handed over; without it each step
    // would leak a child.
    unref(value);
    return TRUE;
}

void g_variant_iter_free(GVariantIter* iterator)
{
    KESTROVE_REAL(secret(), g_variant_iter_free);
    real(iterator);
}

void g_variant_unref(GVariant* value)
{
    KESTROVE_REAL(secret(), g_variant_unref);
    real(value);
}

SecretService* secret_service_get_sync(SecretServiceFlags flags, GCancellable* cancellable, GError** error)
{
    KESTROVE_REAL(secret(), secret_service_get_sync);
    return real(flags, cancellable, error);
}

SecretCollection* secret_collection_for_alias_sync(SecretService* service, const gchar* alias,
                                                   SecretCollectionFlags flags, GCancellable* cancellable,
                                                   GError** error)
{
    KESTROVE_REAL(secret(), secret_collection_for_alias_sync);
    return real(service, alias, flags, cancellable, error);
}

gboolean secret_collection_get_locked(SecretCollection* collection)
{
    KESTROVE_REAL(secret(), secret_collection_get_locked);
    return real(collection);
}

// A negative length means that the text ends at its first zero byte; binary secrets need their
// real length.
SecretValue* secret_value_new(const gchar* secretText, gssize length, const gchar* contentType)
{
    KESTROVE_REAL(secret(), secret_value_new);
    return real(secretText, length, contentType);
}

// The bytes belong to `value` and are gone once its last reference is released. Use `length` to
// find the end, as a secret may contain zero bytes.
const gchar* secret_value_get(SecretValue* value, gsize* length)
{
    KESTROVE_REAL(secret(), secret_value_get);
    return real(value, length);
}

void secret_value_unref(gpointer value)
{
    KESTROVE_REAL(secret(), secret_value_unref);
    real(value);
}

} // extern "C"

namespace {

// The attribute list a variadic libsecret call was given, as libsecret itself collects it.
GHashTable* attributesOf(const SecretSchema* schema, va_list values)
{
    // Reads name and value pairs up to the closing null name; the result is null when they do not
    // fit the schema. The caller owns the table and hands it to release. `values` is used up, so
    // va_end is all that may follow.
    KESTROVE_REAL(secret(), secret_attributes_buildv);
    return real(schema, values);
}

void release(GHashTable* attributes)
{
    KESTROVE_REAL(secret(), g_hash_table_unref);
    real(attributes);
}

} // namespace

extern "C" {

SecretValue* secret_password_lookup_binary_sync(const SecretSchema* schema, GCancellable* cancellable,
                                                GError** error, ...)
{
    KESTROVE_REAL(secret(), secret_password_lookupv_binary_sync);
    va_list values;
    va_start(values, error);
    GHashTable* attributes = attributesOf(schema, values);
    va_end(values);
    // Returns null without setting `error`, which looks the same to the caller as a secret that
    // was not found.
    if (!attributes) return nullptr;
    SecretValue* found = real(schema, attributes, cancellable, error);
    release(attributes);
    return found;
}

gboolean secret_password_store_binary_sync(const SecretSchema* schema, const gchar* collection, const gchar* label,
                                           SecretValue* value, GCancellable* cancellable, GError** error, ...)
{
    KESTROVE_REAL(secret(), secret_password_storev_binary_sync);
    va_list values;
    va_start(values, error);
    GHashTable* attributes = attributesOf(schema, values);
    va_end(values);
    if (!attributes) return FALSE;
    // The attributes move from the end of the variadic call to second place here, ahead of the
    // collection and label. They must stay alive until this synchronous call returns.
    const gboolean stored = real(schema, attributes, collection, label, value, cancellable, error);
    release(attributes);
    return stored;
}

gboolean secret_password_clear_sync(const SecretSchema* schema, GCancellable* cancellable, GError** error, ...)
{
    KESTROVE_REAL(secret(), secret_password_clearv_sync);
    va_list values;
    va_start(values, error);
    GHashTable* attributes = attributesOf(schema, values);
    va_end(values);
    if (!attributes) return FALSE;
    // FALSE can also mean that nothing matched; `error` tells that apart from a failure.
    const gboolean cleared = real(schema, attributes, cancellable, error);
    release(attributes);
    return cleared;
}

} // extern "C"
#pragma GCC visibility pop
