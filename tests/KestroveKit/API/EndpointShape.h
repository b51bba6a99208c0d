/*
 * Flattens an Endpoint with any type argument into one plain Shape, so builders with different
 * answer types can share a single table. shape() copies the request fields and turns the body into
 * text, and check() compares the actual and expected Shape of each Row. Of the decode step, only
 * its kind and key are carried over, so a match says nothing about how an answer is read.
 */
#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Wire/KestroveJSON.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What a builder decided, in comparable form, and a table check over many builders.
namespace kestrove::shapes {

struct Shape {
    HTTPMethod method = HTTPMethod::get;
    std::string path;
    std::vector<QueryItem> query;
    std::optional<std::string> body; // as written, so key order counts too
    std::optional<std::string> upload;
    AnswerKind answer = AnswerKind::custom;
    std::string key;

    friend bool operator==(const Shape&, const Shape&) = default;
    friend void PrintTo(const Shape& shape, std::ostream* out)
    {
        *out << static_cast<int>(shape.method) << ' ' << shape.path << " ?";
        for (const auto& item : shape.query) *out << item.name << '=' << item.value << '&';
        *out << " body " << shape.body.value_or("none") << " upload " << shape.upload.value_or("none") << " answer "
             << static_cast<int>(shape.answer) << ' ' << shape.key;
    }
};

template <class T>
Shape shape(const Endpoint<T>& endpoint)
{
    // The values follow Shape's member order, since the aggregate is filled by position. A missing
    // body stays nullopt instead of becoming empty text.
    return {endpoint.method,
            endpoint.path,
            endpoint.query,
            endpoint.body ? std::optional<std::string>(writeJSON(*endpoint.body)) : std::nullopt,
            endpoint.upload,
            endpoint.answerKind,
            endpoint.answerKey};
}

using M = HTTPMethod;
using A = AnswerKind;

struct Row {
    const char* name;
    Shape actual;
    Shape expected;
};

inline void check(const std::vector<Row>& rows)
{
    for (const auto& row : rows) {
        // Names the row in a failure message; EXPECT_EQ then lets the remaining rows run.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.actual, row.expected);
    }
}

} // namespace kestrove::shapes
