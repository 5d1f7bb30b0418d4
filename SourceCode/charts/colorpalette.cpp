/*
 * Keeps the current colour of each role with a translucent twin, and loads, saves and resets them
 * as one JSON object in the settings. The role tables are generated from colorpalette.def and
 * indexed by Role. Loading and both kinds of reset go through setColor, which keeps twin, signals
 * and the unsaved mark in step. A role's group, for some groups with a chart flag, decides whether
 * it is saved or reset.
 */
#include "charts/colorpalette.h"

#include "core/chartsvisibmgr.h"
#include "core/settings.h"

#include <QJsonObject>

namespace {
constexpr int TwinAlpha = 150;
// With General filled in, this path names the same entry that the writes reach through beginGroup
// and PaletteKey.
const QString PaletteKeyPath = QStringLiteral("%1/ColorPalette");
const QString GeneralGroup = QStringLiteral("General");
const QString PaletteKey = QStringLiteral("ColorPalette");

// Emits a role's change signal, then its twin's.
using EmitRoleChanged = void (*)(ColorPalette *);

// Indexed by Role, so the entries must stand in the enum's order; leading and trailing entries
// expand to nothing here.
const EmitRoleChanged EmitChanged[ColorPalette::RoleCount] = {
#define JOL_PALETTE_LEADING(name, value)
#define JOL_PALETTE_TRAILING(name, value)
#define JOL_PALETTE_ROLE(name, Name, initial, group, flag)                                      \
    [](ColorPalette *palette) {                                                                 \
        Q_EMIT palette->name##Changed();                                                        \
        Q_EMIT palette->name##_tChanged();                                                      \
    },
#include "charts/colorpalette.def"
#undef JOL_PALETTE_ROLE
#undef JOL_PALETTE_TRAILING
#undef JOL_PALETTE_LEADING
};

QColor twinOf(const QColor &color)
{
    QColor twin = color;
    twin.setAlpha(TwinAlpha);
    return twin;
}
} // namespace

struct ColorPalette::RoleInfo
{
    const char *name;
    QColor defaultColor;
    RoleGroup group;
    ChartsVisibMgr::Flag flag;
};

// The role's name as text is also its key in the stored JSON: renaming a role in the .def orphans
// its saved colour.
const ColorPalette::RoleInfo ColorPalette::Roles[RoleCount] = {
#define JOL_PALETTE_LEADING(name, value)
#define JOL_PALETTE_TRAILING(name, value)
#define JOL_PALETTE_ROLE(name, Name, initial, group, flag)                                 \
    {#name, QColor(initial), ColorPalette::group, ChartsVisibMgr::flag},
#include "charts/colorpalette.def"
#undef JOL_PALETTE_ROLE
#undef JOL_PALETTE_TRAILING
#undef JOL_PALETTE_LEADING
};

// One reset method per role; it restores the default without asking isReset.
#define JOL_PALETTE_LEADING(name, value)
#define JOL_PALETTE_TRAILING(name, value)
#define JOL_PALETTE_ROLE(name, Name, initial, group, flag)                                 \
    void ColorPalette::name##_clrReset() { setColor(Role_##name, Roles[Role_##name].defaultColor); }
#include "charts/colorpalette.def"
#undef JOL_PALETTE_ROLE
#undef JOL_PALETTE_TRAILING
#undef JOL_PALETTE_LEADING

ColorPalette *ColorPalette::instance()
{
    static ColorPalette *const theInstance = new ColorPalette(nullptr);
    return theInstance;
}

ColorPalette::ColorPalette(QObject *parent)
    : QObject(parent)
{
    // Defaults come first: loadPalette skips Unpersisted roles, and setColor compares against the
    // current colour.
    for (int role = 0; role < RoleCount; ++role) {
        m_current[role] = Roles[role].defaultColor;
        m_twin[role] = twinOf(Roles[role].defaultColor);
    }
    m_paletteUnsaved = false;
    loadPalette();
}

QColor ColorPalette::color(Role role) const
{
    return m_current[role];
}

QColor ColorPalette::translucent(Role role) const
{
    return m_twin[role];
}

QColor ColorPalette::defaultColor(Role role) const
{
    return Roles[role].defaultColor;
}

QString ColorPalette::roleName(Role role)
{
    return QLatin1String(Roles[role].name);
}

bool ColorPalette::paletteUnsaved() const
{
    return m_paletteUnsaved;
}

// An invalid or unchanged colour changes nothing and emits nothing, so a handler that sets the
// same colour again ends here. The twin is updated before the signals, so handlers read a matching
// pair.
void ColorPalette::setColor(Role role, const QColor &candidate)
{
    if (candidate == m_current[role] || !candidate.isValid())
        return;
    m_current[role] = candidate;
    m_twin[role] = twinOf(candidate);
    EmitChanged[role](this);
    m_paletteUnsaved = true;
}

bool ColorPalette::isSaved(Role role) const
{
    switch (Roles[role].group) {
    case Base:
        return true;
    case ExtAcc:
    case Optional:
        return ChartsVisibMgr::instance()->flag(Roles[role].flag);
    case Unpersisted:
        return false;
    }
    return false;
}

// Differs from isSaved for ExtAcc alone: those roles are reset even while their chart flag is off.
bool ColorPalette::isReset(Role role) const
{
    switch (Roles[role].group) {
    case Base:
    case ExtAcc:
        return true;
    case Optional:
        return ChartsVisibMgr::instance()->flag(Roles[role].flag);
    case Unpersisted:
        return false;
    }
    return false;
}

void ColorPalette::loadPalette()
{
    const QJsonObject stored = m_settings.value(PaletteKeyPath.arg(GeneralGroup), QVariant()).toJsonObject();
    for (int index = 0; index < RoleCount; ++index) {
        const RoleInfo &info = Roles[index];
        if (info.group == Unpersisted)
            continue;
        // A missing member brings the default back; a text that is no colour name is ignored
        // by the setter rule.
        const QString name = stored.value(QLatin1String(info.name)).toString(info.defaultColor.name());
        setColor(Role(index), QColor(name));
    }
    // A read-only settings file is left as it is, whoever runs the program.
    if (!Settings::storeTakesWrites())
        return;
    // Writes back the object as it was read, without the defaults filled in above.
    m_settings.beginGroup(GeneralGroup);
    m_settings.setValue(PaletteKey, stored);
    m_settings.endGroup();
}

void ColorPalette::saveCurrentPalette()
{
    // Emitted before the colours are gathered, so changes made by directly connected slots are
    // saved too.
    Q_EMIT customUpdate();
    QJsonObject palette;
    for (int index = 0; index < RoleCount; ++index) {
        // The new object replaces the stored one whole: a role left out here gets its default at
        // the next load. name() gives #rrggbb, without alpha.
        if (isSaved(Role(index)))
            palette.insert(QLatin1String(Roles[index].name), m_current[index].name());
    }
    if (Settings::storeTakesWrites()) {
        m_settings.beginGroup(GeneralGroup);
        m_settings.setValue(PaletteKey, palette);
        m_settings.endGroup();
    }
    m_paletteUnsaved = false;
}

void ColorPalette::resetPalette()
{
    // Roles that isReset turns down keep their colours; the settings stay untouched until the
    // palette is saved.
    for (int index = 0; index < RoleCount; ++index) {
        if (isReset(Role(index)))
            setColor(Role(index), Roles[index].defaultColor);
    }
}
