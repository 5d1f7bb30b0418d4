#pragma once

#include <QString>

// Base address of the acquisition unit's HTTP interface: the address the unit's own access
// point gives it, ending in a slash. The environment variable JOL_UNIT_URL overrides it for
// tests and simulators; the user interface does not offer it.
namespace UnitAddress {
// The fixed address of the unit.
QString defaultBaseAddress();
// The address to talk to: JOL_UNIT_URL when it holds an absolute http address (a missing
// final slash is added), otherwise the fixed address.
QString baseAddress();
} // namespace UnitAddress
