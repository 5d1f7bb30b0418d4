#pragma once

#include <QString>

// A unit firmware version as major and minor integers, so that "3.10" is newer than "3.3"
// (the unit's configuration document also carries it as a number, where 3.10 reads as 3.1).
struct FirmwareVersion {
    int major = -1;
    int minor = -1;

    bool isValid() const { return major >= 0 && minor >= 0; }
    // "3.4", " 3.10 ", "2", "v3.4.1" (further parts ignored); invalid when no number leads.
    static FirmwareVersion fromText(const QString &text);
    // Negative, zero or positive as this version is older, equal or newer; an invalid
    // version is older than any valid one.
    int compare(const FirmwareVersion &other) const;
    QString toString() const;
};
