/*
 * Keeps a pointer to the owning run and answers each notes call with a constant.
 */
#include "run/notes.h"

#include "run/rundata.h"

Notes::Notes(RunData *parent)
    : QObject(parent)
    , m_runData(parent)
{
}

void Notes::setNotesStruct(const QVariant &notes)
{
    Q_UNUSED(notes)
}

bool Notes::isMissingNotes() const
{
    return false;
}

bool Notes::saveNotes()
{
    return false;
}
