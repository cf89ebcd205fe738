#pragma once

#include "platform/app_locale.h"

#include <QString>

namespace talvorin::admin {

/// The administration screens' own texts beyond the shared catalogue, in
/// the five UI languages (Traditional Chinese has its own), for what the
/// editors check before anything is sent.
struct AdminTexts {
    QString idCharacters;      // an id of other characters than letters, digits, "-", "_"
    QString idTooLong;         // %1: the most characters
    QString idTaken;           // %1: the id
    QString amountRefused;     // a price or discount that is not finite or below 0
    QString adjustmentRefused; // a price adjustment that is not finite
    QString priceNotANumber;   // %1: the price as typed
    QString notConnected;      // a save without a connection to the store
    QString pictureUnreadable; // %1: why
    QString pictureTooLarge;   // %1: the most megabytes
    QString pictureNotAPicture;
    QString fixFields; // the save found fields to correct
    QString loadingStoreData; // an editor waits for the store's data
    QString storeDataMissing; // the store's data did not come in time
    QString saved;            // a save went out to the store

    static AdminTexts of(const AppLocale& locale);
};

} // namespace talvorin::admin
