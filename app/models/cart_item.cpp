#include "models/cart_item.h"

#include <algorithm>

namespace talvorin {

std::uint64_t nextCartItemSerial() {
    // One UI thread: a plain counter will do.
    static std::uint64_t next = 0;
    return ++next;
}

QString cartGroupKey(const CartItem& entry) {
    QList<TextMap::Entry> pairs = entry.selectedOptions.entries();
    std::sort(pairs.begin(), pairs.end(),
              [](const TextMap::Entry& a, const TextMap::Entry& b) { return a.first < b.first; });
    QString key = entry.item.id;
    key += QLatin1String("__");
    key += entry.isTakeaway ? QLatin1String("true") : QLatin1String("false");
    key += QLatin1String("__");
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (i > 0)
            key += QLatin1Char('|');
        key += pairs[i].first;
        key += QLatin1Char(':');
        key += pairs[i].second;
    }
    return key;
}

} // namespace talvorin
