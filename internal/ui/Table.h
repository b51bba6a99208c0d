#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kestrove::ui {

class IO;

// Rows of cells printed as aligned columns, two blanks apart.
class Table {
public:
    using StyleFunction = std::function<std::string(std::string_view)>;

    Table(IO& io, int flexColumn);

    // Styles every cell of the column when printed; widths count the unstyled text.
    void Style(std::size_t column, StyleFunction style);
    // Adds a row; each cell is Shown by the IO and reduced to one line.
    void Row(std::vector<std::string> cells);
    template <typename... Cells>
        requires(sizeof...(Cells) > 0 && (std::is_convertible_v<const Cells&, std::string_view> && ...))
    void Row(const Cells&... cells)
    {
        Row(std::vector<std::string>{std::string(std::string_view(cells))...});
    }
    std::size_t Len() const;
    // Prints every row behind the indent. With a known width the flexible column is narrowed
    // to what is left (never below 20) and its cells truncated. Trailing blanks are removed;
    // an empty table prints nothing.
    void Print(std::string_view indent = "") const;

private:
    IO* io_;
    int flex_;
    std::vector<StyleFunction> styles_;
    std::vector<std::vector<std::string>> rows_;
};

} // namespace kestrove::ui
