#pragma once

#include "models/read_result.h"
#include "models/text_map.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace talvorin {

/// One choice of an option group: {"id", "names", "priceAdjustment"}.
struct OptionChoice {
    QString id;
    LanguageMap names;
    /// Yen added to the line price when the choice is selected; may be negative.
    std::optional<double> priceAdjustment;

    /// Strict: "id" must be text; "names" missing or null gives an empty map,
    /// otherwise a map of texts; "priceAdjustment" missing or null gives
    /// nothing, otherwise must be a number.
    static ReadResult<OptionChoice> fromJson(const nlohmann::ordered_json& json);
    /// "id", "names", "priceAdjustment" (real or null), in this order.
    nlohmann::ordered_json toJson() const;

    /// The name by the lookup of localizedText; the empty text when none.
    QString getName(const QString& languageCode, const QString& scriptCode = {}) const {
        return localizedText(names, languageCode, scriptCode);
    }
    QString getName(const AppLocale& locale) const { return localizedText(names, locale); }

    bool operator==(const OptionChoice&) const = default;
};

} // namespace talvorin
