#pragma once

#include "models/option_choice.h"

#include <QList>

namespace talvorin {

/// An option group of a menu item: {"id", "names", "choices"}.
struct MenuOption {
    QString id;
    LanguageMap names;
    QList<OptionChoice> choices; // in menu order

    /// Strict: "id" must be text; "names" as for OptionChoice; "choices" must
    /// be a list of maps (missing or null is refused), each an OptionChoice.
    static ReadResult<MenuOption> fromJson(const nlohmann::ordered_json& json);
    /// "id", "names", "choices", in this order.
    nlohmann::ordered_json toJson() const;

    /// The group name by the lookup of localizedText, without prefix; the
    /// empty text when none.
    QString getName(const QString& languageCode, const QString& scriptCode = {}) const {
        return localizedText(names, languageCode, scriptCode);
    }
    QString getName(const AppLocale& locale) const { return localizedText(names, locale); }

    /// The first choice whose id equals choiceId, or nullptr.
    const OptionChoice* findChoice(const QString& choiceId) const;

    bool operator==(const MenuOption&) const = default;
};

} // namespace talvorin
