#pragma once

// Include this instead of <nlohmann/json.hpp>: the parser, the writer and the value type are
// compiled once, in NlohmannJSON.cpp, rather than in every unit that reads or writes JSON.
#include <nlohmann/json.hpp>

#include <string>

#define KESTROVE_NLOHMANN_INSTANCES(KIND)                                                                     \
    KIND class nlohmann::basic_json<>;                                                                         \
    KIND class nlohmann::detail::parser<nlohmann::json, nlohmann::detail::iterator_input_adapter<const char*>>; \
    KIND class nlohmann::detail::parser<nlohmann::json,                                                        \
                                        nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;  \
    KIND class nlohmann::detail::lexer<nlohmann::json, nlohmann::detail::iterator_input_adapter<const char*>>;  \
    KIND class nlohmann::detail::lexer<nlohmann::json,                                                         \
                                       nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;   \
    KIND class nlohmann::detail::serializer<nlohmann::json>;                                                   \
    KIND class nlohmann::detail::json_sax_dom_parser<nlohmann::json>;                                          \
    KIND class nlohmann::detail::json_sax_dom_callback_parser<nlohmann::json>;

#ifndef KESTROVE_NLOHMANN_DEFINE_INSTANCES
KESTROVE_NLOHMANN_INSTANCES(extern template)
#endif
