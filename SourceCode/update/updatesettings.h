#pragma once

#include <QByteArray>
#include <QString>

// The self-update's entries in the user's settings store (group "General"). Read on every use,
// so a change made while the program runs applies to the next check or download.
namespace UpdateSettings {
// Host of the update feed; the feed's path is fixed. Default: a reserved example domain until
// the real publishing host exists.
QString feedHost();
void setFeedHost(const QString &host);
QString defaultFeedHost();

// Ed25519 public key that signs installers, Base64 of its 32 bytes. Empty by default: then no
// installer can be verified, and none is installed.
QString publicKey();
void setPublicKey(const QString &base64);
// The 32 key bytes, or an empty array when the setting is empty or not a valid key.
QByteArray publicKeyBytes();
// Where the key is set, for the user: the key line's name and group, as written in the file
// ("updatePublicKey" under "[%General]").
QString publicKeySettingText();
// The settings file the key is read from.
QString settingsFile();
} // namespace UpdateSettings
