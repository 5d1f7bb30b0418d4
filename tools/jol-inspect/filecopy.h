#pragma once

#include <QString>

namespace inspect {

// Copies the file at source to target (which must not exist yet) byte for byte, with the
// source's permissions, as QFile::copy does; the bytes are moved by the kernel where it can,
// so an hour-long run is copied without passing through this process in small blocks. False
// with the reason in error (target removed) when it fails.
bool copyFile(const QString &source, const QString &target, QString *error);

} // namespace inspect
