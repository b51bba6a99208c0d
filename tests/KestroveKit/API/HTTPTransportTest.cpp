/*
 * Pins down the value behaviour of the transport's method, request and response types: their wire
 * text, equality, hashing and printed form. Equality and hash are tested together because
 * unordered containers need equal values to hash alike.
 */
#include "KestroveKit/API/HTTPTransport.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace kestrove;

TEST(HTTPMethod, WireTextRoundTripsAndIsMatchedExactly)
{
    const std::pair<HTTPMethod, const char*> methods[] = {{HTTPMethod::get, "GET"},
                                                          {HTTPMethod::post, "POST"},
                                                          {HTTPMethod::put, "PUT"},
                                                          {HTTPMethod::patch, "PATCH"},
                                                          {HTTPMethod::delete_, "DELETE"}};
    for (const auto& [method, text] : methods) {
        EXPECT_EQ(wireText(method), text);
        EXPECT_EQ(httpMethodFromWireText(text), method);
    }
    // Near misses must give nullopt: there is no case folding and no trimming, so "get" and "GET "
    // both fail.
    for (const char* text : {"get", "Get", "HEAD", "", "GET "})
        EXPECT_EQ(httpMethodFromWireText(text), std::nullopt) << text;
}

TEST(HTTPRequest, EqualityAndHashIgnoreHeaderInsertionOrder)
{
    HTTPRequest a{HTTPMethod::post, "https://127.0.0.1/api/v1/tasks", {}, std::string("{}")};
    a.headers["Accept"] = "application/json";
    a.headers["Authorization"] = "Bearer t";
    a.headers["Content-Type"] = "application/json";
    // Holds the same headers as the first request, inserted in reverse order.
    HTTPRequest b{HTTPMethod::post, "https://127.0.0.1/api/v1/tasks", {}, std::string("{}")};
    b.headers["Content-Type"] = "application/json";
    b.headers["Authorization"] = "Bearer t";
    b.headers["Accept"] = "application/json";

    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<HTTPRequest>{}(a), std::hash<HTTPRequest>{}(b));

    // Each field counts, and an absent body differs from an empty one.
    std::vector<HTTPRequest> variants(5, a);
    // Each copy differs from the base in one field. The last two separate an empty body from no
    // body at all.
    variants[0].method = HTTPMethod::put;
    variants[1].url += "?x=1";
    variants[2].headers["Accept"] = "text/html";
    variants[3].body = std::string();
    variants[4].body.reset();
    // Starts with the base request, so five distinct variants bring the size to six. Two variants
    // that compared equal would leave it smaller.
    std::unordered_set<HTTPRequest> distinct{a};
    for (const auto& variant : variants) {
        EXPECT_NE(variant, a);
        distinct.insert(variant);
    }
    EXPECT_EQ(distinct.size(), variants.size() + 1);
}

TEST(HTTPResponse, EqualByStatusAndBytes)
{
    const HTTPResponse a{204, ""};
    EXPECT_EQ(a, (HTTPResponse{204, ""}));
    EXPECT_EQ(std::hash<HTTPResponse>{}(a), std::hash<HTTPResponse>{}(HTTPResponse{204, ""}));
    EXPECT_NE(a, (HTTPResponse{200, ""}));
    EXPECT_NE(a, (HTTPResponse{204, " "}));
}

TEST(HTTPRequestPrinting, KeepsCredentialsAndBodiesOut)
{
    kestrove::HTTPRequest request;
    request.method = kestrove::HTTPMethod::post;
    request.url = "https://127.0.0.1/api/v1/session";
    request.headers["Authorization"] = "Bearer secret-token";
    request.headers["Accept"] = "application/json";
    request.body = R"({"password":"hunter2"})";
    // PrintToString gives the text GoogleTest writes when an assertion on a request fails, so
    // whatever is printed here can end up in test logs. The method, URL and harmless headers must
    // stay readable.
    const std::string printed = ::testing::PrintToString(request);
    EXPECT_EQ(printed.find("secret-token"), std::string::npos);
    EXPECT_EQ(printed.find("hunter2"), std::string::npos);
    EXPECT_NE(printed.find("POST https://127.0.0.1/api/v1/session"), std::string::npos);
    EXPECT_NE(printed.find("Accept: application/json"), std::string::npos);
}
