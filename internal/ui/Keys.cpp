#include "internal/ui/Keys.h"

#include "internal/ui/Runes.h"

#include "Platform/Text.h"

#include <algorithm>
#include <map>

namespace kestrove::ui {

namespace {

constexpr std::string_view pasteStart = "\x1b[200~";
constexpr std::string_view pasteEnd = "\x1b[201~";

bool printable(std::string_view name)
{
    if (name.empty()) return false;
    auto [c, size] = detail::decodeRune(name, 0);
    return size == name.size() && c >= 0x20 && c != 0x7f;
}

std::string controlName(unsigned char c)
{
    switch (c) {
    case 0x00: return "ctrl+@";
    case 0x08: return "backspace";
    case 0x09: return "tab";
    case 0x0a:
    case 0x0d: return "enter";
    case 0x1b: return "esc";
    case 0x7f: return "backspace";
    default: break;
    }
    if (c >= 0x01 && c <= 0x1a) return std::string("ctrl+") + static_cast<char>('a' + c - 1);
    if (c == 0x1c) return "ctrl+\\";
    if (c == 0x1d) return "ctrl+]";
    if (c == 0x1e) return "ctrl+^";
    return "ctrl+_";
}

// The name of a CSI or SS3 sequence by its parameters and final byte; empty when unknown.
std::string sequenceName(std::string_view params, char final)
{
    static const std::map<char, std::string> finals = {
        {'A', "up"}, {'B', "down"}, {'C', "right"}, {'D', "left"}, {'H', "home"}, {'F', "end"},
        {'P', "f1"}, {'Q', "f2"},   {'R', "f3"},    {'S', "f4"},
    };
    static const std::map<int, std::string> tildes = {
        {1, "home"}, {2, "insert"}, {3, "delete"}, {4, "end"}, {5, "pgup"}, {6, "pgdown"}, {7, "home"}, {8, "end"},
    };
    std::vector<int> numbers;
    int current = -1;
    for (char c : params) {
        if (c >= '0' && c <= '9') current = (current < 0 ? 0 : current * 10) + (c - '0');
        else if (c == ';') numbers.push_back(std::max(current, 0)), current = -1;
    }
    if (current >= 0) numbers.push_back(current);
    std::string base;
    if (final == 'Z') return "shift+tab";
    if (final == '~') {
        if (numbers.empty()) return {};
        auto found = tildes.find(numbers[0]);
        if (found == tildes.end()) return {};
        base = found->second;
    } else if (auto found = finals.find(final); found != finals.end()) {
        base = found->second;
    } else {
        return {};
    }
    const int modifier = numbers.size() >= 2 ? numbers[1] - 1 : 0;
    std::string prefix;
    if (modifier & 4) prefix += "ctrl+";
    if (modifier & 2) prefix += "alt+";
    if (modifier & 1) prefix += "shift+";
    return prefix + base;
}

} // namespace

Key KeyNamed(std::string name)
{
    Key key;
    if (printable(name)) key.text = name;
    key.name = std::move(name);
    return key;
}

std::vector<Key> KeyDecoder::Feed(std::string_view bytes)
{
    buffer_.append(bytes);
    std::vector<Key> keys;
    std::size_t i = 0;
    while (i < buffer_.size()) {
        std::string_view rest = std::string_view(buffer_).substr(i);
        if (pasting_) {
            auto end = rest.find(pasteEnd);
            if (end == std::string_view::npos) {
                // Keep a possible start of the end marker for the next read.
                std::size_t keep = 0;
                for (std::size_t k = 1; k < pasteEnd.size() && k <= rest.size(); ++k)
                    if (rest.substr(rest.size() - k) == pasteEnd.substr(0, k)) keep = k;
                paste_.append(rest.substr(0, rest.size() - keep));
                i = buffer_.size() - keep;
                break;
            }
            paste_.append(rest.substr(0, end));
            Key key;
            key.text = paste_;
            key.name = "[" + paste_ + "]";
            key.paste = true;
            keys.push_back(std::move(key));
            paste_.clear();
            pasting_ = false;
            i += end + pasteEnd.size();
            continue;
        }
        const auto c = static_cast<unsigned char>(rest[0]);
        if (c == 0x1b) {
            if (rest.size() == 1) break;  // maybe more follows
            if (rest.substr(0, std::min(rest.size(), pasteStart.size())) == pasteStart.substr(0, std::min(rest.size(), pasteStart.size()))) {
                if (rest.size() < pasteStart.size()) break;
                pasting_ = true;
                i += pasteStart.size();
                continue;
            }
            if (rest[1] == '[' || rest[1] == 'O') {
                std::size_t end = 2;
                while (end < rest.size() && !(rest[end] >= 0x40 && rest[end] <= 0x7e)) ++end;
                if (end >= rest.size()) break;  // unfinished
                std::string name = sequenceName(rest.substr(2, end - 2), rest[end]);
                if (!name.empty()) keys.push_back(KeyNamed(name));
                i += end + 1;
                continue;
            }
            // Alt and a key.
            auto [r, size] = detail::decodeRune(rest, 1);
            if (r == detail::runeError && rest.size() - 1 < 4 && static_cast<unsigned char>(rest[1]) >= 0x80) break;
            Key key;
            const auto next = static_cast<unsigned char>(rest[1]);
            if (next < 0x20 || next == 0x7f) key.name = "alt+" + controlName(next);
            else key.name = "alt+" + std::string(rest.substr(1, size)), key.text = std::string(rest.substr(1, size));
            key.alt = true;
            keys.push_back(std::move(key));
            i += 1 + size;
            continue;
        }
        if (c < 0x20 || c == 0x7f) {
            keys.push_back(KeyNamed(controlName(c)));
            ++i;
            continue;
        }
        auto [r, size] = detail::decodeRune(rest, 0);
        if (r == detail::runeError && c >= 0xc0 && rest.size() < 4) {
            // A character split across reads.
            const std::size_t need = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
            if (rest.size() < need) break;
        }
        Key key;
        key.text = std::string(rest.substr(0, size));
        key.name = key.text;
        keys.push_back(std::move(key));
        i += size;
    }
    buffer_.erase(0, i);
    return keys;
}

std::vector<Key> KeyDecoder::Flush()
{
    std::vector<Key> keys;
    if (pasting_) return keys;
    if (buffer_ == "\x1b") keys.push_back(KeyNamed("esc"));
    else if (!buffer_.empty() && buffer_[0] == '\x1b') keys.push_back(KeyNamed("esc"));
    buffer_.clear();
    return keys;
}

std::string TextInput::Value() const
{
    return platform::fromCodePoints(value_);
}

void TextInput::SetValue(std::string_view text)
{
    value_.clear();
    pos_ = 0;
    insert(platform::toCodePoints(text));
}

void TextInput::insert(std::u32string_view characters)
{
    std::u32string clean;
    for (char32_t c : characters) {
        if (c == U'\n' || c == U'\r' || c == U'\t') c = U' ';
        if (c < 0x20 || c == 0x7f) continue;
        clean += c;
    }
    if (Limit > 0) {
        const std::size_t room = value_.size() >= static_cast<std::size_t>(Limit) ? 0 : Limit - value_.size();
        if (clean.size() > room) clean.resize(room);
    }
    value_.insert(pos_, clean);
    pos_ += clean.size();
}

void TextInput::Update(const Key& key)
{
    const std::string& name = key.name;
    if (key.paste || (!key.alt && !key.text.empty())) {
        insert(platform::toCodePoints(key.text));
    } else if (name == "backspace" || name == "ctrl+h") {
        if (pos_ > 0) value_.erase(--pos_, 1);
    } else if (name == "delete" || name == "ctrl+d") {
        if (pos_ < value_.size()) value_.erase(pos_, 1);
    } else if (name == "left" || name == "ctrl+b") {
        if (pos_ > 0) --pos_;
    } else if (name == "right" || name == "ctrl+f") {
        if (pos_ < value_.size()) ++pos_;
    } else if (name == "home" || name == "ctrl+a") {
        pos_ = 0;
    } else if (name == "end" || name == "ctrl+e") {
        pos_ = value_.size();
    } else if (name == "ctrl+u") {
        value_.erase(0, pos_);
        pos_ = 0;
    } else if (name == "ctrl+k") {
        value_.erase(pos_);
    } else if (name == "ctrl+w" || name == "alt+backspace") {
        std::size_t start = pos_;
        while (start > 0 && value_[start - 1] == U' ') --start;
        while (start > 0 && value_[start - 1] != U' ') --start;
        value_.erase(start, pos_ - start);
        pos_ = start;
    }
}

Line TextInput::View(const Style& text, const Style& placeholder, const Style& cursor) const
{
    Line line;
    if (value_.empty()) {
        std::u32string shown = platform::toCodePoints(Placeholder);
        if (shown.empty()) return Text(" ", cursor);
        Append(line, platform::fromCodePoints(shown.substr(0, 1)), Overlay(placeholder, cursor));
        Append(line, platform::fromCodePoints(shown.substr(1)), placeholder);
        return line;
    }
    // Show a window of the text that keeps the cursor in view.
    const int width = std::max(1, Width);
    std::size_t first = 0;
    auto cells = [&](std::size_t from, std::size_t to) {
        int w = 0;
        for (std::size_t i = from; i < to && i < value_.size(); ++i) w += CellWidth(value_[i]);
        return w;
    };
    while (first < pos_ && cells(first, pos_) + 1 > width) ++first;
    std::size_t last = first;
    int used = 0;
    while (last < value_.size() && used + CellWidth(value_[last]) <= width - (pos_ >= value_.size() ? 1 : 0)) {
        used += CellWidth(value_[last]);
        ++last;
    }
    if (last < pos_) last = pos_;
    Append(line, platform::fromCodePoints(value_.substr(first, pos_ - first)), text);
    if (pos_ < value_.size()) {
        Append(line, platform::fromCodePoints(value_.substr(pos_, 1)), Overlay(text, cursor));
        if (last > pos_ + 1) Append(line, platform::fromCodePoints(value_.substr(pos_ + 1, last - pos_ - 1)), text);
    } else {
        Append(line, " ", cursor);
    }
    return line;
}

void Viewport::SetContent(Block content)
{
    content_ = std::move(content);
    SetYOffset(offset_);
}

int Viewport::maxOffset() const
{
    return std::max(0, static_cast<int>(content_.size()) - Height);
}

void Viewport::SetYOffset(int offset)
{
    offset_ = std::clamp(offset, 0, maxOffset());
}

void Viewport::LineDown(int n) { SetYOffset(offset_ + n); }
void Viewport::LineUp(int n) { SetYOffset(offset_ - n); }
void Viewport::GotoBottom() { SetYOffset(maxOffset()); }

void Viewport::Update(const Key& key)
{
    const std::string& name = key.name;
    if (name == "pgdown" || name == " " || name == "f") LineDown(Height);
    else if (name == "pgup" || name == "b") LineUp(Height);
    else if (name == "ctrl+u" || name == "u") LineUp(Height / 2);
    else if (name == "d" || name == "ctrl+d") LineDown(Height / 2);
    else if (name == "up" || name == "k") LineUp(1);
    else if (name == "down" || name == "j") LineDown(1);
}

Block Viewport::View() const
{
    Block shown;
    for (int i = offset_; i < static_cast<int>(content_.size()) && i < offset_ + Height; ++i)
        shown.push_back(content_[static_cast<std::size_t>(i)]);
    return Fit(shown, Width, Height);
}

} // namespace kestrove::ui
