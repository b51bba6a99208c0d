#pragma once

// Answers computed from a text, kept by a key that holds all they depend on: shaping and laying a
// text out is most of what measuring or drawing it costs, and the views ask again for the same few
// texts on every layout pass and every screen made again.

#include <QHash>
#include <QString>

#include <utility>

namespace kestrove::app {

// Answers kept by key, up to a bound on their count and on the length of the texts in their keys
// together (a whole text is in its key); past it they are all let go. A key is a QString or holds
// its text as `text`. One store serves one thread.
template <class Key, class Value, qsizetype mostKept = 4096, qsizetype mostKeptLength = qsizetype{1} << 19>
class KeptMeasures {
public:
    template <class Compute>
    Value get(Key key, const Compute& compute)
    {
        if (const auto found = kept_.constFind(key); found != kept_.constEnd()) return *found;
        Value value = compute();
        const qsizetype length = textLength(key);
        if (kept_.size() >= mostKept || keptLength_ + length > mostKeptLength) {
            kept_.clear();
            keptLength_ = 0;
        }
        keptLength_ += length;
        kept_.insert(std::move(key), value);
        return value;
    }

    qsizetype size() const { return kept_.size(); }

private:
    static qsizetype textLength(const QString& key) { return key.size(); }
    template <class Other>
    static qsizetype textLength(const Other& key)
    {
        return key.text.size();
    }

    QHash<Key, Value> kept_;
    qsizetype keptLength_ = 0;
};

} // namespace kestrove::app
